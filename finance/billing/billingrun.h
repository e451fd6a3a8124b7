#pragma once
// Billing of a period's orders: every order not billed yet adds its total to
// the client's open bill for the due date (a receivable a run made; made when
// missing, never an instalment of a sale), is linked to it in ORCAREC with
// the amount it added, and marked billed (ORC_DTATUA). The walk-in
// client's receivables are made paid, one per order: the payment the order
// took, on its date, in its form and shift. A run, with its redo,
// is one transaction.

#include "platform/text/currency.h"

#include <QDate>

#include <functional>
#include <optional>

class Connection;

struct BillingRequest {
    QDate from, to;  // order dates
    QDate due;  // V1
    QDate redoDueTo;  // V2, for the redo
    std::optional<int> client;
    bool redo = false;
};

// Told after each order: orders done and orders in the run.
using BillingProgress = std::function<void(int done, int total)>;

struct BillingResult {
    int orders = 0;  // billed
    Currency amount;  // what they added to the receivables
    int alreadyOnAccount = 0;  // left out: their own receivables carry their whole total
};

// What an order's own receivables carry already (received at its closing,
// paid since, or instalments still open) is not billed again: only the rest
// of its total is.
BillingResult runBilling(Connection& db, const BillingRequest& request, const BillingProgress& progress = {});
