#pragma once
// Items of a service order and the stock they move. A part of an ordinary
// order leaves stock as it is entered and comes back when it is deleted; the
// parts of a quote (state "2") stay in stock until the order stops being a
// quote. Stock moves by the stock rule of every sale (a kit moves its
// components, a group that keeps no stock nothing). Each change and its stock
// move are one transaction, and stock moves by a relative update, so two
// terminals never overwrite each other's counts.

#include "app/receivedmoney.h"
#include "platform/text/currency.h"

#include <QDateTime>
#include <QString>

class Connection;

inline const QString QuoteStatus = QStringLiteral("2");

struct ServiceItem {
    int order = 0;
    int product = 0;
    int number = 0;  // ITE_NITEM
    QString description;
    Currency quantity;
    Currency unitPrice;
    Currency unitCost;  // the product's CUSTO
};

// The order's highest item number plus one: a new item never takes over
// another one's number.
int nextItemNumber(Connection& db, int order);
// Sum of the order's item totals.
Currency itemsTotal(Connection& db, int order);
// The order's total: its items less `discount`, never below 0.
Currency orderTotal(Connection& db, int order, Currency discount);
// The order's receivables paid in part or whole, in whatever company they
// stand: the order's number is its own in every company.
PaidReceivables paidOnOrder(Connection& db, int order);
// The order's receivables already paid, in part or whole. Throws
// PaidReceivablesRefusal when they carry more than `total`, the order's new
// total: its message names them and asks to reverse them before `action`.
PaidReceivables paidWithin(Connection& db, int order, Currency total, const QString& action);
// Stores the item (the one with that product and number, or a new one) with
// its total and cost, and moves the product's stock by the change of
// quantity unless the stored order is a quote; the order's ORD_TOTAL
// follows. Money received on the order stays covered: a change that takes
// the order's total below what its paid receivables carry throws
// PaidReceivablesRefusal and changes nothing.
void postServiceItem(Connection& db, const ServiceItem& item);
// Deletes the item and gives its quantity back unless the order is a quote;
// false when there is no such item. Refused, and ORD_TOTAL follows, as above.
bool deleteServiceItem(Connection& db, int order, int product, int number);
// Stores the state the "Orçamento" box gives ("2" ticked, "0" cleared) and
// moves every item's stock when the order becomes or stops being a quote;
// ticking a quote again moves nothing.
void setQuoteState(Connection& db, int order, bool quote);
// Moves every item of the order out of stock (`sign` -1) or back (+1), in the
// caller's transaction.
void moveOrderStock(Connection& db, int order, int sign);

// A hand-over mark not later than this counts as none.
bool isHandedOver(const QDateTime& mark);
// The mark after a toggle: `now` for an item not handed over, else none.
QDateTime toggledHandOver(const QDateTime& mark, const QDateTime& now);
// Marks the item handed over at `now`, or takes the mark back; answers the
// new mark (null when taken back).
QDateTime toggleHandOver(Connection& db, int order, int product, int number, const QDateTime& now);
