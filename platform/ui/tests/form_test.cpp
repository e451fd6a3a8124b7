/*
 * Checks how Form behaves when it runs modally, is activated, lives in an MDI shell and receives
 * keys. Small forms defined here record what their handlers saw or steer how they close, and the
 * tests read those records. Modal tests put a ScriptedModals object in place first: showModal then
 * runs a scripted step against the form where an operator would act. The picker tests share a
 * global: the picker writes its code there, and the opener reads it when it is activated again,
 * guided by its Tag.
 */
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/form.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/qtdialogservice.h"
#include "platform/ui/screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <gtest/gtest-spi.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int TagCliente = 6;
int CodigoSelecionado = 0;  // hand-off global of the pickers

// A picker: the operator chooses a customer code and confirms.
class Tfrmpicker : public Form {
    Q_OBJECT
public:
    // The code is stored before the result is set, because setting the result starts the close and
    // the opener reads the global once it is active again.
    void choose(int code) {
        CodigoSelecionado = code;
        setModalResult(mrOk);
    }
};

// A screen that opens the picker and takes its choice on activation.
class Tfrmopener : public Form {
    Q_OBJECT
public:
    QStringList events;
    int customer = 0;

    // Tag must be set before the call: FormActivate runs before openScreen returns and chooses by
    // Tag. Recording "returned" last lets a test check that order.
    void btnclienteClick() {
        Tag = TagCliente;
        openScreen(u"Tfrmpicker"_s, this);
        events << u"returned"_s;
    }

    // Takes the picker's code only when Tag says a customer was asked for, then puts Tag back to 0
    // so that a later activation does not take the same choice again. With another Tag it just
    // records the event.
    void FormActivate() override {
        events << u"activate"_s;
        switch (Tag) {
        case TagCliente:
            customer = CodigoSelecionado;
            Tag = 0;
            break;
        default:
            break;
        }
    }
};

// A modal screen whose save button asks before closing.
class Tfrmsave : public Form {
    Q_OBJECT
public:
    // A refusal sets no modal result, so the form stays open and the button can be pressed again.
    void btngravarClick() {
        if (dialogs().confirm(u"Deseja gravar este registro?"_s)) setModalResult(mrOk);
    }
};

// Refuses to close until allowed.
class Tfrmguarded : public Form {
    Q_OBJECT
public:
    bool mayClose = false;
    bool closeQueried = false;
    CloseAction onClose = CloseAction::Hide;
    // Records that it was asked even when it refuses, so a test can tell a refused close from one
    // never tried.
    bool FormCloseQuery() override {
        closeQueried = true;
        return mayClose;
    }
    void FormClose(CloseAction& action) override { action = onClose; }
};

class Tfrmkeys : public Form {
    Q_OBJECT
public:
    // Qt's default tab order follows creation, so the order of these members is the order in which
    // the focus moves.
    QLineEdit* first = new QLineEdit(this);
    QLineEdit* second = new QLineEdit(this);
    QPlainTextEdit* memo = new QPlainTextEdit(this);
    QPushButton* gravar = new QPushButton(u"&Gravar"_s, this);
    QList<int> seen;
    int f2Presses = 0;
    int recorded = 0;

    Tfrmkeys() {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(first);
        layout->addWidget(second);
        layout->addWidget(memo);
        layout->addWidget(gravar);
        connect(gravar, &QPushButton::clicked, this, [this] { ++recorded; });
        setKeyPreview(true);
        setEnterAsTab(true);
    }
    // Logs the key before deciding, so swallowed keys are in the list too. Returning true for F2
    // keeps it from the focused control; other keys are left to the base class.
    bool FormKeyDown(QKeyEvent& event) override {
        seen << event.key();
        if (event.key() == Qt::Key_F2) {
            ++f2Presses;
            return true;
        }
        return Form::FormKeyDown(event);
    }
};

class Tfrmcounted : public Form {
    Q_OBJECT
public:
    int shows = 0;
    int activations = 0;
    void FormShow() override { ++shows; }
    void FormActivate() override { ++activations; }
};

class Tfrmclosesonshow : public Form {
    Q_OBJECT
public:
    void FormShow() override { setModalResult(mrAbort); }
};

// Stands for something done at its show, then closes itself.
class Tfrmclosesitself : public Form {
    Q_OBJECT
public:
    void FormShow() override { close(); }
};

