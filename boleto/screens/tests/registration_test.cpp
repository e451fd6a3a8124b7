/*
 * Registers the boleto screens, then finds each of their captions in the main menu's tree and
 * checks that the screen its entry names is registered.
 */
#include "boleto/screens/registration.h"

#include "app/menucatalog.h"
#include "app/testing/savedscreens.h"
#include "platform/ui/screens.h"

#include <gtest/gtest.h>

namespace {

// Depth first: an entry's children are searched before its next sibling, and null means no match.
// The result points into `entries`, which must outlive it.
const MenuEntry* entryCaptioned(const QList<MenuEntry>& entries, const QString& caption) {
    for (const MenuEntry& entry : entries) {
        if (entry.caption == caption) return &entry;
        if (const MenuEntry* child = entryCaptioned(entry.children, caption)) return child;
    }
    return nullptr;
}

TEST(BoletoScreenRegistration, TheMenuEntriesOpenTheBoletoScreens) {
    SavedScreens saved;
    registerBoletoScreens();
    for (const char* caption : {"Emissão de Boleto Bancário", "Boleto Bancário Avulso", "Relação dos Boletos Enviados",
                                "Configuração dos Boletos"}) {
        const MenuEntry* entry = nullptr;
        for (const MenuGroup& group : menuPrincipal())
            if (!entry) entry = entryCaptioned(group.entries, caption);
        // A caption missing from every group ends the test here, before the null entry is
        // dereferenced.
        ASSERT_TRUE(entry) << caption;
        EXPECT_TRUE(isScreenRegistered(entry->screen())) << caption;
    }
}

}  // namespace
