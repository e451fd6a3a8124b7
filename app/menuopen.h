#pragma once
// What the main menu's entries do: open the screen an entry names, prepared
// as it says, or the sale screen of the store type after the cash-register
// check. A screen this build lacks gets one message and nothing else.

#include <QDate>
#include <QStringList>

#include <optional>

class Form;
struct MenuEntry;
enum class Preparation;

// A screen entry (command OpenScreen).
void openMenuScreen(const MenuEntry& entry, Form* caller = nullptr);

// The controls of the screen `className` that the preparation reaches by
// their object names.
QStringList preparedControls(Preparation preparation, const QString& className);

// "Pedido de Venda".
void openSaleScreen(Form* caller = nullptr);

// Date of this terminal's last cash-register shift (the data module's
// `tblcaixa`), or nothing when it has none.
std::optional<QDate> lastShiftDate();
