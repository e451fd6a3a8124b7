/*
 * Follows a TLBTitulo from masked text through the laid-out page and the preview to the saved PDF.
 * AdicionarBoleto puts the title's current contents into a chain held by the title; Visualizar
 * shows that chain and leaves it empty, or builds a single page when nothing was added. Dialogs
 * and modal windows are answered by scripted objects, which have to exist before the call that
 * opens the window. The PDF tests run pdftotext, pdftoppm, zbarimg and pdfinfo by name, so those
 * programs must be installed.
 */
#include "boleto/lb/aplicarmascara.h"
#include "boleto/lb/layoutboleto.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/tests/printedpages.h"
#include "boleto/lb/tests/printers.h"
#include "boleto/lb/tests/remessafixture.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The leading `!` makes the CPF and CNPJ masks fill from the right; the CEP mask has none and
// fills from the left. So 0131 leaves the fifth place and the last three blank, and the ninth
// digit of 013101009 runs on past the end.
TEST(AplicarMascara, FillsFromTheRightOrTheLeft) {
    // Each doubled backslash is one in the mask itself, where it makes the next character a
    // literal.
    const QString cpf = u"!000\\.000\\.000\\-00;0; "_s;
    const QString cnpj = u"!00\\.000\\.000\\/0000\\-00;0; "_s;
    const QString cep = u"00000-000;0; "_s;
    EXPECT_EQ(AplicarMascara(cpf, u"12345678909"_s), u"123.456.789-09");
    EXPECT_EQ(AplicarMascara(cnpj, u"12345678000199"_s), u"12.345.678/0001-99");
    EXPECT_EQ(AplicarMascara(cep, u"01310100"_s), u"01310-100");
    EXPECT_EQ(AplicarMascara(cpf, u"123"_s), u"   .   .  1-23");  // missing digits blank on the left
    EXPECT_EQ(AplicarMascara(cpf, u"9912345678909"_s), u"99123.456.789-09");  // extra ones stay in front
    EXPECT_EQ(AplicarMascara(cep, u"0131"_s), u"0131 -   ");
    EXPECT_EQ(AplicarMascara(cep, u"013101009"_s), u"01310-1009");
}

// Bradesco, carteira 09, nosso número 2, due 10/03/2026, R$ 1.234,56.
TLBTitulo boleto() {
    // Fields not set here keep the values of tituloRemessa, and the texts expected below, such as
    // the payer's address and the daily interest, depend on them.
    TLBTitulo t = tituloRemessa(u"237"_s);
    t.Carteira = u"09"_s;
    t.NossoNumero = u"2"_s;
    return t;
}

// Lays the title out without opening a preview. The title and page count checks run for each
// caller, and as EXPECT does not stop the function, the empty case is handled before front() is
// used.
QStringList textsOf(TLBTitulo& t) {
    TLayoutBoleto layout;
    t.PreencherLayout(layout);
    const PageModel model = layoutReport(layout.LayoutBoleto);
    EXPECT_EQ(model.title, u"Cobrança - "_s + t.Cedente.ContaBancaria.Banco.Nome() + u" - Sacado: "_s + t.Sacado.Nome);
    EXPECT_EQ(model.pages.size(), 1u);
    return model.pages.empty() ? QStringList() : model.pages.front().texts();
}

