#pragma once
// Gives back the stock a sales line took when its order was written off, by
// the stock rule of every document (stockMoves): a kit gives back its
// components, a product of a group kept out of stock nothing, any other
// product (also one whose group is missing) itself. Runs inside the caller's
// transaction on `db`.

#include "platform/text/currency.h"

class Connection;

void giveBackLineStock(Connection& db, int product, Currency quantity);