// openScreen is given the picker by name, so the class must be registered while these tests run.
// The global outlives each test and is set back to 0 here.
struct PickerRegistered : ::testing::Test {
    void SetUp() override {
        registerScreen<Tfrmpicker>();
        CodigoSelecionado = 0;
    }
    void TearDown() override { unregisterScreen(u"Tfrmpicker"_s); }
};

}  // namespace

TEST(FormModal, HandlerOfAModalFormAsksAQuestionAnsweredByTheScript) {
    // Each click in the step below takes the next answer in order, so two clicks use up both.
    ScriptedDialogs answers{Answer::No, Answer::Yes};
    ScriptedModals modals{modalStep<Tfrmsave>([](Tfrmsave& form) {
        form.btngravarClick();  // No: stays open
        EXPECT_TRUE(form.isShowingModal());
        form.btngravarClick();  // Yes: closes with mrOk
    })};
    Tfrmsave form;
    EXPECT_EQ(form.showModal(), mrOk);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(answers.texts(), QStringList({u"Deseja gravar este registro?"_s, u"Deseja gravar este registro?"_s}));
}

TEST(FormModal, StepThatLeavesTheFormOpenEndsItWithCancel) {
    ScriptedModals modals{[](Form&) {}};
    Tfrmsave form;
    EXPECT_EQ(form.showModal(), mrCancel);
}

// EXPECT_NONFATAL_FAILURE cannot use the test's local variables in its statement, so the result
// goes through a static.
static int g_result;

TEST(FormModal, UnexpectedModalFormFailsTheTestInsteadOfBlocking) {
    // The empty script has no step for this form. The macro passes only if exactly one failure is
    // reported and it contains this text, with the form's class and title.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedModals none;
            Tfrmsave form;
            form.setWindowTitle(u"Gravação"_s);
            g_result = form.showModal();
        },
        "Unexpected modal form Tfrmsave \"Gravação\"");
    EXPECT_EQ(g_result, mrCancel);
    // The opposite case: a step is scripted but no form is shown, and the leftover is reported by
    // the time the script goes out of scope.
    EXPECT_NONFATAL_FAILURE({ ScriptedModals unused{[](Form&) {}}; }, "1 scripted modal step(s) never used");
}

TEST(FormModal, ModalStepOfTheWrongClassFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedModals modals{modalStep<Tfrmpicker>([](Tfrmpicker& f) { f.choose(1); })};
            Tfrmsave form;
            g_result = form.showModal();
        },
        "where Tfrmpicker was expected");
}

// FormCloseQuery refuses the first attempt: the result is back to mrNone before setModalResult
// returns, and the form goes on showing. With mayClose true the second attempt gets through, so
// showModal returns mrYes and not the refused mrOk.
TEST(FormModal, CloseRefusedByFormCloseKeepsTheFormOpenAndClearsTheResult) {
    ScriptedModals modals{modalStep<Tfrmguarded>([](Tfrmguarded& form) {
        form.setModalResult(mrOk);
        EXPECT_TRUE(form.closeQueried);
        EXPECT_TRUE(form.isShowingModal());
        EXPECT_EQ(form.modalResult(), mrNone);
        form.mayClose = true;
        form.onClose = CloseAction::Free;  // a modal form is still released by its opener
        form.setModalResult(mrYes);
    })};
    // This form is on the stack: were the Free action to delete it, it would be destroyed twice.
    Tfrmguarded form;
    EXPECT_EQ(form.showModal(), mrYes);
}

TEST(FormModal, OutsideAnyScriptAModalFormFailsTheTestAndCloses) {
    EXPECT_NONFATAL_FAILURE(
        {
            Tfrmsave form;
            g_result = form.showModal();
        },
        "Unexpected modal form Tfrmsave");
    EXPECT_EQ(g_result, mrCancel);
}

// Qt maps a window after its show event: a form closed by its own FormShow
// must not be left mapped behind the widget's back, and above all not
// registered as the application's modal window, which takes every later key
// and click away from the program.
TEST(FormModal, FormThatClosesWhileShowingDoesNotWaitAndLeavesNoWindowBehind) {
    // With no step scripted, a wait for the operator would be reported as an unexpected modal
    // form, so this also shows that showModal never gets that far.
    ScriptedModals none;
    Tfrmclosesonshow modal;
    EXPECT_EQ(modal.showModal(), mrAbort);
    Tfrmclosesitself modeless;
    showScreen(modeless);
    for (Form* form : {static_cast<Form*>(&modal), static_cast<Form*>(&modeless)}) {
        EXPECT_FALSE(form->isVisible());
        // A form may have no native window at all; if it has one, it must be hidden too, whatever
        // the widget says.
        EXPECT_FALSE(form->windowHandle() && form->windowHandle()->isVisible());
    }
    EXPECT_EQ(QGuiApplication::modalWindow(), nullptr);
}

