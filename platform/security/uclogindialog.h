#pragma once
// The pack's login dialog: login and password, OK or Cancel.

#include "platform/ui/form.h"

class QLineEdit;

class UCLoginDialog : public Form {
    Q_OBJECT
public:
    explicit UCLoginDialog(const QString& title, QWidget* parent = nullptr);

    QString login() const;
    QString password() const;
    // After a refused attempt: the password goes, the login stays.
    void clearPassword();

private:
    QLineEdit* edtLogin;
    QLineEdit* edtSenha;
};
