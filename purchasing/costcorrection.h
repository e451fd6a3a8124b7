#pragma once
// Cost-of-sales correction: the items of every sales document dated in a
// period whose stored total cost is zero or above a positive sale total get
// quantity x the product's current cost.

#include "platform/text/currency.h"

#include <QDate>
#include <functional>

class Connection;

// Whether an item's stored cost needs correcting.
bool costNeedsCorrection(Currency totalCost, Currency saleTotal);

// Quantity x the product's cost, to four decimals (ties to even).
Currency correctedCost(Currency quantity, Currency productCost);
// The item's cost column keeps two decimals.
Currency storedCost(Currency cost);

struct CostCorrectionResult {
    int rows = 0;  // items looked at
    int corrected = 0;
    int failed = 0;  // items that could not be corrected, left as they were
};

// One transaction over the period (both days whole); an item that fails is
// skipped and counted. `progress` is told each row done and the row count.
CostCorrectionResult correctCostOfSales(Connection& db, const QDate& from, const QDate& to,
                                        const std::function<void(int done, int total)>& progress = {});