// The click sets Tag to 6, the picker stores 42 and closes, FormActivate copies 42 and clears Tag,
// and only then does openScreen return.
TEST_F(PickerRegistered, OpenerActivationTakesThePickersChoiceByTagBeforeTheCallGoesOn) {
    ScriptedModals modals{modalStep<Tfrmpicker>([](Tfrmpicker& picker) { picker.choose(42); })};
    Tfrmopener opener;
    showScreen(opener);
    opener.events.clear();

    opener.btnclienteClick();

    EXPECT_EQ(opener.events, QStringList({u"activate"_s, u"returned"_s}));
    EXPECT_EQ(opener.customer, 42);
    EXPECT_EQ(opener.Tag, 0);
    QTest::qWait(20);  // late window-system activation events run no second handler
    EXPECT_EQ(opener.events.size(), 2);
}

// No code is chosen, so customer is 0 either way. Tag is the real evidence: the click set it to 6,
// and FormActivate is what sets it back to 0.
TEST_F(PickerRegistered, CancelledPickerStillReactivatesTheOpener) {
    ScriptedModals modals{[](Form&) {}};
    Tfrmopener opener;
    showScreen(opener);
    CodigoSelecionado = 0;
    opener.btnclienteClick();
    EXPECT_EQ(opener.customer, 0);
    EXPECT_EQ(opener.Tag, 0);
}

TEST(FormActivation, SystemMessageBoxesDoNotRunTheActivationHandler) {
    Tfrmcounted form;
    showScreen(form);
    QTest::qWait(20);
    ASSERT_EQ(form.activations, 1);
    // info blocks until the box is answered, so the click is queued beforehand and runs inside the
    // box's own event loop.
    QTimer::singleShot(20, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->buttons().constFirst()->click();
    });
    QtDialogService().info(u"Venda gravada!"_s);
    QTest::qWait(20);
    EXPECT_EQ(form.activations, 1);
    EXPECT_EQ(form.shows, 1);
}

TEST(FormMdi, ChildFormsActivateWhenSwitchedAndAreReleasedWhenClosed) {
    MdiShell shell;
    shell.show();
    auto* first = new Tfrmcounted;
    auto* second = new Tfrmcounted;
    first->setReleaseOnClose(true);
    second->setReleaseOnClose(true);
    shell.openChild(first);
    shell.openChild(second);
    // Opening the second child must not activate the first one again.
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(second->activations, 1);
    EXPECT_EQ(first->shows, 1);

    shell.mdiArea()->setActiveSubWindow(first->mdiSubWindow());
    EXPECT_EQ(first->activations, 2);
    shell.mdiArea()->setActiveSubWindow(second->mdiSubWindow());
    EXPECT_EQ(second->activations, 2);

    QPointer<Tfrmcounted> released(first);
    QPointer<QMdiSubWindow> window(first->mdiSubWindow());
    first->close();
    // Deferred deletions normally wait for the event loop; this carries them out now, so the
    // pointers can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(released.isNull());
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);
}

// Where each window of the MDI area is when it first shows.
class FirstShowPlaces : public QObject {
public:
    // Filtering at the application also catches windows that do not exist yet when the watch
    // begins.
    FirstShowPlaces() { qApp->installEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QMdiSubWindow*>(watched);
        // Only the first Show of a window is kept, so a later one cannot cover up a wrong first
        // place.
        if (window && event->type() == QEvent::Show && !places.contains(window)) places.insert(window, window->pos());
        return false;
    }
    QHash<QMdiSubWindow*, QPoint> places;
};

// A screen shows first where it stays, in the middle of the main window:
// it never flashes in a corner before.
TEST(FormMdi, ChildFormsShowFirstInTheMiddle) {
    MdiShell shell;
    shell.resize(1280, 800);
    shell.show();
    FirstShowPlaces shown;
    auto* form = new Form;
    (new QVBoxLayout(form))->addWidget(new QLineEdit(form));
    shell.openChild(form);
    QMdiSubWindow* window = form->mdiSubWindow();
    const QPoint middle = shell.mdiArea()->viewport()->rect().center();
    EXPECT_LE((window->geometry().center() - middle).manhattanLength(), 2);
    // The fallback of (-1, -1) makes the check fail if no Show was seen for the window.
    EXPECT_EQ(shown.places.value(window, QPoint(-1, -1)), window->pos());
}

