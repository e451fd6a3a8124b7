#include "app/screenrights.h"

#include "app/menucatalog.h"
#include "app/menurules.h"
#include "platform/security/usercontrol.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {

// The main menu's rights are components of this form.
const QString menuForm = u"frmmenu"_s;

QString plainCaption(QString caption) { return caption.remove(u'&').trimmed(); }

// Pickers that the item screens open on every code they cannot resolve; the
// menu entries that show them as price lookups keep their own right.
bool isItemPicker(const QString& className) {
    for (const char* picker : {"Tfrmcpro", "Tfrmcpro_m"})
        if (className.compare(QLatin1String(picker), Qt::CaseInsensitive) == 0) return true;
    return false;
}

void addEntries(const QList<MenuEntry>& entries, QHash<QString, GovernedScreen>& governed) {
    auto govern = [&governed](const QString& className, const MenuEntry& entry) {
        GovernedScreen& screen = governed[className.toLower()];
        if (screen.className.isEmpty()) screen = {className, {}, plainCaption(entry.caption)};
        screen.rights << entry.name;
    };
    for (const MenuEntry& entry : entries) {
        if (entry.command == MenuCommand::OpenScreen) {
            for (const QString& className : entry.screens)
                if (!isItemPicker(className)) govern(className, entry);
        } else if (entry.command == MenuCommand::SaleScreen) {
            for (const QString& className : saleScreens()) govern(className, entry);
        }
        addEntries(entry.children, governed);
    }
}

QList<GovernedScreen> buildGovernedScreens() {
    QHash<QString, GovernedScreen> governed;
    for (const MenuGroup& group : menuPrincipal()) addEntries(group.entries, governed);
    // Screens with no entry of their own follow the screens whose rights they
    // take: any of those rights opens them.
    const auto follow = [&governed](const QString& className, const QStringList& governing) {
        GovernedScreen screen;
        for (const QString& other : governing) {
            const GovernedScreen rights = governed.value(other.toLower());
            if (screen.caption.isEmpty()) screen.caption = rights.caption;
            for (const QString& right : rights.rights)
                if (!screen.rights.contains(right)) screen.rights << right;
        }
        screen.className = className;
        governed.insert(className.toLower(), screen);
    };
    // The quick registrations add to the register whose right they follow.
    follow(u"Tfrmprodrap"_s, {u"Tfrmprodrap1"_s});
    follow(u"Tfrmclirapido"_s, {u"TFrmClientes1"_s});
    follow(u"Tfrmcliresu"_s, {u"TFrmClientes1"_s});
    // What the product lookups open beside picking: the extra bar codes
    // register product data, and the data sheet shows the cost; both are
    // the product registers' work.
    const QStringList productRegisters{u"TFrmproduto"_s, u"Tfrmprodrap1"_s, u"Tfrmproduto1"_s};
    follow(u"Tfrmcodbar"_s, productRegisters);
    follow(u"Tfrmdadosprod"_s, productRegisters);
    // The accounts are where receivables are received and payables paid:
    // from a counter's balance or any other screen, the client's opens as
    // "Recebimentos" and the supplier's as "Pagamentos".
    follow(u"Tfrmpgcli"_s, {u"Tfrmpgto"_s});
    follow(u"Tfrmpgfor"_s, {u"Tfrmpagfor"_s});
    QList<GovernedScreen> screens = governed.values();
    std::sort(screens.begin(), screens.end(), [](const GovernedScreen& a, const GovernedScreen& b) {
        return a.className.compare(b.className, Qt::CaseInsensitive) < 0;
    });
    return screens;
}

const GovernedScreen* governing(const QString& className) {
    static const QHash<QString, const GovernedScreen*> byClass = [] {
        QHash<QString, const GovernedScreen*> index;
        for (const GovernedScreen& screen : governedScreens()) index.insert(screen.className.toLower(), &screen);
        return index;
    }();
    return byClass.value(className.toLower());
}

}  // namespace

const QList<GovernedScreen>& governedScreens() {
    static const QList<GovernedScreen> screens = buildGovernedScreens();
    return screens;
}

ScreenRights::ScreenRights(const UserControl& control, QObject* parent) : QObject(parent), control_(control) {
    setScreenGate(this);
}

ScreenRights::~ScreenRights() {
    if (screenGate() == this) setScreenGate(nullptr);
}

bool ScreenRights::allows(const QString& className) const {
    const GovernedScreen* screen = governing(className);
    if (!screen) return true;
    return std::any_of(screen->rights.cbegin(), screen->rights.cend(),
                       [this](const QString& right) { return control_.allowed(menuForm, right); });
}

void ScreenRights::refuse(const QString& className) const {
    const GovernedScreen* screen = governing(className);
    tellNotAllowed(screen ? screen->caption : className);
}
