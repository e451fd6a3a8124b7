// Boletos of Banco do Brasil and SICOOB printed by the engine into one PDF:
// every bar code reads back at 100 dpi, nothing prints within 5 mm of the
// paper's edge, and the bars keep their printed size and 1 : 3 modules.

#include "boleto/banks/tests/bancoobfixture.h"
#include "boleto/engine/zeduboletofcclass.h"
#include "boleto/engine/zeduboletofcfortesfr.h"
#include "boleto/lb/tests/printedpages.h"
#include "platform/report/pdfexport.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// Lays out the boleto without writing a file. When Preparar gives no pages, the failure is
// recorded and an empty model returned, so the caller's page count check stops the test.
PageModel printed(TZEDuBoleto& boleto) {
    TZEDuBoletoFCClass driver;
    driver.SetZEDuBoleto(&boleto);
    TZEDuBoletoFCFortesFr form(driver);
    std::optional<PageModel> pages = form.Preparar();
    EXPECT_TRUE(pages.has_value());
    return pages.value_or(PageModel{});
}

// Convênio 1234, carteira 18, nosso número 2, due 15/01/2026, R$ 150,00.
void bancoDoBrasil(TZEDuBoleto& boleto) {
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    TZEDuCedente& c = boleto.Cedente();
    c.Nome = u"Loja Exemplo Ltda"_s;
    // The payee's agency and account are given short; the expected bar code holds them padded as
    // 0042 and 00012345, without their check digits.
    c.SetCNPJCPF(u"11222333000181"_s);
    c.Convenio = u"1234"_s;
    c.SetAgencia(u"42"_s);
    c.AgenciaDigito = u"5"_s;
    c.SetConta(u"12345"_s);
    c.ContaDigito = u"X"_s;
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    t.SetCarteira(u"18"_s);
    t.SetNossoNumero(u"2"_s);
    t.SetVencimento(QDate(2026, 1, 15));
    // This constructor takes whole reais, unlike fromUnits; 150 ends up as 0000015000 in the bar
    // code.
    t.SetValorDocumento(Currency(150));
    t.Sacado.NomeSacado = u"José da Silva"_s;
    t.Sacado.CEP = u"01310-100"_s;
}

TEST(BoletoPdf, BarCodesReadAt100DpiAndNothingPrintsNearTheEdges) {
    TZEDuBoleto bb;
    bancoDoBrasil(bb);
    BancoobBoleto sicoob;
    sicoob.novoTitulo().Sacado.NomeSacado = u"Maria Souza"_s;
    PageModel model = printed(bb);
    // The range refers to a member of the temporary model, which keeps that model alive for the
    // whole loop, so its pages can be moved out.
    for (Page& page : printed(sicoob.boleto).pages) model.pages.push_back(std::move(page));
    ASSERT_EQ(model.pages.size(), 2u);
    for (const Page& page : model.pages) {
        EXPECT_EQ(printedpages::itemsNearEdge(page, 5), QStringList());
        const PageItem* barcode = printedpages::barcodeOf(page);
        // Stops here on a page without a bar code, before the pointer is used.
        ASSERT_TRUE(barcode);
        const printedpages::BarGeometry bars = printedpages::barGeometry(*barcode);
        // With 44 digits at 9 modules each and 9 more for start and stop, 103 mm holds 405 modules
        // of about 0.254 mm, one pixel at 100 dpi. Narrower bars would fall below a pixel.
        EXPECT_NEAR(bars.size.width(), 103, 0.2);
        EXPECT_NEAR(bars.size.height(), 13, 0.2);
        ASSERT_EQ(bars.widths.size(), 2u);
        EXPECT_NEAR(*bars.widths.rbegin() / *bars.widths.begin(), 3, 0.01);
    }

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"boletos.pdf"_s);
    writePdf(model, pdf);
    // One list for each page, in the order the pages were joined.
    EXPECT_EQ(printedpages::barcodesRead(pdf, 100),
              (QList<QStringList>{{u"00197132700000150001234000000200420001234518"_s},
                                  {u"75693138100000150701432101001234500000779001"_s}}));
}

}  // namespace
