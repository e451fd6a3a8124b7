#include "platform/security/ucchangepasswordform.h"

#include "platform/security/ucuserrules.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/dialogs.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* passwordEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

UCChangePasswordForm::UCChangePasswordForm(UserControl& control, QWidget* parent)
    : Form(parent),
      control_(control),
      edtSenhaAtual(passwordEdit(QStringLiteral("edtSenhaAtual"), this)),
      edtNovaSenha(passwordEdit(QStringLiteral("edtNovaSenha"), this)),
      edtConfirmacao(passwordEdit(QStringLiteral("edtConfirmacao"), this)) {
    setWindowTitle(QStringLiteral("Troca de Senha"));
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Senha atual:"), edtSenhaAtual);
    fields->addRow(QStringLiteral("Nova senha:"), edtNovaSenha);
    fields->addRow(QStringLiteral("Confirme a nova senha:"), edtConfirmacao);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    saveButton->setObjectName(QStringLiteral("btnGravar"));
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    connect(saveButton, &QPushButton::clicked, this, &UCChangePasswordForm::save);
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setKeyPreview(true);
    setEnterAsTab(true);
}

void UCChangePasswordForm::save() {
    const QString problem = ucNewPasswordProblem(edtNovaSenha->text(), edtConfirmacao->text());
    if (!problem.isEmpty()) {
        dialogs().error(problem);
        return;
    }
    const UserControl::CurrentUser& user = control_.currentUser();
    if (control_.checkLogin(user.login, edtSenhaAtual->text()) == UserControl::Invalid) {
        edtSenhaAtual->clear();
        dialogs().error(QStringLiteral("Senha atual incorreta."));
        return;
    }
    control_.store().setPassword(user.id, edtNovaSenha->text());
    dialogs().info(QStringLiteral("Senha alterada com sucesso."));
    setModalResult(mrOk);
}
