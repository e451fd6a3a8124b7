/*
 * Logs users in and out and turns their stored rights into enabled, disabled or hidden controls.
 * login() makes sure a user exists, ends the current session and lets verify() judge each attempt;
 * startSession() then fills current_ and currentRights_, which allowed() answers from. Rights
 * reach the screen on two paths: applyMenuRights() switches menu actions on or off after a login,
 * while applyRights() marks a form's controls with dynamic properties that isWithheld(),
 * mayPress() and lendWithheld() read later. Extra rights must be registered before applyRights()
 * runs on a form they concern, and the menu before the login it should follow.
 */
#include "platform/security/usercontrol.h"

#include "platform/db/connection.h"
#include "platform/security/ucactivitylog.h"
#include "platform/security/ucchangepasswordform.h"
#include "platform/security/uclistform.h"
#include "platform/security/uclogindialog.h"
#include "platform/security/uclogintrottle.h"
#include "platform/security/ucpasswordhash.h"
#include "platform/security/ucpasswordprompt.h"
#include "platform/security/ucschema.h"
#include "platform/security/ucsessions.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/ucusersform.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSysInfo>
#include <QThread>

using namespace Qt::StringLiterals;

namespace {

const QString adminLogin = u"Admin"_s;

// Strips the mark of the shortcut letter but keeps a literal ampersand: "&Usuários" gives
// "Usuários", and in "A && B" only the second "&" matches, which leaves "A & B".
QString withoutAccelerator(QString caption) { return caption.remove(QRegularExpression(u"&(?!&)"_s)).trimmed(); }

// Submenus are entered recursively and keep the group of the top menu. An action that opens a
// submenu is no right itself, and one without an object name is skipped, as that name identifies
// the right.
void collectMenu(const QMenu& menu, const QString& formName, const QString& group, QList<UCRight>& rights) {
    for (QAction* action : menu.actions()) {
        if (action->menu()) collectMenu(*action->menu(), formName, group, rights);
        else if (!action->isSeparator() && !action->objectName().isEmpty())
            rights << UCRight{formName, action->objectName(), withoutAccelerator(action->text()), group};
    }
}

// The form name rights use when none is given: the class name without its "T".
QString defaultFormName(const QWidget& form) {
    QString name = QString::fromLatin1(form.metaObject()->className());
    if (name.startsWith(u'T')) name.remove(0, 1);
    return name;
}

const char* const withheldMark = "withheldByRights";
const char* const withheldCaption = "withheldCaption";
const char* const withheldHidden = "withheldHidden";
const char* const withheldLent = "withheldLent";

bool isLent(const QObject& control) { return control.property(withheldLent).toBool(); }

// Keeps withheld widgets disabled whatever their screen enables afterwards,
// so no key or call can press them.
class KeepWithheld : public QObject {
public:
    // The filter is created once and not deleted, so it outlives the widgets it is installed on.
    static KeepWithheld& instance() {
        static KeepWithheld* keeper = new KeepWithheld;
        return *keeper;
    }

protected:
    // The event arrives after the change, so the widget is simply disabled again. That sends a
    // second EnabledChange, which finds isEnabled() false and ends the recursion. A lent widget is
    // let through.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !isLent(*watched))
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && widget->isEnabled()) widget->setEnabled(false);
        return QObject::eventFilter(watched, event);
    }
};

void applyWithholding(QObject& control) {
    const bool hide = control.property(withheldHidden).toBool();
    if (auto* widget = qobject_cast<QWidget*>(&control)) {
        if (hide) widget->hide();
        widget->setEnabled(false);
    } else if (auto* action = qobject_cast<QAction*>(&control)) {
        if (hide) action->setVisible(false);
        action->setEnabled(false);
    }
}