TEST(BoletoLayout, FillsTheFieldsFromTheTitle) {
    TLBTitulo t = boleto();
    t.ValorAbatimento = 10;
    t.DataProtesto = QDate(2026, 3, 20);
    t.Instrucoes = QStringList{u"Não receber após 30 dias"_s};
    const QStringList texts = textsOf(t);
    // QStringList::contains compares whole items, so each string must be the full text of one item
    // on the page. The digit in 237-2 is modulo 11: 7*2 + 3*3 + 2*4 = 31, remainder 9, 11 - 9 = 2.
    // The P in 09/00000000002-P stands for a result of 10: 2*2 + 9*7 = 67, remainder 1, 11 - 1.
    for (const QString& expected :
         {u"237-2"_s,  // bank number and its check digit
          u"PAGAR PREFERENCIALMENTE EM QUALQUER AGÊNCIA BRADESCO."_s,  // Bradesco's own payment place
          u"10/03/2026"_s, u"EMPRESA MODELO LTDA"_s, u"0123-4/0098765-1"_s, u"09/00000000002-P"_s, u"1.234,56"_s,
          u"JOSÉ DA SILVA"_s, u"DM"_s, u"009"_s, u"CPF: 123.456.789-09"_s, u"RUA DAS FLORES, 100   APTO 2"_s,
          u"01310-100    CENTRO    SÃO PAULO    SP"_s, t.CodigoBarra().LinhaDigitavel()})
        EXPECT_TRUE(texts.contains(expected)) << expected.toStdString();
    // The instruction memo: protest, abatement up to the due date, interest, the title's lines.
    const QString instrucoes =
        u"Protestar em 20/03/2026\nConceder abatimento de R$ 10,00 para pagamento até 10/03/2026\n"
        u"Cobrar juros de R$ 0,50 por dia de atraso\nNão receber após 30 dias"_s;
    // The memo is a single item with line breaks, so order and wording of all four lines must
    // match, and it stands twice on the page.
    EXPECT_EQ(texts.count(instrucoes), 2);
}

// Bank 033 prints its number without a check digit, and bank 000 prints a lone hyphen instead of a
// number. A payer of type tiOutro gets the document number as typed, without the prefix and mask
// that a company's CNPJ receives.
TEST(BoletoLayout, BankNumberAndPayerDocument) {
    TLBTitulo banespa = tituloRemessa(u"033"_s);
    banespa.Carteira = u"101"_s;
    banespa.Sacado.TipoInscricao = tiOutro;
    banespa.Sacado.NumeroCPFCGC = u"X-123"_s;
    QStringList texts = textsOf(banespa);
    EXPECT_EQ(texts.count(u"033"_s), 3);
    EXPECT_TRUE(texts.contains(u"X-123"_s));

    TLBTitulo generico = tituloRemessa(u"000"_s);
    generico.Sacado.TipoInscricao = tiPessoaJuridica;
    generico.Sacado.NumeroCPFCGC = u"12345678000199"_s;
    texts = textsOf(generico);
    EXPECT_EQ(texts.count(u"-"_s), 3);
    EXPECT_TRUE(texts.contains(u"CNPJ: 12.345.678/0001-99"_s));
}

TEST(BoletoPreview, TwoAddedBoletosPreviewAsTwoPagesThenTheChainIsEmpty) {
    TLBTitulo t = boleto();
    t.Tag = 1;
    t.AdicionarBoleto();
    t.NossoNumero = u"3"_s;
    t.AdicionarBoleto();
    // UltimoLayout is the index of the last boleto in the chain: 1 for two boletos, -1 for none.
    EXPECT_EQ(t.UltimoLayout(), 1);
    int sent = 0;
    // Runs when the script clicks the send button; a result of 2 shows that the whole chain is
    // handed over as one model.
    t.EnviarVisualizacao = [&sent](const PageModel& model) { sent = int(model.pages.size()); };
    {
        // The inner scope ends this script before the one for the second preview is created.
        ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
            ASSERT_EQ(p.pageCount(), 2);
            // Tag hides the delivery receipt on the first page only.
            EXPECT_TRUE(p.model().pages[0].bandsNamed(u"RLBand1"_s).empty());
            EXPECT_EQ(p.model().pages[1].bandsNamed(u"RLBand1"_s).size(), 1u);
            // Number 3 gives 3*2 + 9*7 = 69, remainder 3, and 11 - 3 = 8 as the check digit.
            EXPECT_TRUE(p.model().pages[1].texts().contains(u"09/00000000003-8"_s));
            p.sendButton()->click();
            p.setModalResult(mrOk);
        })};
        t.Visualizar();
    }
    EXPECT_EQ(sent, 2);
    EXPECT_EQ(t.UltimoLayout(), -1);

    // Then a single boleto from the title's current contents.
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
        ASSERT_EQ(p.pageCount(), 1);
        EXPECT_TRUE(p.model().pages[0].bandsNamed(u"RLBand1"_s).empty());
        EXPECT_TRUE(p.model().pages[0].texts().contains(u"09/00000000003-8"_s));
        p.setModalResult(mrOk);
    })};
    t.Visualizar();
}

