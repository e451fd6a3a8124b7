/*
 * Prepares the user control of a new main window, stores one operator with the rights asked for,
 * and logs that operator in by typing into the login dialog. Each dialog is answered by a script
 * that must be in place before the call that opens it, and that lives only as long as its scope.
 */
#include "app/testing/operatorlogin.h"

#include "app/frmmenu.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/modalscript.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The scripts of these steps, not the testing headers: their catch-all
// scripts would refuse every modal form of the screen lane, which links this.
void fail(const QString& failure) { ADD_FAILURE() << failure.toStdString(); }

const QString adminPassword = u"senha-do-admin"_s;
const QString operatorPassword = u"senha-do-operador"_s;

// Splits at the first slash: "frmmenu/Clientes1" gives "frmmenu" and "Clientes1". Text without a
// slash gives an empty component.
QList<UCRightKey> keysOf(const QStringList& rights) {
    QList<UCRightKey> keys;
    for (const QString& right : rights) keys.append({right.section(u'/', 0, 0), right.section(u'/', 1)});
    return keys;
}

}  // namespace

OperatorLogin::OperatorLogin(const QStringList& rights, bool privileged) : menu_(std::make_unique<Tfrmmenu>()) {
    UserControl& control = *menu_->UserControl2;
    {
        DialogScript password({adminPassword, adminPassword}, fail);
        control.prepare();
    }
    UCUser user;
    user.login = u"operador"_s;
    user.name = u"Operador"_s;
    user.privileged = privileged;
    const int id = control.store().add(user, operatorPassword);
    // The rights hang on the id that `add` answers, so the user has to be stored first.
    control.store().setRights(id, keysOf(rights));
    logIn(user.login, operatorPassword);
}

OperatorLogin::~OperatorLogin() = default;

void OperatorLogin::giveOnly(const QStringList& rights) {
    UserControl& control = *menu_->UserControl2;
    control.store().setRights(control.currentUser().id, keysOf(rights));
    // The users screen is opened with a step that does nothing in it: going through it is what has
    // the new rights read again.
    ModalScript usersScreen({[](Form&) {}}, fail);
    control.showUsers();
}

// A function of its own because ASSERT_TRUE returns from where it stands, which a constructor does
// not allow. Inside the step it leaves only the step, so the typing is skipped when another form
// opens.
void OperatorLogin::logIn(const QString& login, const QString& password) {
    ModalScript modals({[&](Form& dialog) {
                           ASSERT_TRUE(qobject_cast<UCLoginDialog*>(&dialog));
                           QTest::keyClicks(dialog.findChild<QLineEdit*>(u"edtLogin"_s), login);
                           QTest::keyClicks(dialog.findChild<QLineEdit*>(u"edtSenha"_s), password);
                           QTest::mouseClick(dialog.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
                       }},
                       fail);
    ASSERT_TRUE(menu_->UserControl2->login());
}
