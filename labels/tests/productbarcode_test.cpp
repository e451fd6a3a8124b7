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
};

const Code codes[] = {
    {u"7891000000304"_s, ProductSymbology::Ean13, "1f22100010001007891000000304\r",
     "B80,80,0,E30,2,2,80,B,\"7891000000304\"\n", "^FO80,80^BEN,80,Y,N^FD7891000000304^FS\r\n"},
    {u"7891000000305"_s, ProductSymbology::Code128, "1e22100010001007891000000305\r",
     "B80,80,0,1,2,2,80,B,\"7891000000305\"\n", "^FO80,80^BCN,80,Y,N,N,A^FD7891000000305^FS\r\n"},
    {u"96385074"_s, ProductSymbology::Ean8, "1g2210001000100" "96385074\r", "B80,80,0,E80,2,2,80,B,\"96385074\"\n",
     "^FO80,80^B8N,80,Y,N^FD96385074^FS\r\n"},
    {u"78912345"_s, ProductSymbology::Code128, "1e2210001000100" "78912345\r", "B80,80,0,1,2,2,80,B,\"78912345\"\n",
     "^FO80,80^BCN,80,Y,N,N,A^FD78912345^FS\r\n"},
    {u"123456789012"_s, ProductSymbology::Code128, "1e2210001000100123456789012\r",
     "B80,80,0,1,2,2,80,B,\"123456789012\"\n", "^FO80,80^BCN,80,Y,N,N,A^FD123456789012^FS\r\n"},
    {u" ABC-12 "_s, ProductSymbology::Code128, "1e2210001000100ABC-12\r", "B80,80,0,1,2,2,80,B,\"ABC-12\"\n",
     "^FO80,80^BCN,80,Y,N,N,A^FDABC-12^FS\r\n"},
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
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqPpla, LabelLanguage::Ppla, c.stored).contains("D11\r" + c.ppla));
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqEpl2, LabelLanguage::Epl2, c.stored).contains("ZB\n" + c.epl2));
        EXPECT_TRUE(barcodeJob(TZEDuETQModelo::etqZPLII, LabelLanguage::ZplII, c.stored).contains("^PON\r\n" + c.zpl));
    }
    EXPECT_EQ(productSymbology(u""_s), ProductSymbology::Code128);
    EXPECT_EQ(labelBarcode(u"  "_s, LabelLanguage::Ppla).data, u""_s);
}
