#pragma once
// The financial movement of a period: what was received from clients and
// paid to suppliers, day by day, with a running balance from an opening one.
// A paid entry without payment date counts on its due date; nothing is
// written to the database.

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>

class Connection;
class TextReport;

struct MovementRow {
    QDate date;
    QString name;
    Currency received, paid;
};

QList<MovementRow> financialMovement(Connection& db, const QDate& from, const QDate& to);

// Money received before `from` less money paid before it.
Currency openingBalance(Connection& db, const QDate& from);

struct MovementHeading {
    QString company;
    QDate from, to;
    QDateTime now;
};

TextReport movementTextReport();
// The 96-column pages: 63 lines of body at most per page.
void printFinancialMovement(TextReport& report, const MovementHeading& heading, Currency opening,
                            const QList<MovementRow>& rows);
