/*
 * Follows a TextReport from its print calls to its three outputs: printer bytes, preview text and
 * PDF. Sample reports built by receipt() and listing132() feed the layout tests, while the later
 * tests drive close(), which may run a writer, show a preview and ask a print dialog before
 * anything reaches the port. A PortMap sends a port name to a file in a temporary folder, so a
 * test can read back what was printed or see that no file was made. Modal previews are operated by
 * steps queued in ScriptedModals before close() is called.
 */
#include "platform/textprint/textreport.h"

#include "platform/device/printerport.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textstyle.h"
#include "platform/testing/golden.h"
#include "platform/testing/scriptedmodals.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TextStyle;

namespace {

Currency money(const char* text) { return *Currency::parse(QString::fromUtf8(text)); }

// A file that cannot be opened reads as empty, so the tests that expect no printing ask
// QFile::exists instead.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TextReport receipt() {
    TextReport r({.pageLines = 10, .columns = 40, .linesPerInch = 6, .defaultStyle = Cpi12});
    // The 16 letters centred on column 20 start at column 12, hence the 11 blanks in the expected
    // bytes.
    r.printCentered(1, 20, u"PADARIA SÃO JOSÉ"_s, Bold);
    r.print(2, 1, u"Pão francês"_s);
    // The column is the first of a field as wide as its mask: nine characters from 31 end at 39,
    // so 12,50 takes columns 35 to 39.
    r.printNumber(2, 31, u"##,##0.00"_s, money("12,5"));
    r.rule(3, 1, 40);
    // Columns count characters, not printed width: TOTAL in 5 pitch still takes columns 1 to 5,
    // and 29 blanks follow before the amount at 35.
    r.print(4, 1, u"TOTAL"_s, Bold | Cpi5);
    r.printNumber(4, 31, u"##,##0.00"_s, money("12,5"), Bold);
    return r;
}

// A two-page listing of 132 columns in condensed print, with a frame, a
// heading in italic and underline and right-aligned money columns.
TextReport listing132() {
    TextReport r({.pageLines = 66, .columns = 132, .linesPerInch = 8, .defaultStyle = Cpi17});
    for (int page = 1; page <= 2; ++page) {
        // A report starts with its first page open, so two pages need a single newPage().
        if (page > 1) r.newPage();
        r.frame(1, 1, 3, 132);
        r.printCentered(2, 66, u"RELAÇÃO DE CLIENTES — SALDOS"_s, Bold | Cpi10);
        r.print(2, 120, u"Pág. %1"_s.arg(page));
        r.print(5, 1, u"Código"_s, Underline);
        r.print(5, 10, u"Nome"_s, Underline | Italic);
        // Ends at column 123, the last of the 14-character money field that starts at 110.
        r.print(5, 119, u"Saldo"_s, Underline);
        for (int row = 0; row < 3; ++row) {
            const int line = 6 + row;
            r.print(line, 1, QString::number(page * 100 + row).rightJustified(6, u'0'));
            r.print(line, 10, u"Cliente Açaí nº %1"_s.arg(row));
            // The rows hold 1.234,50, 2.469,00 and 3.703,50, which add up to the 7407 printed as
            // the total; change them together.
            r.printNumber(line, 110, u"###,###,##0.00"_s, money("1234,5") * (row + 1));
        }
        r.rule(10, 1, 132);
        r.print(11, 1, u"Total"_s, Bold);
        r.printNumber(11, 110, u"###,###,##0.00"_s, money("7407"), Bold);
    }
    return r;
}

}  // namespace

