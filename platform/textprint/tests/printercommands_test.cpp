/*
 * Pins the bytes a TextReport yields for different printer families, and the family chosen from a
 * printer's name. The byte tests print a few styled texts and look at printerBytes(); comparisons
 * with a full literal go through toHex on both sides, so that a failure shows the control codes
 * legibly.
 */
#include "platform/textprint/printercommands.h"

#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TextStyle;

TEST(PrinterCommands, HpPrinterGetsPclWithTheOrientationAndPitches) {
    TextReport report({.pageLines = 10,
                       .columns = 40,
                       .linesPerInch = 6,
                       .defaultStyle = Cpi12,
                       .printerKind = TextPrinterKind::Hp,
                       .orientation = TextOrientation::Landscape});
    report.print(1, 1, u"Pão"_s, Bold);
    report.print(2, 1, u"X"_s, Italic | Underline | Cpi17);
    // The literals are split after \x1b because E is a hex digit and would be read as part of the
    // escape. The set-up gives landscape (&l1O), 6 lines per inch (&l6D), 10 text lines (&l10F)
    // and 12 pitch (s12H). Bold stays on over the line end and is cleared (s0B) just before X,
    // while italic and underline are cleared right after X.
    const QByteArray expected = QByteArray(
                                    "\x1b"
                                    "E\x1b&l1O\x1b&l6D\x1b&l10F\x1b(s0P\x1b(s12H") +
                                "\x1b(s3BP\xe3o\r\n" + "\x1b(s16.67H\x1b(s0B\x1b(s1S\x1b&d0DX" +
                                "\x1b(s0S\x1b&d@\r\n\x0c" +
                                "\x1b"
                                "E";
    EXPECT_EQ(report.printerBytes().toHex(' '), expected.toHex(' '));
}

TEST(PrinterCommands, ReceiptPrinterGetsEscPosWithoutPageFeeds) {
    // A page length of 1 stands for continuous paper, so the output ends in a blank line instead
    // of a form feed.
    TextReport report({.pageLines = 1,
                       .columns = 40,
                       .linesPerInch = 6,
                       .defaultStyle = Cpi10,
                       .printerKind = TextPrinterKind::Bobina});
    report.print(1, 1, u"TOTAL"_s, Bold | Cpi5);
    report.print(2, 1, u"obs"_s, Italic | Cpi17);
    // The explicit length 9 keeps the zero bytes, as a plain literal would end at the first one. 5
    // pitch comes out as double width (GS ! 10 hex), 17 pitch as the smaller font (ESC M 1), and
    // italic adds no bytes.
    const QByteArray expected = QByteArray(
                                    "\x1b@\x1b"
                                    "2") +
                                QByteArray(
                                    "\x1d!\x10\x1b"
                                    "E\x01",
                                    6) +
                                "TOTAL\r\n" +
                                QByteArray(
                                    "\x1bM\x01\x1d!\x00\x1b"
                                    "E\x00",
                                    9) +
                                "obs\r\n\r\n";
    EXPECT_EQ(report.printerBytes().toHex(' '), expected.toHex(' '));
}

TEST(PrinterCommands, EpsonAndRimaSpeakTheSameSetWhateverTheOrientation) {
    auto bytes = [](TextPrinterKind kind, TextOrientation orientation) {
        TextReport report({.printerKind = kind, .orientation = orientation});
        report.print(3, 5, u"Ação"_s, Bold | Cpi20);
        return report.printerBytes();
    };
    const QByteArray epson = bytes(TextPrinterKind::Epson, TextOrientation::Portrait);
    // The B is 0x42, the 66 lines a page has when the settings give no length.
    EXPECT_TRUE(
        epson.startsWith("\x1b@\x1b"
                         "2\x1b"
                         "CB"));
    EXPECT_EQ(bytes(TextPrinterKind::Rima, TextOrientation::Landscape), epson);
}

TEST(PrinterCommands, PrinterNamesChooseTheirFamilyByTheWordsTheyHold) {
    // Case does not matter, and graphic words win over a maker's: EPSON LX-300 is Epson, but with
    // USB added it is Grafico. A name that matches nothing, such as the empty one, gives nullopt.
    const std::pair<const char*, std::optional<TextPrinterKind>> cases[] = {
        {"HP LaserJet USB", TextPrinterKind::Grafico},
        {"hp_deskjet_2050", TextPrinterKind::Grafico},
        {"Gráfica GRAFICO", TextPrinterKind::Grafico},
        {"EPSON Stylus C45", TextPrinterKind::Grafico},  // the graphic words come first
        {"EPSON LX-300 USB", TextPrinterKind::Grafico},
        {"Zebra EPL2", TextPrinterKind::Grafico},
        {"EPSON LX-300", TextPrinterKind::Epson},
        {"Generico somente texto", TextPrinterKind::Epson},
        {"OKIDATA ML320", TextPrinterKind::Epson},
        {"rima xt-180", TextPrinterKind::Rima},
        {"Emilia PR-M", TextPrinterKind::Rima},
        {"Generic PCL 6", TextPrinterKind::Hp},
        {"Daruma DR700", TextPrinterKind::Bobina},
        {"BEMATECH MP-4200 TH", TextPrinterKind::Bobina},
        {"Sweda SI-300", TextPrinterKind::Bobina},
        {"", std::nullopt},
        {"Canon LBP", std::nullopt},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(textPrinterKindNamed(QString::fromUtf8(name)), kind) << name;
}

TEST(PrinterCommands, AGraphicPrinterTakesNoBytes) {
    TextReport report({.printerKind = TextPrinterKind::Grafico});
    report.print(1, 1, u"x"_s);
    EXPECT_THROW(report.printerBytes(), std::logic_error);
}
