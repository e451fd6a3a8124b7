/*
 * Builds the main window, has its user control prepared with one password, then logs in as "Admin"
 * through the login dialog and expects that user to be privileged.
 */
#include "app/testing/loggedinowner.h"

#include "app/frmmenu.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

LoggedInOwner::LoggedInOwner() : menu_(std::make_unique<Tfrmmenu>()) {
    const QString password = u"senha-do-dono"_s;
    {
        ScriptedDialogs answers{password, password};
        EXPECT_TRUE(menu_->UserControl2->prepare());
    }
    // Set before `loginAtStart`, which opens the dialog this step fills in; set afterwards,
    // nothing would answer it.
    ScriptedModals modals{modalStep<UCLoginDialog>([&password](UCLoginDialog& dialog) {
        dialog.findChild<QLineEdit*>(u"edtLogin"_s)->setText(u"Admin"_s);
        dialog.findChild<QLineEdit*>(u"edtSenha"_s)->setText(password);
        dialog.findChild<QPushButton*>(u"btnOK"_s)->click();
    })};
    EXPECT_TRUE(menu_->loginAtStart());
    EXPECT_TRUE(menu_->UserControl2->currentUser().privileged);
}

LoggedInOwner::~LoggedInOwner() = default;
