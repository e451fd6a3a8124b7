#pragma once
// What the screen showed is what was stored. At a save or a closing a screen
// test reads the screen's figures into a ShownFigures, as the operator saw
// them (its own suite knows which controls show what), makes the save, and
// compares the record with the rows stored; each difference is named.
//
//     const ShownFigures shown = shownSale(*form);   // the suite's reader
//     QTest::keyClick(form->recebido, Qt::Key_Return);
//     expectScreenAgrees(*db, shown, storedSale(1, number));
//
// A figure the screen does not show stays unset and is not compared. Where
// one figure is stored in several rows (a sale's total in its header, its
// instalments and its receivables), every place is compared.

#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

struct ShownFigures {
    std::optional<Currency> total;  // what the document comes to
    std::optional<Currency> discount;
    std::optional<int> customer;
    std::optional<int> paymentForm;
    std::optional<Currency> received;  // the money taken
    std::optional<int> company;
};

enum class Figure { Total, Discount, Customer, PaymentForm, Received, Company };

// One place a figure is stored: each row `sql` selects holds a value of it
// in its first column (a null money column reads as 0,00); no row, nothing
// stored there. `where` names the place in the difference told; a money
// value up to `tolerance` from the figure shown agrees with it.
struct StoredFigure {
    Figure figure;
    QString where;
    QString sql;
    Params params = {};
    Currency tolerance = {};
};

// The places a sale document (ORCAMENTO with its ORCAPG payment lines,
// PAGAMENTO instalments and RECEBER receivables) keeps the figures of its
// closing: the total in the header, the instalments and the receivables
// (within the four cents a counter may take short, and not where the plan
// carries interest or financing);
// the discount; the customer in the header and the receivables; the payment
// form in the header and the last payment line; the money received in the
// payment lines. The company is the one it is found by.
QList<StoredFigure> storedSale(int company, int number);

// One line per stored value that differs from the figure shown.
QStringList screenDisagreements(Connection& db, const ShownFigures& shown, const QList<StoredFigure>& stored);

// Fails the running test with those lines.
void expectScreenAgrees(Connection& db, const ShownFigures& shown, const QList<StoredFigure>& stored);
