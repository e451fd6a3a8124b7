/*
 * Builds the main window around an MDI shell and sends each menu choice through a single method,
 * run, which checks the user's right before acting. The menu comes from a catalogue whose entry
 * names serve as object names and as the keys of the rights, so the toolbar, the lookups and the
 * login handlers all find the same actions. The data module must exist before the window is
 * constructed, or there is no user control and nobody can log in. Work that should not delay the
 * first display, such as the agenda and the tax dataset, is left to timers.
 */
#include "app/frmmenu.h"

#include "app/datamodule.h"
#include "app/extrarights.h"
#include "app/formrights.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/menurules.h"
#include "app/screenrights.h"
#include "app/settings.h"
#include "app/skin.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/security/usercontrol.h"
#include "platform/ui/mdishell.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QDateTime>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString brand = u"MIRDAX - Vask Sistemas"_s;

QLabel* boldLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

}  // namespace

Tfrmmenu::Tfrmmenu(QWidget* parent) : Form(parent), Timer2(new QTimer(this)), shell_(new MdiShell(this)) {
    frmmenu = this;
    setObjectName(u"frmmenu"_s);
    setWindowTitle(u"Rerodadu zu Vevozi"_s);
    setKeyPreview(true);
    // A QMainWindow is a window of its own unless told to sit inside the form.
    shell_->setWindowFlags(Qt::Widget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell_);

    // Spread over the whole area: the area repaints only the part a closed
    // screen uncovers, which must not get a gradient of its own.
    QLinearGradient gradient(0, 0, 0, 1);
    gradient.setCoordinateMode(QGradient::StretchToDeviceMode);
    gradient.setColorAt(0, QColor(0x1f, 0x4e, 0x8c));
    gradient.setColorAt(1, QColor(0xc9, 0xdc, 0xf2));
    shell_->mdiArea()->setBackground(gradient);

    // The order matters: the toolbar looks up actions the menu has created, and the user control
    // registers the finished menu.
    buildMenu();
    buildToolbar();
    buildStatusBar();
    createUserControl();

    Timer2->setInterval(1000);
    Timer2->setSingleShot(true);
    connect(Timer2, &QTimer::timeout, this, &Tfrmmenu::Timer2Timer);
}

Tfrmmenu::~Tfrmmenu() {
    // A newer main window may have taken over the global pointer, which must then stay as it is.
    if (frmmenu == this) frmmenu = nullptr;
}

void Tfrmmenu::buildMenu() {
    MenuPrincipal = shell_->menuBar();
    MenuPrincipal->setObjectName(u"MenuPrincipal"_s);
    for (const MenuGroup& group : menuPrincipal()) {
        QMenu* menu = MenuPrincipal->addMenu(group.caption);
        menu->setObjectName(group.name);
        // The menu and its action share the name, so a search by type finds either one: menuAction
        // looks for the action, invoiceActions for the menu.
        menu->menuAction()->setObjectName(group.name);
        addEntries(menu, group.entries);
    }
}

// Calls itself for submenus, so entries can nest to any depth. Separators are named too, but only
// plain entries are connected to run.
void Tfrmmenu::addEntries(QMenu* menu, const QList<MenuEntry>& entries) {
    for (const MenuEntry& entry : entries) {
        QAction* action = nullptr;
        if (entry.command == MenuCommand::Separator) {
            action = menu->addSeparator();
        } else if (entry.command == MenuCommand::Submenu) {
            QMenu* submenu = menu->addMenu(entry.caption);
            submenu->setObjectName(entry.name);
            addEntries(submenu, entry.children);
            action = submenu->menuAction();
        } else {
            action = menu->addAction(entry.caption);
            if (!entry.shortcut.isEmpty()) action->setShortcut(QKeySequence(entry.shortcut));
            // The entry is captured by value, so the action does not depend on the catalogue's
            // list staying alive.
            connect(action, &QAction::triggered, this, [this, entry] { run(entry); });
        }
        action->setObjectName(entry.name);
    }
}

void Tfrmmenu::buildToolbar() {
    ToolBar1 = shell_->addToolBar(u"ToolBar1"_s);
    ToolBar1->setObjectName(u"ToolBar1"_s);
    ToolBar1->setMovable(false);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Buttons are matched by exact caption, any "&" included, and the first match wins; a caption
    // without a match adds no button. The button shares the menu's own action, so hiding or
    // disabling the entry affects both.
    for (const QString& caption : toolbarCaptions()) {
        const QList<QAction*> actions = findChildren<QAction*>();
        for (QAction* action : actions)
            if (action->text() == caption) {
                ToolBar1->addAction(action);
                break;
            }
    }
}

void Tfrmmenu::buildStatusBar() {
    StatusBar1 = shell_->statusBar();
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->addWidget(boldLabel(brand, StatusBar1), 1);
    clock_ = boldLabel(QString(), StatusBar1);
    StatusBar1->addPermanentWidget(clock_);
    // Filled in at once, as the timer's first tick comes only after a second.
    showClock();
    auto* clockTimer = new QTimer(this);
    connect(clockTimer, &QTimer::timeout, this, &Tfrmmenu::showClock);
    clockTimer->start(1000);
}

