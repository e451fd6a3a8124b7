/*
 * Runs the real main window against a fresh user database and checks what a login changes: which
 * menu entries show, which controls a screen offers, and what opens afterwards. A test first calls
 * prepareAdmin(), adds users and grants where it needs them, then logs in through a scripted
 * dialog. Grants are pairs of form and component name, kept in the store and applied to the menu
 * and to the screens opened from it. Modal steps must be scripted before the call that opens the
 * dialog, since that call returns only once the dialog has closed.
 */
#include "app/datamodule.h"
#include "app/formrights.h"
#include "app/frmmenu.h"
#include "app/programblock.h"
#include "app/testing/standinscreen.h"
#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <tuple>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

// The cash-register screen as the rights know it: a form named frmcaixa with
// its shift-deletion button.
class Tfrmcaixa : public Form {
    Q_OBJECT
public:
    // The object name is what a grant refers to, as in {"frmcaixa", "btnexcluir"}; the caption
    // plays no part. The form owns the button.
    Tfrmcaixa() { (new QPushButton(u"Excluir"_s, this))->setObjectName(u"btnexcluir"_s); }
};

namespace {

// Both texts are captured by value because the step runs later, when the dialog is up. It finds
// the fields by object name, so renaming them in the dialog breaks every login here.
ModalStep loginStep(const QString& login, const QString& password) {
    return modalStep<UCLoginDialog>([login, password](UCLoginDialog& dialog) {
        dialog.findChild<QLineEdit*>(u"edtLogin"_s)->setText(login);
        dialog.findChild<QLineEdit*>(u"edtSenha"_s)->setText(password);
        dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
    });
}

// The main window on a started data module of a fresh database.
class MenuLogin : public StartedDataModule {
protected:
    std::unique_ptr<Tfrmmenu> menu;

    void SetUp() override {
        // The base class comes first: the window is built on a data module that has already
        // started.
        StartedDataModule::SetUp();
        menu = std::make_unique<Tfrmmenu>();
        ASSERT_TRUE(menu->UserControl2);
    }
    void TearDown() override { menu.reset(); }

