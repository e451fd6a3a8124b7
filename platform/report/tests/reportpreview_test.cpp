/*
 * Operates the preview window as a user would, by its buttons, keys and dialogs, and checks its
 * state and the files it saves. Showing the window or a dialog blocks until it closes, so the
 * steps and answers are always prepared before the call that opens it. Most tests answer dialogs
 * from a script; the last one works the real file chooser.
 */
#include "platform/report/reportpreview.h"

#include "platform/report/reportlayout.h"
#include "platform/report/tests/reportfixture.h"
#include "platform/testing/realdialogs.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The report and its table are destroyed on return, so the pages handed out cannot depend on them
// any more.
PageModel listing() {
    ListingFixture fixture;
    return layoutReport(fixture.report);
}

}  // namespace

TEST(ReportPreview, ModalPreviewPagesZoomsAndHandsThePagesToTheSendButton) {
    ReportPreview preview(listing());
    int sentPages = 0;
    preview.setSendHandler([&](const PageModel& model) { sentPages = int(model.pages.size()); });
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
        EXPECT_EQ(p.pageText(), u"Página 1 de 2"_s);
        // A page beyond the end goes to the last one. The index counts from 0 while the text shown
        // counts from 1, so index 1 is page 2 of 2.
        p.showPage(5);
        EXPECT_EQ(p.pageIndex(), 1);
        p.zoomIn();
        EXPECT_DOUBLE_EQ(p.zoom(), 1.25);
        // Zoom is a factor with an upper limit: asking for 100 gives 4.
        p.setZoom(100);
        EXPECT_DOUBLE_EQ(p.zoom(), 4);
        EXPECT_TRUE(p.sendButton()->isVisible());
        p.sendButton()->click();
        // Ends the modal loop; the value set here is what showModal returns below.
        p.setModalResult(mrOk);
    })};
    EXPECT_EQ(preview.showModal(), mrOk);
    EXPECT_EQ(sentPages, 2);
}

TEST(ReportPreview, EscClosesIt) {
    ReportPreview preview(listing());
    ScriptedModals modals{modalStep<ReportPreview>([](ReportPreview& p) {
        // The key goes to the focused child when there is one, as real typing would, so Esc has to
        // work from there and not only on the window itself.
        QTest::keyClick(p.focusWidget() ? p.focusWidget() : &p, Qt::Key_Escape);
        EXPECT_FALSE(p.isShowingModal());
    })};
    EXPECT_EQ(preview.showModal(), mrCancel);
    EXPECT_FALSE(preview.isVisible());
    EXPECT_FALSE(preview.printed());
}

TEST(ReportPreview, SavesInTheFormatOfTheChosenName) {
    QTemporaryDir dir;
    ReportPreview preview(listing());
    // The preview is not on screen here, so isVisible would be false in any case. isVisibleTo
    // tells whether the button would appear with its window, and without a send handler it must
    // not.
    EXPECT_FALSE(preview.sendButton()->isVisibleTo(&preview));
    for (const char* name : {"relatorio.pdf", "relatorio.html", "relatorio.xlsx"}) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        ScriptedDialogs answers{path};
        preview.saveClick();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray head = file.read(5);
        // "relatorio." has ten characters, so index 10 is the first letter of the extension and
        // selects the expected signature. An .xlsx file is a zip archive and starts with PK.
        EXPECT_EQ(head, QByteArray(name[10] == 'p'   ? "%PDF-"
                                   : name[10] == 'h' ? "<!DOC"
                                                     : "PK\x03\x04\x14",
                                   5))
            << name;
    }
    {
        ScriptedDialogs answers{Answer::Cancel};  // the chooser cancelled: nothing written
        preview.saveClick();
    }
    {
        // The first answer goes to the file chooser, the second closes the message that follows.
        ScriptedDialogs answers{dir.filePath(u"sem/pasta/x.pdf"_s), Answer::Ok};  // the failure is shown
        preview.saveClick();
    }
    {
        ScriptedDialogs answers{Answer::Cancel};  // the print dialog cancelled: nothing printed
        preview.printClick();
    }
}

// "Salvar" through the real chooser, which opens in the folder of the name
// proposed: the type chosen decides both the format written and the
// extension, also for a name typed without one.
TEST(ReportPreview, SalvarWritesTheTypeChosenUnderItsExtension) {
    QTemporaryDir dir;
    ReportPreview preview(listing());
    // The proposed name has no extension and lies in the temporary folder, so the bare names typed
    // below are saved there.
    preview.setPrintSettings({.pdfFileName = dir.filePath(u"Relação das Vendas"_s)});
    RealDialogs real;
    const struct {
        const char16_t* type;
        const char16_t* typed;
        const char16_t* written;
        QByteArray head;
    } cases[] = {
        {u"Planilhas do Excel (*.xlsx)", u"vendas2", u"vendas2.xlsx", QByteArray("PK\x03\x04", 4)},
        {u"Páginas HTML (*.html *.htm)", u"vendas3", u"vendas3.html", "<!DOC"},
        {u"Arquivos PDF (*.pdf)", u"vendas4", u"vendas4.pdf", "%PDF-"},
    };
    for (const auto& c : cases) {
        // Has to be registered before saveClick, which does not return until the chooser closes.
        whenDialogShows([&](QWidget* dialog) {
            saveInChooser(dialog, QString::fromUtf16(c.type), QString::fromUtf16(c.typed));
        });
        preview.saveClick();
        QFile file(dir.filePath(QString::fromUtf16(c.written)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        EXPECT_EQ(file.read(c.head.size()), c.head) << file.fileName().toStdString();
    }
    // Three files exactly: nothing is left under a typed name without its extension, nor under the
    // name proposed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{u"vendas2.xlsx"_s, u"vendas3.html"_s, u"vendas4.pdf"_s}));
}
