/*
 * Checks the correction letters of an invoice at three levels: the number as printed, the page
 * model with the PDF made from it, and the window opened by its registered name. The fixture
 * stores three letters for the invoice of document 100, and both the page test and the window test
 * count on those rows. The window takes its document from globals, so these are set before it is
 * created.
 */
#include "nfe/screens/tfrmcarta.h"

#include "app/globals.h"
#include "nfe/screens/cartacorrecao.h"
#include "nfe/screens/registration.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/screens.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

class CartaTeste : public EmissaoFixture {
protected:
    void SetUp() override {
        EmissaoFixture::SetUp();
        // The sender block of the page is checked against this row. The spaces around RUA UM must
        // be trimmed in print, since the page test expects exactly "RUA UM, 10 - CEP 14800-000".
        db->execute(
            "update empresa set emp_endereco = ' RUA UM ', emp_numero = '10', emp_cep = '14800-000', "
            "emp_bairro = 'CENTRO', cid_codigo = 1, emp_telefone = '1633334444', emp_email = 'loja@teste.com', "
            "emp_ie = '110042490114' where emp_empresa = 1");
        // The letter rows name an invoice and series, not a document, so document 100 has to carry
        // the same pair for its letters to be found.
        db->execute("update orcamento set onf_nota = 1234, onf_serie = '1' where orc_numero = 100");
        // Letters 1 to 3 are dated 18, 19 and 20 May 2024 (17 + seq), so the highest sequence is
        // also the newest.
        for (int seq = 1; seq <= 3; ++seq)
            db->execute(
                u"insert into carta (emp_codigo, onf_nota, onf_serie, cce_seq, cce_livre, cce_data) "
                "values (1, 1234, '1', :s, :t, :d)"_s,
                {{u"s"_s, seq},
                 {u"t"_s, u"Correção número %1"_s.arg(seq)},
                 {u"d"_s, QDateTime(QDate(2024, 5, 17 + seq), QTime(9, 0))}});
    }
};

TEST(NumeroNotaCarta, NineDigitsGroupedByThree) {
    EXPECT_EQ(NumeroNotaCarta(1234), u"000.001.234"_s);
    EXPECT_EQ(NumeroNotaCarta(123456789), u"123.456.789"_s);
}

TEST_F(CartaTeste, OnePagePerLetterNewestFirst) {
    const PageModel paginas = PaginasDaCarta(*db, 1, 100);
    ASSERT_EQ(paginas.pages.size(), 3u);
    const QStringList primeira = paginas.pages[0].texts();
    for (const QString& texto :
         {u"NF-e 000.001.234"_s, u"Série 1"_s, u"Correção número 3"_s, u"20/05/2024 09:00:00"_s, u"À ANA PAULA"_s,
          u"EMPRESA TESTE LTDA"_s, u"RUA UM, 10 - CEP 14800-000"_s, u"CENTRO - ARARAQUARA - 1633334444"_s,
          u"Carta de Correção"_s, u"Eletrônica"_s, u"Retificações a serem consideradas"_s})
        EXPECT_TRUE(primeira.contains(texto)) << texto.toStdString() << "\n" << primeira.join(u'|').toStdString();
    // These phrases sit inside longer texts, and contains on the list matches whole entries only,
    // so the page is joined into one string first.
    EXPECT_TRUE(primeira.join(u'\n').contains(u"solicitamos seja providenciada"_s));
    EXPECT_TRUE(primeira.join(u'\n').contains(u"tais como:como:"_s));
    EXPECT_TRUE(paginas.pages[2].texts().contains(u"Correção número 1"_s));

    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(u"carta.pdf"_s);
    ASSERT_TRUE(writePdf(paginas, pdf));
    QProcess texto;
    texto.start(u"pdftotext"_s, {pdf, u"-"_s});
    // The PDF check depends on pdftotext being installed: if it cannot start, waitForFinished
    // returns false and the counts are skipped without failing.
    if (texto.waitForFinished(30000) && texto.exitCode() == 0) {
        const QString extraido = QString::fromUtf8(texto.readAllStandardOutput());
        EXPECT_EQ(extraido.count(u"NF-e 000.001.234"_s), 3) << extraido.toStdString();
        // pdftotext ends each page with a form feed, so three of them mean three pages.
        EXPECT_EQ(extraido.count(u'\f'), 3);
    }
}

TEST_F(CartaTeste, OpenedByNameOnTheDocumentOfTheHandOff) {
    registerNFeScreens();
    EmpresaOrcamento = 1;
    NumeroOrcamento = 100;
    std::unique_ptr<Form> tela(createScreen(u"Tfrmcarta"_s));
    auto* carta = dynamic_cast<Tfrmcarta*>(tela.get());
    ASSERT_TRUE(carta);
    EXPECT_EQ(carta->pageCount(), 3);
    EXPECT_EQ(carta->windowTitle(), u"Carta de Correção"_s);
    if (qEnvironmentVariableIsSet("SCREENSHOT_DIR")) {
        carta->resize(1000, 780);
        carta->show();
        saveScreenshot(*carta, u"Tfrmcarta"_s);
    }
}

}  // namespace
