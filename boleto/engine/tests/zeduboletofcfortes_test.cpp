// Printing through the component: its checks, the link with the print driver
// and the modal preview of the laid-out boletos.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zeduboletofcfortes.h"
#include "platform/report/reportpreview.h"
#include "platform/report/tests/progresscanceller.h"
#include "platform/report/tests/testprintmanager.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/text/currency.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Drives printing from the boleto component through its print driver, from the first checks to the
// job that reaches a printer. The Imprimir fixture holds one component and one driver, left
// unlinked so that tests can look at both states. Modal windows and dialogs are answered by
// scripted objects that have to exist before Imprimir() is called. ImprimirNaImpressora adds a
// test printer, two titles and the link, and measures jobs against counts taken in SetUp().
QString mensagemDaFalha(const std::function<void()>& f) {
    try {
        f();
    } catch (const BoletoError& e) {
        return e.message();
    }
    return {};
}

struct Imprimir : ::testing::Test {
    TZEDuBoleto boleto;
    TZEDuBoletoFCFortes driver;

    void SetUp() override {
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        TZEDuCedente& c = boleto.Cedente();
        c.Nome = u"Loja"_s;
        c.Convenio = u"1234567"_s;
        c.SetAgencia(u"42"_s);
        c.AgenciaDigito = u"5"_s;
        c.SetConta(u"12345"_s);
        c.ContaDigito = u"6"_s;
    }

    // The title has no due date or payer name; carteira, nosso número, amount and CEP are enough
    // for the tests here.
    void titulo(const QString& nossoNumero) {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.SetCarteira(u"17"_s);
        t.SetNossoNumero(nossoNumero);
        t.SetValorDocumento(Currency(10));
        t.Sacado.CEP = u"01310-100"_s;
    }
};

// Each step repairs the failure before it, which shows the order of the checks: driver, bank,
// payee name, then the list of titles.
TEST_F(Imprimir, ChecksBeforeAnythingIsPrinted) {
    titulo(u"1"_s);
    EXPECT_EQ(mensagemDaFalha([&] { boleto.Imprimir(); }), u"Nenhum componente \"ZEDuBoletoFC\" associado");
    boleto.SetZEDuBoletoFC(&driver);
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobNenhum);
    EXPECT_EQ(mensagemDaFalha([&] { boleto.Imprimir(); }), u"Banco não definido, impossível listar boleto");
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    boleto.Cedente().Nome.clear();
    EXPECT_EQ(mensagemDaFalha([&] { boleto.Imprimir(); }), u"Nome do cedente não informado");
    boleto.Cedente().Nome = u"Loja"_s;
    boleto.ListadeBoletos().Clear();
    EXPECT_EQ(mensagemDaFalha([&] { boleto.Imprimir(); }), u"Lista de Boletos está vazia");

    // Here the driver is called directly, without a component; this check is its own and not the
    // one in boleto.Imprimir().
    TZEDuBoletoFCFortes solto;
    EXPECT_EQ(mensagemDaFalha([&] { solto.Imprimir(); }), u"Componente não está associado a ZEDuBoleto");
}

TEST_F(Imprimir, PreviewShowsOnePagePerTitle) {
    titulo(u"1"_s);
    titulo(u"2"_s);
    boleto.SetZEDuBoletoFC(&driver);
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
        EXPECT_EQ(p.pageText(), u"Página 1 de 2");
        // The second page shows the convênio followed by nosso número 2 filled to ten digits:
        // 1234567 + 0000000002.
        EXPECT_TRUE(p.model().pages[1].texts().contains(u"12345670000000002"));
        p.setModalResult(mrOk);
    })};
    boleto.Imprimir();
}

// Linking from either side sets both pointers, and moving or destroying either object has to clear
// the other's pointer, or it would dangle.
TEST_F(Imprimir, LinkIsKeptOnBothSidesAndDroppedWithEither) {
    driver.SetZEDuBoleto(&boleto);
    EXPECT_EQ(boleto.ZEDuBoletoFC(), &driver);
    {
        TZEDuBoletoFCFortes outro;
        boleto.SetZEDuBoletoFC(&outro);  // the previous driver is detached
        EXPECT_EQ(driver.ZEDuBoleto(), nullptr);
        EXPECT_EQ(outro.ZEDuBoleto(), &boleto);
    }
    EXPECT_EQ(boleto.ZEDuBoletoFC(), nullptr);  // the destroyed driver is gone
    {
        TZEDuBoleto outroBoleto;
        driver.SetZEDuBoleto(&outroBoleto);
        driver.SetZEDuBoleto(&boleto);  // moving the driver frees the other component
        EXPECT_EQ(outroBoleto.ZEDuBoletoFC(), nullptr);
        // Held by pointer so that the component can be destroyed while the driver is still alive.
        auto temporario = std::make_unique<TZEDuBoleto>();
        driver.SetZEDuBoleto(temporario.get());
        temporario.reset();
        EXPECT_EQ(driver.ZEDuBoleto(), nullptr);
    }
}