// The first boleto was added successfully, yet the failure of the second drops it too: the index
// ends at -1, not 0. ADD_FAILURE does not leave the test, so the chain is checked even if no
// exception comes.
TEST(BoletoPreview, FailingAddEmptiesTheChain) {
    TLBTitulo t = boleto();
    t.AdicionarBoleto();
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"999"_s);
    try {
        t.AdicionarBoleto();
        ADD_FAILURE() << "bank 999 accepted";
    } catch (const LBError& e) {
        EXPECT_EQ(e.message(), u"Os boletos para o banco 999 não estão disponíveis");
    }
    EXPECT_EQ(t.UltimoLayout(), -1);
}

// Imprimir does not return normally after a cancel; the caller receives an LBAbort.
TEST(BoletoPrint, CancelledPrintDialogAbortsSilently) {
    TLBTitulo t = boleto();
    ScriptedDialogs answers{Answer::Cancel};
    EXPECT_THROW(t.Imprimir(), LBAbort);
}

// Returns standard output only. A program that cannot be started or takes over 60 seconds fails
// the check here, while one that ends with an error shows up only through the output its caller
// compares.
QString run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(60000)) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The PDF saved from the preview carries the digitable line as text and a
// bar code that a reader decodes back to the 44 digits.
TEST(BoletoPdf, DigitableLineAsTextAndBarCodeThatDecodes) {
    TLBTitulo t = boleto();
    const QString codigo = t.CodigoBarra().Codigo;
    ASSERT_EQ(codigo.size(), 44);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"boleto.pdf"_s);
    {
        ScriptedModals modals{modalStep<ReportPreview>([&pdf](ReportPreview& p) {
            // Answers the file dialog opened by saveClick with the path, so it must be alive
            // during that call.
            ScriptedDialogs answers{pdf};
            p.saveClick();
            p.setModalResult(mrOk);
        })};
        t.Visualizar();
    }
    // The final hyphen sends the text to standard output, where run() picks it up.
    const QString text = run(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(text.contains(t.CodigoBarra().LinhaDigitavel())) << text.toStdString();

    // With -singlefile the picture is named boleto.png, with no page number, which is the name
    // read next.
    run(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, dir.filePath(u"boleto"_s)});
    // --raw leaves out the symbology prefix and trimmed() the line end, so the result can be
    // compared with the bare digits.
    const QString decoded = run(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, dir.filePath(u"boleto.png"_s)}).trimmed();
    EXPECT_EQ(decoded, codigo);
}

// The account of each bank's boleto in the print test; empty fields keep the fixture's.
struct BankAccount {
    // The members without a default must be given in every row, at least as u"", because
    // useAccount reads the first character through each pointer.
    const char16_t *banco, *agencia, *digitoAgencia, *convenio, *cedente, *digitoCedente, *carteira, *nossoNumero;
    TLayoutNN layout = lnN11;
    const char16_t *conta = u"", *digitoConta = u"";
};

// An empty value leaves the title's field untouched. Since one title passes through all the rows,
// the field then holds what the last row to fill it left there: bank 237 runs with agency 0123
// from the row of bank 104. Reordering rows can therefore change the codes.
void useAccount(TLBTitulo& t, const BankAccount& a) {
    const auto set = [](QString& field, const char16_t* value) {
        if (*value) field = QString::fromUtf16(value);
    };
    TRLContaBancaria& conta = t.Cedente.ContaBancaria;
    conta.Banco.SetCodigo(QString::fromUtf16(a.banco));
    set(conta.CodigoAgencia, a.agencia);
    set(conta.DigitoAgencia, a.digitoAgencia);
    set(conta.Convenio, a.convenio);
    set(conta.NumeroConta, a.conta);
    set(conta.DigitoConta, a.digitoConta);
    set(t.Cedente.CodigoCedente, a.cedente);
    set(t.Cedente.DigitoCodigoCedente, a.digitoCedente);
    set(t.Carteira, a.carteira);
    set(t.NossoNumero, a.nossoNumero);
    // Set without a condition, so the lnC7_N10 of the first row does not carry over to the next.
    t.LayoutNN = a.layout;
}

