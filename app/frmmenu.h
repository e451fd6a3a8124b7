#pragma once
// Tfrmmenu: the program's main window, an MDI parent titled with the
// program's name, with the main menu, the toolbar of the most used entries
// and a status bar with the date and time. Screens opened without waiting
// live in its MDI area.

#include "platform/ui/form.h"

class MdiShell;
class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QStatusBar;
class QTimer;
class QToolBar;
class UserControl;
struct MenuEntry;

class Tfrmmenu : public Form {
    Q_OBJECT
public:
    explicit Tfrmmenu(QWidget* parent = nullptr);
    ~Tfrmmenu() override;

    MdiShell* shell() const { return shell_; }

    QMenuBar* MenuPrincipal;
    QToolBar* ToolBar1;
    QStatusBar* StatusBar1;
    QTimer* Timer2;
    // Login, users and rights; the current user and the supervisor check for
    // every screen. Absent when the program runs without a database.
    UserControl* UserControl2 = nullptr;

    // The action of a menu entry by its component name ("Clientes1").
    QAction* menuAction(const QString& name) const;
    // "&Notas Fiscais" with the separators before and after it.
    QList<QAction*> invoiceActions() const;

    // The login of the application's start; false when the operator gave up.
    bool loginAtStart();

    // The main window shows only after a login, so the agenda that its first
    // show opens is the logged-in user's.
    void FormShow() override;
    bool FormCloseQuery() override;
    void Timer2Timer();
    // After every login: the invoice entry and its separators by `gVlig`.
    void UserControl2AfterLogin();
    void UserControl2BeforeLogin();

protected:
    // Esc that no screen took does nothing here: the program ends by "&Sair"
    // or the window's close button, never by one Esc too many.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildMenu();
    void buildToolbar();
    void buildStatusBar();
    void createUserControl();
    void addEntries(QMenu* menu, const QList<MenuEntry>& entries);
    void run(const MenuEntry& entry);
    void showClock();
    void showAgenda();

    MdiShell* shell_;
    QLabel* clock_ = nullptr;
    bool shown_ = false;
};

// The main window of the run.
inline Tfrmmenu* frmmenu = nullptr;
