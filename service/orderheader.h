#pragma once
// The stored side of the service order header: numbering and saving it, and
// the copy of the client's data into it.

#include "platform/text/currency.h"

#include <QString>

#include <stdexcept>

class Connection;
class Dataset;

// An order is never stored, nor closed, for a customer the register does not
// hold: "Cliente Inválido!".
class UnknownCustomerRefusal : public std::runtime_error {
public:
    UnknownCustomerRefusal() : std::runtime_error(message().toStdString()) {}
    static QString message() { return QStringLiteral("Cliente Inválido!"); }
};

// Whether the register holds the customer.
bool customerRegistered(Connection& db, int customer);
// Throws UnknownCustomerRefusal when it does not.
void refuseUnknownCustomer(Connection& db, int customer);

// GravaOrdem's writes. A new row (insert state) takes the highest order
// number plus one (above company 1's EMP_OS, the last number given: a
// deleted order's number is not given again) in the transaction that stores
// it, together with company
// 1's EMP_OS (that number) and EMP_ORCAMENTO (one more): two terminals saving
// at once both save, with distinct numbers. ORD_TOTAL is recomputed and an
// empty delivery date stored as none. Answers the order's number. Throws
// UnknownCustomerRefusal, storing nothing, for a customer not registered.
int saveOrderHeader(Dataset& order);

// ORD_TOTAL := the items' sum minus ORD_DESCONTO, never below 0, on the row
// being edited.
Currency recomputeOrderTotal(Dataset& order, Currency itemsSum);

// A discount an order can take: from 0 up to its items' sum.
bool orderDiscountFits(Currency discount, Currency itemsSum);

// Reselects the shared client dataset on `client` and, when it exists, copies
// its data into the order row being edited (the name too when `withName`).
// The city is the client's, else company 1's, else empty.
bool copyClient(Dataset& order, int client, bool withName = true);

// Whether the order is stored.
bool orderStored(Connection& db, int order);
// Whether the customer is blocked (CLI_SITUACAO "S"), read from the register:
// the shared customer row may stand on another customer by now.
bool customerBlocked(Connection& db, int customer);

// Deletes the order's sales documents (header, items, payment lines), in the
// caller's transaction.
void deleteOrderDocuments(Connection& db, int order);

// Which of the order's receivables: all, or those with no money received.
enum class OrderReceivables { All, Unpaid };
// Deletes the receivables written for the order by closing it, in whatever
// company they stand, and recomputes their customers' balances, in the
// caller's transaction or in one of its own.
void deleteOrderReceivables(Connection& db, int order, OrderReceivables which = OrderReceivables::All);
