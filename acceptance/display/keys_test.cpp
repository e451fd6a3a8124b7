// The keys a shop operator expects, and where windows go, on a real display:
// Esc closes the price check, the previews and the screens of the main
// window; a preview written while it shows takes the click that closes it;
// Alt and a letter answer a message box and open the menus; the CFOP
// register opens in the middle; printing to a file proposes a file that can
// be written.

#include "acceptance/display/lanefixture.h"
#include "app/frmmenu.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/operatorlogin.h"
#include "masterdata/frmconsulta.h"
#include "platform/report/reportpreview.h"
#include "platform/device/portmap.h"
#include "platform/device/printerport.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/screens.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPrintDialog>
#include <QTimer>
#include <QVBoxLayout>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class KeysOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
    }

    // Steps that open `open` from the screen behind, as its button would,
    // then let `answer` deal with it; the next keys typed must reach the
    // screen behind.
    void openOverAndType(const std::function<void()>& open, const std::function<void(Walkthrough&)>& answer) {
        Behind behind;
        showScreen(behind);
        Walkthrough steps;
        steps.then(
            u"the screen behind in front"_s, [&] { return screen::hasKeys(behind.box); },
            [open] { QTimer::singleShot(0, open); });
        answer(steps);
        steps
            .then(
                u"the screen behind with the keys again"_s, [&] { return screen::hasKeys(behind.box); },
                [&] { x.type(u"123"_s); })
            .then(u"the typed text in its box"_s, [&] { return behind.box->text() == u"123"; });
        walk(steps);
    }

    XInput x;
};

TEST_F(KeysOnDisplay, AltAndTheUnderlinedLetterAnswerAMessageBox) {
    for (const auto& [letter, expected] : {std::pair{XK_s, Answer::Yes}, std::pair{XK_n, Answer::No}}) {
        Answer answer = Answer::Cancel;
        // The other button is the default: Enter would not give the answer sought.
        const Answer preselected = expected == Answer::Yes ? Answer::No : Answer::Yes;
        openOverAndType(
            [&answer, preselected] {
                answer = dialogs().ask(u"Confirma?"_s, u"Confirmação"_s, DialogButtons::YesNo, DialogIcon::Question,
                                       preselected);
            },
            [this, letter](Walkthrough& steps) {
                steps.then(
                    u"the question"_s, [] { return screen::question(u"Confirma?"_s) != nullptr; },
                    [this, letter] { x.key(letter, {XK_Alt_L}); });
            });
        EXPECT_EQ(answer, expected) << "Alt+" << char(letter);
    }
}

// Esc leaves the price check at once, without "Produto não encontrado!" for
// the empty box.
TEST_F(KeysOnDisplay, EscLeavesThePriceCheckWithoutAWord) {
    openOverAndType([] { openScreen(u"Tfrmconsulta"_s); },
                    [this](Walkthrough& steps) {
                        steps.then(
                            u"the price check's code box with the keys"_s,
                            [] {
                                auto* check = screen::active<Tfrmconsulta>();
                                return check && screen::hasKeys(check->Edit1);
                            },
                            [this] { x.key(XK_Escape); });
                    });
}

TEST_F(KeysOnDisplay, EscClosesTheReportAndTextPreviews) {
    openOverAndType(
        [] {
            ReportPreview preview(PageModel{});
            preview.showModal();
        },
        [this](Walkthrough& steps) {
            steps.then(
                u"the report preview"_s, [] { return screen::active<ReportPreview>() != nullptr; },
                [this] { x.key(XK_Escape); });
        });
    openOverAndType(
        [] {
            TextPreview preview({u"Página um"_s});
            preview.showModal();
        },
        [this](Walkthrough& steps) {
            steps.then(
                u"the text preview"_s, [] { return screen::active<TextPreview>() != nullptr; },
                [this] { x.key(XK_Escape); });
        });
}

// A text report written while its preview shows (the "Relação de Contas a
// Receber"): the preview goes on as the modal one when the last page is
// written, shows every time, and "Fechar" gives the keys back.
TEST_F(KeysOnDisplay, APreviewWrittenWhileShownTakesTheClickEveryTime) {
    const auto previewWhileWriting = [] {
        TextReportSettings settings;
        settings.preview = true;
        settings.pageLines = 10;
        TextReport report(settings);
        report.setWriter([](TextReport& out) {
            for (int page = 1; page <= 4; ++page) {
                if (page > 1) out.newPage();
                for (int line = 1; line <= 10; ++line) out.print(line, 1, u"Conta %1"_s.arg(10 * page + line));
            }
        });
        report.setPrintDialog([](TextPrintChoice&) { return true; });
        PrinterPort port(PortMap{});
        report.close(port);  // closed: nothing goes out
    };
    for (int print = 1; print <= 8; ++print) {
        SCOPED_TRACE(print);
        openOverAndType(previewWhileWriting, [this](Walkthrough& steps) {
            steps.then(
                u"the preview in front, written whole"_s,
                [] {
                    auto* preview = screen::active<TextPreview>();
                    return preview && preview->isShowingModal();
                },
                [this] { x.click(buttonOf(screen::active<TextPreview>(), u"Fechar"_s)); });
        });
    }
}

