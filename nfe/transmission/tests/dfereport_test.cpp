/*
 * Checks how TZEDuDFeReport limits its options, turns them into PrintSettings and formats numbers
 * and the PDF folder, and how PintarQRCode draws a code into an image. The report's settings are
 * plain state read at the moment of each call, so the tests change one and ask again on the same
 * object. The print test needs the test print manager running before it can find a printer by
 * name.
 */
#include "nfe/transmission/dfereport.h"
#include "nfe/transmission/pintarqrcode.h"
#include "platform/report/tests/testprintmanager.h"

#include <QCoreApplication>
#include <QImage>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// Two rules apply. Decimal places are moved to the nearest limit, 0 to 4 for qCom and 0 to 10 for
// vUnCom, so 7 becomes 4. A negative number of copies is ignored and the former value stays, while
// 0 is accepted.
TEST(DFeReport, SettersKeepValuesInRange) {
    TZEDuDFeReport relatorio;
    relatorio.CasasDecimais.SetqCom(7);
    EXPECT_EQ(relatorio.CasasDecimais.qCom(), 4);
    relatorio.CasasDecimais.SetvUnCom(-1);
    EXPECT_EQ(relatorio.CasasDecimais.vUnCom(), 0);
    relatorio.CasasDecimais.SetvUnCom(11);
    EXPECT_EQ(relatorio.CasasDecimais.vUnCom(), 10);
    relatorio.SetNumCopias(3);
    relatorio.SetNumCopias(-2);
    EXPECT_EQ(relatorio.NumCopias(), 3);
    relatorio.SetNumCopias(0);
    EXPECT_EQ(relatorio.NumCopias(), 0);
}

TEST(DFeReport, PrintSettingsFollowTheReportSettings) {
    QString error;
    // Must come first: a printer name is passed on only if that printer exists, so Laser would
    // otherwise come back empty.
    ASSERT_TRUE(testprintmanager::start(&error)) << error.toStdString();
    TZEDuDFeReport relatorio;
    PrintSettings padrao = relatorio.printSettings();
    EXPECT_TRUE(padrao.printerName.isEmpty());
    EXPECT_EQ(padrao.copies, 1);
    EXPECT_TRUE(padrao.preview);
    EXPECT_TRUE(padrao.showProgress);
    EXPECT_FALSE(padrao.showSetup);

    // The print dialog only when asked for and no preview comes first.
    struct Caso {
        bool setup, preview, dialog;
    };
    // Setup with preview gives no dialog, setup without preview gives one, and without setup there
    // is none.
    for (const Caso c : {Caso{true, true, false}, Caso{true, false, true}, Caso{false, false, false}}) {
        relatorio.MostraSetup = c.setup;
        relatorio.MostraPreview = c.preview;
        EXPECT_EQ(relatorio.printSettings().showSetup, c.dialog) << c.setup << c.preview;
        EXPECT_EQ(relatorio.printSettings().preview, c.preview);
    }

    relatorio.Impressora = testprintmanager::Laser;
    relatorio.NomeDocumento = u"DANFE 123"_s;
    relatorio.SetNumCopias(0);
    relatorio.MostraStatus = false;
    const PrintSettings ajustado = relatorio.printSettings();
    EXPECT_EQ(ajustado.printerName, testprintmanager::Laser);
    EXPECT_EQ(ajustado.documentName, u"DANFE 123"_s);
    EXPECT_EQ(ajustado.copies, 0);  // the printer keeps its own count
    EXPECT_FALSE(ajustado.showProgress);
    relatorio.Impressora = u"Impressora que não existe"_s;  // the default printer then
    EXPECT_TRUE(relatorio.printSettings().printerName.isEmpty());
}

