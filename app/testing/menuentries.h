/*
 * Searches the menu tree depth first, in menu order, for the first entry with exactly the caption
 * given, and answers null when none has it.
 */
#pragma once
// The main menu's entry of a caption, wherever it sits.

#include "app/menucatalog.h"

inline const MenuEntry* menuEntry(const QList<MenuEntry>& entries, const QString& caption) {
    for (const MenuEntry& entry : entries) {
        // Compared before its children, so a submenu wins over an entry inside it with the same
        // caption.
        if (entry.caption == caption) return &entry;
        if (const MenuEntry* child = menuEntry(entry.children, caption)) return child;
    }
    return nullptr;
}

inline const MenuEntry* menuEntry(const QString& caption) {
    for (const MenuGroup& group : menuPrincipal())
        if (const MenuEntry* entry = menuEntry(group.entries, caption)) return entry;
    return nullptr;
}
