#pragma once
// Late-payment charges of a client's overdue instalments: a fine per started
// month and daily interest at the company's rates (EMP_MULTA, EMP_JUROS after
// EMP_CARENCIA days of grace), either as a surcharge inside the instalment
// (EMP_JURLOCAL "P") or as a separate charge entry per due date.

#include <QDate>

class Connection;

struct OverduePeriod {
    int years = 0;
    int months = 0;  // 0 to 11, after the whole years
    int days = 0;  // every day from the start

    // Every whole month, the years' included.
    int wholeMonths() const { return 12 * years + months; }
};

// From `start` to `today` (today later than start).
OverduePeriod overduePeriod(QDate start, QDate today);

// Surcharges on every instalment still owing. Runs in the caller's
// transaction; answers whether anything was written.
bool applySurcharges(Connection& db, int client, QDate today, bool wholeReais);

// Separate charge entries (CTR_TIPO 1, CTR_PAI the charged entry), one per
// overdue due date, updated in place when charged again. Runs in the caller's
// transaction; answers whether anything was written.
bool applySeparateCharges(Connection& db, int client, QDate today);

// The charges of an account being opened, in one transaction, in the variant
// of the data module's current company; the balance is recomputed after them.
// Client 1 (the walk-in client) is never charged.
bool chargeOnOpening(Connection& db, int client, bool surchargeVariant, QDate today, bool wholeReais);
