// Text reports on graphic printers: drawn pages through the print manager,
// while dot-matrix printers keep getting their bytes.

#include "platform/device/printerport.h"
#include "platform/report/reportpreview.h"
#include "platform/report/tests/progresscanceller.h"
#include "platform/report/tests/testprintmanager.h"
#include "platform/report/textmeasure.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpages.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace TextStyle;
using testprintmanager::DotMatrix;
using testprintmanager::Laser;

namespace {

// An order listing of 132 columns over three pages, condensed by default, with
// a bold heading, an expanded total and an italic note.
TextReport orderListing(const TextReportSettings& settings) {
    // The printer fields come from the settings passed in, so the same listing serves the graphic,
    // raw and preview tests.
    TextReport r(settings);
    for (int page = 1; page <= 3; ++page) {
        if (page > 1) r.newPage();
        // Runs with a pitch of their own break the default of 17 cpi, which lets the tests compare
        // three widths on one page.
        r.print(1, 3, u"MERCADINHO BOA VISTA LTDA"_s, Bold | Cpi10);
        r.print(1, 115, u"Data: 14/12/2026"_s);
        // The page number is padded to six digits, 000001 to 000003, and so tells the pages apart.
        r.print(2, 113, u"Pedido ....:%1"_s.arg(page, 6, 10, QChar(u'0')));
        r.rule(4, 3, 130);
        for (int item = 0; item < 40; ++item) {
            const int line = 6 + item;
            r.print(line, 3, QString::number(1000 + item));
            r.print(line, 11, u"Açúcar cristal pacote %1 kg"_s.arg(item % 5 + 1));
            r.printNumber(line, 96, u"#####0.00"_s, Currency(item) + Currency::fromUnits(5000));
        }
        r.print(48, 60, u"Total dos Produtos:"_s, Bold | Cpi5);
        r.print(50, 3, u"Observação: entregar pela manhã"_s, Italic);
    }
    return r;
}

// Settings for 132 columns at 17 cpi with no printer chosen; a test selects one by name or sets it
// directly.
TextReportSettings condensed132() {
    TextReportSettings settings;
    settings.columns = 132;
    settings.defaultStyle = Cpi17;
    settings.title = u"Orçamento/Pedido"_s;
    // Progress is off here; the test that cancels a job turns it on again.
    settings.showProgress = false;
    return settings;
}

// Joins runs of blanks into one, since text taken from a PDF does not keep the exact number of
// spaces. A plain function can be handed to std::transform.
QString simplified(const QString& line) { return line.simplified(); }

// Gives each test a running print manager, a temporary folder and a port whose LPT1 writes to a
// file in that folder.
class GraphicPrint : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        // A failed start ends the set-up with the manager's own message, and the test body does
        // not run.
        ASSERT_TRUE(testprintmanager::start(&error)) << error.toStdString();
    }

    // Extracts the text of a printed document with the pdftotext program, which therefore has to
    // be installed. Any failure shows up as missing text in the comparison, because the function
    // reports no error itself.
    QString pdfText(const QByteArray& document) {
        const QString path = dir.filePath(u"impresso.pdf"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(document);
        // Closed before the program starts, so that the whole document is on disk when it is read.
        file.close();
        QProcess pdftotext;
        // The final dash sends the text to standard output, where it is read below.
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // Declared before the port, whose initializer already asks the folder for a path; members are
    // built in the order of their declaration.
    QTemporaryDir dir;
    PrinterPort port{PortMap({{u"LPT1"_s, u"file:"_s + dir.filePath(u"lpt1.prn"_s)}})};
};

}  // namespace