// A screen opens at the size it asked for, not at the least its fields
// need, so nothing on it is cut.
TEST(FormMdi, ChildFormsOpenAtTheSizeTheyAskFor) {
    MdiShell shell;
    shell.resize(1280, 800);
    shell.show();
    auto* form = new Form;
    (new QVBoxLayout(form))->addWidget(new QLineEdit(form));
    form->resize(700, 500);
    shell.openChild(form);
    // The form itself must keep 700 by 500, while the sub-window around it, frame included, must
    // still fit the visible area.
    EXPECT_EQ(form->size(), QSize(700, 500));
    EXPECT_TRUE(shell.mdiArea()->viewport()->rect().contains(form->mdiSubWindow()->geometry()));
}

TEST(FormMdi, ChildThatHidesOnCloseStaysAlive) {
    MdiShell shell;
    auto* child = new Tfrmguarded;
    child->mayClose = true;
    child->onClose = CloseAction::Hide;
    shell.openChild(child);
    QPointer<Tfrmguarded> alive(child);
    child->mdiSubWindow()->close();
    // This would carry out a pending deletion, so a form that is still there afterwards really was
    // kept.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(alive.isNull());
    EXPECT_FALSE(child->mdiSubWindow()->isVisible());
}

// F2 is logged and stops at the form, A is logged and then typed, and F9 is logged on its way in
// but not a second time when the edit passes it up.
TEST(FormKeys, KeyPreviewSeesKeysFirstOnceAndCanSwallowThem) {
    Tfrmkeys form;
    showScreen(form);
    form.first->setFocus();

    QTest::keyClick(form.first, Qt::Key_F2);
    QTest::keyClick(form.first, Qt::Key_A);
    QTest::keyClick(form.first, Qt::Key_F9);  // ignored by the edit, climbs to the form
    EXPECT_EQ(form.f2Presses, 1);
    EXPECT_EQ(form.seen, QList<int>({Qt::Key_F2, Qt::Key_A, Qt::Key_F9}));
    EXPECT_EQ(form.first->text(), u"a"_s);
}

TEST(FormKeys, EnterMovesToTheNextControlButNotInAMemo) {
    Tfrmkeys form;
    showScreen(form);
    form.first->setFocus();
    QTest::keyClick(form.first, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.second);
    QTest::keyClick(form.second, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(form.focusWidget(), form.memo);
    QTest::keyClick(form.memo, Qt::Key_Return);
    EXPECT_EQ(form.focusWidget(), form.memo);
    EXPECT_EQ(form.memo->toPlainText(), u"\n"_s);
}

TEST(FormKeys, EnterPressesTheFocusedButtonOnce) {
    // One press per key must hold whether or not the form previews keys: Return and the keypad's
    // Enter together make 2.
    for (const bool preview : {true, false}) {
        Tfrmkeys form;
        form.setKeyPreview(preview);
        showScreen(form);
        form.gravar->setFocus();
        QTest::keyClick(form.gravar, Qt::Key_Return);
        QTest::keyClick(form.gravar, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(form.recorded, 2) << "key preview " << preview;
        EXPECT_EQ(form.focusWidget(), form.gravar);
        form.gravar->setEnabled(false);
        form.first->setFocus();
        QTest::keyClick(form.first, Qt::Key_Return);
        EXPECT_EQ(form.recorded, 2) << "a disabled button is not pressed";
    }
}

#include "form_test.moc"

// Alt and a letter press the button that has it; a letter no button has
// types nothing into the box with the focus.
TEST(FormKeys, AltWithALetterPressesItsButtonOrTypesNothing) {
    Form form;
    auto* box = new QLineEdit(&form);
    auto* sair = new QPushButton(u"&Sair"_s, &form);
    auto* rows = new QVBoxLayout(&form);
    rows->addWidget(box);
    rows->addWidget(sair);
    int pressed = 0;
    QObject::connect(sair, &QPushButton::clicked, &form, [&] { ++pressed; });
    form.show();
    form.activateWindow();
    // Alt shortcuts work only in the active window, so the test stops here if the form never
    // becomes active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    box->setFocus();
    for (int i = 0; i < 4; ++i) QTest::keyClick(box, Qt::Key_M, Qt::AltModifier);
    // A plain key does type, which shows that the box could take text and the four Alt+M presses
    // left none.
    QTest::keyClick(box, Qt::Key_1);
    EXPECT_EQ(box->text(), u"1"_s);
    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    QTest::qWait(300);  // the button's click is animated
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(box->text(), u"1"_s);
}