TEST(TextReport, ReceiptOfFortyColumnsGivesTheExactPrinterBytes) {
    // The length 13 keeps the final zero byte of the set-up, which includes the page length of 10
    // lines (0a). 5 pitch is made of 10 pitch (ESC P) with double width on (ESC W 1), and both are
    // undone before the blanks that follow TOTAL. Bold from the heading is switched off only
    // before the next line's text, but the last bold is switched off before the final line end.
    const QByteArray expected = QByteArray(
                                    "\x1b@\x1b"
                                    "2\x1b"
                                    "C\x0a"
                                    "\x1bM\x12\x1bW\x00",
                                    13) +
                                QByteArray(11, ' ') +
                                "\x1b"
                                "EPADARIA S\xc3O JOS\xc9\r\n" +
                                "\x1b"
                                "FP\xe3o franc\xeas" +
                                QByteArray(23, ' ') + "12,50\r\n" + QByteArray(40, '-') + "\r\n" +
                                QByteArray("\x1bP\x12\x1bW\x01", 6) +
                                "\x1b"
                                "ETOTAL" +
                                QByteArray("\x1bM\x12\x1bW\x00", 6) +
                                "\x1b"
                                "F" +
                                QByteArray(29, ' ') +
                                "\x1b"
                                "E12,50" +
                                "\x1b"
                                "F\r\n\x0c";
    EXPECT_EQ(receipt().printerBytes().toHex(' '), expected.toHex(' '));
}

TEST(TextReport, ListingOfOneHundredThirtyTwoColumnsMatchesItsGoldenFile) {
    const QByteArray bytes = listing132().printerBytes();
    // goldenMismatch gives an empty string when the bytes agree, so any other text shows up in the
    // failure.
    EXPECT_EQ(goldenMismatch(u"listing132.prn"_s, bytes), QString());
    // One form feed for each page, the last one included.
    EXPECT_EQ(bytes.count('\x0c'), 2);
    EXPECT_TRUE(
        bytes.startsWith(QByteArray("\x1b@\x1b"
                                    "0\x1b"
                                    "C\x42\x1bP\x0f\x1bW\x00",
                                    13)));  // 8 lpi, 66 lines, condensed
}

TEST(TextReport, PreviewShowsThePagesAsPlainText) {
    // Each page is one string with its lines joined by newlines, so index n holds report line n +
    // 1.
    const QStringList pages = listing132().previewPages();
    ASSERT_EQ(pages.size(), 2);
    const QStringList lines = pages[1].split(u'\n');
    ASSERT_GE(lines.size(), 11);
    EXPECT_EQ(lines[0], u'+' + QString(130, u'-') + u'+');
    // The frame's right edge stays at column 132 although the heading between the edges is in a
    // wider pitch.
    EXPECT_EQ(lines[1].size(), 132);
    EXPECT_TRUE(lines[1].contains(u"Pág. 2"_s));
    EXPECT_EQ(lines[3], QString());
    EXPECT_TRUE(lines[5].startsWith(u"000200   Cliente Açaí nº 0"_s));
    // Nothing follows the amount, so a line ends at its last printed character and is not padded
    // to 132 columns.
    EXPECT_TRUE(lines[10].endsWith(u"      7.407,00"_s)) << lines[10].toStdString();
    EXPECT_EQ(receipt().previewPages().value(0).split(u'\n').value(1),
              u"Pão francês"_s + QString(23, u' ') + u"12,50"_s);
}

// The totals are on the last page: one click there and one back.
TEST(TextReport, PreviewGoesToTheLastPageAndBackToTheFirstAtOnce) {
    TextPreview preview({u"um"_s, u"dois"_s, u"tres"_s});
    auto button = [&preview](const QString& text) {
        for (QPushButton* b : preview.findChildren<QPushButton*>())
            if (b->text() == text) return b;
        // The cast gives both returns the same type, which a lambda with a deduced return type
        // requires.
        return static_cast<QPushButton*>(nullptr);
    };
    ASSERT_TRUE(button(u">>"_s));
    QTest::mouseClick(button(u">>"_s), Qt::LeftButton);
    EXPECT_EQ(preview.shownText(), u"tres"_s);
    QTest::mouseClick(button(u"<<"_s), Qt::LeftButton);
    EXPECT_EQ(preview.shownText(), u"um"_s);
}

