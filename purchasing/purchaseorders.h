#pragma once
// Purchase orders (PEDCOMPRA and its lines ITPEDCOMPRA): numbering, opening
// by number, totals, deletion, and turning an order into a goods receipt
// that the plain receipt screen completes.

#include "platform/db/sqlvalue.h"
#include "purchasing/receiptkey.h"

#include <QDate>
#include <QString>

#include <optional>

class Connection;

struct OrderKey {
    int company = 0;
    int number = 0;
    Params params() const;  // :emp, :numero
};

// The highest order number of every company plus one (1 on an empty table).
int proposedOrderNumber(Connection& db);

// The order `number` of the company, created (dated today) when missing.
// When `number` is the one proposed to this screen and another terminal
// created that order after the proposal, a new order takes the next free
// number instead of opening the other terminal's.
OrderKey openOrderByNumber(Connection& db, int company, int number, std::optional<int> proposed);

bool orderExists(Connection& db, const OrderKey& key);

// The sum of the order's line totals, to four decimals.
double orderLinesTotal(Connection& db, const OrderKey& key);

// Lines and header, in one transaction.
void deleteOrder(Connection& db, const OrderKey& key);

// Removes the order's header when it has no line; used on closing the screen.
void removeOrderWithoutLines(Connection& db, const OrderKey& key);

// The receipt an order becomes: the header and the order's lines, in one
// transaction; a receipt already under that key is left as it is. Answers
// whether it was created.
bool receiptFromOrder(Connection& db, const OrderKey& order, const ReceiptKey& receipt);

// Marks attended the order the receipt was made from (none for any other
// receipt), within the caller's transaction: the save of the receipt does it,
// so the order is never left pending once its goods are in.
void markReceiptOrderAttended(Connection& db, const ReceiptKey& receipt);

// Marks the order attended (PCO_PEDIDO := PCO_NUMERO).
void markOrderAttended(Connection& db, const OrderKey& key);

// The search screen's list of pending orders with a supplier: a number other
// than 0 selects it; otherwise a date after 01/01/2000 selects that day, and
// else a non-empty name the orders whose name contains it; nothing (the list
// stays as it is) when none of them is given.
struct PendingOrderFilter {
    int number = 0;
    QDate date;
    QString name;
};
std::optional<QString> pendingOrdersSql(const PendingOrderFilter& filter, Params& params);
// Every pending order with a supplier.
QString allPendingOrdersSql();
