#pragma once
// Purchase orders (PEDCOMPRA and its lines ITPEDCOMPRA): numbering, opening
// by number, totals, deletion, and turning an order into a goods receipt
// that the plain receipt screen completes.

#include "platform/db/rowssnapshot.h"
#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"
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
// `created` tells whether the order was made now.
OrderKey openOrderByNumber(Connection& db, int company, int number, std::optional<int> proposed,
                           bool* created = nullptr);

// An order as the screen opened it, for a give-up: a new order goes with
// its lines, an order that was stored goes back to its rows of then.
class OrderEntry {
public:
    OrderEntry(Connection& db, const OrderKey& key, bool created);
    const OrderKey& key() const { return key_; }
    // What a give-up would undo: the lines of a new order, any change of a
    // stored one.
    bool changed(Connection& db) const;
    void undo(Connection& db) const;

private:
    OrderKey key_;
    bool created_;
    RowsSnapshot before_;
};

bool orderExists(Connection& db, const OrderKey& key);
bool orderHasLines(Connection& db, const OrderKey& key);

// The sum of the order's line totals, to four decimals.
double orderLinesTotal(Connection& db, const OrderKey& key);

// Lines and header, in one transaction.
void deleteOrder(Connection& db, const OrderKey& key);

// Removes the order's header when it has no line; used on closing the screen.
void removeOrderWithoutLines(Connection& db, const OrderKey& key);

// The receipt an order becomes, in one transaction: its header and, for each
// line of the order, what the line still waits for (ordered less what the
// order's other receipts hold, received or waiting for their save). A
// receipt already under that key is left as it is.
enum class OrderReceipt { Created, Existing, NothingLeft };
OrderReceipt receiptFromOrder(Connection& db, const OrderKey& order, const ReceiptKey& receipt);

// The order's receipts whose lines wait for their receipt's save, the
// oldest first: what holds the rest of the order.
QList<ReceiptKey> waitingReceiptsOfOrder(Connection& db, const OrderKey& order);
// Why nothing of the order is left to receive, naming the receipt that
// holds the rest and how to finish or delete it.
QString nothingLeftMessage(const QList<ReceiptKey>& waiting);

// Each line keeps what its order's receipts brought into stock
// (IPC_ATENDIDO); the order is attended (PCO_PEDIDO = PCO_NUMERO) once every
// line has all it ordered, pending otherwise. Within the caller's
// transaction when one is open.
void refreshOrderAttendance(Connection& db, const OrderKey& key);
// The same for the order the receipt was made from (none for any other
// receipt): its save, the deletion of a line or of the whole receipt.
void refreshReceiptOrderAttendance(Connection& db, const ReceiptKey& receipt);
// The order a receipt was made from.
std::optional<OrderKey> orderOfReceipt(Connection& db, const ReceiptKey& receipt);

// What a receipt made from an order may hold of a product on its line
// `item`: the order's quantity of the product less what the order's other
// receipts and this receipt's other lines hold. None when the receipt was not
// made from an order or the order has no line of the product.
struct OrderRoom {
    int order = 0;
    Currency room;
};
std::optional<OrderRoom> orderRoomFor(Connection& db, const ReceiptKey& receipt, int product, int item);
// The operator's message when `quantity` passes the room; empty when it fits.
QString orderRoomRefusal(const std::optional<OrderRoom>& room, Currency quantity);

// Every line has all it ordered (after refreshing what its receipts brought).
bool orderAttended(Connection& db, const OrderKey& key);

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
