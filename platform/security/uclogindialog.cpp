/*
 * Collects a login and a password and closes with mrOk or mrCancel. It checks neither: the caller
 * reads login() and password() after mrOk, and may call clearPassword() before showing the window
 * again.
 */
#include "platform/security/uclogindialog.h"

#include "platform/ui/escapekey.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

UCLoginDialog::UCLoginDialog(const QString& title, QWidget* parent)
    : Form(parent), edtLogin(new QLineEdit(this)), edtSenha(new QLineEdit(this)) {
    setWindowTitle(title);
    edtLogin->setObjectName(u"edtLogin"_s);
    edtSenha->setObjectName(u"edtSenha"_s);
    edtSenha->setEchoMode(QLineEdit::Password);

    auto* fields = new QFormLayout;
    fields->addRow(u"Usuário:"_s, edtLogin);
    fields->addRow(u"Senha:"_s, edtSenha);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(u"OK"_s, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    ok->setObjectName(u"btnOK"_s);
    cancel->setObjectName(u"btnCancelar"_s);
    ok->setDefault(true);
    setCancelButton(*this, cancel);
    connect(ok, &QPushButton::clicked, this, [this] { setModalResult(mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    // Enter goes from the login to the password, and from the password logs in.
    connect(edtLogin, &QLineEdit::returnPressed, edtSenha, [this] { edtSenha->setFocus(); });
    // Gives the same result as the OK button, even when the password is empty; refusing it is left
    // to the caller.
    connect(edtSenha, &QLineEdit::returnPressed, this, [this] { setModalResult(mrOk); });
}

// Spaces around the login are dropped, so " Admin " gives "Admin".
QString UCLoginDialog::login() const { return edtLogin->text().trimmed(); }

// Not trimmed, since spaces may belong to the password.
QString UCLoginDialog::password() const { return edtSenha->text(); }

void UCLoginDialog::clearPassword() {
    edtSenha->clear();
    // The login is kept, so typing can go on at the password.
    edtSenha->setFocus();
}
