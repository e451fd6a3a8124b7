/*
 * Exercises UserControl against a database: logging in and out, password checks, rights on screens
 * and menus, the activity log and the first administrator password. Tests drive the fixture's
 * control, or a second UserControl on the same database where they need other settings. Login
 * windows are answered by ScriptedModals and message boxes by ScriptedDialogs, and both must be
 * queued before the call that opens them. Results are read from the control's state, from its
 * signals through QSignalSpy, and from the tables by plain SQL.
 */
#include "platform/security/tests/ucfixture.h"

#include "platform/security/ucuserstore.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QAction>
#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

// A screen whose rights go by its class name without the "T".
class Tfrmteste : public QWidget {
    Q_OBJECT
public:
    // The object names are what rights are matched against; the captions play no part. The buttons
    // are children of the screen and are destroyed with it.
    Tfrmteste() {
        for (const QString& name : {u"dbeunit"_s, u"btnpedido"_s, u"outro"_s})
            (new QPushButton(name, this))->setObjectName(name);
    }
    // Gives null for a name that is not among the buttons, and the tests use the result unchecked,
    // so a misspelt name crashes rather than fails.
    QWidget* control(const QString& name) const { return findChild<QWidget*>(name); }
};

// A value that is null or not a number reads as 0.
qint64 count(Connection& db, const QString& sql, const Params& params = {}) {
    return db.value(sql, params).toLongLong();
}

}  // namespace

TEST_F(UserControlTest, AdminLogsInAndTheSessionRowLivesUntilLogoff) {
    // A spy counts only what is emitted after it is attached, so both come before the login.
    QSignalSpy before(control.get(), &UserControl::beforeLogin);
    QSignalSpy after(control.get(), &UserControl::afterLogin);
    loginAs(u"admin"_s, adminPassword);  // logins match without case

    const UserControl::CurrentUser& user = control->currentUser();
    // Typed as "admin", reported as "Admin": the current user carries the stored spelling, not the
    // typed one.
    EXPECT_EQ(user.login, u"Admin"_s);
    EXPECT_TRUE(user.privileged);
    EXPECT_GT(user.id, 0);
    EXPECT_EQ(before.count(), 1);
    EXPECT_EQ(after.count(), 1);
    const ResultSet sessions =
        db->query(u"select UCIdUser, UCApplicationId, UCMachineName, UCData from UCTabUsersLogged"_s);
    // ASSERT rather than EXPECT, because the lines below index the first row and must not run on
    // an empty result.
    ASSERT_EQ(sessions.rows.size(), 1);
    EXPECT_EQ(sessions.rows[0][0].toInt(), user.id);
    EXPECT_EQ(sessions.rows[0][1].toString(), u"MIRDAX - Vask Sistemas"_s);
    EXPECT_EQ(sessions.rows[0][2].toString(), u"CAIXA01"_s);
    EXPECT_TRUE(sessions.rows[0][3].toDateTime().isValid());

    control->logoff();
    EXPECT_FALSE(control->isLoggedIn());
    EXPECT_EQ(count(*db, u"select count(*) from UCTabUsersLogged"_s), 0);
}

TEST_F(UserControlTest, ClosingTheProgramEndsTheSession) {
    loginAs(u"Admin"_s, adminPassword);
    // Destroys the control with no logoff() before it, so the row has to go as part of the
    // destruction.
    control.reset();
    EXPECT_EQ(count(*db, u"select count(*) from UCTabUsersLogged"_s), 0);
}

