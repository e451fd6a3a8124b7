/*
 * Gives each test its own copy of the empty database and a UserControl prepared on it, and scripts
 * the login dialog. SetUp() copies, opens and prepares in that order; a failed assertion there
 * keeps the test body from running. loginAs() queues the credentials before control->login() opens
 * the dialog that consumes them.
 */
#include "platform/security/tests/ucfixture.h"

#include "platform/security/uclogindialog.h"
#include "platform/security/ucuserstore.h"
#include "platform/testing/emptydatabase.h"
#include "platform/testing/scriptedmodals.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

void UserControlTest::SetUp() {
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"test.fdb"_s);
    ASSERT_TRUE(copyEmptyDatabase(path));
    db = std::make_unique<FirebirdConnection>(path);
    db->open();
    control = std::make_unique<UserControl>(*db, settings());
    ASSERT_TRUE(control->prepare());
}

void UserControlTest::TearDown() {
    // The control was built on *db, so it goes before the connection.
    control.reset();
    db.reset();
}

UserControlSettings UserControlTest::settings() {
    UserControlSettings settings;
    settings.initialAdminPassword = adminPassword;
    settings.machineName = u"CAIXA01"_s;
    settings.failureDelay = std::chrono::milliseconds(0);
    return settings;
}

ModalStep UserControlTest::loginStep(const QString& login, const QString& password) {
    // Captured by value: the step runs after this function has returned, when references to its
    // arguments could dangle.
    return modalStep<UCLoginDialog>([login, password](UCLoginDialog& dialog) {
        dialog.findChild<QLineEdit*>(u"edtLogin"_s)->setText(login);
        dialog.findChild<QLineEdit*>(u"edtSenha"_s)->setText(password);
        dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
    });
}

void UserControlTest::loginAs(const QString& login, const QString& password) {
    ScriptedModals modals{loginStep(login, password)};
    ASSERT_TRUE(control->login());
}

int UserControlTest::addUser(const QString& login, const QString& password, bool privileged, bool inactive,
                             int profileId) {
    UCUser user;
    // The name is the login in capitals, so "maria" appears in the users screen as "MARIA".
    user.name = login.toUpper();
    user.login = login;
    user.privileged = privileged;
    user.inactive = inactive;
    user.profileId = profileId;
    return control->store().add(user, password);
}