TEST(TextReport, PlainLettersPrintAccentedTextWithoutItsAccents) {
    TextReport report({.pageLines = 1, .columns = 40, .plainLetters = true});
    report.print(1, 1, u"Relação de Preços"_s);
    // The six-character mask covers columns 30 to 35, so 5,00 starts at 32. With 17 letters before
    // it that leaves 14 blanks, which holds because each accented letter becomes exactly one plain
    // letter.
    report.printNumber(1, 30, u"##0.00"_s, Currency(5));
    EXPECT_EQ(report.previewPages().value(0).split(u'\n').value(0),
              u"Relacao de Precos"_s + QString(14, u' ') + u"5,00"_s);
}

TEST(TextReport, CloseSendsEachCopyAndACancelledDialogPrintsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, file}}));
    // Starts on another port, so the file can only appear if the dialog's choice of LPT1 is taken
    // over.
    port.setPortName(u"LPT2"_s);
    TextReport report = receipt();

    // The dialog fills in the choice by reference, and returning false cancels. The report
    // survives a cancelled close() and is closed again below.
    report.setPrintDialog([](TextPrintChoice&) { return false; });
    EXPECT_FALSE(report.close(port));
    EXPECT_FALSE(QFile::exists(file));

    report.setPrintDialog([](TextPrintChoice& choice) {
        choice.portName = u"LPT1"_s;
        choice.copies = 2;
        return true;
    });
    EXPECT_TRUE(report.close(port));
    // Copies are the whole byte stream repeated, set-up codes included.
    EXPECT_EQ(readFile(file), report.printerBytes().repeated(2));
}

// "Print to file" in the dialog: the pages drawn as PDF into that file at
// once, no preview shown; the port gets nothing.
TEST(TextReport, AFileChosenInTheDialogGetsThePagesAsPdf) {
    QTemporaryDir dir;
    const QString port = dir.filePath(u"lpt1.prn"_s);
    const QString pdf = dir.filePath(u"lista.pdf"_s);
    PrinterPort printer(PortMap({{u"LPT1"_s, port}}));
    printer.setPortName(u"LPT1"_s);
    TextReport report({.pageLines = 66, .columns = 80, .preview = true});
    report.print(1, 1, u"Lista de Preços"_s);
    report.setPrintDialog([&pdf](TextPrintChoice& choice) {
        choice.fileName = pdf;
        return true;
    });
    {
        ScriptedModals noPreview;
        EXPECT_TRUE(report.close(printer));
    }
    EXPECT_TRUE(readFile(pdf).startsWith("%PDF"));
    EXPECT_FALSE(QFile::exists(port));
    QProcess text;
    // Needs the pdftotext program on the path; the "-" sends the text to standard output. If it
    // cannot start, waitForFinished() returns false and the test stops there.
    text.start(u"pdftotext"_s, {pdf, u"-"_s});
    ASSERT_TRUE(text.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(u"Lista de Preços"_s));
}

TEST(TextReport, PreviewComesFirstAndClosingItUnprintedPrintsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, file}}));
    port.setPortName(u"LPT1"_s);
    TextReport previewed({.pageLines = 66, .columns = 132, .linesPerInch = 6, .defaultStyle = Cpi17, .preview = true});
    previewed.print(1, 1, u"Página um"_s);
    previewed.newPage();
    previewed.print(2, 3, u"Página dois"_s);
    {
        // The step runs inside close(), while the preview is modal, so it must be queued first.
        ScriptedModals modals{modalStep<TextPreview>([](TextPreview& p) { p.close(); })};
        EXPECT_FALSE(previewed.close(port));
    }
    EXPECT_FALSE(QFile::exists(file));
    {
        ScriptedModals modals{modalStep<TextPreview>([](TextPreview& p) {
            p.showPage(1);
            EXPECT_EQ(p.shownText(), u"\n  Página dois"_s);
            p.printClick();
        })};
        EXPECT_TRUE(previewed.close(port));
    }
    EXPECT_EQ(readFile(file), previewed.printerBytes());
}

