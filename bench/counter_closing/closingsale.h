#pragma once
// What the counters' closing benches share: a payment form on account of
// their own, and a sale of `items` lines (products 1 to `products`) paid
// with it, ready for `closeSale`.

#include "sales/counter/saleclosing.h"

#include <random>

class FirebirdConnection;

// Registers "CREDIARIO <instalments>X", on account in `instalments` monthly
// instalments (registerPaymentForm); answers its code.
int registerFormOnAccount(FirebirdConnection& db, int instalments);

// Writes the document, its items and its payment row; answers the closing's
// input for it (today, terminal 1, CFOP 5102 with receivables and taxes).
SaleClosingInput openSaleOnAccount(FirebirdConnection& db, int form, int customer, int items, int products,
                                   std::mt19937& random);