TEST_F(Imprimir, LogoFolderAndPdfNameDefaults) {
    const QString programa = QCoreApplication::applicationDirPath();
    EXPECT_EQ(driver.DirLogo(), programa + u"/Logos"_s);
    // Blanks around the folder are trimmed.
    driver.SetDirLogo(u" /srv/logos/ "_s);
    EXPECT_EQ(driver.DirLogo(), u"/srv/logos");
    EXPECT_EQ(driver.ArquivoLogo(), u"/srv/logos/000.bmp");  // no component: no bank
    driver.SetZEDuBoleto(&boleto);
    EXPECT_EQ(driver.ArquivoLogo(), u"/srv/logos/001.bmp");
    EXPECT_EQ(driver.NomeArquivo(), programa + u"/boleto"_s);
    // A name ending in a slash counts as a folder and gets the default "boleto"; a bare file name,
    // as below, is placed in the program's folder.
    driver.SetNomeArquivo(u"/tmp/saida/"_s);
    EXPECT_EQ(driver.NomeArquivo(), u"/tmp/saida/boleto");
    driver.SetNomeArquivo(u"carne.pdf"_s);
    EXPECT_EQ(driver.NomeArquivo(), programa + u"/carne.pdf"_s);
}

// Printing on the print manager's default printer, a file printer of the test.
struct ImprimirNaImpressora : Imprimir {
    void SetUp() override {
        // The override replaces the base SetUp(), so the payee data has to be set by calling it
        // here.
        Imprimir::SetUp();
        QString erro;
        ASSERT_TRUE(testprintmanager::start(&erro)) << erro.toStdString();
        // The printer may already hold jobs from earlier tests, so both counts are taken as
        // starting points rather than assumed to be zero.
        antes = testprintmanager::printed(testprintmanager::Laser).size();
        tomados = testprintmanager::jobsTaken(testprintmanager::Laser);
        titulo(u"1"_s);
        titulo(u"2"_s);
        boleto.SetZEDuBoletoFC(&driver);
        driver.MostrarProgresso = false;
    }

    // Waits for one job beyond the starting count: with 4 before, it expects 5. Any other number
    // gives an empty PrintedJob, so a missing job and an extra one both fail the caller's checks.
    PrintedJob trabalhoNovo() {
        const auto trabalhos = testprintmanager::waitForJobs(testprintmanager::Laser, antes + 1);
        return trabalhos.size() == antes + 1 ? trabalhos.back() : PrintedJob{};
    }

    size_t antes = 0;
    int tomados = 0;
};

TEST_F(ImprimirNaImpressora, WithoutPreviewTheCopiesGoToThePrinterAndTheDialogOnlyWhenAsked) {
    driver.MostrarPreview = false;
    driver.MostrarSetup = false;
    driver.NumCopias = 3;
    {
        ScriptedDialogs nenhum;  // any dialog fails the test
        boleto.Imprimir();
    }
    const PrintedJob trabalho = trabalhoNovo();
    EXPECT_EQ(trabalho.copies, 3);
    EXPECT_TRUE(trabalho.document.startsWith("%PDF-"));

    driver.MostrarSetup = true;
    ScriptedDialogs respostas{Answer::Cancel};
    boleto.Imprimir();
    ASSERT_EQ(respostas.shown().size(), 1u);
    EXPECT_EQ(respostas.shown()[0].kind, DialogKind::Printer);
    // The one extra job is from the first Imprimir(); cancelling the printer dialog added none.
    EXPECT_EQ(testprintmanager::jobsTaken(testprintmanager::Laser), tomados + 1);
}

TEST_F(ImprimirNaImpressora, ThePreviewPrintsWithTheCopiesAndSavesUnderNomeArquivo) {
    QTemporaryDir pasta;
    // Set without an extension; the file chooser is expected to propose the same name with ".pdf".
    driver.SetNomeArquivo(pasta.filePath(u"boletos"_s));
    driver.MostrarSetup = false;
    driver.NumCopias = 2;
    const QString pdf = pasta.filePath(u"boletos.pdf"_s);
    ScriptedDialogs respostas{pdf};  // the proposed name taken as it is
    // Printing and saving happen in the same preview, so a single Imprimir() yields both the job
    // and the file.
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
        p.printClick();
        p.saveClick();
    })};
    boleto.Imprimir();
    ASSERT_EQ(respostas.shown().size(), 1u);  // no print dialog, only the file chooser
    EXPECT_EQ(respostas.shown()[0].text, pdf);
    QFile salvo(pdf);
    ASSERT_TRUE(salvo.open(QIODevice::ReadOnly));
    EXPECT_TRUE(salvo.read(5) == "%PDF-");
    EXPECT_EQ(trabalhoNovo().copies, 2);
}

TEST_F(ImprimirNaImpressora, CancellingTheProgressWhilePreparingShowsAndPrintsNothing) {
    driver.MostrarPreview = false;
    driver.MostrarSetup = false;
    driver.MostrarProgresso = true;
    // Created before Imprimir(), because the progress window opens and is cancelled while that
    // call is running.
    ProgressCanceller operadorCancela;
    boleto.Imprimir();  // no preview either: a modal form would fail the test
    EXPECT_EQ(operadorCancela.shownText(), u"Preparando página 1"_s);
    EXPECT_EQ(testprintmanager::jobsTaken(testprintmanager::Laser), tomados);

    driver.MostrarProgresso = false;
    // With progress turned off this canceller finds no window, so its text stays empty and the job
    // goes through, with the default single copy.
    ProgressCanceller semJanela;
    boleto.Imprimir();
    EXPECT_TRUE(semJanela.shownText().isEmpty());
    EXPECT_EQ(trabalhoNovo().copies, 1);
}

}  // namespace
