#pragma once
// A closed order brought back to a counter's screen. While the operator
// works on it, its stock, receivables and payments stay as it was closed:
// the closing gives them back inside its own transaction, and a sale
// dropped puts the order back exactly as it was closed.

#include "sales/counter/documentsnapshot.h"

#include <optional>

class Connection;

class RecalledOrder {
public:
    // Holds order `number` as it stands now.
    void hold(Connection& db, int number);
    // The order held, 0 when none.
    int number() const { return closed_ ? closed_->number() : 0; }
    // The order as it was closed, for the closing; null when none is held.
    const DocumentSnapshot* asClosed() const { return closed_ ? &*closed_ : nullptr; }
    // The closing gave it back: nothing is held any more.
    void closed() { closed_.reset(); }
    // The sale dropped: the order held goes back to its rows as it was closed.
    void drop(Connection& db);

private:
    std::optional<DocumentSnapshot> closed_;
};
