#pragma once
// The one rule of what moved a product's stock, and when: every report that
// computes stock from movements (the movement extract, the stock conference,
// the retroactive and analytic inventories, the purchase suggestion) and the
// books check read it here, so that at today's date they end at the stock
// the product holds (PRODUTOS.QTDATUAL).
//
// A product's stock is the stock it was registered with plus:
// - each receipt line by what it brought into stock (ICO_APPLIED), when it
//   last entered (a product whose group keeps no stock takes nothing); a
//   produced product's receipt takes its components out;
// - each document that holds its stock written off (closed with an order
//   number, saved moving stock, not of the stock-less kind "A" nor a quote
//   model "L", not a closed service order's), line by line as every sale
//   moves stock (a kit as its components, a product of a group that keeps no
//   stock not at all), at the moment it was closed: out, or in for a note
//   that enters stock (a CFOP of a purchase or a customer's return). A
//   document only marked cancelled keeps its number and counts;
// - each document whose stock came back after it had gone out (a sale or
//   note cancelled, a sale reopened, a transfer taken back), until a save
//   writes it off again: its lines as they went out and as they came back,
//   at the moments each happened (a sale given up before its closing, or a
//   cancelled note whose sale went to the document that issues it again,
//   moved nothing of its own);
// - each line taken off a document that kept its stock (an item returned,
//   conditional goods brought back, a closed sale deleted): as it went out
//   and as it came back;
// - each part of a service order that is not a quote, by the same line rule,
//   when it was entered;
// - each stock count, by what its saves changed (counted less held), when it
//   was last saved.
// A receipt or receipt line deleted takes its movement with it, as its stock
// went back. Moments kept before this rule knew them are the day's start of
// the date the documents carry.

#include "platform/text/currency.h"
#include "reportkit/conditions.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class Connection;

enum class MovementKind {
    Registered,  // the stock the product was registered with
    Receipt,  // a goods receipt line
    Production,  // a component a produced product's receipt took
    Sale,  // a sales document (counter, quote and order, invoice)
    CancelledSale,  // one marked cancelled after its closing: its goods did not come back
    Transfer,  // a transfer to a branch
    Loss,  // a loss
    ServiceOrder,  // a service order's part
    Count,  // a stock count
};

struct StockMovement {
    MovementKind kind = MovementKind::Sale;
    int product = 0;
    QDateTime moment;
    Currency quantity;  // what it added to the stock, negative when it took
    Currency counted;  // a count's quantity counted
    // The document, as the extract prints it.
    QString note;  // invoice number
    int order = 0;  // order (or service order) number
    QString manualOrder;
    QString nature;  // the CFOP's description, or what the movement was
    QString party;  // supplier, customer, or the count's justification
    Currency unitPrice;
};

struct MovementFilter {
    std::optional<int> product;
    QDateTime from;  // moments from (inclusive); none = since the start
    QDateTime until;  // moments before (exclusive); none = up to now
};

// Every movement of the filter, one row each, with the columns KIND (the
// letter of movementKindCode), PRODUCT, MOMENT, QUANTITY, COUNTED, NOTE,
// ORDER_NUMBER, MANUAL_ORDER, NATURE, PARTY and UNIT_PRICE; its parameters
// begin "mv_". Callers that sum movements per product wrap it as a derived
// table.
Statement movementsStatement(const MovementFilter& filter);
QChar movementKindCode(MovementKind kind);

// What the movements of the product in the column `productColumn` (a
// correlated expression, for a select list over products) gave within the
// filter's period: their net sum, what they added or took (each at least 0),
// or the latest moment (null without one); only those of `kinds` when given.
// Every branch of the rule is found through its product index, so a report
// over every product reads one product at a time. The column's table is the
// caller's "p" or "bal" (the rule's own tables have other names). Its
// parameters begin with
// `prefix`: two expressions of different periods in one statement take two.
enum class MovementMeasure { Net, In, Out, Latest };
Statement movementExpression(const QString& productColumn, const MovementFilter& period, MovementMeasure measure,
                             const QList<MovementKind>& kinds = {}, const QString& prefix = QStringLiteral("mv_"));

// By moment; on one moment the registration first, then counts, receipts,
// documents, and by document.
QList<StockMovement> stockMovements(Connection& db, const MovementFilter& filter);

// What the movements of the filter added to each product's stock and took
// from it; only those of `kinds` when given.
struct MovementSums {
    Currency in, out;  // both at least zero
    QDateTime last;  // the latest movement's moment
    Currency net() const { return in - out; }
};
QHash<int, MovementSums> movementSums(Connection& db, const MovementFilter& filter,
                                      const QList<MovementKind>& kinds = {});

// The stock the movements give the product at the end of `date`.
Currency stockFromMovements(Connection& db, int product, const QDate& date);
// ... just before `moment`.
Currency stockBefore(Connection& db, int product, const QDateTime& moment);

// The start of `date` and of the day after it, as the filters take them.
QDateTime startOf(const QDate& date);
QDateTime endOf(const QDate& date);
