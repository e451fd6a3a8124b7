#pragma once
// Late-payment charges of a client's overdue instalments: a fine per started
// month and daily interest at the company's rates (EMP_MULTA, EMP_JUROS after
// EMP_CARENCIA days of grace), either as a surcharge inside the instalment
// (EMP_JURLOCAL "P") or as a separate charge entry per due date.
//
// The charge is counted on the principal (what is owed without charges).
// A part payment or a split settles the charges counted up to its day
// (CTR_JUROSANT, up to CTR_JUROSATE): later charges are counted from that day
// on, so no month is fined twice, no day is charged twice and nothing
// counted before it is lost.

#include "platform/clock/shopclock.h"
#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QList>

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

// How the account screen charges a client: whether at all, how the company
// keeps the charges, and the day it counts them on.
struct ChargeOptions {
    bool chargeClient = false;  // CLI_COBRARJUROS = "S", never the walk-in client
    bool separateEntries = false;  // EMP_JURLOCAL other than "P": charge entries of their own
    bool wholeReais = false;  // screen variant "PGPX"
    QDate today = shopToday();

    bool surchargesInstalments() const { return chargeClient && !separateEntries; }
    bool keepsChargeEntries() const { return chargeClient && separateEntries; }
};

// Surcharges on every instalment still owing. Runs in the caller's
// transaction; answers whether anything was written.
bool applySurcharges(Connection& db, int client, QDate today, bool wholeReais);

// Separate charge entries (CTR_TIPO 1, CTR_PAI the charged entry, the due
// date's own CTR_VENCTO), one per overdue due date, updated in place when
// charged again; one with money received stays as paid, and what is charged
// after it goes to a new one. Runs in the caller's transaction; answers
// whether anything was written.
bool applySeparateCharges(Connection& db, int client, QDate today);

// The charges of an account being opened, in one transaction, in the variant
// of the data module's current company; the balance is recomputed after them.
// Client 1 (the walk-in client) is never charged.
bool chargeOnOpening(Connection& db, int client, bool surchargeVariant, QDate today, bool wholeReais);

// Before a payment or a split changes what an instalment owes: with charge
// entries of their own, the charge entry of its due date is brought up to
// `today` on what the due date owes now, and settled there.
void settleChargeEntry(Connection& db, const Params& instalment, const ChargeOptions& options);

// The columns of an instalment that carries `carried` charges counted up to
// `through` (no day when none were counted), and is charged from there on.
Params carriedChargeColumns(Currency carried, QDate through);

// How a part payment of `paid` divides an instalment's surcharge: the money
// pays the charges first, then the principal. The rest carries the charges
// left unpaid and is charged from the day they were counted to.
struct PartPaymentCharges {
    Currency paidSurcharge;  // CTR_ACRESCIMO of the part paid
    Params rest;  // the charge columns of the rest
};
PartPaymentCharges chargesOfPartPayment(Connection& db, const Params& instalment, Currency paid);

// The day an instalment's surcharge was counted up to; none when it never
// was charged.
QDate chargesCountedTo(Connection& db, const Params& instalment);
