#pragma once
// The entries of the main menu `MenuPrincipal` as data: caption, what each
// opens (a screen class chosen from the settings at the moment it runs), how
// it opens and what it prepares. The main window builds its menu from this.

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

enum class MenuCommand {
    OpenScreen,  // the screen of `screen`
    SaleScreen,  // cash-register check, then the store type's sale screen
    Users,  // the user-control screens
    ChangePassword,
    SwitchUser,
    Quit,
    Separator,
    Submenu,  // the entries of `children`
};

enum class Opening { Modal, Modeless };

// What an entry sets up around its screen.
enum class Preparation {
    None,
    ClearOrigin,  // OrigemChamada cleared before
    OriginMenu,  // OrigemChamada "MENU" before, cleared after
    PriceByDescription,  // the lookup's BitBtn1 hidden, Label13 of Tfrmcpro set to "X"
};

struct MenuEntry {
    QString caption;
    MenuCommand command = MenuCommand::OpenScreen;
    std::function<QString()> screen;  // class name, read when the entry runs
    QStringList screens;  // every class name `screen` may give
    Opening opening = Opening::Modal;
    Preparation preparation = Preparation::None;
    QString shortcut;  // "F3"
    QList<MenuEntry> children;

    // Component name: the caption's letters and digits without accents, then "1"
    // ("&Clientes" -> "Clientes1"); empty for separators.
    QString name;
};

struct MenuGroup {
    QString caption;
    QList<MenuEntry> entries;
    QString name;
};

const QList<MenuGroup>& menuPrincipal();

// Position (0-based) of the "&Notas Fiscais" entry in "&Movimento"; the
// separators before and after it go with it.
constexpr int InvoiceEntryIndex = 5;

// Captions of the toolbar buttons, in order; each runs the menu entry of that caption.
const QStringList& toolbarCaptions();
