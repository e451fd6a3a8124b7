/*
 * Builds the password window and saves the new password once two checks pass: the new one against
 * its confirmation, then the current one through UserControl. A failed check shows its message and
 * leaves the window open for another try.
 */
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

using namespace Qt::StringLiterals;

namespace {

QLineEdit* passwordEdit(const QString& name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

// The control is held by reference and must outlive the form.
UCChangePasswordForm::UCChangePasswordForm(UserControl& control, QWidget* parent)
    : Form(parent), control_(control), edtSenhaAtual(passwordEdit(u"edtSenhaAtual"_s, this)),
      edtNovaSenha(passwordEdit(u"edtNovaSenha"_s, this)), edtConfirmacao(passwordEdit(u"edtConfirmacao"_s, this)) {
    setWindowTitle(u"Troca de Senha"_s);
    auto* fields = new QFormLayout;
    fields->addRow(u"Senha atual:"_s, edtSenhaAtual);
    fields->addRow(u"Nova senha:"_s, edtNovaSenha);
    fields->addRow(u"Confirme a nova senha:"_s, edtConfirmacao);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* saveButton = buttons->addButton(u"Gravar"_s, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    saveButton->setObjectName(u"btnGravar"_s);
    cancel->setObjectName(u"btnCancelar"_s);
    connect(saveButton, &QPushButton::clicked, this, &UCChangePasswordForm::save);
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setKeyPreview(true);
    setEnterAsTab(true);
}

void UCChangePasswordForm::save() {
    // Checked first, so that a mistyped confirmation never reaches checkLogin(), where a refusal
    // raises loginError.
    const QString problem = ucNewPasswordProblem(edtNovaSenha->text(), edtConfirmacao->text());
    if (!problem.isEmpty()) {
        dialogs().error(problem);
        return;
    }
    const UserControl::CurrentUser& user = control_.currentUser();
    // checkLogin() verifies the password without changing who is logged in. On refusal only the
    // current password is cleared; the new one and its confirmation stay typed.
    if (control_.checkLogin(user.login, edtSenhaAtual->text()) == UserControl::Invalid) {
        edtSenhaAtual->clear();
        dialogs().error(u"Senha atual incorreta."_s);
        return;
    }
    // Reached only after both checks. The store takes the password as typed, and the user is found
    // by id, not by login.
    control_.store().setPassword(user.id, edtNovaSenha->text());
    dialogs().info(u"Senha alterada com sucesso."_s);
    setModalResult(mrOk);
}