    // A new database has no users: the first start asks for Admin's password.
    void prepareAdmin() {
        // The password is asked for twice, so the script holds the same answer two times.
        ScriptedDialogs answers{"senha-do-admin", "senha-do-admin"};
        ASSERT_TRUE(menu->UserControl2->prepare());
    }
    // A user of the store, given no right yet; answers its id.
    int addUser(const QString& name, const QString& login, const QString& password) {
        UCUser user;
        user.name = name;
        user.login = login;
        return menu->UserControl2->store().add(user, password);
    }
    bool visible(const char* name) const { return menu->menuAction(QString::fromLatin1(name))->isVisible(); }
    // Answers each entry as "level:message", oldest first. An entry written while nobody is logged
    // in has no name after the colon and reads "1:".
    QStringList activityLog() {
        QStringList lines;
        Dataset log(db.get());
        log.setSql("select UCLevel, UCMsg from IBOBCLog order by UCData");
        log.open();
        for (log.first(); !log.eof(); log.next())
            lines << log.fieldByName("UCLevel").asString() + ":" + log.fieldByName("UCMsg").asString().trimmed();
        return lines;
    }
};

TEST_F(MenuLogin, AdminLogsInAndVligHidesTheInvoiceEntryAfterEveryLogin) {
    gVlig = "S";
    prepareAdmin();
    {
        ScriptedModals modals{loginStep("Admin", "senha-do-admin")};
        ASSERT_TRUE(menu->loginAtStart());
    }
    EXPECT_EQ(menu->UserControl2->currentUser().login, "Admin");
    for (QAction* action : menu->invoiceActions()) EXPECT_FALSE(action->isVisible());
    EXPECT_TRUE(visible("Empresas1"));

    {
        // Logging in again applies the rights anew, and Admin's rights include the invoice entry,
        // so this shows that `gVlig` is applied after them and not just at the start.
        ScriptedModals modals{loginStep("Admin", "senha-do-admin")};
        menu->menuAction("TrocardeUsuario1")->trigger();
    }
    EXPECT_TRUE(menu->UserControl2->isLoggedIn());
    for (QAction* action : menu->invoiceActions()) EXPECT_FALSE(action->isVisible());
    // Before each login dialog: a level 1 entry with the user who is leaving.
    EXPECT_EQ(activityLog(), QStringList({"1:", "1:Administrador"}));
}

TEST_F(MenuLogin, AUserSeesOnlyTheEntriesAndControlsGivenToHim) {
    gVlig = "N";
    prepareAdmin();
    UCUserStore& users = menu->UserControl2->store();
    const int id = addUser(u"Maria"_s, u"maria"_s, u"m-123"_s);
    users.grant(id, {"frmmenu", "AberturadoCaixa1"});
    // Maria needs this entry too, because further down she changes user through it.
    users.grant(id, {"frmmenu", "TrocardeUsuario1"});
    registerScreen<Tfrmcaixa>();
    {
        ScriptedModals modals{loginStep("maria", "m-123")};
        ASSERT_TRUE(menu->loginAtStart());
    }
    EXPECT_TRUE(visible("AberturadoCaixa1"));
    EXPECT_FALSE(visible("Empresas1"));
    EXPECT_FALSE(visible("NotasFiscais1"));  // gVlig "N" does not give it back

    // Starts out false, so the true expected below can only come from the step having run on the
    // open form.
    bool deletionHidden = false;
    {
        ScriptedModals modals{modalStep<Tfrmcaixa>(
            [&](Tfrmcaixa& form) { deletionHidden = form.findChild<QPushButton*>("btnexcluir")->isHidden(); })};
        menu->menuAction("AberturadoCaixa1")->trigger();
    }
    EXPECT_TRUE(deletionHidden);

    // The new right is followed by a fresh login before the form is opened again. `deletionHidden`
    // is still true from the first opening, so the false expected at the end proves that the
    // second step ran.
    users.grant(id, {"frmcaixa", "btnexcluir"});
    {
        // The steps are used up in order: first the login dialog of the user change, then the
        // cash-register form.
        ScriptedModals modals{loginStep("maria", "m-123"), modalStep<Tfrmcaixa>([&](Tfrmcaixa& form) {
                                  deletionHidden = form.findChild<QPushButton*>("btnexcluir")->isHidden();
                              })};
        menu->menuAction("TrocardeUsuario1")->trigger();
        menu->menuAction("AberturadoCaixa1")->trigger();
    }
    EXPECT_FALSE(deletionHidden);
}

TEST_F(MenuLogin, AScreenWithItsOwnRightsComponentDisablesWhatTheUserMayNotUse) {
    gVlig = "N";
    prepareAdmin();
    addUser(u"Maria"_s, u"maria"_s, u"m-123"_s);
    {
        ScriptedModals modals{loginStep("maria", "m-123")};
        ASSERT_TRUE(menu->loginAtStart());
    }
    Tfrmcaixa form;
    // With its own component the form shows the button disabled, whereas opened from the menu
    // without one it hid it. The component is made before show() and belongs to the form, which
    // deletes it.
    new UCControls(&form);
    form.show();
    auto* deletion = form.findChild<QPushButton*>("btnexcluir");
    EXPECT_FALSE(deletion->isHidden());
    EXPECT_FALSE(deletion->isEnabled());
}

TEST_F(MenuLogin, ScreensReadTheCurrentUserAndTheSupervisorCheckKeepsIt) {
    prepareAdmin();
    UCUser root;
    root.name = "Root";
    root.login = "root";
    root.inactive = true;
    menu->UserControl2->store().add(root, "r00t");
    {
        ScriptedModals modals{loginStep("Admin", "senha-do-admin")};
        ASSERT_TRUE(menu->loginAtStart());
    }
    ASSERT_EQ(frmmenu, menu.get());
    UserControl& control = *frmmenu->UserControl2;
    // The inactive state is reported only with the right password: "r00t" gives Inactive, "errada"
    // gives Invalid. Neither check replaces Admin as the current user.
    EXPECT_EQ(control.checkLogin("root", "r00t", true), UserControl::Inactive);
    EXPECT_EQ(control.checkLogin("root", "errada", true), UserControl::Invalid);
    EXPECT_EQ(control.checkLogin("Admin", "senha-do-admin", true), UserControl::Valid);
    EXPECT_EQ(control.currentUser().login, "Admin");
    EXPECT_TRUE(control.currentUser().privileged);
}

// Nothing of the shop shows before a login: the main window, and the agenda
// its first show opens, come after it; the agenda only for a user given it.
TEST_F(MenuLogin, TheAgendaOpensAfterTheLoginForAUserWhoseRightsIncludeIt) {
    gExibeAgenda = "S";
    StandInScreen agenda(u"Tfrmcompro"_s);
    prepareAdmin();
    // addUser runs first, as an argument, and its id receives the grant. Joao below gets none, so
    // the agenda must stay closed for him.
    menu->UserControl2->store().grant(addUser(u"Maria"_s, u"maria"_s, u"m-123"_s),
                                      {"frmmenu", "CompromissosFinanceiros1"});
    addUser(u"Joao"_s, u"joao"_s, u"j-123"_s);
    for (const auto& [login, password, opened] : {std::tuple{"maria", "m-123", 1}, std::tuple{"joao", "j-123", 0}}) {
        SCOPED_TRACE(login);
        // Each user gets a new window, so each goes through a first show. The users are found
        // again because they are in the database, not in the window.
        menu = std::make_unique<Tfrmmenu>();
        const int before = agenda.timesOpened();
        {
            // These checks run inside the step, the only moment when the dialog is open and nobody
            // has logged in yet.
            ScriptedModals modals{modalStep<UCLoginDialog>([&](UCLoginDialog& dialog) {
                EXPECT_FALSE(menu->isVisible());
                EXPECT_EQ(agenda.timesOpened(), before);
                loginStep(login, password)(dialog);
            })};
            ScriptedDialogs none;
            ASSERT_TRUE(logInAndShowMainWindow(*menu));
            EXPECT_TRUE(menu->isVisible());
            // Lets work queued by the first show run before the openings are counted, while the
            // scripts are still in place.
            QApplication::processEvents();
        }
        EXPECT_EQ(agenda.timesOpened() - before, opened);
    }
}

TEST_F(MenuLogin, TheTimerOpensTheTaxTableOnce) {
    // Closed first, so that finding it open proves the handler opened it. The timer is started and
    // its handler called directly, which tests that the handler stops it without waiting for the
    // interval.
    module->tblimpostos->close();
    menu->Timer2->start();
    menu->Timer2Timer();
    EXPECT_TRUE(module->tblimpostos->isActive());
    EXPECT_FALSE(menu->Timer2->isActive());
}

}  // namespace

