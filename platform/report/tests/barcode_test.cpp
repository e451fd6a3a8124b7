/*
 * Checks the bar code generators by drawing their bars on a page image and having the zbarimg
 * program read it back. Where a reader's answer is not enough, the tests also measure the
 * narrowest bar or compare bar lists. The last tests cover data that must be refused. The program
 * zbarimg has to be installed, or the decoding checks fail with an empty text.
 */
#include "platform/report/barcode.h"

#include "platform/report/pageimage.h"
#include "platform/report/pagemodel.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The bars drawn on a white page with quiet zones, read back by zbarimg.
QString decode(const QList<QRectF>& bars) {
    // A page of 140 by 30 mm; the boxes used below stay inside it, so white is left around the
    // code.
    Page page{QSizeF(140, 30), {}, {}};
    PageItem item;
    item.kind = PageItem::Kind::Bars;
    item.setBars(bars);
    page.items.push_back(item);
    QTemporaryDir dir;
    const QString png = dir.filePath(u"code.png"_s);
    // At 300 dpi the narrowest Code 128 bar below, about 0.69 mm, is some 8 pixels wide. The odd
    // text makes a failed save show up in the comparison.
    if (!renderPage(page, 300).save(png)) return u"<not saved>"_s;
    QProcess zbar;
    // With --raw only the data is printed, without the name of the code type before it.
    zbar.start(u"zbarimg"_s, {u"--raw"_s, u"-q"_s, png});
    zbar.waitForFinished(30000);
    return QString::fromLatin1(zbar.readAllStandardOutput()).trimmed();
}

double narrowest(const QList<QRectF>& bars) {
    // Starts above any real width, so an empty list gives 1e9 and fails the width checks.
    double width = 1e9;
    for (const QRectF& b : bars) width = std::min(width, b.width());
    return width;
}

}  // namespace

TEST(Barcode, Code128SubsetCDecodesToItsDigits) {
    const QRectF box(20, 5, 100, 15);
    const QList<QRectF> bars = barcodeBars(BarcodeType::Code128C, u"35191234567890123456"_s, box);
    EXPECT_EQ(decode(bars), u"35191234567890123456"_s);
    // Start C, ten pairs, check, stop: 12 symbols of 11 modules and a stop of 13.
    EXPECT_NEAR(narrowest(bars), box.width() / (12 * 11 + 13), 1e-6);
    // Subset C codes digits in pairs, so an odd count gets a leading zero.
    EXPECT_EQ(decode(barcodeBars(BarcodeType::Code128C, u"123"_s, box)), u"0123"_s);
}

TEST(Barcode, Interleaved2of5DecodesToItsDigits) {
    // These 44 digits make 22 pairs, so no padding is expected.
    const QString boleto = u"34191790010104351004791020150008291070026000"_s;
    EXPECT_EQ(decode(barcodeBars(BarcodeType::Interleaved2of5, boleto, {10, 5, 120, 13})), boleto);
}

TEST(Barcode, Ean13IsDrawnEvenWithAWrongCheckDigit) {
    const QRectF box(30, 5, 60, 20);
    // Twelve digits get their check digit added: 17 + 3 × 10 = 47, and 3 more makes 50.
    EXPECT_EQ(decode(barcodeBars(BarcodeType::Ean13, u"789100010010"_s, box)), u"7891000100103"_s);
    // The final 9 should be 3. The bars must still be drawn, and differ from those of the right
    // code.
    const QList<QRectF> wrong = barcodeBars(BarcodeType::Ean13, u"7891000100109"_s, box);
    EXPECT_FALSE(wrong.isEmpty());
    EXPECT_NE(wrong, barcodeBars(BarcodeType::Ean13, u"7891000100103"_s, box));
    // An EAN-13 code is 95 modules wide: 3 + 42 + 5 + 42 + 3.
    EXPECT_NEAR(narrowest(wrong), box.width() / 95, 1e-6);
}

TEST(Barcode, QrCodeDecodesToItsText) {
    const QString url = u"https://www.sefaz.rs.gov.br/NFCE/NFCE-COM.aspx?p=4319|2|1|1|ABC"_s;
    const QList<QRectF> modules = qrCodeModules(url, {50, 2, 26, 26});
    EXPECT_EQ(decode(modules), url);
}

TEST(Barcode, NonDigitsAreRefused) {
    for (BarcodeType type : {BarcodeType::Code128C, BarcodeType::Ean13, BarcodeType::Interleaved2of5})
        EXPECT_THROW(barcodeBars(type, u"12A4"_s, {0, 0, 10, 10}), std::invalid_argument);
    // All digits, but too few of them.
    EXPECT_THROW(barcodeBars(BarcodeType::Ean13, u"12345"_s, {0, 0, 10, 10}), std::invalid_argument);
}

TEST(Barcode, Code128RefusesWhatLiesBeyondAscii) {
    // A letter with a cedilla, a euro sign and an empty text.
    for (const QString& text : {u"AÇO-12345"_s, u"abc€123"_s, QString()})
        EXPECT_THROW(barcodeBars(BarcodeType::Code128, text, {0, 0, 10, 10}), std::invalid_argument)
            << text.toStdString();
    EXPECT_EQ(decode(barcodeBars(BarcodeType::Code128, u"ACO-12345"_s, {10, 5, 120, 13})), u"ACO-12345"_s);
}
