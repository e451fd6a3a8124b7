#include "app/testing/operatorlogin.h"

#include "app/frmmenu.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString adminPassword = u"senha-do-admin"_s;
const QString operatorPassword = u"senha-do-operador"_s;

QList<UCRightKey> keysOf(const QStringList& rights) {
    QList<UCRightKey> keys;
    for (const QString& right : rights) keys.append({right.section(u'/', 0, 0), right.section(u'/', 1)});
    return keys;
}

}  // namespace

OperatorLogin::OperatorLogin(const QStringList& rights, bool admin) : menu_(std::make_unique<Tfrmmenu>()) {
    UserControl& control = *menu_->UserControl2;
    {
        ScriptedDialogs password{adminPassword, adminPassword};
        control.prepare();
    }
    if (admin) {
        logIn(u"Admin"_s, adminPassword);
        return;
    }
    UCUser user;
    user.login = u"operador"_s;
    user.name = u"Operador"_s;
    const int id = control.store().add(user, operatorPassword);
    control.store().setRights(id, keysOf(rights));
    logIn(user.login, operatorPassword);
}

OperatorLogin::~OperatorLogin() = default;

void OperatorLogin::giveOnly(const QStringList& rights) {
    UserControl& control = *menu_->UserControl2;
    control.store().setRights(control.currentUser().id, keysOf(rights));
    ScriptedModals usersScreen{modalStep<Form>([](Form&) {})};
    control.showUsers();
}

void OperatorLogin::logIn(const QString& login, const QString& password) {
    ScriptedModals modals{modalStep<UCLoginDialog>([&](UCLoginDialog& dialog) {
        QTest::keyClicks(dialog.findChild<QLineEdit*>(u"edtLogin"_s), login);
        QTest::keyClicks(dialog.findChild<QLineEdit*>(u"edtSenha"_s), password);
        QTest::mouseClick(dialog.findChild<QPushButton*>(u"btnOK"_s), Qt::LeftButton);
    })};
    ASSERT_TRUE(menu_->UserControl2->login());
}
