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
    // The quick registrations add to the register whose right they follow.
    const auto follow = [&governed](const QString& className, const QString& registerClass) {
        GovernedScreen screen = governed.value(registerClass.toLower());
        screen.className = className;
        governed.insert(className.toLower(), screen);
    };
    follow(u"Tfrmprodrap"_s, u"Tfrmprodrap1"_s);
    follow(u"Tfrmclirapido"_s, u"TFrmClientes1"_s);
    follow(u"Tfrmcliresu"_s, u"TFrmClientes1"_s);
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
