/*
 * Lists users and profiles in a grid and runs the actions of the button row on the selected one.
 * reload reads the store into users_ and fills the grid in the same order, and select and selected
 * rely on a grid row being the index in users_. Most actions fetch the record through selected,
 * which warns when there is none, and then open a form or dialog. Those that change something the
 * grid shows call reload afterwards.
 */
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

using namespace Qt::StringLiterals;

namespace {

QString yesNo(bool value) { return value ? u"Sim"_s : u"Não"_s; }

}  // namespace

UCUsersForm::UCUsersForm(UserControl& control, QWidget* parent)
    : Form(parent), control_(control),
      grdUsuarios(ucMakeTable(u"grdUsuarios"_s,
                              {u"Nome"_s, u"Login"_s, u"Tipo"_s, u"Perfil"_s, u"Privilegiado"_s, u"Inativo"_s}, this)) {
    setWindowTitle(u"Usuários"_s);
    auto* buttonRow = new QGridLayout;
    // The number of buttons already in the layout is the next column: the first goes to 0, the
    // second to 1. The order of the calls below is therefore the order on screen.
    const auto addButton = [&](const QString& name, const QString& caption, auto action) {
        auto* button = new QPushButton(caption, this);
        button->setObjectName(name);
        buttonRow->addWidget(button, 0, buttonRow->count());
        connect(button, &QPushButton::clicked, this, action);
    };
    addButton(u"btnNovoUsuario"_s, u"Novo Usuário"_s, [this] { addNew(false); });
    addButton(u"btnNovoPerfil"_s, u"Novo Perfil"_s, [this] { addNew(true); });
    addButton(u"btnAlterar"_s, u"Alterar"_s, [this] { editSelected(); });
    addButton(u"btnExcluir"_s, u"Excluir"_s, [this] { removeSelected(); });
    addButton(u"btnDireitos"_s, u"Direitos"_s, [this] { editRights(); });
    addButton(u"btnSenha"_s, u"Alterar Senha"_s, [this] { setPassword(); });
    addButton(u"btnFechar"_s, u"Fechar"_s, [this] { setModalResult(mrOk); });
    // The signal's row and column are dropped, as editSelected takes no arguments; it works on the
    // current row, which the click has just set.
    connect(grdUsuarios, &QTableWidget::cellDoubleClicked, this, &UCUsersForm::editSelected);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdUsuarios, 1);
    layout->addLayout(buttonRow);
    resize(720, 420);
    reload();
}

void UCUsersForm::reload() {
    users_ = control_.store().all();
    // Profile names are gathered in a pass of their own, because in name order a user may come
    // before its profile.
    QHash<int, QString> profileNames;
    for (const UCUser& user : users_)
        if (user.profile) profileNames.insert(user.id, user.name);
    QList<QStringList> rows;
    // The cells must follow the order of the headers given in the constructor. An unknown or zero
    // profile id gives an empty profile name.
    for (const UCUser& user : users_)
        rows << QStringList{user.name,
                            user.login,
                            user.profile ? u"Perfil"_s : u"Usuário"_s,
                            profileNames.value(user.profileId),
                            yesNo(user.privileged),
                            user.profile ? QString() : yesNo(user.inactive)};
    // Rows go in as they stand in users_. Sorting the grid by itself would make selected return a
    // different record from the one highlighted.
    ucFillTable(*grdUsuarios, rows);
}

// The name must match exactly, letter case included; when several records share it, the first row
// wins.
bool UCUsersForm::select(const QString& name) {
    for (int row = 0; row < users_.size(); ++row)
        if (users_[row].name == name) {
            grdUsuarios->selectRow(row);
            return true;
        }
    return false;
}

// The current row is -1 when nothing is selected. The warning is given here, so callers just
// return on an empty answer.
std::optional<UCUser> UCUsersForm::selected() const {
    const int row = grdUsuarios->currentRow();
    if (row < 0 || row >= users_.size()) {
        dialogs().warning(u"Selecione um usuário ou perfil."_s);
        return std::nullopt;
    }
    return users_[row];
}

void UCUsersForm::addNew(bool profile) {
    UCUser user;
    user.profile = profile;
    UCUserForm form(control_.store(), user);
    // Any other result means the form saved nothing, so the grid is still right.
    if (form.showModal(this) == mrOk) reload();
}

void UCUsersForm::editSelected() {
    const std::optional<UCUser> user = selected();
    if (!user) return;
    UCUserForm form(control_.store(), *user);
    if (form.showModal(this) == mrOk) reload();
}

void UCUsersForm::removeSelected() {
    const std::optional<UCUser> user = selected();
    if (!user) return;
    // Tested before the question is asked, so the operator does not confirm a deletion that is
    // then refused.
    if (user->id == control_.currentUser().id) {
        dialogs().warning(u"O usuário conectado não pode ser excluído."_s);
        return;
    }
    if (!dialogs().confirmDeletion(u"Deseja realmente excluir %1?"_s.arg(user->name))) return;
    control_.store().remove(user->id);
    // Removing a profile also clears it from the users that had it, so their rows change too and
    // the whole list is read again.
    reload();
}

void UCUsersForm::editRights() {
    const std::optional<UCUser> user = selected();
    if (!user) return;
    UCRightsForm form(control_.store(), control_.rightsOffered(), *user);
    // Needs no reload whatever the result, since rights do not appear in the grid.
    form.showModal(this);
}

void UCUsersForm::setPassword() {
    const std::optional<UCUser> user = selected();
    if (!user) return;
    // Profiles are stored with a null password and are not found by findByLogin, so one set here
    // would serve no login.
    if (user->profile) {
        dialogs().warning(u"Perfis não têm senha."_s);
        return;
    }
    const std::optional<QString> password =
        ucAskNewPassword(u"Alterar Senha"_s, u"Nova senha de %1:"_s.arg(user->name));
    if (!password) return;
    control_.store().setPassword(user->id, *password);
    dialogs().info(u"Senha alterada com sucesso."_s);
}
