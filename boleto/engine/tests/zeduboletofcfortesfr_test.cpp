// The printed boleto: the three parts of every title laid out on A4 pages,
// and a Banco do Brasil title written to PDF and read back with the poppler
// and zbar tools.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/tests/testbank.h"
#include "boleto/engine/zedubancoclass.h"
#include "boleto/engine/zeduboleto.h"
#include "boleto/engine/zeduboletofcclass.h"
#include "boleto/engine/zeduboletofcfortesfr.h"
#include "platform/report/pdfexport.h"
#include "platform/text/currency.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Lays out boletos as pages and checks the texts, images and rules found on them. SetUp() links a
// driver, a payee and a logo folder, exemplo() adds a title with known results, and preparar()
// runs the layout and returns the page model. textosDe() then picks the texts of one band, so that
// a value is looked for in the part where it belongs. The last test carries on from the model to a
// PDF and reads it back with external programs.
struct Impressao : ::testing::Test {
    QTemporaryDir tmp;
    TZEDuBoleto boleto;
    TZEDuBoletoFCClass driver;

    void SetUp() override {
        registerTestBank();
        driver.SetZEDuBoleto(&boleto);
        // The folder is only named here, not created, so no logo is found until a test makes one.
        driver.SetDirLogo(tmp.filePath(u"Logos"_s));
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        TZEDuCedente& c = boleto.Cedente();
        c.Nome = u"Loja Exemplo Ltda"_s;
        c.SetCNPJCPF(u"11222333000181"_s);
        c.Convenio = u"1234"_s;
        c.SetAgencia(u"42"_s);
        c.AgenciaDigito = u"5"_s;
        c.SetConta(u"12345"_s);
        c.ContaDigito = u"X"_s;
        c.Logradouro = u"Rua A"_s;
        c.NumeroRes = u"10"_s;
        c.Cidade = u"Recife"_s;
        c.UF = u"PE"_s;
    }

    // The worked example: convênio 1234, carteira 18, nosso número 2, due
    // 15/01/2026, R$ 150,00, agency 0042 and account 12345.
    TZEDuTitulo& exemplo() {
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.SetCarteira(u"18"_s);
        t.SetNossoNumero(u"2"_s);
        t.SetVencimento(QDate(2026, 1, 15));
        t.SetValorDocumento(Currency(150));
        t.NumeroDocumento = u"000123"_s;
        t.DataDocumento = QDate(2026, 1, 2);
        t.Sacado.NomeSacado = u"José da Silva"_s;
        t.Sacado.CNPJCPF = u"111.444.777-35"_s;
        t.Sacado.CEP = u"1310100"_s;  // kept without its leading zero
        t.Mensagem << u"Pagável em qualquer banco"_s;
        t.ValorAbatimento = Currency(5);
        return t;
    }

    // The form lives only inside this call, so the model is copied out before it goes. A fresh
    // form per call lets a test change the title and lay it out again.
    PageModel preparar() {
        TZEDuBoletoFCFortesFr form(driver);
        return *form.Preparar();
    }

    // Texts inside the named band of the page.
    static QStringList textosDe(const Page& page, const QString& banda, int ocorrencia = 0) {
        const auto bandas = page.bandsNamed(banda);
        // A missing band gives a marker text instead of an index out of range, so a search for an
        // expected text fails.
        if (int(bandas.size()) <= ocorrencia) return {u"<sem banda>"_s};
        // The band is widened by 0.01 on each side, so that rounding does not drop a text lying on
        // its edge. What counts is the text's top-left corner; a text may run past the band and
        // still belong to it.
        const QRectF r = bandas[size_t(ocorrencia)]->rect.adjusted(-0.01, -0.01, 0.01, 0.01);
        QStringList textos;
        for (const PageItem& item : page.items)
            if (item.kind == PageItem::Kind::Text && r.contains(item.rect.topLeft())) textos << item.text;
        return textos;
    }
};

TEST_F(Impressao, EveryTitleGetsItsThreePartsOnOnePage) {
    exemplo();
    exemplo().NumeroDocumento = u"000124"_s;
    const PageModel model = preparar();
    // An assertion, because pages[1] is read at the end of the test.
    ASSERT_EQ(model.pages.size(), 2u);
    for (const Page& page : model.pages) {
        ASSERT_EQ(page.bands.size(), 4u);  // the margin text and the three parts
        EXPECT_EQ(page.bands[1].name, u"ComprovanteEntrega");
        EXPECT_EQ(page.bands[2].name, u"ReciboPagador");
        EXPECT_EQ(page.bands[3].name, u"FichaCompensacao");
        // A4 is 297 mm high: the third part has to end at least 5 mm above the bottom edge.
        EXPECT_LE(page.bands[3].rect.bottom(), 297 - 5);
    }
    // The second page carries the second title's own document number, not a repeat of the first.
    EXPECT_TRUE(textosDe(model.pages[1], u"ComprovanteEntrega"_s).contains(u"000124"));
}

