#pragma once
// A closed order, or a comanda's tab, brought back to a counter's screen.
// While the operator works on it, its stock, receivables and payments stay
// as it was closed: closing it again adds what was added since (its payment
// lines, instalments and receivables stay), and a sale dropped puts it back
// exactly as it was brought back. Payment lines and instalments of a form
// that takes no money (a conditional's, goods on approval) are no payment:
// they go when the order is brought back, and the sale pays afresh.

#include "sales/counter/counterpayments.h"
#include "sales/counter/documentsnapshot.h"

#include <optional>

class Connection;

class RecalledOrder {
public:
    // Holds order `number` of `company` as it stands now, and lets its
    // payments in forms that take no money go.
    void hold(Connection& db, int number, int company = 1);
    // The order held, 0 when none.
    int number() const { return closed_ ? closed_->number() : 0; }
    // The order as it was closed, for the closing; null when none is held.
    const DocumentSnapshot* asClosed() const { return closed_ ? &*closed_ : nullptr; }
    // The payment lines and instalments with money of the order held when it
    // was closed (none for a tab never closed): they stay.
    KeptPayments kept() const;
    // The closing gave it back: nothing is held any more.
    void closed() { closed_.reset(); }
    // Whether the document held had been closed (it has an order number).
    bool closedBefore() const;
    // Whether it keeps payment lines or instalments with money: the sale is
    // then the order's, of the day and shift it was closed in.
    bool keepsPayments() const;
    // The discount on the total it was closed with, which its kept payment
    // lines took into account; none when it keeps none.
    std::optional<Currency> closedDiscount() const;
    // The sale given up: the document held goes back to its rows as it was
    // brought back.
    void drop(Connection& db);
    // The screen moves on without giving the sale up (another document, the
    // screen closed): a closed order goes back to its rows as it was closed,
    // a tab never closed stays as it stands, as any open tab does. Answers
    // whether the document went back.
    bool leave(Connection& db);

private:
    std::optional<DocumentSnapshot> closed_;
};

// Whether the document `order` was taken from had been closed (it has an
// order number).
bool wasClosed(const DocumentSnapshot& order);

// What of `order` stays when it is closed again: its payment lines and
// instalments with money when it had been closed, none otherwise.
KeptPayments keptPaymentsOf(const DocumentSnapshot& order);

// The refusal of a new amount to pay below what the kept payments paid;
// empty when it is not below.
QString belowKeptRefusal(const KeptPayments& kept, Currency toPay);

// The refusal to take out or change an instalment of `amount` due on `due`
// that a recalled order was closed with.
QString keptInstalmentRefusal(Currency amount, const QDate& due);

// The refusal of an instalment with money `order` was closed with that is
// gone from, or changed in, `now` (the document's instalment rows as they
// stand): it holds money received or a receivable written, which the closing
// keeps as they are. Empty when each stands as it was closed.
QString changedKeptRefusal(const DocumentSnapshot& order, const ResultSet& now);
