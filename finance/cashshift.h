#pragma once
// Cash-register shifts (CAIXA): one per date, terminal and shift number; a
// terminal's current shift is its row with the highest CAX_ID.

#include <QDate>
#include <QString>

#include <optional>

class Connection;
class Dataset;
class DatabaseError;

// Puts `caixa` on the terminal's current shift (empty when it has none).
void reopenCurrentShift(Dataset& caixa, int terminal);

// Puts `caixa` on every shift of the terminal by date and shift number, on the last one.
void openTerminalShifts(Dataset& caixa, int terminal);

bool shiftAlreadyOpened(Connection& db, const QDate& date, int terminal, int shift);

// A shift: the four values that stamp what is done on it.
struct ShiftKey {
    QDate date;
    int terminal = 0;
    int shift = 0;
    int cashier = 0;
};

// The shift of the current row of `caixa` (none when it has no row).
ShiftKey shiftOf(const Dataset& caixa);

// What was done on a shift, by the shift's stamp on each row (its date,
// cashier and number, and its terminal where the row keeps one): the sales
// closed on it, receipts of other documents' entries, supplier payments out
// of the cash, withdrawals and entries.
struct ShiftMovements {
    int sales = 0, receipts = 0, payments = 0, cashMovements = 0;
    bool isEmpty() const { return sales == 0 && receipts == 0 && payments == 0 && cashMovements == 0; }
};
ShiftMovements shiftMovements(Connection& db, const ShiftKey& key);

// Why a shift with movements is not deleted: its closing would lose them.
QString shiftDeletionRefusal(const ShiftMovements& movements);

// Whether a save failed because the shift exists already (the unique index).
bool isDuplicateShift(const DatabaseError& error);

// A cashier's shift of a day is one drawer, open on one terminal: the key a
// new shift row carries in CAX_GAVETA, unique.
QString drawerKey(const QDate& date, int shift, int cashier);
// The other terminal where the cashier's shift of the day is open; none
// when it is not. `key.terminal` is this one.
std::optional<int> drawerOpenElsewhere(Connection& db, const ShiftKey& key);
// Whether a save failed because another terminal saved the same drawer
// (the key's unique index).
bool isDrawerTaken(const DatabaseError& error);
// Why the shift is not opened here: open on terminal `elsewhere` (none: being
// opened on another terminal at this moment).
QString drawerElsewhereRefusal(Connection& db, const ShiftKey& key, std::optional<int> elsewhere);