#include "menulogin_test.moc"

TEST_F(MenuLogin, TheLoginOpensCentredAndEscGivesUp) {
    prepareAdmin();
    const auto escape = modalStep<UCLoginDialog>([](UCLoginDialog& dialog) {
        QTest::keyClick(dialog.findChild<QLineEdit*>(u"edtLogin"_s), Qt::Key_Escape);
    });
    // The dialog's place is copied while it is still open, before Escape closes it, as the form is
    // not to be asked afterwards.
    QRect shown;
    const auto measure = [&shown](Form& dialog) { shown = dialog.frameGeometry(); };
    {
        // At the start the main window is not up yet: the middle of the screen.
        ScriptedModals modals{[&](Form& dialog) {
            measure(dialog);
            escape(dialog);
        }};
        EXPECT_FALSE(menu->loginAtStart());
    }
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // Whole pixels can put the centre off by one: a dialog 100 wide on a screen 401 wide starts at
    // 150 and has its centre at 199, the screen at 200.
    EXPECT_LE((shown.center() - screen.center()).manhattanLength(), 1);

    // A change of user later opens over the main window.
    menu->setGeometry(40, 30, 1000, 700);
    // Shown, and placed by its own geometry, the window now gives the dialog something other than
    // the screen to centre on.
    menu->show();
    {
        ScriptedModals modals{[&](Form& dialog) {
            measure(dialog);
            escape(dialog);
        }};
        EXPECT_FALSE(menu->UserControl2->switchUser());
    }
    EXPECT_LE((shown.center() - menu->frameGeometry().center()).manhattanLength(), 1);
}