// Boletos of every bank in one PDF, as the preview saves it: nothing prints
// within 5 mm of the paper's edge, every bar and space is one or three narrow
// modules of a hundredth of an inch, and every bar code reads back when the
// page is scanned at 100, 150 and 300 dpi; the document's title names every
// boleto.
TEST(BoletoPdf, EveryBanksBarCodeReadsBackAndNothingPrintsNearTheEdges) {
    const BankAccount accounts[] = {
        {u"001", u"3064", u"", u"1234567", u"12345678", u"9", u"18", u"123", lnC7_N10},
        {u"104", u"0123", u"", u"", u"12345678901", u"7", u"2", u"1234567890"},
        {u"237", u"", u"", u"", u"", u"", u"09", u"2"},
        {u"341", u"", u"", u"", u"", u"", u"109", u"12345678"},
        {u"748", u"0710", u"02", u"", u"54321", u"", u"1", u"123"},
        {u"756", u"4327", u"1", u"", u"1234567", u"8", u"01", u"1234"},
        {u"000", u"0123", u"", u"", u"98765", u"4", u"109", u"12345678", lnN11, u"45678"},
        {u"033", u"0123", u"4", u"", u"1234567", u"", u"102", u"123456789012"},
        {u"275", u"0501", u"", u"", u"", u"", u"20", u"3020", lnN11, u"6703255", u"9"},
        {u"356", u"0501", u"", u"", u"", u"", u"20", u"3020", lnN11, u"6703255", u"9"},
        {u"399", u"", u"", u"", u"1234567", u"", u"", u"9876543210123"},
        {u"409", u"0123", u"", u"", u"123456", u"7", u"5", u"12345678901234"},
    };
    TLBTitulo t = tituloRemessa(u"001"_s);
    QStringList codes, titles;
    for (const BankAccount& account : accounts) {
        useAccount(t, account);
        t.AdicionarBoleto();
        // Code and title are taken before the next row changes the title, in the same order as the
        // pages.
        codes << t.CodigoBarra().Codigo;
        titles << u"Cobrança - "_s + t.Cedente.ContaBancaria.Banco.Nome() + u" - Sacado: "_s + t.Sacado.Nome;
    }
    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"boletos.pdf"_s);
    ScriptedModals modals{modalStep<ReportPreview>([&](ReportPreview& p) {
        ASSERT_EQ(p.pageCount(), int(std::size(accounts)));
        for (const Page& page : p.model().pages) {
            EXPECT_EQ(printedpages::itemsNearEdge(page, 5), QStringList());
            const PageItem* barcode = printedpages::barcodeOf(page);
            ASSERT_TRUE(barcode);
            EXPECT_EQ(printedpages::moduleMultiples(*barcode, 0.254), QList<int>({1, 3}));
            const printedpages::BarGeometry bars = printedpages::barGeometry(*barcode);
            // Start 4 modules, 22 pairs of 18 (four wide of 3 and six narrow), stop 3 + 1 + 1: 4 +
            // 396 + 5 = 405 modules of 0.254 mm, or 102.87 mm. The height is 50 pixels at 96 per
            // inch, about 13.23 mm.
            EXPECT_NEAR(bars.size.width(), 405 * 0.254, 1e-6);
            EXPECT_NEAR(bars.size.height(), 50 * 25.4 / 96, 0.2);
        }
        ScriptedDialogs answers{pdf};
        p.saveClick();
        p.setModalResult(mrOk);
    })};
    t.Visualizar();

    // One list per page holding exactly one code, so a missing, extra or misplaced bar code fails
    // the comparison.
    QList<QStringList> expected;
    for (const QString& code : codes) expected << QStringList{code};
    for (int dpi : {100, 150, 300}) EXPECT_EQ(printedpages::barcodesRead(pdf, dpi), expected) << dpi << " dpi";
    const QString info = run(u"pdfinfo"_s, {pdf});
    const qsizetype title = info.indexOf(u"Title:"_s);
    ASSERT_GE(title, 0) << info.toStdString();
    // The 6 skips the length of "Title:"; the rest of that line, without its padding, must be the
    // titles in the order of adding.
    EXPECT_EQ(info.mid(title + 6, info.indexOf(u'\n', title) - title - 6).trimmed(), titles.join(u"; "_s));
}

}  // namespace