// Leaves without creating anything when there is no connection object, which is why the other
// methods test UserControl2 before using it. The login signals are connected here, before
// loginAtStart can raise them.
void Tfrmmenu::createUserControl() {
    if (!dmvend || !dmvend->zcon) return;
    UserControlSettings settings;
    settings.applicationId = brand;
    UserControl2 = new UserControl(*dmvend->zcon, settings, this);
    UserControl2->setObjectName(u"UserControl2"_s);
    UserControl2->registerMenu(this, u"frmmenu"_s);
    for (const ExtraRight& right : extraRights())
        if (!right.holdsOn.isEmpty())
            UserControl2->registerExtraRight(right.form, right.component, right.caption, right.group, right.holdsOn);
    connect(UserControl2, &UserControl::beforeLogin, this, &Tfrmmenu::UserControl2BeforeLogin);
    connect(UserControl2, &UserControl::afterLogin, this, &Tfrmmenu::UserControl2AfterLogin);
    // Both are children of the user control they refer to and go away with it.
    new FormRights(*UserControl2, UserControl2);
    new ScreenRights(*UserControl2, UserControl2);
}

// Without its user-control pack (no database) nobody can log in.
bool Tfrmmenu::loginAtStart() { return UserControl2 && UserControl2->login(); }

void Tfrmmenu::showClock() { clock_->setText(shopNow().toString(u"dd/MM/yy hh:mm:ss"_s)); }

QAction* Tfrmmenu::menuAction(const QString& name) const { return findChild<QAction*>(name); }

QList<QAction*> Tfrmmenu::invoiceActions() const {
    const QMenu* movimento = findChild<QMenu*>(u"Movimento1"_s);
    // Takes three neighbouring actions by position, starting one before InvoiceEntryIndex: an
    // index of 5 would give positions 4, 5 and 6, counted from zero. Separators count as well, so
    // adding or moving an entry ahead of them in this menu shifts the choice.
    return movimento ? movimento->actions().mid(InvoiceEntryIndex - 1, 3) : QList<QAction*>();
}

void Tfrmmenu::run(const MenuEntry& entry) {
    // A key or the toolbar reaches an entry only as its right allows.
    if (UserControl2 && !UserControl2->allowed(u"frmmenu"_s, entry.name)) {
        // The message shows the caption without its shortcut mark: "&Clientes" becomes "Clientes".
        tellNotAllowed(QString(entry.caption).remove(u'&'));
        return;
    }
    switch (entry.command) {
    case MenuCommand::OpenScreen:
        openMenuScreen(entry, this);
        break;
    case MenuCommand::SaleScreen:
        openSaleScreen(this);
        break;
    case MenuCommand::Quit:
        QCoreApplication::quit();
        break;
    case MenuCommand::Users:
        if (UserControl2) UserControl2->showUsers();
        break;
    case MenuCommand::ChangePassword:
        if (UserControl2) UserControl2->showChangePassword();
        break;
    case MenuCommand::SwitchUser:
        // Nobody may go on using the menu when the new login is given up.
        if (UserControl2 && !UserControl2->switchUser()) QCoreApplication::quit();
        break;
    // Neither kind is connected to run; they are listed so that the switch covers them.
    case MenuCommand::Separator:
    case MenuCommand::Submenu:
        break;
    }
}

// Runs its body on the first show only, so showing the window again neither applies the skin anew
// nor restarts the timer.
void Tfrmmenu::FormShow() {
    if (shown_) return;
    shown_ = true;
    const Skin skin = skinForTheme(gTema);
    applySkin(skin);
    // Adds the maximized flag to the current state, leaving the other flags as they are.
    if (skin == Skin::Windows10) setWindowState(windowState() | Qt::WindowMaximized);
    // From the message loop, over the window already drawn: a request to end
    // the program ends it too.
    if (gExibeAgenda == u"S") QTimer::singleShot(0, this, &Tfrmmenu::showAgenda);
    Timer2->start();
}

void Tfrmmenu::showAgenda() {
    // Only for a user whose rights include it, and never asked for.
    if (screenAllowed(u"Tfrmcompro"_s)) openScreen(u"Tfrmcompro"_s, this);
}

// Opens the tax dataset a second after the first show, unless something else has opened it by
// then.
void Tfrmmenu::Timer2Timer() {
    Timer2->stop();
    if (dmvend && dmvend->tblimpostos && !dmvend->tblimpostos->isActive()) dmvend->tblimpostos->open();
}

// Escape is swallowed here, so the form's general key handling never sees it in the main window.
void Tfrmmenu::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    Form::keyPressEvent(event);
}

bool Tfrmmenu::FormCloseQuery() { return true; }

// Runs after each login and sets both properties either way, so what the previous user was denied
// can come back for the next one. An entry needs the setting and the user's right together; a
// separator has no right of its own and follows the setting alone.
void Tfrmmenu::UserControl2AfterLogin() {
    const bool visible = invoiceEntriesVisible(gVlig);
    for (QAction* action : invoiceActions()) {
        // The invoice entry never comes back for a user without its right.
        const bool allowed =
            action->isSeparator() || !UserControl2 || UserControl2->allowed(u"frmmenu"_s, action->objectName());
        action->setVisible(visible && allowed);
        action->setEnabled(visible && allowed);
    }
}

void Tfrmmenu::UserControl2BeforeLogin() {
    // The user who is leaving; nobody before the first login.
    UserControl2->log(1, UserControl2->currentUser().name);
}
