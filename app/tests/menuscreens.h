#pragma once
// The screens the main menu can open, each once, as its entry opens it:
// every screen an entry may open whatever the settings choose, and the sale
// screen of every store type behind "Pedido de Venda".

#include "app/menucatalog.h"

#include <QList>
#include <QString>

#include <ostream>

struct MenuScreen {
    QString className;
    Opening opening;
};

// Names the screen in a parameterised test's output.
void PrintTo(const MenuScreen& screen, std::ostream* out);

QList<MenuScreen> menuScreens();