// Withheld controls are disabled as well as hidden, and stay so.
void withhold(QObject& control, UserControl::NotAllowed how, const QString& caption) {
    // Read before the mark is set: a second call renews caption and mode, but must not connect
    // another lambda to the same action.
    const bool marked = control.property(withheldMark).toBool();
    control.setProperty(withheldMark, true);
    control.setProperty(withheldCaption, caption);
    control.setProperty(withheldHidden, how == UserControl::NotAllowed::Hide);
    control.setProperty(withheldLent, false);
    applyWithholding(control);
    if (marked) return;
    if (auto* widget = qobject_cast<QWidget*>(&control)) widget->installEventFilter(&KeepWithheld::instance());
    else if (auto* action = qobject_cast<QAction*>(&control))
        QObject::connect(action, &QAction::enabledChanged, action, [action](bool enabled) {
            if (enabled && !isLent(*action)) action->setEnabled(false);
        });
}

}  // namespace

bool isWithheld(const QObject* control) {
    return control && control->property(withheldMark).toBool() && !isLent(*control);
}

bool mayPress(const QObject* control) {
    if (!isWithheld(control)) return true;
    tellNotAllowed(control->property(withheldCaption).toString());
    return false;
}

void lendWithheld(QWidget& control, bool lent) {
    if (!control.property(withheldMark).toBool() || isLent(control) == lent) return;
    // Set before the control is touched: the event filter looks at this flag, and with the old
    // value it would disable the control again as soon as setEnabled(true) ran.
    control.setProperty(withheldLent, lent);
    if (!lent) {
        applyWithholding(control);
        return;
    }
    control.setEnabled(true);
    control.show();
}

void tellNotAllowed(const QString& caption) {
    dialogs().warning(u"Seu usuário não tem permissão para \"%1\"."_s.arg(caption.trimmed()), u"Atenção"_s);
}

// The helpers are built from settings_, not from the parameter, which has been moved from. That
// relies on settings_ being declared before them in the class, since members are initialised in
// declaration order.
UserControl::UserControl(Connection& db, UserControlSettings settings, QObject* parent)
    : QObject(parent), db_(db), settings_(std::move(settings)),
      store_(std::make_unique<UCUserStore>(db, settings_.applicationId)), sessions_(std::make_unique<UCSessions>(db)),
      log_(std::make_unique<UCActivityLog>(db, settings_.applicationId)),
      throttle_(std::make_unique<UCLoginThrottle>(settings_.failuresBeforeDelay, settings_.failureDelay)) {
    if (settings_.machineName.isEmpty()) settings_.machineName = QSysInfo::machineHostName();
}

UserControl::~UserControl() {
    if (!isLoggedIn()) return;
    // The session's row goes with the program; a database already gone
    // leaves it behind, which must not stop the program from ending.
    try {
        sessions_->close(sessionId_);
    } catch (...) {}
}

bool UserControl::prepare() {
    // The tables must exist before hasUsers() can ask about them. Once a user is stored the rest
    // is skipped, so changing the initial password setting has no effect on an existing Admin.
    ucschema::createMissingTables(db_);
    if (store_->hasUsers()) return true;
    const std::optional<QString> password =
        settings_.initialAdminPassword.isEmpty()
            ? ucAskNewPassword(u"Usuário Admin"_s, u"Senha inicial do usuário Admin:"_s)
            : std::optional<QString>(settings_.initialAdminPassword);
    if (!password) return false;
    UCUser admin;
    admin.name = u"Administrador"_s;
    admin.login = adminLogin;
    admin.privileged = true;
    store_->add(admin, *password);
    return true;
}

bool UserControl::login() {
    if (!prepare()) return false;
    // Handlers of beforeLogin still see the user who is leaving.
    emit beforeLogin();
    logoff();
    UCLoginDialog dialog(settings_.loginTitle);
    for (;;) {
        if (dialog.showModal() != mrOk) return false;
        int userId = 0;
        const int result = verify(dialog.login(), dialog.password(), true, &userId);
        if (result == Valid) {
            startSession(userId);
            emit afterLogin();
            return true;
        }
        dialogs().error(result == Inactive ? u"Usuário inativo."_s : u"Usuário ou senha inválidos."_s);
        dialog.clearPassword();
    }
}