TEST_F(Impressao, PartsShowTheTitleAndTheBankFields) {
    exemplo();
    const Page page = preparar().pages.at(0);
    const QStringList comprovante = textosDe(page, u"ComprovanteEntrega"_s);
    // contains() on a list compares whole texts, so these checks also fix what stands before and
    // after each value.
    EXPECT_TRUE(comprovante.contains(u"001-9"));
    EXPECT_TRUE(comprovante.contains(u"Comprovante de Entrega"));
    EXPECT_TRUE(comprovante.contains(u"Loja Exemplo Ltda - CNPJ: 11.222.333/0001-81"));
    // Agency 42 is printed with four digits, 0042; the account is printed as stored.
    EXPECT_TRUE(comprovante.contains(u"0042-5/12345-X"));
    // Convênio 1234 plus nosso número 2 in seven digits. With weights 9..2 from the right: 18 + 8
    // + 27 + 16 + 7 = 76, and 76 mod 11 = 10, printed as X.
    EXPECT_TRUE(comprovante.contains(u"12340000002-X"));
    EXPECT_TRUE(comprovante.contains(u"15/01/2026"));
    EXPECT_TRUE(comprovante.contains(u"150,00"));
    const QStringList recibo = textosDe(page, u"ReciboPagador"_s);
    EXPECT_TRUE(recibo.contains(u"Recibo do Pagador"));
    EXPECT_TRUE(recibo.contains(u"Rua A 10 Recife PE"));
    EXPECT_TRUE(recibo.contains(u"02/01/2026"));
    EXPECT_TRUE(recibo.contains(u"N"));
    EXPECT_TRUE(recibo.contains(u"R$"));
    EXPECT_TRUE(recibo.contains(u"18"));
    // The rebate of R$ 5,00 adds its own sentence after the title's message, in the same text item
    // and split by a line break.
    EXPECT_TRUE(recibo.contains(u"Pagável em qualquer banco\nConceder abatimento de R$ 5,00"));
    EXPECT_TRUE(recibo.contains(u"José da Silva"));
    EXPECT_TRUE(recibo.contains(u"111.444.777-35"));
    // Nothing but the CEP (stored without its leading zero): no separators for the rest.
    EXPECT_TRUE(recibo.contains(u"01310-100"));
    const QStringList ficha = textosDe(page, u"FichaCompensacao"_s);
    // The free part of the bar code is 1234 + 0000002 + 0042 + 00012345 + 18: convênio, nosso
    // número, agency, account and carteira. The last block holds factor 1327 and 15000 centavos.
    EXPECT_TRUE(ficha.contains(u"00191.23405 00000.200428 00012.345187 7 13270000015000"));
    EXPECT_TRUE(ficha.contains(u"Espécie Moeda"));
}

TEST_F(Impressao, EmptyValuesAndDates) {
    TZEDuTitulo& t = exemplo();
    // Amount, both dates and the currency text are emptied together, to see what each part prints
    // in their place.
    t.SetValorDocumento(Currency(0));
    t.SetVencimento(QDate());
    t.DataDocumento = QDate();
    t.EspecieMod = u"   "_s;
    const Page page = preparar().pages.at(0);
    const QStringList comprovante = textosDe(page, u"ComprovanteEntrega"_s);
    EXPECT_TRUE(comprovante.contains(u"0,00"));  // the receipt shows the zero amount
    EXPECT_FALSE(comprovante.contains(u"15/01/2026"));
    // Unlike the delivery receipt, these two parts leave a zero amount blank, and an unset date
    // must not appear as a date from 1899.
    for (const char16_t* banda : {u"ReciboPagador", u"FichaCompensacao"}) {
        const QStringList textos = textosDe(page, QString::fromUtf16(banda));
        EXPECT_FALSE(textos.contains(u"0,00"));
        EXPECT_FALSE(textos.contains(u"30/12/1899"));
        EXPECT_TRUE(textos.contains(u"R$"));  // blank currency text
    }
    // No due date: factor 0000 in the bar code.
    EXPECT_TRUE(textosDe(page, u"FichaCompensacao"_s).join(u'|').contains(u" 00000000000000"));
}

