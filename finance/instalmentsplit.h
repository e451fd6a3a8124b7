#pragma once
// F4 of the client account: an entry becomes N monthly instalments from a
// first due date; the cents lost by dividing go on the first one. All the
// entries of one split run in one transaction.

#include "finance/latecharges.h"

#include <QDate>
#include <QList>
#include <QVariant>

#include <optional>

// The N amounts of a split: the first carries the cents left over.
QList<Currency> splitAmounts(Currency debit, int count);

// Due dates month after month; a day missing in a month falls on its last
// day, and the next month keeps that day.
QList<QDate> monthlyDueDates(QDate first, int count);

// An entry with a payment (a credit or a payment date), which a split would
// count once per piece.
struct PaidEntryInSplit {
    QDate dueDate;
};

// Splits each entry (by company and CTR_LCTO) into `count` instalments from
// `first`, clearing its selection mark; the balance is recomputed once.
// Splits only what is owed: with an entry already paid in any part nothing
// is written and that entry is answered. Principal and late charges are
// divided apart: each part carries its share of the charges counted so far
// and is charged on its own principal from then on.
std::optional<PaidEntryInSplit> splitInstalments(Connection& db, int client,
                                                 const QList<std::pair<QVariant, QVariant>>& entries, int count,
                                                 QDate first, const ChargeOptions& charges = {});
