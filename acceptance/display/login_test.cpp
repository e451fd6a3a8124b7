// The program's start on a real display: the login dialog alone takes the
// keys a cashier types (user, Tab, password, Enter); the main window and the
// agenda its first show opens come only after the login, over it.

#include "acceptance/display/lanefixture.h"
#include "app/frmmenu.h"
#include "app/programblock.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmcompro.h"
#include "platform/clock/shopclock.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucschema.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/maskedit.h"

#include <QDate>
#include <QLineEdit>
#include <QTimer>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Runs the start of the program as a cashier meets it, from the login dialog to the agenda and
// then the main window. The test fills the user store, starts the login from the event loop and
// lets a Walkthrough answer it with keys. Each step checks which window is active and which must
// not be showing yet, so a window that comes too early fails the walk.
class LoginOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
        gExibeAgenda = u"S"_s;
    }
    XInput x;
};

TEST_F(LoginOnDisplay, TheLoginTakesTheCashiersKeysAndTheAgendaOpensOverTheMainWindowAfterIt) {
    Tfrmmenu menu;
    UserControl& control = *menu.UserControl2;
    // The tables must exist before the store can add users to them.
    ucschema::createMissingTables(*dmvend->zcon);
    UCUser admin, maria;
    admin.login = u"Admin"_s;
    admin.name = u"Administrador"_s;
    admin.privileged = true;
    control.store().add(admin, u"admin-da-loja"_s);
    maria.login = u"maria"_s;
    maria.name = u"Maria Caixa"_s;
    // Maria is not privileged, unlike Admin, so she is given her rights here. The inner call adds
    // her first, and its result tells grant which user they go to.
    control.store().grant(control.store().add(maria, u"admin123"_s), {u"frmmenu"_s, u"CompromissosFinanceiros1"_s});

    bool loggedIn = false;
    // Looked up afresh at each call, and null whenever another window is active, which is why the
    // condition below tests it before using it.
    const auto login = [] { return qobject_cast<UCLoginDialog*>(QApplication::activeWindow()); };
    Walkthrough steps;
    // Posted to the event loop so that this action returns at once and the later steps can answer
    // the dialog. `loggedIn` turns true only when the call returns, which the last step waits for.
    steps.then(u"the start"_s, [] { return true; },
               [&] { QTimer::singleShot(0, &menu, [&] { loggedIn = logInAndShowMainWindow(menu); }); })
        .then(
            u"the login alone, with the keys"_s,
            [&] {
                return login() && screen::hasKeys(login()->findChild<QLineEdit*>(u"edtLogin"_s)) &&
                       !menu.isVisible() && !screen::active<Tfrmcompro>();
            },
            [&] { x.type(u"maria\tadmin123\n"_s); })
        .then(
            u"the agenda in front of the main window"_s,
            [&] { return screen::active<Tfrmcompro>() && menu.isVisible(); },
            [&] {
                auto* agenda = screen::active<Tfrmcompro>();
                // Nothing the cashier typed went into it.
                const QString today = shopToday().toString(u"dd/MM/yyyy"_s);
                // These are expectations, not assertions, so a mismatch still lets Escape close
                // the agenda and the walk reach its end.
                EXPECT_EQ(agenda->edtdata1->text(), today);
                EXPECT_EQ(agenda->edtdata2->text(), today);
                x.key(XK_Escape);
            })
        .then(u"the main window in front"_s, [&] { return loggedIn && menu.isActiveWindow(); });
    walk(steps);
    // `loggedIn` tells only that a login succeeded; this tells that it was Maria's and not
    // Admin's.
    EXPECT_EQ(control.currentUser().login, u"maria"_s);
}

}  // namespace
