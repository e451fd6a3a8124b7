/*
 * Drives the user-control screens by typing into named fields and clicking named buttons, and
 * checks what that leaves on screen, in the store and for checkLogin(). A modal screen blocks its
 * caller, so the tests first queue ScriptedModals steps and ScriptedDialogs answers and then call
 * the show method. Steps are used in the order the dialogs open: the outer screen's step comes
 * first, and its clicks open the dialogs of the steps after it. The last two tests build a form
 * directly and need no queue.
 */
#include "platform/security/tests/ucfixture.h"

#include "platform/security/ucchangepasswordform.h"
#include "platform/security/uclistform.h"
#include "platform/security/ucrightsform.h"
#include "platform/security/ucuserform.h"
#include "platform/security/ucusersform.h"
#include "platform/security/ucuserstore.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {

void type(QWidget& form, const QString& field, const QString& text) {
    form.findChild<QLineEdit*>(field)->setText(text);
}

void click(QWidget& form, const QString& button) { form.findChild<QPushButton*>(button)->click(); }

ModalStep newUser(const QString& name, const QString& login, const QString& password) {
    // Copies its arguments, since the step runs later, when the outer screen opens the form.
    return modalStep<UCUserForm>([=](UCUserForm& form) {
        type(form, u"edtNome"_s, name);
        type(form, u"edtLogin"_s, login);
        type(form, u"edtSenha"_s, password);
        type(form, u"edtConfirmacao"_s, password);
        click(form, u"btnGravar"_s);
    });
}

QStringList tableRow(const QTableWidget& table, int row) {
    QStringList cells;
    // A cell without an item gives an empty string, so the columns keep their positions.
    for (int column = 0; column < table.columnCount(); ++column)
        cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
    return cells;
}

}  // namespace

TEST_F(UserControlTest, UsersScreenAddsUsersGivesRightsAndRemoves) {
    control->registerExtraRight(u"frmcaixa"_s, u"btnexcluir"_s, u"Excluir Turno"_s);
    control->registerExtraRight(u"frmos1"_s, u"BitBtn6"_s, u"Botão Custo na OS"_s);
    loginAs(u"Admin"_s, adminPassword);

    // In order: the duplicate login, the refused removal of the current user, and the confirmation
    // to remove Maria.
    ScriptedDialogs answers{Answer::Ok, Answer::Ok, Answer::Yes};
    ScriptedModals modals{
        modalStep<UCUsersForm>([](UCUsersForm& users) {
            click(users, u"btnNovoUsuario"_s);
            click(users, u"btnNovoUsuario"_s);  // the same login again
            click(users, u"btnDireitos"_s);  // Administrador, the current user
            click(users, u"btnExcluir"_s);  // refused: the current user
            // The buttons act on the selected row, which until here was the current user.
            ASSERT_TRUE(users.select(u"Maria Silva"_s));
            click(users, u"btnDireitos"_s);
            ASSERT_TRUE(users.select(u"Maria Silva"_s));
            click(users, u"btnExcluir"_s);
        }),
        newUser(u"Maria Silva"_s, u"maria"_s, u"m1"_s),
        modalStep<UCUserForm>([](UCUserForm& form) {
            type(form, u"edtNome"_s, u"Outra Maria"_s);
            // Clashes with "maria": logins are compared without regard to case, and the message
            // quotes what was typed.
            type(form, u"edtLogin"_s, u"MARIA"_s);
            type(form, u"edtSenha"_s, u"x"_s);
            type(form, u"edtConfirmacao"_s, u"x"_s);
            click(form, u"btnGravar"_s);
            EXPECT_TRUE(form.isShowingModal());
        }),
        modalStep<UCRightsForm>([](UCRightsForm&) {}),  // cancelled: nothing saved
        modalStep<UCRightsForm>([&](UCRightsForm& rights) {
            // Registered as "BitBtn6": the key is found whatever its case and saved in the
            // registered spelling. A right that was not registered gives false.
            EXPECT_TRUE(rights.setGiven(u"frmos1"_s, u"bitbtn6"_s, true));
            EXPECT_FALSE(rights.setGiven(u"frmnada"_s, u"x"_s, true));
            rights.save();
            // Checked inside this step, because the outer step goes on to delete Maria once the
            // dialog closes.
            const std::optional<UCUser> maria = control->store().findByLogin(u"maria"_s);
            ASSERT_TRUE(maria);
            EXPECT_EQ(control->store().rights(maria->id), (QList<UCRightKey>{{u"frmos1"_s, u"BitBtn6"_s}}));
            EXPECT_EQ(control->checkLogin(u"maria"_s, u"m1"_s), UserControl::Valid);
        }),
    };
    control->showUsers();

    EXPECT_EQ(answers.texts(),
              (QStringList{u"O login MARIA já está em uso."_s, u"O usuário conectado não pode ser excluído."_s,
                           u"Deseja realmente excluir Maria Silva?"_s}));
    EXPECT_FALSE(control->store().findByLogin(u"maria"_s));
    // Removing the user took her rights along, and the cancelled rights dialog left none for the
    // administrator.
    EXPECT_EQ(db->value(u"select count(*) from IBOBCTabRights"_s).toInt(), 0);
    EXPECT_TRUE(control->store().findByLogin(u"Admin"_s));
}

