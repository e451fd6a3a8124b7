#pragma once
// RECEIVABLE rows (RECEBER) read and written as column -> value maps, for the
// write-offs and charges that copy an entry with some columns changed. Every
// statement runs on the caller's connection, inside the caller's transaction.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QList>

#include <optional>
#include <stdexcept>

class Connection;

// Entries are no longer as the screen read them (another terminal paid or
// changed them): nothing was written, and the message says what happened.
class EntryChanged : public std::runtime_error {
public:
    explicit EntryChanged(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// Columns of RECEBER from EMP_CODIGO up to CTR_HORA: what a payment row or a
// partial write-off's remainder copies of its entry.
QStringList receivableColumnsUpToHora();

// The entry as stored; throws DatabaseError when it does not exist.
Params loadReceivable(Connection& db, const QVariant& company, const QVariant& entry);
// The same, read again as the caller's transaction locks the row: another
// terminal's payment of it is either committed and seen here, or still
// running and refused at once ("O registro está em uso…"). A write of money
// reads its rows so before it changes them.
Params lockReceivable(Connection& db, const QVariant& company, const QVariant& entry);
// A client's entries as stored, by CTR_LCTO in any company; an entry gone is left out.
QList<Params> loadClientEntries(Connection& db, int client, const QList<int>& entries);
// The same read again under lock.
QList<Params> lockClientEntries(Connection& db, int client, const QList<int>& entries);

// Inserts a row (the database numbers it when its CTR_LCTO is taken).
void insertReceivable(Connection& db, const Params& row);

// Writes `changes` into the entry.
void updateReceivable(Connection& db, const QVariant& company, const QVariant& entry, const Params& changes);

// Runs the client's balance procedure, as the data module runs it after a post.
void recomputeClientBalance(Connection& db, int client);

// A day as the timestamp columns of RECEBER hold it.
QVariant dayValue(QDate date);
// An amount read from a column that may be null (null as 0).
Currency amountOf(const QVariant& value);
// A receivable's amount column as money (null as 0).
Currency amountOf(const Params& row, const QString& column);
// A receivable's date column (null as an invalid date).
QDate dateOf(const Params& row, const QString& column);
// Whether anything of the entry was paid: a credit or a payment date.
bool hasPayment(const Params& row);
// The due date of the first of `rows` with a payment; none when none has.
std::optional<QDate> firstPaidDueDate(const QList<Params>& rows);
