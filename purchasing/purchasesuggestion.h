#pragma once
// The purchase suggestion: the products sold in a period (by the stock
// movement rule: closed sales and service-order parts, never a transfer or a
// loss) and those below their minimum stock, of the chosen brands, with the
// whole quantity to buy for a coverage of some days or up to the minimum, and
// the stock correction the quotation sheet makes.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Connection;

struct SuggestionCriteria {
    QDate first, last;
    int coverage = 1;  // days
    bool activeOnly = true;
    std::optional<int> supplier;  // products with a PRODFOR row of it
    std::optional<int> group;
    QStringList brands;  // trimmed
};

// The days of the period: |last − first|; equal dates count as one day.
int suggestionDays(const QDate& first, const QDate& last);

// The coverage box: a whole number, else 1.
int coverageDays(const QString& text);

// sold / days × coverage − stock, each step to four decimals, then a whole
// number with halves to even; below 0 gives 0.
Currency suggestedQuantity(Currency sold, Currency stock, int days, int coverage);

// What brings a stock below `minimum` up to it, in whole units; 0 when it is not below.
Currency belowMinimum(Currency stock, Currency minimum);

struct SuggestionLine {
    int product = 0;
    QString description, brand, reference, barcode;
    Currency sold, stock, lastCost, cost, price;
    std::optional<Currency> costMargin, margin;  // empty when the cost is 0 or less
    Currency suggestion;
    std::optional<Currency> order;  // typed by the buyer
    QString supplier;  // of the product's most recent receipt
};

// The sales of the period summed once per product, and the last supplier of
// every line kept; by description. `progress` hears of each product gone
// through, out of all of them.
QList<SuggestionLine> purchaseSuggestion(Connection& db, const SuggestionCriteria& criteria,
                                         const std::function<void(int done, int total)>& progress = {});

// The quotation sheet's F11: the product's stock becomes the line's, kept as
// the day's count ("COTACAO PARA COMPRA").
void correctStock(Connection& db, int product, Currency stock);
