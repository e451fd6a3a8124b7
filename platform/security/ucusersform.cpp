#include "platform/security/ucusersform.h"

#include "platform/security/ucpasswordprompt.h"
#include "platform/security/ucrightsform.h"
#include "platform/security/uctable.h"
#include "platform/security/ucuserform.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/dialogs.h"

#include <QGridLayout>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString yesNo(bool value) { return value ? QStringLiteral("Sim") : QStringLiteral("Não"); }

}  // namespace

UCUsersForm::UCUsersForm(UserControl& control, QWidget* parent)
    : Form(parent),
      control_(control),
      grdUsuarios(ucMakeTable(QStringLiteral("grdUsuarios"),
                              {QStringLiteral("Nome"), QStringLiteral("Login"), QStringLiteral("Tipo"),
                               QStringLiteral("Perfil"), QStringLiteral("Privilegiado"), QStringLiteral("Inativo")},
                              this)) {
    setWindowTitle(QStringLiteral("Usuários"));
    auto* buttonRow = new QGridLayout;
    const auto addButton = [&](const QString& name, const QString& caption, auto action) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttonRow->addWidget(button, 0, buttonRow->count());
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(QStringLiteral("btnNovoUsuario"), QStringLiteral("Novo Usuário"), [this] { addNew(false); });
    addButton(QStringLiteral("btnNovoPerfil"), QStringLiteral("Novo Perfil"), [this] { addNew(true); });
    addButton(QStringLiteral("btnAlterar"), QStringLiteral("Alterar"), [this] { editSelected(); });
    addButton(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"), [this] { removeSelected(); });
    addButton(QStringLiteral("btnDireitos"), QStringLiteral("Direitos"), [this] { editRights(); });
    addButton(QStringLiteral("btnSenha"), QStringLiteral("Alterar Senha"), [this] { setPassword(); });
    addButton(QStringLiteral("btnFechar"), QStringLiteral("Fechar"), [this] { setModalResult(mrOk); });
    connect(grdUsuarios, &QTableWidget::cellDoubleClicked, this, &UCUsersForm::editSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdUsuarios, 1);
    layout->addLayout(buttonRow);
    resize(720, 420);
    reload();
}

void UCUsersForm::reload() {
    users_ = control_.store().all();
    QHash<int, QString> profileNames;
    for (const UCUser& user : users_)
        if (user.profile)
            profileNames.insert(user.id, user.name);
    QList<QStringList> rows;
    for (const UCUser& user : users_)
        rows << QStringList{user.name,
                            user.login,
                            user.profile ? QStringLiteral("Perfil") : QStringLiteral("Usuário"),
                            profileNames.value(user.profileId),
                            yesNo(user.privileged),
                            user.profile ? QString() : yesNo(user.inactive)};
    ucFillTable(*grdUsuarios, rows);
}

bool UCUsersForm::select(const QString& name) {
    for (int row = 0; row < users_.size(); ++row)
        if (users_[row].name == name) {
            grdUsuarios->selectRow(row);
            return true;
        }
    return false;
}

std::optional<UCUser> UCUsersForm::selected() const {
    const int row = grdUsuarios->currentRow();
    if (row < 0 || row >= users_.size()) {
        dialogs().warning(QStringLiteral("Selecione um usuário ou perfil."));
        return std::nullopt;
    }
    return users_[row];
}

void UCUsersForm::addNew(bool profile) {
    UCUser user;
    user.profile = profile;
    UCUserForm form(control_.store(), user);
    if (form.showModal(this) == mrOk)
        reload();
}

void UCUsersForm::editSelected() {
    const std::optional<UCUser> user = selected();
    if (!user)
        return;
    UCUserForm form(control_.store(), *user);
    if (form.showModal(this) == mrOk)
        reload();
}

void UCUsersForm::removeSelected() {
    const std::optional<UCUser> user = selected();
    if (!user)
        return;
    if (user->id == control_.currentUser().id) {
        dialogs().warning(QStringLiteral("O usuário conectado não pode ser excluído."));
        return;
    }
    if (!dialogs().confirm(QStringLiteral("Deseja realmente excluir %1?").arg(user->name)))
        return;
    control_.store().remove(user->id);
    reload();
}

void UCUsersForm::editRights() {
    const std::optional<UCUser> user = selected();
    if (!user)
        return;
    UCRightsForm form(control_.store(), control_.rightsOffered(), *user);
    form.showModal(this);
}

void UCUsersForm::setPassword() {
    const std::optional<UCUser> user = selected();
    if (!user)
        return;
    if (user->profile) {
        dialogs().warning(QStringLiteral("Perfis não têm senha."));
        return;
    }
    const std::optional<QString> password =
        ucAskNewPassword(QStringLiteral("Alterar Senha"), QStringLiteral("Nova senha de %1:").arg(user->name));
    if (!password)
        return;
    control_.store().setPassword(user->id, *password);
    dialogs().info(QStringLiteral("Senha alterada com sucesso."));
}
