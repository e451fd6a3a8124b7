#pragma once
// "Troca de Senha": the current user changes the own password, giving the
// current one first.

#include "platform/ui/form.h"

class QLineEdit;
class UserControl;

class UCChangePasswordForm : public Form {
    Q_OBJECT
public:
    explicit UCChangePasswordForm(UserControl& control, QWidget* parent = nullptr);

    // Checks and saves; closes with mrOk when saved.
    void save();

private:
    UserControl& control_;
    QLineEdit* edtSenhaAtual;
    QLineEdit* edtNovaSenha;
    QLineEdit* edtConfirmacao;
};
