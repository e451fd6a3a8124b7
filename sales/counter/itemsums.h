#pragma once
// The sums of a counter document's items as the counter screens read them,
// each a result of one row: every item (TOTAL, BASE, ICMS, TOTCUSTO), the
// items out of promotion (the same and TOTV) and the quantity sold (TOTAL).
// A sum over no items is null, as the database's own sums are.

#include "platform/db/sqlvalue.h"

class Connection;

struct ItemSums {
    ResultSet all, outOfPromotion, quantity;
};

// One pass over the items of the document.
ItemSums readItemSums(Connection& db, int company, int document);
