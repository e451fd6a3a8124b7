#pragma once
// Cash-register shifts (CAIXA): one per date, terminal and shift number; a
// terminal's current shift is its row with the highest CAX_ID.

#include <QDate>

class Connection;
class Dataset;
class DatabaseError;

// Puts `caixa` on the terminal's current shift (empty when it has none).
void reopenCurrentShift(Dataset& caixa, int terminal);

// Puts `caixa` on every shift of the terminal by date and shift number, on the last one.
void openTerminalShifts(Dataset& caixa, int terminal);

bool shiftAlreadyOpened(Connection& db, const QDate& date, int terminal, int shift);

// Whether a save failed because the shift exists already (the unique index).
bool isDuplicateShift(const DatabaseError& error);
