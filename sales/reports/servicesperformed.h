#pragma once
// The services-performed report: the service orders of one company in a
// period by entry or delivery date, each with the value and the cost of its
// items.

#include "reportkit/conditions.h"

class Connection;

struct ServicesFilter {
    QDate from, to;
    int company = 1;  // EMP_CODIGO of the orders, the company in the heading
    bool byDelivery = false;  // "Entrega": ORD_ENTREGUE instead of ORD_DATA
    bool onlyQuotes = false;  // "Somente orçadas"
    bool notDelivered = false;  // "Não entregues"
};

// ORDEMSERV rows, ordered by the date filtered and the client's name.
Statement servicesSelection(const ServicesFilter& filter);

struct OrderSums {
    bool hasItems = false;
    Currency total, cost;
};
// The sums of one order's ITOS rows.
OrderSums orderSums(Connection& db, int order);

// EMP_DESCRICAO of `company`, or "Empresa Inválida".
QString servicesCompanyName(Connection& db, int company);