// "Imprimir" of a preview titled "Pedido/Orçamento": the print dialog's file
// is named after the title in a folder that exists.
TEST_F(KeysOnDisplay, PrintingToAFileProposesAFileThatCanBeWritten) {
    QString proposed;
    openOverAndType(
        [] {
            PageModel model;
            model.title = u"Pedido/Orçamento"_s;
            ReportPreview preview(model);
            preview.showModal();
        },
        [this, &proposed](Walkthrough& steps) {
            // The dialog's list of printers; printing to a file is its last entry.
            const auto printers = [] {
                auto* dialog = screen::active<QPrintDialog>();
                return dialog ? dialog->findChild<QComboBox*>(u"printers"_s) : nullptr;
            };
            const auto toFile = [printers] {
                return printers() && printers()->currentIndex() == printers()->count() - 1;
            };
            steps
                .then(
                    u"the preview"_s, [] { return screen::active<ReportPreview>() != nullptr; },
                    [this] { x.click(buttonOf(screen::active<ReportPreview>(), u"Imprimir"_s)); })
                .then(
                    u"the print dialog"_s, [printers] { return printers() != nullptr; },
                    [this, printers, toFile] {
                        if (toFile()) return;
                        x.click(printers());
                        x.key(XK_End);
                        x.key(XK_Return);
                    })
                .then(u"the print dialog printing to a file"_s, toFile,
                      [this, &proposed] {
                          proposed = screen::active<QPrintDialog>()->findChild<QLineEdit*>(u"filename"_s)->text();
                          x.key(XK_Escape);
                      })
                .then(
                    u"the preview again"_s, [] { return screen::active<ReportPreview>() != nullptr; },
                    [this] { x.key(XK_Escape); });
        });
    const QFileInfo file(proposed);
    EXPECT_EQ(file.fileName(), u"Pedido-Orçamento.pdf"_s) << proposed.toStdString();
    EXPECT_TRUE(file.dir().exists()) << proposed.toStdString();
}

// The main window as the program shows it after the login.
class MainWindowOnDisplay : public KeysOnDisplay {
protected:
    void SetUp() override {
        KeysOnDisplay::SetUp();
        gExibeAgenda = u"N"_s;
        // The main window's screens open only for someone logged in.
        login = std::make_unique<OperatorLogin>(QStringList{}, true);
        menu = &login->menu();
        menu->resize(1280, 760);
        showScreen(*menu);
    }
    void TearDown() override { login.reset(); }

    // The menu of the bar named `name` open on screen.
    static bool menuOpen(const QString& name) {
        const auto* open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return open && open->objectName() == name;
    }

    std::unique_ptr<OperatorLogin> login;
    Tfrmmenu* menu = nullptr;
};

TEST_F(MainWindowOnDisplay, EachMenuOfTheBarHasAnAltLetterOfItsOwn) {
    Walkthrough steps;
    steps
        .then(
            u"the main window in front"_s, [&] { return menu->isActiveWindow(); }, [&] { x.key(XK_o, {XK_Alt_L}); })
        .then(
            u"\"Consultas\" open by Alt+O"_s, [] { return menuOpen(u"Consultas1"_s); },
            [&] {
                x.key(XK_Escape);
                x.key(XK_Escape);
            })
        .then(
            u"the menus closed"_s, [&] { return !QApplication::activePopupWidget() && menu->isActiveWindow(); },
            [&] { x.key(XK_c, {XK_Alt_L}); })
        .then(
            u"\"Cadastros\" open by Alt+C"_s, [] { return menuOpen(u"Cadastros1"_s); },
            [&] {
                x.key(XK_Escape);
                x.key(XK_Escape);
            })
        .then(u"the menus closed again"_s, [] { return !QApplication::activePopupWidget(); });
    walk(steps);
}

// The screens the menu opens in the main window open in its middle and close
// on Esc, one after the other.
TEST_F(MainWindowOnDisplay, EscClosesTheScreensOfTheMainWindow) {
    const QWidget* area = menu->shell()->mdiArea()->viewport();
    for (const QString& name : {u"Tfrmsobre"_s, u"Tfrmconfest"_s, u"Tfrmhis"_s, u"Tfrmtitular"_s}) {
        QPointer<Form> form;
        QPoint off;
        Walkthrough steps;
        steps
            .then(
                u"the main window in front"_s, [&] { return menu->isActiveWindow(); },
                [&] { form = openScreenModeless(name); })
            .then(
                name + u" with the keys"_s,
                [&] {
                    QWidget* focus = QApplication::focusWidget();
                    return form && menu->isActiveWindow() && focus && form->isAncestorOf(focus);
                },
                [&] {
                    off = form->mdiSubWindow()->geometry().center() - area->rect().center();
                    x.key(XK_Escape);
                })
            .then(name + u" closed"_s, [&] { return !form || !form->isVisible(); });
        walk(steps);
        EXPECT_LE(off.manhattanLength(), 4) << name.toStdString() << " off the middle by " << off.x() << "," << off.y();
    }
}

// The CFOP register opens in the middle of the main window, not over its
// menu bar in the corner.
TEST_F(MainWindowOnDisplay, TheCfopRegisterOpensInTheMiddle) {
    QRect placed;
    Walkthrough steps;
    steps
        .then(
            u"the main window in front"_s, [&] { return menu->isActiveWindow(); },
            [&] { QTimer::singleShot(0, [&] { openScreen(u"Tfrmcadcfo"_s, menu); }); })
        .then(
            u"the CFOP register framed in front"_s,
            [] {
                const QWidget* shown = QApplication::activeWindow();
                return shown && shown->windowTitle() == u"Cadastro de CFOP" &&
                       shown->frameGeometry() != shown->geometry();
            },
            [&] {
                placed = QApplication::activeWindow()->frameGeometry();
                x.key(XK_Escape);
            })
        .then(u"the main window in front again"_s, [&] { return menu->isActiveWindow(); });
    walk(steps);
    const QPoint off = placed.center() - menu->frameGeometry().center();
    EXPECT_LE(off.manhattanLength(), 4) << "opened at " << placed.x() << "," << placed.y();
}

}  // namespace