TEST_F(UserControlTest, ProfilesLendTheirRightsAndLeaveTheirUsersWhenRemoved) {
    loginAs(u"Admin"_s, adminPassword);
    const int maria = addUser(u"maria"_s, u"m"_s);
    control->registerExtraRight(u"frmcaixa"_s, u"btnexcluir"_s, u"Excluir Turno"_s);

    // The four steps follow the clicks: the users screen, then the new profile, its rights, and
    // Maria's own form, where the profile is chosen.
    ScriptedModals modals{
        modalStep<UCUsersForm>([](UCUsersForm& users) {
            click(users, u"btnNovoPerfil"_s);
            ASSERT_TRUE(users.select(u"Caixas"_s));
            click(users, u"btnDireitos"_s);
            ASSERT_TRUE(users.select(u"MARIA"_s));
            click(users, u"btnAlterar"_s);
        }),
        modalStep<UCUserForm>([](UCUserForm& form) {
            EXPECT_FALSE(form.findChild<QLineEdit*>(u"edtLogin"_s));  // a profile has no login
            type(form, u"edtNome"_s, u"Caixas"_s);
            click(form, u"btnGravar"_s);
        }),
        modalStep<UCRightsForm>([](UCRightsForm& rights) {
            rights.setGiven(u"frmcaixa"_s, u"btnexcluir"_s, true);
            rights.save();
        }),
        modalStep<UCUserForm>([](UCUserForm& form) {
            EXPECT_FALSE(form.findChild<QLineEdit*>(u"edtSenha"_s));  // changed through "Alterar Senha"
            auto* profile = form.findChild<QComboBox*>(u"cbPerfil"_s);
            profile->setCurrentIndex(profile->findText(u"Caixas"_s));
            click(form, u"btnGravar"_s);
        }),
    };
    control->showUsers();
    // Maria was granted nothing herself, so this right comes from the profile. Effective rights
    // are lower-case "form/component" texts.
    EXPECT_EQ(control->store().effectiveRights(maria), (QSet<QString>{u"frmcaixa/btnexcluir"_s}));

    const int caixas = control->store().find(maria)->profileId;
    // Proves that the link was saved; without it the check for 0 after the removal would prove
    // nothing.
    ASSERT_NE(caixas, 0);
    control->store().remove(caixas);
    EXPECT_EQ(control->store().find(maria)->profileId, 0);
    EXPECT_TRUE(control->store().effectiveRights(maria).isEmpty());
}

TEST_F(UserControlTest, AdministratorSetsAnotherUsersPassword) {
    addUser(u"maria"_s, u"velha"_s);
    loginAs(u"Admin"_s, adminPassword);
    // Two texts for the password prompts, the new one and its repetition, then Ok for the message
    // that follows.
    ScriptedDialogs answers{u"nova"_s, u"nova"_s, Answer::Ok};
    ScriptedModals modals{modalStep<UCUsersForm>([](UCUsersForm& users) {
        ASSERT_TRUE(users.select(u"MARIA"_s));
        click(users, u"btnSenha"_s);
    })};
    control->showUsers();
    EXPECT_EQ(control->checkLogin(u"maria"_s, u"nova"_s), UserControl::Valid);
    EXPECT_EQ(control->checkLogin(u"maria"_s, u"velha"_s), UserControl::Invalid);
}