// Compares what was printed with the preview, page by page, by the text of the lines. Places and
// faces are the matter of the next test.
TEST_F(GraphicPrint, AHpLaserJetOnUsbGetsEachTextPageDrawnAsAPage) {
    TextReport report = orderListing(condensed132());
    ASSERT_TRUE(report.selectPrinter(u"hp laserjet usb"_s));
    EXPECT_EQ(report.settings().printerName, Laser);
    EXPECT_EQ(report.settings().printerKind, TextPrinterKind::Grafico);
    // Counted before printing, because the test looks for one job more than the printer already
    // had.
    const size_t before = testprintmanager::printed(Laser).size();
    ScriptedDialogs none;
    EXPECT_TRUE(report.close(port));

    const auto jobs = testprintmanager::waitForJobs(Laser, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().title, u"Orçamento/Pedido"_s);
    // pdftotext ends each page with a form feed, so the empty part after the last one is skipped.
    const QStringList printedPages = pdfText(jobs.back().document).split(u'\f', Qt::SkipEmptyParts);
    const QStringList textPages = report.previewPages();
    // Has to hold before the loop, which uses one index for both lists.
    ASSERT_EQ(printedPages.size(), textPages.size());
    for (qsizetype page = 0; page < textPages.size(); ++page) {
        QStringList expected = textPages[page].split(u'\n');
        QStringList got = printedPages[page].split(u'\n');
        std::transform(expected.begin(), expected.end(), expected.begin(), simplified);
        std::transform(got.begin(), got.end(), got.begin(), simplified);
        // Empty lines are dropped on both sides, as the number of blank lines in the extracted
        // text depends on the spacing of the page.
        expected.removeAll(QString());
        got.removeAll(QString());
        EXPECT_EQ(got.join(u'\n').toStdString(), expected.join(u'\n').toStdString()) << "page " << page + 1;
    }
    // LPT1 is mapped to this file, so its absence shows that no raw bytes went to the port.
    EXPECT_FALSE(QFile::exists(dir.filePath(u"lpt1.prn"_s)));
}

// Looks at the page model directly, without printing, to check size, faces and positions exactly.
TEST_F(GraphicPrint, DrawnPagesSetEveryCharacterAtItsPitchWithItsFaces) {
    TextReport report = orderListing(condensed132());
    const PageModel model = drawTextReport(report);
    ASSERT_EQ(model.pages.size(), 3u);
    const Page& page = model.pages[0];
    EXPECT_EQ(page.size, QSizeF(210, 297));
    // Returns the first item that contains the text, or null; the pointers are checked together
    // before use.
    auto itemWith = [&page](const QString& text) -> const PageItem* {
        for (const PageItem& item : page.items)
            if (item.text.contains(text)) return &item;
        return nullptr;
    };
    const PageItem* heading = itemWith(u"MERCADINHO"_s);
    const PageItem* item = itemWith(u"Açúcar cristal pacote 1 kg"_s);
    const PageItem* total = itemWith(u"Total dos Produtos:"_s);
    const PageItem* note = itemWith(u"Observação"_s);
    ASSERT_TRUE(heading && item && total && note);

    // Bold at 10 per inch, plain condensed at 17, bold expanded at 5, italic condensed.
    EXPECT_TRUE(heading->font.bold());
    // Stretch is relative to 10 cpi: 17 cpi needs about 59 percent and 5 cpi needs 200, which
    // explains the limits of 60 and 190 below.
    EXPECT_EQ(heading->font.stretch(), 100);
    EXPECT_FALSE(item->font.bold());
    EXPECT_LT(item->font.stretch(), 60);
    EXPECT_TRUE(total->font.bold());
    EXPECT_GT(total->font.stretch(), 190);
    EXPECT_TRUE(note->font.italic());
    EXPECT_TRUE(item->font.fixedPitch());
    for (const PageItem* drawn : {heading, item, total, note}) {
        const double perInch = drawn == heading ? 10 : drawn == total ? 5 : 17;
        // The box is as wide as its cells: the 19 characters of the total at 5 cpi take 19 * 5.08
        // = 96.52 mm.
        EXPECT_NEAR(drawn->rect.width(), drawn->text.size() * 25.4 / perInch, 1e-9) << drawn->text.toStdString();
        // The face really advances one cell per character.
        EXPECT_NEAR(textWidth(drawn->text, drawn->font), drawn->rect.width(), drawn->rect.width() * 0.01)
            << drawn->text.toStdString();
    }
    // Column 11 after ten condensed cells; lines six to the inch.
    EXPECT_NEAR(item->rect.left(), 5 + 10 * 25.4 / 17, 1e-9);
    EXPECT_NEAR(item->rect.top(), 5 + 5 * 25.4 / 6, 1e-9);
}

