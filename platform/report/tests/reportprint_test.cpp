// Reports sent to a print manager of the test's own, as a report base's print
// settings ask: copies, the print dialog, the progress window and the preview.

#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/report/reportprogress.h"
#include "platform/report/tests/progresscanceller.h"
#include "platform/report/tests/reportfixture.h"
#include "platform/report/tests/testprintmanager.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QFile>
#include <QThread>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using testprintmanager::Laser;

namespace {

// libcups and Qt read the scheduler's address once per process, at the first
// look at the printers: the test's own scheduler starts before any test of the
// program runs, or the other tests' printing would have read the system's.
class PrintManagerFirst : public ::testing::Environment {
public:
    void SetUp() override { testprintmanager::start(); }
};
const auto* const printManagerFirst = ::testing::AddGlobalTestEnvironment(new PrintManagerFirst);

class ReportPrint : public ::testing::Test {
protected:
    void SetUp() override {
        QString error;
        ASSERT_TRUE(testprintmanager::start(&error)) << error.toStdString();
        before = testprintmanager::printed(Laser).size();
        taken = testprintmanager::jobsTaken(Laser);
    }

    // The text of a printed PDF document, pages split by form feeds.
    QString textOf(const QByteArray& document) {
        const QString path = dir.filePath(u"impresso.pdf"_s);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) return {};
        file.write(document);
        file.close();
        QProcess pdftotext;
        pdftotext.start(u"pdftotext"_s, {u"-layout"_s, path, u"-"_s});
        pdftotext.waitForFinished(30000);
        return QString::fromUtf8(pdftotext.readAllStandardOutput());
    }

    // The one job printed since the test began.
    PrintedJob newJob() {
        const auto jobs = testprintmanager::waitForJobs(Laser, before + 1);
        return jobs.size() == before + 1 ? jobs.back() : PrintedJob{};
    }

    ListingFixture fixture;
    PageModel model = layoutReport(fixture.report);
    QTemporaryDir dir;
    size_t before = 0;
    int taken = 0;
};

PrintSettings toLaser() {
    PrintSettings settings;
    settings.printerName = Laser;
    return settings;
}

}  // namespace

TEST_F(ReportPrint, CopiesAreSetOnThePrinterAndNoDialogShowsUnlessAsked) {
    PrintSettings settings = toLaser();
    settings.copies = 3;
    settings.documentName = u"Clientes do mês"_s;
    ScriptedDialogs none;  // any dialog fails the test
    EXPECT_TRUE(printPages(model, settings));
    const PrintedJob job = newJob();
    EXPECT_EQ(job.copies, 3);
    EXPECT_EQ(job.title, u"Clientes do mês"_s);
    const QString text = textOf(job.document);
    EXPECT_EQ(text.count(u'\f'), 2);  // the pages once: the printer makes the copies
    EXPECT_TRUE(text.contains(u"Cliente 60 Conceição"_s)) << text.toStdString();
}

TEST_F(ReportPrint, TheDialogShowsWhenAskedAndCancellingItSendsNothing) {
    PrintSettings settings = toLaser();
    settings.showSetup = true;
    ScriptedDialogs answers{Answer::Cancel};
    EXPECT_FALSE(printPages(model, settings));
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    EXPECT_EQ(testprintmanager::jobsTaken(Laser), taken);
}

TEST_F(ReportPrint, CancellingTheProgressOfALongJobSendsNothing) {
    PageModel longJob = model;
    while (longJob.pages.size() < 500) longJob.pages.push_back(model.pages[longJob.pages.size() % 2]);
    PrintSettings settings = toLaser();
    settings.showProgress = true;
    ProgressCanceller operatorCancels;
    EXPECT_FALSE(printPages(longJob, settings));
    EXPECT_EQ(operatorCancels.shownText(), u"Imprimindo página 1 de 500"_s);
    EXPECT_EQ(testprintmanager::jobsTaken(Laser), taken);
}

TEST_F(ReportPrint, CancellingTheProgressWhileALongReportIsLaidOutGivesNoPages) {
    std::vector<QVariantList> rows;
    for (int i = 0; i < 20000; ++i) rows.push_back({i, u"Cliente"_s, u"Varejo"_s, QVariant()});
    TableData many({u"codigo"_s, u"nome"_s, u"grupo"_s, u"saldo"_s}, std::move(rows));
    fixture.report.detail.data = &many;
    PrintSettings settings;
    settings.showProgress = true;
    ProgressCanceller operatorCancels;
    EXPECT_FALSE(prepareReports({&fixture.report}, settings));
    EXPECT_EQ(operatorCancels.shownText(), u"Preparando página 1"_s);
}

TEST_F(ReportPrint, PreviewPrintsWithTheSettingsAndProposesTheirPdfName) {
    PrintSettings settings = toLaser();
    settings.copies = 2;
    settings.preview = true;
    settings.pdfFileName = dir.filePath(u"clientes"_s);
    ScriptedDialogs answers{dir.filePath(u"clientes.pdf"_s)};  // the name proposed, taken as it is
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) {
        preview.printClick();
        preview.saveClick();
    })};
    EXPECT_TRUE(outputPages(model, settings));
    ASSERT_EQ(answers.shown().size(), 1u);  // the chooser only: no print dialog
    EXPECT_EQ(answers.shown()[0].text, dir.filePath(u"clientes.pdf"_s));
    QFile saved(dir.filePath(u"clientes.pdf"_s));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.read(5) == "%PDF-");
    EXPECT_EQ(newJob().copies, 2);
}

TEST_F(ReportPrint, APreviewClosedUnprintedSendsNothing) {
    PrintSettings settings = toLaser();
    settings.preview = true;
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& preview) { preview.close(); })};
    EXPECT_FALSE(outputPages(model, settings));
    EXPECT_EQ(testprintmanager::jobsTaken(Laser), taken);
}

// Work of a length not known: a short one shows no window, a long one shows
// it, and its "Cancelar" stops the work.
TEST(ReportProgressWindow, ShowsOnlyForLongWorkWhichItsCancelStops) {
    ReportProgress progress(u"Relação das Vendas"_s);
    EXPECT_TRUE(progress.stepWhenLong(u"Lendo"_s));
    EXPECT_FALSE(progress.isVisible());

    ProgressCanceller operatorCancels;
    QThread::msleep(350);
    EXPECT_FALSE(progress.stepWhenLong(u"Lendo as vendas: 2000 linhas"_s));
    EXPECT_EQ(operatorCancels.shownText(), u"Lendo as vendas: 2000 linhas"_s);
}
