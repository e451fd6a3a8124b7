#include "platform/security/ucuserform.h"

#include "platform/security/ucuserrules.h"
#include "platform/ui/dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* lineEdit(const QString& name, QWidget* parent, bool password = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (password)
        edit->setEchoMode(QLineEdit::Password);
    return edit;
}

QCheckBox* checkBox(const QString& name, const QString& caption, bool checked, QWidget* parent) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    box->setChecked(checked);
    return box;
}

}  // namespace

UCUserForm::UCUserForm(UCUserStore& store, const UCUser& user, QWidget* parent)
    : Form(parent),
      store_(store),
      user_(user),
      edtNome(lineEdit(QStringLiteral("edtNome"), this)),
      chkPrivilegiado(checkBox(QStringLiteral("chkPrivilegiado"), QStringLiteral("Privilegiado (todos os direitos)"),
                               user.privileged, this)) {
    const bool isNew = user.id == 0;
    setWindowTitle(user.profile ? (isNew ? QStringLiteral("Novo Perfil") : QStringLiteral("Perfil"))
                                : (isNew ? QStringLiteral("Novo Usuário") : QStringLiteral("Usuário")));
    edtNome->setText(user.name);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Nome:"), edtNome);
    if (!user.profile) {
        edtLogin = lineEdit(QStringLiteral("edtLogin"), this);
        edtLogin->setText(user.login);
        edtEmail = lineEdit(QStringLiteral("edtEmail"), this);
        edtEmail->setText(user.email);
        cbPerfil = new QComboBox(this);
        cbPerfil->setObjectName(QStringLiteral("cbPerfil"));
        cbPerfil->addItem(QStringLiteral("(nenhum)"), 0);
        for (const UCUser& other : store.all())
            if (other.profile)
                cbPerfil->addItem(other.name, other.id);
        cbPerfil->setCurrentIndex(qMax(0, cbPerfil->findData(user.profileId)));
        chkInativo = checkBox(QStringLiteral("chkInativo"), QStringLiteral("Inativo"), user.inactive, this);
        fields->addRow(QStringLiteral("Login:"), edtLogin);
        fields->addRow(QStringLiteral("E-mail:"), edtEmail);
        fields->addRow(QStringLiteral("Perfil:"), cbPerfil);
        if (isNew) {
            edtSenha = lineEdit(QStringLiteral("edtSenha"), this, true);
            edtConfirmacao = lineEdit(QStringLiteral("edtConfirmacao"), this, true);
            fields->addRow(QStringLiteral("Senha:"), edtSenha);
            fields->addRow(QStringLiteral("Confirme a senha:"), edtConfirmacao);
        }
    }
    fields->addRow(chkPrivilegiado);
    if (chkInativo)
        fields->addRow(chkInativo);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(QStringLiteral("Gravar"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::RejectRole);
    save->setObjectName(QStringLiteral("btnGravar"));
    cancel->setObjectName(QStringLiteral("btnCancelar"));
    connect(save, &QPushButton::clicked, this, &UCUserForm::save);
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setKeyPreview(true);
    setEnterAsTab(true);
}

UCUser UCUserForm::edited() const {
    UCUser user = user_;
    user.name = edtNome->text().trimmed();
    user.privileged = chkPrivilegiado->isChecked();
    if (!user.profile) {
        user.login = edtLogin->text().trimmed();
        user.email = edtEmail->text().trimmed();
        user.profileId = cbPerfil->currentData().toInt();
        user.inactive = chkInativo->isChecked();
    }
    return user;
}

void UCUserForm::save() {
    const UCUser user = edited();
    const bool isNew = user.id == 0;
    const QString password = edtSenha ? edtSenha->text() : QString();
    const QString problem =
        ucUserProblem(user, user.profile ? std::nullopt : store_.findByLogin(user.login), isNew, password,
                      edtConfirmacao ? edtConfirmacao->text() : QString());
    if (!problem.isEmpty()) {
        dialogs().error(problem);
        return;
    }
    if (isNew)
        store_.add(user, password);
    else
        store_.update(user);
    setModalResult(mrOk);
}
