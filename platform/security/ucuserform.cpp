/*
 * Edits one user or profile and saves it through the store. The constructor makes only the fields
 * that suit the record: login, e-mail, profile and inactive for users, and the two password fields
 * for new users. edited reads the fields back over a copy of the record, and save checks the
 * result before adding or updating. Fields that were not made stay null, so the conditions in the
 * constructor, edited and save must change together.
 */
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

using namespace Qt::StringLiterals;

namespace {

QLineEdit* lineEdit(const QString& name, QWidget* parent, bool password = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    if (password) edit->setEchoMode(QLineEdit::Password);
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
    : Form(parent), store_(store), user_(user), edtNome(lineEdit(u"edtNome"_s, this)) {
    // Id 0 marks a record not yet stored; the store gives it a real id in add.
    const bool isNew = user.id == 0;
    setWindowTitle(user.profile ? (isNew ? u"Novo Perfil"_s : u"Perfil"_s)
                                : (isNew ? u"Novo Usuário"_s : u"Usuário"_s));
    edtNome->setText(user.name);
    auto* fields = new QFormLayout;
    fields->addRow(u"Nome:"_s, edtNome);
    if (!user.profile) {
        edtLogin = lineEdit(u"edtLogin"_s, this);
        edtLogin->setText(user.login);
        edtEmail = lineEdit(u"edtEmail"_s, this);
        edtEmail->setText(user.email);
        cbPerfil = new QComboBox(this);
        cbPerfil->setObjectName(u"cbPerfil"_s);
        // The first entry carries id 0, which stands for no profile and is stored as null.
        cbPerfil->addItem(u"(nenhum)"_s, 0);
        for (const UCUser& other : store.all())
            if (other.profile) cbPerfil->addItem(other.name, other.id);
        // findData answers -1 when the user's profile is not in the list, and qMax turns that into
        // entry 0. A user pointing at an absent profile 7 thus shows "(nenhum)", and saving clears
        // the link.
        cbPerfil->setCurrentIndex(qMax(0, cbPerfil->findData(user.profileId)));
        fields->addRow(u"Login:"_s, edtLogin);
        fields->addRow(u"E-mail:"_s, edtEmail);
        fields->addRow(u"Perfil:"_s, cbPerfil);
        if (isNew) {
            edtSenha = lineEdit(u"edtSenha"_s, this, true);
            edtConfirmacao = lineEdit(u"edtConfirmacao"_s, this, true);
            fields->addRow(u"Senha:"_s, edtSenha);
            fields->addRow(u"Confirme a senha:"_s, edtConfirmacao);
        }
    }
    // The boxes are made after the fields above: Tab and Enter follow the
    // order of making, and the one granting every right must not come
    // straight after the name.
    chkPrivilegiado = checkBox(u"chkPrivilegiado"_s, u"Privilegiado (todos os direitos)"_s, user.privileged, this);
    fields->addRow(chkPrivilegiado);
    if (!user.profile) {
        chkInativo = checkBox(u"chkInativo"_s, u"Inativo"_s, user.inactive, this);
        fields->addRow(chkInativo);
    }

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* save = buttons->addButton(u"Gravar"_s, QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(u"Cancelar"_s, QDialogButtonBox::RejectRole);
    save->setObjectName(u"btnGravar"_s);
    cancel->setObjectName(u"btnCancelar"_s);
    // Inside the constructor save is the button, so the slot has to be named with its class.
    connect(save, &QPushButton::clicked, this, &UCUserForm::save);
    connect(cancel, &QPushButton::clicked, this, [this] { setModalResult(mrCancel); });

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    setKeyPreview(true);
    setEnterAsTab(true);
}

// Starting from a copy keeps what the form does not show, such as the id and the profile flag. For
// a profile the user-only fields are skipped because their widgets are null.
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
    // Without password fields this is empty, which ucUserProblem accepts because it checks the
    // password only for a new user.
    const QString password = edtSenha ? edtSenha->text() : QString();
    // Profiles have no login, so no owner is looked up for them. For an existing user the lookup
    // may well find that same user; ucUserProblem tells the two cases apart by id.
    const QString problem = ucUserProblem(user, user.profile ? std::nullopt : store_.findByLogin(user.login), isNew,
                                          password, edtConfirmacao ? edtConfirmacao->text() : QString());
    // Leaving before the store is touched keeps the form open with what was typed.
    if (!problem.isEmpty()) {
        dialogs().error(problem);
        return;
    }
    // The password goes only to add. update does not write the password column, so editing a user
    // leaves its password as it was.
    if (isNew) store_.add(user, password);
    else store_.update(user);
    setModalResult(mrOk);
}
