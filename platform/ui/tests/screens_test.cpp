#include "platform/testing/scriptedmodals.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/screens.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class Tfrmccli : public Form {
    Q_OBJECT
public:
    QPushButton* BitBtn1 = new QPushButton(u"Cadastrar"_s, this);
    bool buttonShownAtShow = false;
    Tfrmccli() { BitBtn1->setObjectName(u"BitBtn1"_s); }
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
    std::unique_ptr<Form> form(createScreen(u"tfrmccli"_s));
    EXPECT_TRUE(dynamic_cast<Tfrmccli*>(form.get()));
}

TEST_F(Registry, AbsentScreenOpensNothingAndTheCallerCanSaySo) {
    ScriptedModals none;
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
    const auto result =
        openScreen(u"Tfrmccli"_s, nullptr, [](Form& form) { form.findChild<QWidget*>(u"BitBtn1"_s)->hide(); });
    EXPECT_EQ(result, mrOk);
    EXPECT_TRUE(hiddenBeforeShow);
}

TEST_F(Registry, ModelessScreenOpensInTheMainWindowAndGoesWhenClosed) {
    MdiShell shell;
    shell.show();
    QPointer<Form> form = openScreenModeless(u"Tfrmccli"_s);
    ASSERT_TRUE(form);
    EXPECT_EQ(shell.mdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(form->isVisible());
    form->close();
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
    EXPECT_TRUE(customers->buttonShownAtShow);
}

#include "screens_test.moc"