void UserControl::logoff() {
    if (!isLoggedIn()) return;
    sessions_->close(sessionId_);
    sessionId_.clear();
    current_ = {};
    currentRights_.clear();
}

bool UserControl::switchUser() { return login(); }

int UserControl::checkLogin(const QString& login, const QString& password, bool anyActiveUser) {
    int userId = 0;
    return verify(login, password, anyActiveUser, &userId);
}

int UserControl::verify(const QString& login, const QString& password, bool anyActiveUser, int* userId) {
    const auto delay = throttle_->delayBeforeAttempt(login);
    if (delay.count() > 0) QThread::msleep(static_cast<unsigned long>(delay.count()));
    const std::optional<UCUser> user = store_->findByLogin(login);
    // A user who is not privileged gets Invalid when anyActiveUser is false, even with the right
    // password, and this counts as a failure.
    if (user && (anyActiveUser || user->privileged) && ucpassword::matches(store_->passwordHash(user->id), password)) {
        throttle_->succeeded(login);
        *userId = user->id;
        // Inactive is only answered after the password matched, so a wrong password on an inactive
        // user gives Invalid. The throttle has been told of a success by then, and loginError is
        // not emitted.
        return user->inactive ? Inactive : Valid;
    }
    throttle_->failed(login);
    emit loginError(login);
    return Invalid;
}

bool UserControl::supervisorAccepts(const QString& password, const QString& formName, const QString& componentName) {
    // Failures are slowed down as one login, since no login is typed.
    const QString throttleKey = u"\x01supervisor"_s;
    const auto delay = throttle_->delayBeforeAttempt(throttleKey);
    if (delay.count() > 0) QThread::msleep(static_cast<unsigned long>(delay.count()));
    // Without a component the right stays empty, and then only privileged users can match below,
    // even if a form was named.
    const QString right = componentName.isEmpty() ? QString() : ucRightKey(formName, componentName);
    for (const UCUser& user : store_->all()) {
        if (user.profile || user.inactive) continue;
        if (!user.privileged && (right.isEmpty() || !store_->effectiveRights(user.id).contains(right))) continue;
        // The password is compared only for users who could approve the action, so that of an
        // active user without the right is refused like a wrong one.
        if (!ucpassword::matches(store_->passwordHash(user.id), password)) continue;
        throttle_->succeeded(throttleKey);
        return true;
    }
    throttle_->failed(throttleKey);
    dialogs().error(u"Senha Inválida!"_s, u"Erro"_s);
    return false;
}

void UserControl::startSession(int userId) {
    // loadCurrentUser() looks the user up by current_.id, so the id has to be set first. The menu
    // comes last because allowed() needs the loaded rights.
    current_.id = userId;
    loadCurrentUser();
    sessionId_ = sessions_->open(userId, settings_.applicationId, settings_.machineName);
    applyMenuRights();
}

void UserControl::loadCurrentUser() {
    const std::optional<UCUser> user = store_->find(current_.id);
    if (!user) return;
    current_ = CurrentUser{user->id, user->name, user->login, user->privileged};
    currentRights_ = store_->effectiveRights(user->id);
}

void UserControl::registerExtraRight(const QString& formName, const QString& componentName, const QString& caption,
                                     const QString& group, const QList<UCControlName>& holdsOn) {
    extraRights_ << UCRight{formName, componentName, caption, group, holdsOn};
}

void UserControl::registerMenu(QWidget* mainWindow, const QString& formName) {
    menuWindow_ = mainWindow;
    menuFormName_ = formName;
}

// Built anew from the live menu on each call, so actions added later are included. A top-level
// action without a menu offers no right. Once the window is destroyed the guarded pointer is null
// and the list is empty.
QList<UCRight> UserControl::menuRights() const {
    QList<UCRight> rights;
    if (!menuWindow_) return rights;
    for (const QMenuBar* bar : menuWindow_->findChildren<QMenuBar*>())
        for (QAction* top : bar->actions())
            if (top->menu()) collectMenu(*top->menu(), menuFormName_, withoutAccelerator(top->text()), rights);
    return rights;
}