TEST(DFeReport, QuantitiesAndUnitPricesFollowTheDecimalSettings) {
    TZEDuDFeReport relatorio;
    EXPECT_EQ(relatorio.FormatarQuantidade(3), u"3"_s);
    EXPECT_EQ(relatorio.FormatarQuantidade(3, true), u"3,00"_s);
    EXPECT_EQ(relatorio.FormatarQuantidade(2.5), u"2,50"_s);
    EXPECT_EQ(relatorio.FormatarQuantidade(1234.5), u"1.234,50"_s);
    // A whole number gets neither decimals nor a thousands separator, whereas 1234.5 above becomes
    // 1.234,50.
    EXPECT_EQ(relatorio.FormatarQuantidade(12345), u"12345"_s);

    // With no decimals the separator goes too: 1234.4 becomes 1234, not 1.234.
    relatorio.CasasDecimais.SetvUnCom(0);
    EXPECT_EQ(relatorio.FormatarValorUnitario(1234.4), u"1234"_s);
    relatorio.CasasDecimais.SetvUnCom(4);
    EXPECT_EQ(relatorio.FormatarValorUnitario(1234567.125), u"1.234.567,1250"_s);

    // From here the masks decide, not the number of places. The mask is written with a point for
    // the decimals, but the result has a comma: 0.5 gives 0,500.
    relatorio.CasasDecimais.Formato = TDetFormato::tdetMascara;
    relatorio.CasasDecimais.MaskvUnCom = u",0.000"_s;
    EXPECT_EQ(relatorio.FormatarValorUnitario(0.5), u"0,500"_s);
    // An empty mask must still produce a number instead of an empty text.
    relatorio.CasasDecimais.MaskqCom.clear();
    EXPECT_EQ(relatorio.FormatarQuantidade(1.25), u"1,25"_s);
}

TEST(DFeReport, PdfFolderIsTrimmedAndDefaultsToTheProgramFolder) {
    TZEDuDFeReport relatorio;
    EXPECT_EQ(relatorio.PathPDF(), QCoreApplication::applicationDirPath() + u"/pdf/"_s);
    // The outer spaces go and a closing slash is added. An empty path brings the default back.
    relatorio.SetPathPDF(u"  /dados/pdf  "_s);
    EXPECT_EQ(relatorio.PathPDF(), u"/dados/pdf/"_s);
    relatorio.SetPathPDF(QString());
    EXPECT_EQ(relatorio.PathPDF(), QCoreApplication::applicationDirPath() + u"/pdf/"_s);
}

TEST(PintarQRCode, OnePixelPerModuleWithAQuietZoneOfOne) {
    QImage imagem;
    PintarQRCode(u"https://www.nfce.fazenda.sp.gov.br/qrcode?p=1"_s, imagem);
    ASSERT_FALSE(imagem.isNull());
    ASSERT_EQ(imagem.width(), imagem.height());
    // Takes off the one-pixel margin on both sides. An image 31 pixels wide has 29 modules, and 29
    // - 17 = 12 divides by 4, which is version 3.
    const int modulos = imagem.width() - 2;
    EXPECT_EQ((modulos - 17) % 4, 0) << "a QR code side is 17 + 4 x version modules";
    const auto escuro = [&](int x, int y) { return qGray(imagem.pixel(x, y)) < 128; };
    for (int i = 0; i < imagem.width(); ++i) EXPECT_FALSE(escuro(i, 0) || escuro(0, i)) << i;
    // The finder pattern of the top-left corner: a dark ring, a light ring, a dark 3 x 3 centre.
    for (int i = 0; i < 7; ++i) EXPECT_TRUE(escuro(1 + i, 1) && escuro(1, 1 + i) && escuro(7, 1 + i)) << i;
    // With the margin, module (0, 0) is pixel (1, 1). So (2, 2) lies in the light ring, (4, 4) is
    // the middle of the centre and (8, 8) is in the light strip outside the pattern.
    EXPECT_FALSE(escuro(2, 2));
    EXPECT_TRUE(escuro(4, 4));
    EXPECT_FALSE(escuro(8, 8));
}
