#pragma once
// The main window with the shop's owner (the privileged "Admin" a new
// database gets) logged in: the screens that let only privileged users type
// over a price they propose let him, as in the shop. Header only: it answers
// through the scripted dialogs, which only offscreen test programs install.

#include "app/frmmenu.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QLineEdit>
#include <QPushButton>

#include <memory>

class LoggedInOwner {
public:
    LoggedInOwner() : menu_(std::make_unique<Tfrmmenu>()) {
        const QString password = QStringLiteral("senha-do-dono");
        {
            ScriptedDialogs answers{password, password};
            EXPECT_TRUE(menu_->UserControl2->prepare());
        }
        ScriptedModals modals{modalStep<UCLoginDialog>([&password](UCLoginDialog& dialog) {
            dialog.findChild<QLineEdit*>(QStringLiteral("edtLogin"))->setText(QStringLiteral("Admin"));
            dialog.findChild<QLineEdit*>(QStringLiteral("edtSenha"))->setText(password);
            dialog.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        })};
        EXPECT_TRUE(menu_->loginAtStart());
        EXPECT_TRUE(menu_->UserControl2->currentUser().privileged);
    }
    Tfrmmenu& menu() const { return *menu_; }

private:
    std::unique_ptr<Tfrmmenu> menu_;
};