TEST_F(UserControlTest, RefusedLoginsAskAgainWithoutLimitAndRaiseTheLoginError) {
    // The last two arguments make maria not privileged and inactive: her password is right, yet
    // she is refused.
    addUser(u"maria"_s, u"m1"_s, false, true);
    QSignalSpy errors(control.get(), &UserControl::loginError);
    // One OK for each of the four refusals; the fifth login succeeds and shows no message.
    ScriptedDialogs answers{Answer::Ok, Answer::Ok, Answer::Ok, Answer::Ok};
    ScriptedModals modals{loginStep(u"Admin"_s, u"errada"_s), loginStep(u"ninguem"_s, u"x"_s),
                          loginStep(u"maria"_s, u"m1"_s), loginStep(u"Admin"_s, u""_s),
                          loginStep(u"Admin"_s, adminPassword)};
    ASSERT_TRUE(control->login());
    EXPECT_EQ(answers.texts(), (QStringList{u"Usuário ou senha inválidos."_s, u"Usuário ou senha inválidos."_s,
                                            u"Usuário inativo."_s, u"Usuário ou senha inválidos."_s}));
    // Four refusals but three signals: the inactive user gets a message without loginError. The
    // signals are for Admin, ninguem and Admin again, the last for the empty password.
    ASSERT_EQ(errors.count(), 3);
    EXPECT_EQ(errors[0][0].toString(), u"Admin"_s);
    EXPECT_EQ(errors[1][0].toString(), u"ninguem"_s);
    EXPECT_EQ(control->currentUser().login, u"Admin"_s);
}

TEST_F(UserControlTest, CancelledLoginLeavesNobodyLoggedIn) {
    // Closes the login window with Cancel, which has to end login() with false instead of asking
    // again as a refused password does.
    ScriptedModals modals{modalStep<Form>([](Form& form) { form.setModalResult(mrCancel); })};
    EXPECT_FALSE(control->login());
    EXPECT_FALSE(control->isLoggedIn());
    // With nobody logged in, a right is denied.
    EXPECT_FALSE(control->allowed(u"frmbalcao0"_s, u"dbeunit"_s));
}

TEST_F(UserControlTest, SupervisorCheckAnswersWithoutChangingTheCurrentUser) {
    addUser(u"root"_s, u"r00t"_s);
    addUser(u"exclu"_s, u"ex"_s, false, true);
    addUser(u"chefe"_s, u"ch"_s, true);
    loginAs(u"Admin"_s, adminPassword);
    // A copy, so that the loop compares with the state before the checks and not with the live
    // object.
    const UserControl::CurrentUser before = control->currentUser();
    QSignalSpy errors(control.get(), &UserControl::loginError);

    // Expected is 0 for accepted, 1 for refused and 2 for an inactive user whose password was
    // right; exclu with a wrong password gets 1, not 2. With anyActiveUser false the user must
    // also be privileged: root is refused with the right password, while chefe passes. Logins
    // ignore case and passwords do not. The login containing quotes must be taken as plain text
    // and match nobody.
    const struct {
        QString login, password;
        bool anyActiveUser;
        int expected;
    } cases[] = {
        {u"root"_s, u"r00t"_s, true, 0}, {u"ROOT"_s, u"r00t"_s, true, 0},
        {u"root"_s, u"R00T"_s, true, 1}, {u"root"_s, u""_s, true, 1},
        {u"exclu"_s, u"ex"_s, true, 2},  {u"exclu"_s, u"errada"_s, true, 1},
        {u"ninguem"_s, u"x"_s, true, 1}, {u"root"_s, u"r00t"_s, false, 1},
        {u"chefe"_s, u"ch"_s, false, 0}, {u"root' or '1'='1"_s, u"x"_s, true, 1},
    };
    int failures = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(control->checkLogin(c.login, c.password, c.anyActiveUser), c.expected)
            << c.login.toStdString() << " / " << c.password.toStdString();
        // Only a result of 1 raises loginError, so the ten cases must add up to six signals; the
        // inactive user's 2 adds none.
        failures += c.expected == 1;
        EXPECT_EQ(control->currentUser().id, before.id);
        EXPECT_EQ(control->currentUser().login, before.login);
        EXPECT_EQ(control->currentUser().privileged, before.privileged);
    }
    EXPECT_EQ(errors.count(), failures);
    // The one row is Admin's own session; the accepted checks opened no others.
    EXPECT_EQ(count(*db, u"select count(*) from UCTabUsersLogged"_s), 1);
}

