#pragma once
// The search of service orders and the stockroom's supply list: their
// queries, and deleting an order from the search.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QString>

class Connection;

struct OrderSelection {
    int number = 0;  // "Núm. da O.S."
    QDate from, to;  // "Data de", "Até"
    QString identification;  // "Identificação"
    QString client;  // "Cliente"
};

struct SelectQuery {
    QString sql;
    Params params;
};

// One condition, chosen in order: the number; without a start date the
// identification, else the client's name anywhere in ORD_CLIENTE; with a
// start date the date range (an empty end runs to 01/01/2200). Newest first.
SelectQuery orderSearchQuery(const OrderSelection& selection = {});

// The open orders of the desk's list: not delivered (or before 2010) and
// not quotes, or without a state; latest forecast first.
QString openOrdersSql();

// Parts still to be handed over: no hand-over mark, order not delivered, and
// not a service (group flag GRU_SERVICO "S").
QString supplyListSql();

// Deletes the order with its items, receivables and sales document in one
// transaction, giving the items' quantities back to stock unless it is a
// quote. False when the order is not stored; throws PaidReceivablesRefusal,
// deleting nothing, when a receivable of it is paid in part or whole.
bool deleteServiceOrder(Connection& db, int order);
