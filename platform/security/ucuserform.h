#pragma once
// Editing one user or profile of the users screen. A new user also gets its
// password here; an existing one changes it through "Alterar Senha".

#include "platform/security/ucuserstore.h"
#include "platform/ui/form.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class UCUserForm : public Form {
    Q_OBJECT
public:
    // `user.id` 0 adds a new one (a profile when `user.profile`).
    UCUserForm(UCUserStore& store, const UCUser& user, QWidget* parent = nullptr);

    // Checks and saves; closes with mrOk when saved.
    void save();

private:
    UCUser edited() const;

    UCUserStore& store_;
    UCUser user_;
    QLineEdit* edtNome;
    QLineEdit* edtLogin = nullptr;
    QLineEdit* edtEmail = nullptr;
    QComboBox* cbPerfil = nullptr;
    QCheckBox* chkPrivilegiado = nullptr;
    QCheckBox* chkInativo = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtConfirmacao = nullptr;
};
