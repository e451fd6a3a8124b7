#pragma once
// What the counters' closing benches share: a sale of `items` lines (products
// 1 to `products`) paid on account with form 3, ready for `closeSale`.

#include "sales/counter/saleclosing.h"

#include <random>

class FirebirdConnection;

// Writes the document, its items and its payment row; answers the closing's
// input for it (today, terminal 1, CFOP 5102 with receivables and taxes).
SaleClosingInput openSaleOnAccount(FirebirdConnection& db, int customer, int items, int products, std::mt19937& random);
