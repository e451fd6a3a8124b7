#pragma once
// A counter's document (ORCAMENTO of company 1 with its ITENSORCA rows) as
// the screens give it up and leave it, and its totals.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QVariant>

class Connection;

// "&Desistir" on a document being entered (no order number): the payment
// lines and instalments typed for it go, and with DESISTIRDEL "N" (`cancel`)
// it stays cancelled on `date`. A closed order is never given up so: its
// money and stock movement stay.
void giveUpCounterDocument(Connection& db, int number, const QDate& date, bool cancel);

// ONF_TOTAL := the items total, less the document's discount when asked.
void storeCounterDocumentTotal(Connection& db, int number, bool lessDiscount);

struct CounterDocumentTotals {
    Currency total, cost;
    // The units sold, a weighed line (a product sold by weight, or a quantity
    // with a fraction) counting as one.
    Currency items;
    Currency discount;
};
CounterDocumentTotals counterDocumentTotals(Connection& db, int number);
