/*
 * Checks how screens are registered by class name and then opened modally, modelessly or through a
 * typed handle, and how report forms run without a window. Each fixture registers its classes
 * before a test and removes them after it, because the registry is shared. The small form classes
 * record what they saw when a hook such as FormShow or output ran, and the tests read those
 * records to prove the order of events.
 */
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/reportform.h"
#include "platform/ui/screens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QPushButton>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

class Tfrmccli : public Form {
    Q_OBJECT
public:
    QPushButton* BitBtn1 = new QPushButton(u"Cadastrar"_s, this);
    bool buttonShownAtShow = false;
    Tfrmccli() { BitBtn1->setObjectName(u"BitBtn1"_s); }
    // Reads the button's own hidden flag, so a hide() done while the screen was being prepared is
    // seen here.
    void FormShow() override { buttonShownAtShow = !BitBtn1->isHidden(); }
};

// Releases itself when closed, like most modeless screens.
class Tfrmsobre : public Form {
    Q_OBJECT
public:
    void FormClose(CloseAction& action) override { action = CloseAction::Free; }
};

struct Registry : ::testing::Test {
    void SetUp() override {
        registerScreen<Tfrmccli>();
        registerScreen<Tfrmsobre>();
    }
    void TearDown() override {
        unregisterScreen(u"Tfrmccli"_s);
        unregisterScreen(u"Tfrmsobre"_s);
    }
};

}  // namespace

TEST_F(Registry, ScreensAreFoundByClassNameInAnyCase) {
    EXPECT_TRUE(isScreenRegistered(u"Tfrmccli"_s));
    EXPECT_TRUE(isScreenRegistered(u"TFRMCCLI"_s));
    EXPECT_FALSE(isScreenRegistered(u"Tfrmbalcao0"_s));
    // The caller owns the created form, hence the unique_ptr.
    std::unique_ptr<Form> form(createScreen(u"tfrmccli"_s));
    EXPECT_TRUE(dynamic_cast<Tfrmccli*>(form.get()));
}

TEST_F(Registry, AbsentScreenOpensNothingAndTheCallerCanSaySo) {
    ScriptedModals none;
    // The empty optional sets an absent screen apart from one that opened and returned a modal
    // result.
    EXPECT_EQ(openScreen(u"Tfrmbalcao0"_s), std::nullopt);
    EXPECT_EQ(openScreenModeless(u"Tfrmbalcao0"_s), nullptr);
    EXPECT_EQ(createScreen(u"Tfrmbalcao0"_s), nullptr);
}

TEST_F(Registry, ModalOpenPreparesTheScreenAndReturnsItsResult) {
    bool hiddenBeforeShow = false;
    ScriptedModals modals{modalStep<Tfrmccli>([&](Tfrmccli& form) {
        hiddenBeforeShow = !form.buttonShownAtShow;
        form.setModalResult(mrOk);
    })};
    // The callback hides the button before FormShow runs; the modal step above then finds that
    // FormShow saw it hidden.
    const auto result =
        openScreen(u"Tfrmccli"_s, nullptr, [](Form& form) { form.findChild<QWidget*>(u"BitBtn1"_s)->hide(); });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(hiddenBeforeShow);
}

TEST_F(Registry, ModelessScreenOpensInTheMainWindowAndGoesWhenClosed) {
    MdiShell shell;
    shell.show();
    // A QPointer turns null when its form is deleted, which is how the release is observed below.
    QPointer<Form> form = openScreenModeless(u"Tfrmccli"_s);
    ASSERT_TRUE(form);
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(form->isVisible());
    form->close();
    // No event loop runs here, so the pending deletion is carried out by asking for that event
    // type.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}

TEST_F(Registry, TypedOpenForTestsShowsTheScreenAndSurvivesItsRelease) {
    auto about = openScreen<Tfrmsobre>();
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->isVisible());
    about->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(about);  // released by itself; the handle does not free it twice

    auto customers = openScreen<Tfrmccli>();
    // No callback hid the button this time, so FormShow saw it shown.
    EXPECT_TRUE(customers->buttonShownAtShow);
}

namespace {

// A report form: what it saw while putting its report out.
class Tfrmrelatorio : public ReportForm {
    Q_OBJECT
public:
    // Static, so the tests can read them without holding the form. Both flags start true, so
    // finding them false proves that output() ran.
    static inline bool shown = true, modalWindow = true;
    static inline QString client;
    static inline bool fails = false;

protected:
    void output() override {
        shown = isVisible();
        modalWindow = QGuiApplication::modalWindow() != nullptr;
        // The property is set by the opener's callback, so reading it here shows that the callback
        // came first.
        client = property("cliente").toString();
        if (fails) throw std::runtime_error("Relatório sem dados");
    }
};

struct ReportRegistry : ::testing::Test {
    void SetUp() override { registerScreen<Tfrmrelatorio>(); }
    void TearDown() override {
        unregisterScreen(u"Tfrmrelatorio"_s);
        // Static state outlives the test, so a failure left on would carry over to the next one.
        Tfrmrelatorio::fails = false;
    }
};

}  // namespace

TEST_F(ReportRegistry, AReportFormPutsItsReportOutWithoutShowingAWindow) {
    ScriptedModals none;
    const auto result =
        openScreen(u"Tfrmrelatorio"_s, nullptr, [](Form& form) { form.setProperty("cliente", u"10"_s); });
    // A result is present although no window was shown: the form was found and run, unlike an
    // absent screen.
    EXPECT_EQ(result, std::optional<int>(mrCancel));
    EXPECT_FALSE(Tfrmrelatorio::shown);
    EXPECT_FALSE(Tfrmrelatorio::modalWindow);
    EXPECT_EQ(Tfrmrelatorio::client, u"10"_s);
}

TEST_F(ReportRegistry, AReportThatFailsSaysWhyInAMessage) {
    Tfrmrelatorio::fails = true;
    ScriptedDialogs answers{Answer::Ok};
    // The exception does not leave openScreen. The caller still gets a result, and the reason
    // reaches the operator as a dialog.
    EXPECT_TRUE(openScreen(u"Tfrmrelatorio"_s).has_value());
    EXPECT_EQ(answers.texts(), QStringList{u"Relatório sem dados"_s});
}

#include "screens_test.moc"