// The password typed for an action: Admin's on a new database, or that of a
// user given the action's right; no login named, nobody logged in or out.
TEST_F(UserControlTest, SupervisorPasswordOfAUserWhoMayDoTheAction) {
    // Three kinds of user beside Admin: caixa with the right to one button, gerente with no
    // rights, and antigo, who is privileged but inactive.
    const int caixa = addUser(u"caixa"_s, u"cx"_s);
    addUser(u"gerente"_s, u"gr"_s);
    addUser(u"antigo"_s, u"an"_s, true, true);
    control->store().grant(caixa, {u"frmedos"_s, u"btnreabrir"_s});
    loginAs(u"caixa"_s, u"cx"_s);
    const int sessions = int(count(*db, u"select count(*) from UCTabUsersLogged"_s));

    // An empty component names no action, and then only a privileged user's password will do: "cx"
    // opens btnreabrir but is refused with no component and for btnexcluir. "an" is refused
    // although antigo is privileged, because that user is inactive.
    const struct {
        QString password, component;
        bool accepted;
    } cases[] = {
        {adminPassword, {}, true},          {adminPassword, u"btnreabrir"_s, true},
        {u"cx"_s, u"btnreabrir"_s, true},   {u"cx"_s, {}, false},
        {u"cx"_s, u"btnexcluir"_s, false},  {u"gr"_s, u"btnreabrir"_s, false},
        {u"an"_s, {}, false},               {u""_s, {}, false},
        {adminPassword.toUpper(), {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString() + " / " + c.component.toStdString());
        ScriptedDialogs answers;
        // An accepted password must show no message, so an answer is queued only for the refused
        // cases.
        if (!c.accepted) answers.add(Answer::Ok);
        EXPECT_EQ(control->supervisorAccepts(c.password, u"frmedos"_s, c.component), c.accepted);
        EXPECT_EQ(answers.texts(), c.accepted ? QStringList() : QStringList{u"Senha Inválida!"_s});
        EXPECT_EQ(control->currentUser().login, u"caixa"_s);
    }
    // Compared with the count taken before the loop: neither accepted nor refused passwords add or
    // remove a session.
    EXPECT_EQ(count(*db, u"select count(*) from UCTabUsersLogged"_s), sessions);
}

TEST_F(UserControlTest, RepeatedFailuresOfALoginAreSlowedDown) {
    UserControlSettings slow = settings();
    // With one free failure the first attempt is not delayed, and the second waits the first
    // delay, not yet doubled: 300 ms.
    slow.failuresBeforeDelay = 1;
    slow.failureDelay = std::chrono::milliseconds(300);
    UserControl guarded(*db, slow);
    EXPECT_EQ(guarded.checkLogin(u"Admin"_s, u"a"_s), UserControl::Invalid);
    QElapsedTimer clock;
    // Started after the first attempt, so that only the second one is measured.
    clock.start();
    EXPECT_EQ(guarded.checkLogin(u"Admin"_s, u"b"_s), UserControl::Invalid);
    EXPECT_GE(clock.elapsed(), 300);
}

TEST_F(UserControlTest, StoredPasswordsAreSaltedSlowHashes) {
    const QString password = u"Senha#123"_s;
    const int ana = addUser(u"ana"_s, password);
    const int bia = addUser(u"bia"_s, password);
    // Reads the column directly, since the test is about what is stored and not about what the
    // store reports.
    const auto stored = [&](int id) {
        return db->value(u"select UCPassword from IBOBCTabUsers where UCIdUser = :id"_s, {{u"id"_s, id}}).toString();
    };
    const QString anaHash = stored(ana);
    EXPECT_FALSE(anaHash.contains(password));
    EXPECT_NE(anaHash, stored(bia));  // a salt of its own
    // Neither the hex nor the base64 form of a plain digest may appear in the stored text. Hex is
    // compared without case because its letters may be written either way; in base64 case carries
    // meaning.
    for (auto algorithm : {QCryptographicHash::Md5, QCryptographicHash::Sha1, QCryptographicHash::Sha256}) {
        const QByteArray plain = QCryptographicHash::hash(password.toUtf8(), algorithm);
        EXPECT_FALSE(anaHash.contains(QString::fromLatin1(plain.toHex()), Qt::CaseInsensitive));
        EXPECT_FALSE(anaHash.contains(QString::fromLatin1(plain.toBase64())));
    }
    EXPECT_TRUE(anaHash.startsWith(u"pbkdf2-sha256$"_s));
    EXPECT_EQ(control->checkLogin(u"ana"_s, password), UserControl::Valid);
}

TEST_F(UserControlTest, RightsOfTheUserAndOfTheProfile) {
    // A profile is stored as a user with the profile flag set, and its id is what links maria to
    // it below.
    UCUser caixas;
    caixas.name = u"Caixas"_s;
    caixas.profile = true;
    const int profile = control->store().add(caixas);
    const int maria = addUser(u"maria"_s, u"m"_s, false, false, profile);
    // maria holds dbeunit herself and btnpedido only through the profile. The upper-case grant
    // checks that component names match without case.
    control->store().grant(maria, {u"frmteste"_s, u"dbeunit"_s});
    control->store().grant(profile, {u"frmteste"_s, u"BTNPEDIDO"_s});
    control->registerExtraRight(u"frmteste"_s, u"dbeunit"_s, u"Valor Unitário"_s);
    control->registerExtraRight(u"frmteste"_s, u"btnpedido"_s, u"Pedido"_s);
    // Registered but granted to nobody, so this is the control that must be withheld from maria.
    control->registerExtraRight(u"frmteste"_s, u"outro"_s, u"Outro"_s);
    loginAs(u"maria"_s, u"m"_s);

    EXPECT_TRUE(control->allowed(u"frmteste"_s, u"dbeunit"_s));
    EXPECT_TRUE(control->allowed(u"FrmTeste"_s, u"btnpedido"_s));
    EXPECT_FALSE(control->allowed(u"frmteste"_s, u"outro"_s));
    EXPECT_FALSE(control->allowed(u"frmoutra"_s, u"dbeunit"_s));

    Tfrmteste hidden;
    // A child widget counts as visible only while its window is shown, so without show() the
    // checks for visible controls would fail.
    hidden.show();
    control->applyRights(&hidden);
    EXPECT_TRUE(hidden.control(u"dbeunit"_s)->isVisible());
    EXPECT_TRUE(hidden.control(u"btnpedido"_s)->isVisible());
    EXPECT_FALSE(hidden.control(u"outro"_s)->isVisible());

    Tfrmteste disabled;
    disabled.show();
    control->applyRights(&disabled, UserControl::NotAllowed::Disable);
    // Disable leaves the control on screen and only makes it unusable.
    EXPECT_TRUE(disabled.control(u"outro"_s)->isVisible());
    EXPECT_FALSE(disabled.control(u"outro"_s)->isEnabled());
    EXPECT_TRUE(disabled.control(u"dbeunit"_s)->isEnabled());

    // Rights of another form name leave this one alone.
    Tfrmteste other;
    other.show();
    // The name passed here takes the place of the one derived from the class. No right is
    // registered for frmoutra, so nothing is hidden, not even outro.
    control->applyRights(&other, UserControl::NotAllowed::Hide, u"frmoutra"_s);
    EXPECT_TRUE(other.control(u"outro"_s)->isVisible());

    // Privileged users may use everything.
    control->logoff();
    loginAs(u"Admin"_s, adminPassword);
    // Nobody was granted outro, so this passes only because Admin is privileged.
    EXPECT_TRUE(control->allowed(u"frmteste"_s, u"outro"_s));
    Tfrmteste admin;
    admin.show();
    control->applyRights(&admin);
    EXPECT_TRUE(admin.control(u"outro"_s)->isVisible());
}

// A right may hold on controls of other names and forms than its own: each
// is withheld without that right, whatever right its own name has.
TEST_F(UserControlTest, ARightHoldsOnTheControlsItNames) {
    const int maria = addUser(u"maria"_s, u"m"_s, false, false);
    control->store().grant(maria, {u"frmteste"_s, u"dbeunit"_s});
    // The right preco of frmlista governs two controls elsewhere: outro on frmteste and dbeunit on
    // frmoutra.
    control->registerExtraRight(u"frmlista"_s, u"preco"_s, u"Preço"_s, {},
                                {{u"frmteste"_s, u"outro"_s}, {u"frmoutra"_s, u"dbeunit"_s}});
    control->registerExtraRight(u"frmteste"_s, u"dbeunit"_s, u"Valor Unitário"_s);
    loginAs(u"maria"_s, u"m"_s);

    Tfrmteste teste;
    teste.show();
    control->applyRights(&teste, UserControl::NotAllowed::Disable);
    EXPECT_FALSE(teste.control(u"outro"_s)->isEnabled());
    EXPECT_TRUE(teste.control(u"dbeunit"_s)->isEnabled());
    // No right in this test names btnpedido, and a control that no right names stays usable
    // without a grant.
    EXPECT_TRUE(teste.control(u"btnpedido"_s)->isEnabled());

    Tfrmteste outra;
    outra.show();
    control->applyRights(&outra, UserControl::NotAllowed::Disable, u"frmoutra"_s);
    EXPECT_FALSE(outra.control(u"dbeunit"_s)->isEnabled());  // granted on frmteste, held here by "Preço"
    EXPECT_TRUE(outra.control(u"outro"_s)->isEnabled());

    control->store().grant(maria, {u"frmlista"_s, u"preco"_s});
    // The new grant is checked in a fresh session, so the test does not rely on it reaching a
    // session already open.
    control->logoff();
    loginAs(u"maria"_s, u"m"_s);
    Tfrmteste given;
    given.show();
    control->applyRights(&given, UserControl::NotAllowed::Disable);
    EXPECT_TRUE(given.control(u"outro"_s)->isEnabled());
}

TEST_F(UserControlTest, MenuEntriesFollowTheRightsAfterEveryLogin) {
    QWidget window;
    auto* bar = new QMenuBar(&window);
    QMenu* cadastros = bar->addMenu(u"&Cadastros"_s);
    QAction* clientes = cadastros->addAction(u"&Clientes"_s);
    clientes->setObjectName(u"Clientes1"_s);
    QAction* separator = cadastros->addSeparator();
    // Named like the entries, so that it is not left out of the offered rights merely for lacking
    // a name.
    separator->setObjectName(u"N1"_s);
    QMenu* vendas = cadastros->addMenu(u"Vendas"_s);
    QAction* produtos = vendas->addAction(u"Produtos &Vendidos"_s);
    produtos->setObjectName(u"ProdutosVendidos1"_s);
    control->registerMenu(&window, u"frmmenu"_s);
    control->registerExtraRight(u"frmcaixa"_s, u"btnexcluir"_s, u"Excluir Turno"_s);

    const QList<UCRight> offered = control->rightsOffered();
    // Two menu entries and one extra right. The separator and the Vendas submenu itself are not
    // offered.
    ASSERT_EQ(offered.size(), 3);
    EXPECT_EQ(offered[0].componentName, u"Clientes1"_s);
    // Captions lose the mnemonic mark: "&Clientes" is offered as "Clientes", and the group
    // "&Cadastros" as "Cadastros".
    EXPECT_EQ(offered[0].caption, u"Clientes"_s);
    EXPECT_EQ(offered[0].group, u"Cadastros"_s);
    EXPECT_EQ(offered[1].caption, u"Produtos Vendidos"_s);
    EXPECT_EQ(offered[2].formName, u"frmcaixa"_s);

    const int maria = addUser(u"maria"_s, u"m"_s);
    control->store().grant(maria, {u"frmmenu"_s, u"ProdutosVendidos1"_s});
    QSignalSpy after(control.get(), &UserControl::afterLogin);
    QStringList leaving;  // who is current when beforeLogin fires
    // The lambda runs while the signal is being emitted, so it sees who is current at that very
    // moment.
    QObject::connect(control.get(), &UserControl::beforeLogin, [&] { leaving << control->currentUser().login; });
    loginAs(u"maria"_s, u"m"_s);
    EXPECT_FALSE(clientes->isVisible());
    EXPECT_TRUE(produtos->isVisible());
    EXPECT_TRUE(separator->isVisible());

    ScriptedModals modals{loginStep(u"Admin"_s, adminPassword)};
    ASSERT_TRUE(control->switchUser());
    EXPECT_EQ(control->currentUser().login, u"Admin"_s);
    EXPECT_TRUE(clientes->isVisible());
    EXPECT_EQ(after.count(), 2);
    // At the first login nobody is current, hence the empty name; during the switch maria is still
    // current when beforeLogin fires.
    EXPECT_EQ(leaving, (QStringList{u""_s, u"maria"_s}));
    // Switching ends maria's session as it opens Admin's, so one row remains, not two.
    EXPECT_EQ(count(*db, u"select count(*) from UCTabUsersLogged"_s), 1);
}

TEST_F(UserControlTest, ActivityLogKeepsWhoAndWhenUnlessSwitchedOff) {
    loginAs(u"Admin"_s, adminPassword);
    control->log(1, u"Abriu o caixa"_s);
    const ResultSet rows = db->query(u"select UCIdUser, UCLevel, UCMsg, UCData, UCApplicationId from IBOBCLog"_s);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), control->currentUser().id);
    EXPECT_EQ(rows.rows[0][1].toInt(), 1);
    EXPECT_EQ(rows.rows[0][2].toString(), u"Abriu o caixa"_s);
    EXPECT_TRUE(rows.rows[0][3].toDateTime().isValid());

    // A message longer than the column is cut, not lost.
    control->log(2, QString(1500, u'x'));
    // 1500 characters go in and 1000 are kept.
    EXPECT_EQ(count(*db, u"select char_length(UCMsg) from IBOBCLog where UCLevel = 2"_s), 1000);

    UserControlSettings quiet = settings();
    quiet.logActive = false;
    UserControl silent(*db, quiet);
    silent.log(1, u"nada"_s);
    // The two rows are those written above; the control with logging off adds none.
    EXPECT_EQ(count(*db, u"select count(*) from IBOBCLog"_s), 2);
}

