#pragma once
// A receivable's due date changed under its live boleto: the bank keeps the
// boleto's date, so the database cancels the boleto (and asks it off in its
// bank's next remittance file when the bank holds it) and the entry is to
// be issued again.

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

// What the operator is told of changing the entry's due date to `due`,
// read before the change is stored; empty when it has no live boleto or
// keeps its date.
QString dueDateChangeNotice(Connection& db, const QVariant& company, const QVariant& entry, const QDate& due);
