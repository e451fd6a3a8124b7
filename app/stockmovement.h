#pragma once
// Stock moved by the lines of the current sales document (`tblitensorca`):
// a kit moves its components, a product of a group kept out of stock moves
// nothing, any other product moves itself. The whole document moves in one
// transaction: a failure on any line leaves every stock as it was and the
// error goes to the caller. A product another terminal is moving at the same
// moment fails at once with the "in use by another terminal" message.
// Called inside a transaction the caller holds on the data module's
// connection, the movement joins it: nothing is committed here, and the
// caller's rollback undoes it with the rest of its work.

#include "platform/text/currency.h"

#include <QList>

class Connection;

// The one stock rule of every document (sales, transfers, service orders):
// what a line of `quantity` units of `product` moves (negative to deduct).
// A kit, a product with components that is not marked "P", moves its
// components by their quantities in the kit; a product of a group that keeps
// no stock ("Não Controla Estoque") moves nothing; any other product moves
// itself. A product that does not exist moves nothing.
struct StockMove {
    int product = 0;
    Currency quantity;
};
QList<StockMove> stockMoves(Connection& db, int product, Currency quantity);

// Deducts the stock of every line; `tblitensorca` must be open.
bool BaixaEstoque();
// Gives the stock of every line back, opening `tblitensorca` when closed.
bool EstornaEstoque();

// Refuses (std::runtime_error, in the operator's words) a document of
// `company` holding a line whose product is no longer registered: a sale is
// never closed on a product another terminal deleted while it was typed.
void refuseDeletedProducts(Connection& db, int company, int document);