TEST_F(GraphicPrint, ContinuousPaperRunsOnToFurtherSheets) {
    TextReportSettings settings;
    // One line per page stands for continuous paper, so the 150 lines below make a single text
    // page that is only split when drawn.
    settings.pageLines = 1;
    settings.columns = 70;
    TextReport receipt(settings);
    for (int line = 1; line <= 150; ++line) receipt.print(line, 1, u"linha %1"_s.arg(line));
    const PageModel model = drawTextReport(receipt);
    ASSERT_EQ(model.pages.size(), 3u);  // 67 lines of 1/6" fit in 287 mm
    EXPECT_EQ(model.pages[1].texts().value(0), u"linha 68"_s);
    EXPECT_EQ(model.pages[2].texts().value(0), u"linha 135"_s);
}

// The same listing as for the laser printer, but the document must arrive byte for byte as the
// report produced it.
TEST_F(GraphicPrint, AnEpsonLx300StillGetsTheRawBytes) {
    TextReport report = orderListing(condensed132());
    ASSERT_TRUE(report.selectPrinter(u"EPSON LX-300"_s));
    EXPECT_EQ(report.settings().printerName, DotMatrix);
    EXPECT_EQ(report.settings().printerKind, TextPrinterKind::Epson);
    const size_t before = testprintmanager::printed(DotMatrix).size();
    EXPECT_TRUE(report.close(port));
    const auto jobs = testprintmanager::waitForJobs(DotMatrix, before + 1);
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().document, report.printerBytes());
    // A name that is not found returns false and must leave the earlier choice in place.
    EXPECT_FALSE(report.selectPrinter(u"Impressora que não existe"_s));
    EXPECT_EQ(report.settings().printerName, DotMatrix);
}

TEST_F(GraphicPrint, CancellingALongJobOnItsProgressWindowSendsNothing) {
    TextReportSettings settings = condensed132();
    settings.showProgress = true;
    // The printer is set directly in the settings, without a search by name.
    settings.printerName = Laser;
    settings.printerKind = TextPrinterKind::Grafico;
    TextReport report(settings);
    // Five hundred pages keep the job going long enough to be cancelled while it runs.
    for (int page = 1; page <= 500; ++page) {
        if (page > 1) report.newPage();
        for (int line = 1; line <= 60; ++line) report.print(line, 1, u"Página %1, linha %2"_s.arg(page).arg(line));
    }
    // Taken before printing, so that an equal count afterwards proves that no job reached the
    // printer.
    const int taken = testprintmanager::jobsTaken(Laser);
    // Must exist before close is called, since close does not return until the job has ended or
    // been cancelled.
    ProgressCanceller operatorCancels;
    EXPECT_FALSE(report.close(port));
    // The text shows that the cancel came at the first page and that the total was already known.
    EXPECT_EQ(operatorCancels.shownText(), u"Imprimindo página 1 de 500"_s);
    EXPECT_EQ(testprintmanager::jobsTaken(Laser), taken);
}

TEST_F(GraphicPrint, PreviewShowsTheDrawnPagesAndPrintsFromItsButton) {
    TextReportSettings settings = condensed132();
    settings.preview = true;
    TextReport report = orderListing(settings);
    // This shorter name must lead to the same printer as "hp laserjet usb" above, as the jobs are
    // counted on Laser.
    ASSERT_TRUE(report.selectPrinter(u"LaserJet"_s));
    // Stands in for the print dialog: it asks for two copies and accepts by returning true.
    report.setPrintDialog([](TextPrintChoice& choice) {
        choice.copies = 2;
        return true;
    });
    const size_t before = testprintmanager::printed(Laser).size();
    // Registered before close, which opens the preview and waits for it. The step checks the pages
    // and then prints from the preview's button.
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
        EXPECT_EQ(preview.pageCount(), 3);
        // The third page carries the number 000003, so the pages are drawn in order.
        EXPECT_TRUE(preview.model().pages[2].texts().contains(u"Pedido ....:000003"_s));
        preview.printClick();
    })};
    EXPECT_TRUE(report.close(port));
    const auto jobs = testprintmanager::waitForJobs(Laser, before + 1);
    // Two copies are one job with a copy count, not two jobs.
    ASSERT_EQ(jobs.size(), before + 1);
    EXPECT_EQ(jobs.back().copies, 2);
}