TEST_F(UserControlTest, EmptyDatabaseAsksTheAdminPasswordWhenNoneIsSet) {
    db->executeDirect(u"delete from IBOBCTabUsers"_s);
    UserControlSettings asking = settings();
    // Without a configured password, prepare() has to ask for one when there are no users.
    asking.initialAdminPassword.clear();
    UserControl fresh(*db, asking);
    {
        // Three rounds of password and confirmation: "abc" and "abd" differ, two empty ones are
        // refused, and "abc" twice is taken. The OK after each failed round closes its message.
        ScriptedDialogs answers{u"abc"_s, u"abd"_s, Answer::Ok, u""_s, u""_s, Answer::Ok, u"abc"_s, u"abc"_s};
        ASSERT_TRUE(fresh.prepare());
        // Messages are the third and sixth dialogs. mid() gives an empty list if fewer were shown,
        // so the check fails without reading out of range.
        EXPECT_EQ(answers.texts().mid(2, 1), QStringList{u"A senha e a confirmação não conferem."_s});
        EXPECT_EQ(answers.texts().mid(5, 1), QStringList{u"Informe a senha."_s});
    }
    // Passing false demands a privileged user, so this also proves that the new Admin is one.
    EXPECT_EQ(fresh.checkLogin(u"Admin"_s, u"abc"_s, false), UserControl::Valid);
    EXPECT_TRUE(fresh.prepare());  // asks nothing once a user exists

    db->executeDirect(u"delete from IBOBCTabUsers"_s);
    // Cancelling the first prompt makes prepare() fail and must leave no half-made user behind.
    ScriptedDialogs cancelled{Answer::Cancel};
    EXPECT_FALSE(fresh.prepare());
    EXPECT_FALSE(fresh.store().hasUsers());
}

#include "usercontrol_test.moc"