QList<UCRight> UserControl::rightsOffered() const { return menuRights() + extraRights_; }

bool UserControl::allowed(const QString& formName, const QString& componentName) const {
    if (!isLoggedIn()) return false;
    return current_.privileged || currentRights_.contains(ucRightKey(formName, componentName));
}

void UserControl::applyRights(QWidget* form, NotAllowed how, const QString& formName) {
    if (!form) return;
    const QString name = formName.isEmpty() ? defaultFormName(*form) : formName;
    const QList<QObject*> children = form->findChildren<QObject*>();
    // The main menu's own rights follow every login (applyMenuRights), so
    // they are never withheld for good here.
    for (const UCRight& right : std::as_const(extraRights_)) {
        // A right and the controls it guards may sit on different forms. With right
        // frmbalcao0/dbeunit holding on frmbalcao5/DBEdit1, a call for frmbalcao5 asks allowed()
        // about dbeunit of frmbalcao0 and withholds DBEdit1. When holdsOn is filled, the right's
        // own component is affected only if listed there.
        const QList<UCControlName> holdsOn =
            right.holdsOn.isEmpty() ? QList<UCControlName>{{right.formName, right.componentName}} : right.holdsOn;
        for (const UCControlName& control : holdsOn) {
            // One refused right is enough to withhold a control, even if another right on it is
            // allowed; with several refused, the caption of the last one is reported. An allowed
            // right skips the control without undoing an earlier withholding.
            if (control.formName.compare(name, Qt::CaseInsensitive) != 0 ||
                allowed(right.formName, right.componentName))
                continue;
            for (QObject* child : children)
                if (child->objectName().compare(control.componentName, Qt::CaseInsensitive) == 0)
                    withhold(*child, how, right.caption);
        }
    }
}

void UserControl::applyMenuRights() {
    if (!menuWindow_) return;
    const QList<QAction*> actions = menuWindow_->findChildren<QAction*>();
    for (const UCRight& right : menuRights())
        for (QAction* action : actions)
            if (action->objectName() == right.componentName) {
                // Hidden and disabled: no shortcut or toolbar button runs it either.
                const bool given = allowed(menuFormName_, right.componentName);
                // Set in both directions, unlike withhold(), so the next user gets back what the
                // previous one lacked. Other actions of the window with the same object name
                // follow too.
                action->setVisible(given);
                action->setEnabled(given);
            }
}

void UserControl::log(int level, const QString& text) {
    if (settings_.logActive) log_->write(current_.id, level, text);
}

void UserControl::showUsers() {
    UCUsersForm form(*this);
    form.showModal();
    if (isLoggedIn()) {
        loadCurrentUser();
        applyMenuRights();
    }
}

void UserControl::showChangePassword() {
    if (!isLoggedIn()) return;
    UCChangePasswordForm form(*this);
    form.showModal();
}

void UserControl::showLoggedUsers() {
    QList<QStringList> rows;
    // The rows are copied before the form opens, so it shows a snapshot. Cell order must match the
    // captions passed below.
    for (const UCSession& session : sessions_->all())
        rows << QStringList{session.userName, session.machineName, session.applicationId,
                            session.started.toString(u"dd/MM/yyyy hh:mm:ss"_s)};
    UCListForm form(u"Usuários Conectados"_s, {u"Usuário"_s, u"Máquina"_s, u"Aplicação"_s, u"Data"_s}, rows);
    form.showModal();
}

void UserControl::showLog() {
    QList<QStringList> rows;
    for (const UCLogEntry& entry : log_->latest())
        rows << QStringList{entry.when.toString(u"dd/MM/yyyy hh:mm:ss"_s), entry.userName, QString::number(entry.level),
                            entry.message};
    UCListForm form(u"Log de Atividades"_s, {u"Data"_s, u"Usuário"_s, u"Nível"_s, u"Mensagem"_s}, rows);
    form.showModal();
}
