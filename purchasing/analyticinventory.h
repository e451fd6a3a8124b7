#pragma once
// The analytic inventory (Tfrmretro1): per product its stock at the start of
// a sales period, today's stock, its last receipt and quantity received, its
// last sale and quantity sold in the period (all three by the stock movement
// rule), its costs and the stock at the start valued at cost, with the group
// and grand totals.

#include "platform/text/currency.h"
#include "reportkit/conditions.h"

#include <QDate>
#include <QHash>
#include <functional>
#include <optional>

class Connection;
class TextPageWriter;
struct TextReportSettings;

struct AnalyticRequest {
    QDate from, to;  // the sales period, both days included
    std::optional<int> group;
    std::optional<int> supplier;  // one of the product's PRODFOR suppliers
    std::optional<QString> supplierName;  // set when a supplier was given
    bool withStockOnly = false;  // "Apenas itens com estoque"
    bool activeOnly = true;  // "Somente itens ativos"
    QDate today;
    QString company;
};

// Each product once, with its register's figures and what it received and
// sold, by group name and description.
Statement analyticSelection(const AnalyticRequest& request);
// Each product's stock at the start of the period, as the extract's "Saldo
// Inicial". A statement of its own: with the other figures the rule's
// branches pass the database's limit of tables in one statement.
QHash<qint64, Currency> analyticStartBalances(Connection& db, const AnalyticRequest& request);
int analyticProductCount(Connection& db, const AnalyticRequest& request);

TextReportSettings analyticReportSettings();
// `productDone` runs after each product is printed (the screen's gauge).
void printAnalyticInventory(TextPageWriter& out, Connection& db, const AnalyticRequest& request,
                            const std::function<void()>& productDone = {});
