#pragma once
// Rules of the main menu that need no window: which sale screen a store type
// opens, whether a terminal may sell without a shift opened today, and which
// entries the after-login handler shows.

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// Class name of the sale screen of a store type (`TIPO_LOJA`), case-sensitive.
QString saleScreenFor(const QString& tipoLoja);
// Every class saleScreenFor may give.
const QStringList& saleScreens();

// Terminals numbered from here on sell without a cash-register shift.
constexpr int FirstTerminalWithoutShift = 50;

// Whether "Pedido de Venda" must refuse: a terminal below 50 whose last shift
// (none counts as not today) is not dated `today`.
bool saleNeedsShiftOpened(int terminal, const std::optional<QDate>& lastShift, const QDate& today);

// The "&Notas Fiscais" entry and its two separators, after each login.
bool invoiceEntriesVisible(const QString& vlig);

// The "not in this version" message of a menu entry whose screen is absent.
QString screenNotAvailableMessage(const QString& caption);
