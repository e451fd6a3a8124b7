#pragma once
// What a receivable (RECEBER) or payable (PAGAR) still owes: its debit less
// what was paid on it. An entry is open while nothing was paid on it or less
// than its debit; one paid in part counts for the rest, one paid in full or
// beyond owes nothing. As SQL over the row's columns, for the reports that
// list and add up what is still to be received or paid.

#include <QString>

// The debit and credit of a ledger's row as SQL (an empty column read as 0),
// with the caller's table alias.
struct EntryColumns {
    QString debit, credit;

    static EntryColumns receivable(const QString& alias = {});
    static EntryColumns payable(const QString& alias = {});
};

// A condition true for an open entry.
QString openEntrySql(const EntryColumns& columns);

// The amount still open on the entry (its debit when nothing was paid).
QString openAmountSql(const EntryColumns& columns);
