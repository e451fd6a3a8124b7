#pragma once
// Billing of a period's orders: every order not billed yet adds its total to
// the client's open receivable for the due date (made when missing), is
// linked to it in ORCAREC and marked billed (ORC_DTATUA). The walk-in
// client's receivables are made paid, one per order. A run, with its redo,
// is one transaction.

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

// Answers the number of orders billed.
int runBilling(Connection& db, const BillingRequest& request, const BillingProgress& progress = {});
