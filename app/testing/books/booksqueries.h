#pragma once
// The parts of the books check, one file each: invariants stated as queries
// that select the rows breaking them, and those the program's own routines
// compute (the cash closing, the stock movements).

#include "app/testing/books/books.h"

#include <QHash>
#include <QList>
#include <QString>

class Connection;

// An invariant as a query: each row it selects breaks the invariant. The
// query selects four columns (any type; text in the finding, null as "-"),
// which `row` places as %1 to %4. A test program's database holds the tables
// of the subsystems it links: a check whose `needs` ("TABLE.COLUMN", added by
// a subsystem's script) the database lacks has nothing to check there. A
// check's statement takes no parameters.
struct RowCheck {
    Invariant invariant;
    QString sql;
    QString row;
    QStringList needs = {};
};

QList<RowCheck> receivableChecks();
// `inEntry`: the document a screen is still entering, whose header comes
// before its lines (0 for none).
QList<RowCheck> documentChecks(int inEntry);
QList<RowCheck> fiscalChecks();
QList<RowCheck> boletoChecks();
QList<RowCheck> purchaseChecks();
QList<RowCheck> stockChecks();

// Runs in one statement every check whose needs the database has.
void addRowFindings(Connection& db, const QList<RowCheck>& checks, QList<BooksFinding>& findings);

// Each shift's closing against its money rows, and closed shifts against
// `closedShifts`, which keeps their closings for the next check.
void addCashFindings(Connection& db, QHash<QString, QString>& closedShifts, QList<BooksFinding>& findings);
