#pragma once
// The amounts of one row of the sales report: a payment line's share of its
// document's total and cost, and the margins the report prints.

#include "platform/text/currency.h"

#include <QString>

struct LineAmounts {
    Currency amount, cost, difference;
};

// A line with a value takes its share of the document's cost; a line
// without one stands for the whole document.
LineAmounts lineAmounts(Currency opgReal, Currency onfTotal, Currency documentCost);
// difference × 100 / cost; 0 when there is no cost.
Currency margin(Currency difference, Currency cost);
// The receipt counts in the liquid total when the instalment's form moves
// cash now ("N") or names no kind.
bool receiptCounts(const QString& instalmentCredit);
// The instalment of a receivable named in its CTR_TITULAR: "ENTRADA" is 0.
int instalmentOf(const QString& titular);