TEST_F(Impressao, BankNumberPayeeKindAndGuarantor) {
    TZEDuTitulo& t = exemplo();
    // A bank digit of 10 is printed as X.
    boleto.Banco().BancoClass().Digito = 10;
    boleto.Cedente().TipoInscricao = TZEDuPessoaCedente::pFisica;
    boleto.Cedente().SetCNPJCPF(u"11144477735"_s);
    Page page = preparar().pages.at(0);
    EXPECT_TRUE(textosDe(page, u"ComprovanteEntrega"_s).contains(u"001-X"));
    EXPECT_TRUE(textosDe(page, u"ReciboPagador"_s).contains(u"Loja Exemplo Ltda - CPF: 111.444.777-35"));
    // Joining the texts turns the whole-text comparison into a search for a fragment, so "CNPJ:"
    // is ruled out anywhere in the part.
    EXPECT_FALSE(textosDe(page, u"ReciboPagador"_s).join(u'|').contains(u"CNPJ:"));

    t.Sacado.SacadoAvalista.NomeAvalista = u"Avalista SA"_s;
    t.Sacado.SacadoAvalista.Pessoa = TZEDuPessoa::pJuridica;
    t.Sacado.SacadoAvalista.CNPJCPF = u"11.222.333/0001-81"_s;
    t.Sacado.SacadoAvalista.Logradouro = u"Rua B"_s;
    // The page is a copy of the earlier layout, so it has to be prepared again to show the
    // guarantor.
    page = preparar().pages.at(0);
    for (const char16_t* banda : {u"ReciboPagador", u"FichaCompensacao"})
        EXPECT_TRUE(textosDe(page, QString::fromUtf16(banda)).contains(u"Avalista SA - CNPJ:  11.222.333/0001-81"));
}

TEST_F(Impressao, LogoAndGuidanceRuleOnlyWhenPresent) {
    exemplo();
    auto contar = [](const Page& page, PageItem::Kind kind) {
        return std::count_if(page.items.begin(), page.items.end(), [&](const PageItem& i) { return i.kind == kind; });
    };
    Page semLogo = preparar().pages.at(0);
    EXPECT_EQ(contar(semLogo, PageItem::Kind::Image), 0);
    // Kept as a baseline: the number of rules depends on the layout, and the test is only about
    // the one added for the guidance text.
    const auto linhasSemOrientacao = contar(semLogo, PageItem::Kind::Line);

    // The image can only be saved once its folder exists.
    QDir().mkpath(driver.DirLogo());
    QImage logo(179, 42, QImage::Format_RGB32);
    logo.fill(Qt::yellow);
    // The file name is the three-digit bank number, the same path that ArquivoLogo() returns.
    ASSERT_TRUE(logo.save(driver.DirLogo() + u"/001.bmp"_s));
    EXPECT_EQ(driver.ArquivoLogo(), driver.DirLogo() + u"/001.bmp"_s);
    boleto.Banco().BancoClass().OrientacoesBanco << u"SAC BB 0800"_s;
    Page comLogo = preparar().pages.at(0);
    EXPECT_EQ(contar(comLogo, PageItem::Kind::Image), 3);  // one per part
    EXPECT_EQ(contar(comLogo, PageItem::Kind::Line), linhasSemOrientacao + 1);
    EXPECT_TRUE(textosDe(comLogo, u"ReciboPagador"_s).contains(u"SAC BB 0800"));
}

TEST_F(Impressao, BankFailureAbortsTheReport) {
    TZEDuTitulo& t = exemplo();
    // Without a convênio the bank class cannot build its fields; the error is expected to leave
    // preparar() unchanged instead of giving a partly filled page.
    boleto.Cedente().Convenio.clear();
    (void)t;
    try {
        preparar();
        FAIL() << "no exception";
    } catch (const BoletoError& e) {
        EXPECT_EQ(e.message(), u"Banco do Brasil requer que o Convênio do Cedente seja informado.");
    }
}

QString executar(const QString& programa, const QStringList& argumentos) {
    QProcess p;
    p.start(programa, argumentos);
    // Waits up to 60 seconds. A program that cannot be started also ends here, so a missing tool
    // gives the marker text and a failed comparison rather than a hang.
    if (!p.waitForFinished(60000)) return u"<tempo esgotado>"_s;
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST_F(Impressao, PdfCarriesTheDigitableLineAndAReadableBarCode) {
    exemplo();
    const QString pdf = tmp.filePath(u"boleto.pdf"_s);
    writePdf(preparar(), pdf);
    // The "-" sends the text to standard output, which is what executar() returns.
    const QString texto = executar(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    EXPECT_TRUE(texto.contains(u"00191.23405 00000.200428 00012.345187 7 13270000015000")) << texto.toStdString();
    // No extension here: with -singlefile, pdftoppm adds ".png" itself, hence the name given to
    // zbarimg below.
    const QString png = tmp.filePath(u"boleto"_s);
    executar(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
    // All symbologies are switched off first and then Interleaved 2 of 5 alone is enabled, so the
    // bars must be readable as that type.
    const QString lido =
        executar(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, u"-Sdisable"_s, u"-Si25.enable"_s, png + u".png"_s});
    // The 44 digits belong to the same title as the line above: bank 001, currency 9, check digit
    // 7, factor 1327, amount 0000015000, then the free part. trimmed() drops the line break after
    // the value.
    EXPECT_EQ(lido.trimmed(), u"00197132700000150001234000000200420001234518");
}

}  // namespace
