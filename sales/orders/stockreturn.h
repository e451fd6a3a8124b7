#pragma once
// Gives back the stock a sales line took when its order was written off: a kit
// (a product with components, not "P") gives back its components, a product
// of a group kept out of stock gives back nothing, any other product (also
// one whose group is missing) gives back itself. Runs inside the caller's
// transaction on `db`.

#include "platform/text/currency.h"

class Connection;

void giveBackLineStock(Connection& db, int product, Currency quantity);
