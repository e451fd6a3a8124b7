#pragma once
// UserControl: the program's user-control pack. Login at start, users and
// profiles, rights per form and component, logged-in users, activity log,
// password change, switching user and the supervisor check.
//
// Users live in IBOBCTabUsers, rights in IBOBCTabRights, open sessions in
// UCTabUsersLogged and the activity log in IBOBCLog; the pack creates the
// tables it misses. Passwords are kept only as salted PBKDF2 hashes.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <chrono>
#include <memory>

class Connection;
class QWidget;
class UCActivityLog;
class UCLoginThrottle;
class UCSessions;
class UCUserStore;

struct UserControlSettings {
    // Written into the logged-in users' rows and the log.
    QString applicationId = QStringLiteral("MIRDAX - Vask Sistemas");
    // Password of the "Admin" login created on a database without users: an
    // installation setting. When empty, the first start asks for it.
    QString initialAdminPassword;
    // Caption of the login dialog.
    QString loginTitle = QStringLiteral("Login");
    // This workstation's name in the logged-in users' rows; the host name when empty.
    QString machineName;
    // Whether log() writes to the activity log.
    bool logActive = true;
    // Failed logins and supervisor checks of one login wait this long (doubling
    // with each further failure) once `failuresBeforeDelay` have failed in a row.
    int failuresBeforeDelay = 3;
    std::chrono::milliseconds failureDelay{1000};
};

// A control of a form, by the form's rights name and the control's object name.
struct UCControlName {
    QString formName;  // "frmbalcao5"
    QString componentName;  // "DBEdit1"
};

// One right the rights screen offers: a component of a form.
struct UCRight {
    QString formName;  // "frmbalcao0"
    QString componentName;  // "dbeunit"
    QString caption;  // "Valor Unitário - Venda Balcão"
    QString group;  // "Balcão", or empty
    // The controls it holds on; empty: the component of its own form.
    QList<UCControlName> holdsOn;
};

// Whether the rights withheld the control from the current user.
bool isWithheld(const QObject* control);
// What a key or path that presses a button asks, as the button itself cannot
// be pressed: false, telling the operator, when the button is withheld.
bool mayPress(const QObject* control);
// A withheld button that also saves what an allowed action began ("Incluir"
// turned "Gravar"): lent, it shows and works for that save; given back, it is
// withheld again.
void lendWithheld(QWidget& control, bool lent);
// "Seu usuário não tem permissão para ..." naming the right's caption.
void tellNotAllowed(const QString& caption);

class UserControl : public QObject {
    Q_OBJECT
public:
    struct CurrentUser {
        int id = 0;  // 0 while nobody is logged in
        QString name;
        QString login;
        bool privileged = false;
    };

    // Answers of checkLogin().
    enum CheckResult { Valid = 0, Invalid = 1, Inactive = 2 };

    // How not-allowed controls are treated.
    enum class NotAllowed { Hide, Disable };

    UserControl(Connection& db, UserControlSettings settings, QObject* parent = nullptr);
    ~UserControl() override;

    // Creates the missing tables and, when there is no user at all, the
    // "Admin" login (privileged) with the initial password, asking for it when
    // the setting is empty. False when the operator cancelled that question.
    bool prepare();

    // beforeLogin (the user logged in so far is still current), log-off,
    // then the login dialog until a valid login (no attempt limit) or Cancel;
    // on success records the session, applies the menu rights and emits
    // afterLogin. False when cancelled, and then nobody is logged in.
    bool login();
    // Ends the session (its logged-in row goes); nobody is current after it.
    void logoff();
    // "Trocar de Usuário": log off and log in again; afterLogin fires again.
    bool switchUser();
    bool isLoggedIn() const { return current_.id != 0; }
    const CurrentUser& currentUser() const { return current_; }

    // Supervisor check: 0 when the login exists, the password matches and the
    // user is active (and, unless anyActiveUser, privileged); 2 when they match
    // but the user is inactive; 1 otherwise, and loginError fires. The current
    // user never changes.
    int checkLogin(const QString& login, const QString& password, bool anyActiveUser = true);

    // The password typed to let one action through: true when it is the
    // password of an active user who may do the action (a privileged user, or
    // one given the form's component when a right is named); otherwise
    // "Senha Inválida!" is shown. Nobody is logged in or out.
    bool supervisorAccepts(const QString& password, const QString& formName = {}, const QString& componentName = {});

    // Rights the rights screen offers besides the main menu's. A right holds
    // on the controls `holdsOn` names, or on its own component when none.
    void registerExtraRight(const QString& formName, const QString& componentName, const QString& caption,
                            const QString& group = {}, const QList<UCControlName>& holdsOn = {});
    // Every right the rights screen offers: the main menu's, then the extra ones.
    QList<UCRight> rightsOffered() const;

    // The main window whose menu actions (those with an objectName) are rights
    // of the form named `formName`; after every login they are shown when
    // allowed and hidden when not.
    void registerMenu(QWidget* mainWindow, const QString& formName);

    // Whether the current user may use the component of the form: privileged
    // users may use everything, others what they or their profile were given.
    bool allowed(const QString& formName, const QString& componentName) const;
    // Hides and disables (or only disables) the controls and actions of the
    // form, named `formName`, that a right the current user may not use holds
    // on; they stay disabled whatever the screen does later. Allowed controls
    // are left as they are. `formName` defaults to the form's class name
    // without its leading "T" ("Tfrmbalcao0" -> "frmbalcao0").
    void applyRights(QWidget* form, NotAllowed how = NotAllowed::Hide, const QString& formName = {});

    // Activity log entry by the current user, when the log is active.
    void log(int level, const QString& text);

    // The pack's screens, each shown modally.
    void showUsers();  // "&Usuários": users, profiles and their rights
    void showChangePassword();  // "Troca de Senha" of the current user
    void showLoggedUsers();
    void showLog();

    // Users, profiles and rights as stored; what the users screen edits.
    UCUserStore& store() { return *store_; }

signals:
    void beforeLogin();
    void afterLogin();
    void loginError(const QString& login);

private:
    // checkLogin's answer with the matching user's row id in `userId`.
    int verify(const QString& login, const QString& password, bool anyActiveUser, int* userId);
    void startSession(int userId);
    // Reads the current user's flags and rights again (after the users screen).
    void loadCurrentUser();
    QList<UCRight> menuRights() const;
    void applyMenuRights();

    Connection& db_;
    UserControlSettings settings_;
    std::unique_ptr<UCUserStore> store_;
    std::unique_ptr<UCSessions> sessions_;
    std::unique_ptr<UCActivityLog> log_;
    std::unique_ptr<UCLoginThrottle> throttle_;
    CurrentUser current_;
    QSet<QString> currentRights_;
    QString sessionId_;
    QList<UCRight> extraRights_;
    QPointer<QWidget> menuWindow_;
    QString menuFormName_;
};
