/*
 * Walks the menu tree depth first, collects each screen name an entry can open together with its
 * opening mode, adds the sale screens of six store types, and leaves out repeated names.
 */
#include "app/tests/menuscreens.h"

#include "app/menurules.h"

#include <QStringList>

namespace {

void addEntries(const QList<MenuEntry>& entries, QList<MenuScreen>& screens) {
    for (const MenuEntry& entry : entries) {
        if (entry.command == MenuCommand::OpenScreen)
            for (const QString& className : entry.screens) screens.append({className, entry.opening});
        addEntries(entry.children, screens);
    }
}

}  // namespace

void PrintTo(const MenuScreen& screen, std::ostream* out) { *out << screen.className.toStdString(); }

QList<MenuScreen> menuScreens() {
    QList<MenuScreen> all;
    for (const MenuGroup& group : menuPrincipal()) addEntries(group.entries, all);
    for (const char* storeType : {"", "QUIT", "RECO", "FARMA", "MADE", "COMPA"})
        all.append({saleScreenFor(QString::fromLatin1(storeType)), Opening::Modal});
    QList<MenuScreen> screens;
    QStringList seen;
    for (const MenuScreen& screen : all) {
        // The comparison ignores case and the first occurrence wins, so a sale screen that a menu
        // entry already lists keeps that entry's opening, not the Modal given above.
        if (seen.contains(screen.className, Qt::CaseInsensitive)) continue;
        seen << screen.className;
        screens << screen;
    }
    return screens;
}
