#include "sales/counter/recalledorder.h"

void RecalledOrder::hold(Connection& db, int number) { closed_ = DocumentSnapshot::take(db, number); }

void RecalledOrder::drop(Connection& db) {
    if (closed_) closed_->restoreAll(db);
    closed_.reset();
}