TEST(TextReport, EscClosesThePreviewAndPrintsNothing) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, file}}));
    port.setPortName(u"LPT1"_s);
    TextReport previewed({.pageLines = 66, .columns = 80, .preview = true});
    previewed.print(1, 1, u"Página um"_s);
    ScriptedModals modals{modalStep<TextPreview>([](TextPreview& p) {
        // Sends the key to the focused widget, as a user's key press would go, or to the preview
        // itself when nothing in it has focus.
        QTest::keyClick(p.focusWidget() ? p.focusWidget() : &p, Qt::Key_Escape);
        EXPECT_FALSE(p.isShowingModal());
    })};
    EXPECT_FALSE(previewed.close(port));
    EXPECT_FALSE(QFile::exists(file));
}

namespace {

// The preview on screen while the writer is still at work, if any.
TextPreview* previewBeingWritten() {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* preview = qobject_cast<TextPreview*>(window); preview && preview->isVisible()) return preview;
    return nullptr;
}

}  // namespace

TEST(TextReport, AWrittenReportShowsEachPageAsItIsFinishedAndClosingThePreviewStopsIt) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, file}}));
    port.setPortName(u"LPT1"_s);
    TextReport report({.pageLines = 66, .columns = 80, .preview = true});
    QStringList seen;
    // The writer runs within close(), not here. On page 2 it notes what the preview shows: page 2
    // already has text but is unfinished, so the label still counts one page.
    report.setWriter([&seen](TextReport& out) {
        for (int page = 1; page <= 3; ++page) {
            if (page > 1) out.newPage();
            out.print(1, 1, u"Página %1"_s.arg(page));
            // Page 1 is on screen, with nothing to print yet, once page 2 is started.
            if (TextPreview* preview = previewBeingWritten(); preview && page == 2)
                seen << preview->shownText() << preview->findChild<QLabel*>()->text();
        }
    });
    {
        ScriptedModals modals{modalStep<TextPreview>([](TextPreview& p) {
            // All three pages are there by the time this step runs, so index 2 is the last.
            p.showPage(2);
            EXPECT_EQ(p.shownText(), u"Página 3"_s);
            p.printClick();
        })};
        EXPECT_TRUE(report.close(port));
    }
    EXPECT_EQ(seen, (QStringList{u"Página 1"_s, u"Página 1 de 1"_s}));
    EXPECT_EQ(readFile(file), report.printerBytes());

    TextReport stopped({.pageLines = 66, .columns = 80, .preview = true});
    int pagesWritten = 0;
    stopped.setWriter([&pagesWritten](TextReport& out) {
        for (int page = 1; page <= 1000; ++page) {
            if (page > 1) out.newPage();
            // Counted after newPage(), so the count shows where the writer stopped. The loop has
            // no exit of its own: closing the preview during page 2 makes the next newPage() leave
            // the writer, and the count stays at 2 instead of reaching 1000.
            ++pagesWritten;
            if (page == 2) previewBeingWritten()->close();
        }
    });
    // Removes the first report's output, so that a file found below could only come from the
    // stopped one.
    QFile::remove(file);
    EXPECT_FALSE(stopped.close(port));
    EXPECT_EQ(pagesWritten, 2);
    EXPECT_FALSE(QFile::exists(file));
}

TEST(TextReport, WithoutAPreviewTheWriterRunsWholeBeforePrinting) {
    QTemporaryDir dir;
    const QString file = dir.filePath(u"lpt1.prn"_s);
    PrinterPort port(PortMap({{u"LPT1"_s, file}}));
    port.setPortName(u"LPT1"_s);
    TextReport report({.pageLines = 66, .columns = 80});
    // Starts at -1 to tell a callback that never ran from one for page 0.
    int finished = -1;
    report.setPageFinished([&finished](int page) { finished = page; });
    report.setWriter([](TextReport& out) {
        out.print(1, 1, u"um"_s);
        out.newPage();
        out.print(1, 1, u"dois"_s);
    });
    EXPECT_TRUE(report.close(port));
    // Pages are numbered from 0 here, and the callback last ran for the first page, finished by
    // newPage(); the second page, still open when the writer returns, is not reported.
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(report.pageCount(), 2);
    EXPECT_EQ(readFile(file), report.printerBytes());
}