TEST_F(UserControlTest, PasswordChangeNeedsTheCurrentPasswordAndTheSameNewOneTwice) {
    addUser(u"maria"_s, u"velha"_s);
    loginAs(u"maria"_s, u"velha"_s);
    // Three refusals and the success message, each closed with Ok.
    ScriptedDialogs answers{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    ScriptedModals modals{modalStep<UCChangePasswordForm>([](UCChangePasswordForm& form) {
        // Fills in the three fields again, so no attempt depends on what the one before it left.
        const auto attempt = [&](const QString& current, const QString& next, const QString& confirmation) {
            type(form, u"edtSenhaAtual"_s, current);
            type(form, u"edtNovaSenha"_s, next);
            type(form, u"edtConfirmacao"_s, confirmation);
            click(form, u"btnGravar"_s);
        };
        attempt(u"errada"_s, u"nova"_s, u"nova"_s);
        attempt(u"velha"_s, u"nova"_s, u"outra"_s);
        // The two empty texts are equal, so the refusal is for the empty password and not for a
        // mismatch.
        attempt(u"velha"_s, u""_s, u""_s);
        EXPECT_TRUE(form.isShowingModal());
        attempt(u"velha"_s, u"nova"_s, u"nova"_s);
        EXPECT_FALSE(form.isShowingModal());
    })};
    control->showChangePassword();
    EXPECT_EQ(answers.texts(), (QStringList{u"Senha atual incorreta."_s, u"A senha e a confirmação não conferem."_s,
                                            u"Informe a senha."_s, u"Senha alterada com sucesso."_s}));
    EXPECT_EQ(control->checkLogin(u"maria"_s, u"nova"_s), UserControl::Valid);
    EXPECT_EQ(control->checkLogin(u"maria"_s, u"velha"_s), UserControl::Invalid);
}

TEST_F(UserControlTest, LoggedUsersAndLogScreensListTheRows) {
    loginAs(u"Admin"_s, adminPassword);
    control->log(3, u"Excluiu o item 2"_s);
    // Declared outside the steps, which fill them while the dialogs are open, so the rows can be
    // checked afterwards.
    QStringList session, entry;
    ScriptedModals modals{
        modalStep<UCListForm>([&](UCListForm& list) { session = tableRow(list.table(), 0); }),
        modalStep<UCListForm>([&](UCListForm& list) { entry = tableRow(list.table(), 0); }),
    };
    control->showLoggedUsers();
    control->showLog();
    // The size comes first so that a missing column stops the test. The session's last column and
    // the log entry's first are left out of the comparison; "CAIXA01" is the fixture's machine
    // name.
    ASSERT_EQ(session.size(), 4);
    EXPECT_EQ(session.mid(0, 3), (QStringList{u"Administrador"_s, u"CAIXA01"_s, u"MIRDAX - Vask Sistemas"_s}));
    ASSERT_EQ(entry.size(), 4);
    EXPECT_EQ(entry.mid(1), (QStringList{u"Administrador"_s, u"3"_s, u"Excluiu o item 2"_s}));
}

TEST_F(UserControlTest, RightsScreenKeepsFormsApartAndRightsItDoesNotOffer) {
    const int maria = addUser(u"maria"_s, u"m"_s);
    // Not among the offered rights below, so the screen has no item for it and saving must leave
    // it in place.
    control->store().grant(maria, {u"frmantiga"_s, u"btnvelho"_s});
    control->store().grant(maria, {u"frmbalcao1"_s, u"DBEdit1"_s});
    // Two forms share a component name, a caption and a group, so just the form's name tells their
    // rights apart.
    const QList<UCRight> offered{
        {u"frmbalcao1"_s, u"DBEdit1"_s, u"Desconto Percentual"_s, u"Balcão"_s},
        {u"frmbalcao2"_s, u"DBEdit1"_s, u"Desconto Percentual"_s, u"Balcão"_s},
        {u"frmcaixa"_s, u"btnexcluir"_s, u"Excluir Turno"_s, u""_s},
    };
    UCRightsForm form(control->store(), offered, *control->store().find(maria));

    const auto* tree = form.findChild<QTreeWidget*>(u"trvDireitos"_s);
    // The shared group is one branch with a node for each of its two forms; the right with an
    // empty group hangs directly under the second top-level node.
    ASSERT_EQ(tree->topLevelItemCount(), 2);
    const QTreeWidgetItem* balcao = tree->topLevelItem(0);
    EXPECT_EQ(balcao->text(0), u"Balcão"_s);
    ASSERT_EQ(balcao->childCount(), 2);
    EXPECT_EQ(balcao->child(1)->text(0), u"frmbalcao2"_s);
    EXPECT_EQ(balcao->child(0)->child(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(balcao->child(1)->child(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), u"Excluir Turno"_s);

    // Swaps the two: after saving, frmbalcao1 has lost the right, frmbalcao2 has gained it and
    // frmantiga is untouched.
    form.setGiven(u"frmbalcao1"_s, u"DBEdit1"_s, false);
    form.setGiven(u"frmbalcao2"_s, u"DBEdit1"_s, true);
    form.save();
    EXPECT_EQ(control->store().effectiveRights(maria),
              (QSet<QString>{u"frmantiga/btnvelho"_s, u"frmbalcao2/dbedit1"_s}));
}

TEST_F(UserControlTest, TabGoesThroughTheNewUsersFieldsAsTheyAreShown) {
    // A default UCUser stands for a new one, so the form has the password fields that it leaves
    // out for an existing user.
    UCUserForm form(control->store(), UCUser{});
    QStringList order;
    QWidget* widget = form.findChild<QLineEdit*>(u"edtNome"_s);
    // The focus chain is a ring, so the walk ends when it comes back to edtNome. Widgets that Tab
    // skips, or that have no name, are left out of the list.
    do {
        if (widget->focusPolicy() & Qt::TabFocus && !widget->objectName().isEmpty()) order << widget->objectName();
        widget = widget->nextInFocusChain();
    } while (widget != form.findChild<QLineEdit*>(u"edtNome"_s));
    EXPECT_EQ(order, (QStringList{u"edtNome"_s, u"edtLogin"_s, u"edtEmail"_s, u"cbPerfil"_s, u"edtSenha"_s,
                                  u"edtConfirmacao"_s, u"chkPrivilegiado"_s, u"chkInativo"_s, u"btnGravar"_s,
                                  u"btnCancelar"_s}));
}
