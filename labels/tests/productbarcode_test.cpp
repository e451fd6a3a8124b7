// A label's bar code carries the product's code exactly: a valid EAN-13 or
// EAN-8 as such, anything else as Code 128, in each printer language.

#include "labelfixture.h"
#include "labels/component/productbarcode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using O = TZEDuETQOrientacao;
using B = TZEDuETQBarraExibeCodigo;

namespace {

struct Code {
    QString stored;
    ProductSymbology symbology;
    QByteArray ppla, epl2, zpl;  // the bar-code field of each language's job
    // Code 128 modules: PPLA and EPL2 counted in subset B, ZPL II as named.
    int modules, zplModules;
};

// ZPL II names the subsets of a Code 128 in its data: ">;" starts C, ">:"
// starts B, ">5" and ">6" change to C and B, ">0" is ">".
const Code codes[] = {
    {u"7891000000304"_s, ProductSymbology::Ean13, "1f22100010001007891000000304\r",
     "B80,80,0,E30,2,2,80,B,\"7891000000304\"\n", "^FO80,80^BEN,80,Y,N^FD7891000000304^FS\r\n", 0, 0},
    {u"7891000000305"_s, ProductSymbology::Code128, "1e22100010001007891000000305\r",
     "B80,80,0,1,2,2,80,B,\"7891000000305\"\n", "^FO80,80^BCN,80,Y,N^FD>;789100000030>65^FS\r\n", 178, 123},
    {u"96385074"_s, ProductSymbology::Ean8,
     "1g2210001000100"
     "96385074\r",
     "B80,80,0,E80,2,2,80,B,\"96385074\"\n", "^FO80,80^B8N,80,Y,N^FD96385074^FS\r\n", 0, 0},
    {u"78912345"_s, ProductSymbology::Code128,
     "1e2210001000100"
     "78912345\r",
     "B80,80,0,1,2,2,80,B,\"78912345\"\n", "^FO80,80^BCN,80,Y,N^FD>;78912345^FS\r\n", 123, 79},
    {u"123456789012"_s, ProductSymbology::Code128, "1e2210001000100123456789012\r",
     "B80,80,0,1,2,2,80,B,\"123456789012\"\n", "^FO80,80^BCN,80,Y,N^FD>;123456789012^FS\r\n", 167, 101},
    {u" ABC-12 "_s, ProductSymbology::Code128, "1e2210001000100ABC-12\r", "B80,80,0,1,2,2,80,B,\"ABC-12\"\n",
     "^FO80,80^BCN,80,Y,N^FD>:ABC-12^FS\r\n", 101, 101},
    {u"A>1234"_s, ProductSymbology::Code128, "1e2210001000100A>1234\r", "B80,80,0,1,2,2,80,B,\"A>1234\"\n",
     "^FO80,80^BCN,80,Y,N^FD>:A>0>51234^FS\r\n", 101, 90},
};

QByteArray barcodeJob(TZEDuETQModelo modelo, LabelLanguage language, const QString& stored) {
    LabelFixture f(modelo);
    f.etq.Ativar();
    const LabelBarcode b = labelBarcode(stored, language);
    f.etq.ImprimirBarras(O::orNormal, b.type, u"2"_s, u"2"_s, 100, 100, b.data, 100,
                         language == LabelLanguage::Ppla ? B::becNAO : B::becSIM);
    f.etq.Imprimir(1, 600);
    return f.enviado();
}

}  // namespace

TEST(ProductBarcode, TheSymbologyFollowsTheCodeAndTheJobCarriesItExactly) {
    for (const Code& c : codes) {
        SCOPED_TRACE(c.stored.toStdString());
        EXPECT_EQ(productSymbology(c.stored), c.symbology);
        EXPECT_EQ(labelBarcode(c.stored, LabelLanguage::Ppla).code128Modules, c.modules);
        EXPECT_EQ(labelBarcode(c.stored, LabelLanguage::Epl2).code128Modules, c.modules);
        EXPECT_EQ(labelBarcode(c.stored, LabelLanguage::ZplII).code128Modules, c.zplModules);
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqPpla, LabelLanguage::Ppla, c.stored).contains("D11\r" + c.ppla));
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqEpl2, LabelLanguage::Epl2, c.stored).contains("ZB\n" + c.epl2));
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqZPLII, LabelLanguage::ZplII, c.stored).contains("^PON\r\n" + c.zpl));
    }
    EXPECT_EQ(productSymbology(u""_s), ProductSymbology::Code128);
    EXPECT_EQ(labelBarcode(u"  "_s, LabelLanguage::Ppla).data, u""_s);
}
