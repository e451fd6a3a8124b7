#pragma once
// The inventory by group (Tfrminvgru: active products with stock, minimum and
// price, by group or in one list) and the stock inventory (Tfrminvgru1: the
// stock valued at cost and at sale price, with the margins and the group and
// grand totals): their selection and their text reports.

#include "platform/text/currency.h"
#include "reportkit/conditions.h"

#include <QDateTime>
#include <optional>

class Connection;
class TextPageWriter;
struct TextReportSettings;

enum class InventoryKind { ByGroup, Valuation };

struct InventoryFilter {
    QString keyword;  // "Palavra Chave": part of the description
    QString representative;  // by group only
    QString brand;
    std::optional<int> supplier;  // the main supplier or one of the product's others
    std::optional<int> group;
    bool belowMinimum = false;  // "Estoque Mínimo", by group only
    bool withoutStock = false;  // "Somente sem estoque"
    bool withStock = false;  // "Com estoque"
    bool oneList = false;  // "Não quebrar por Grupo", by group only
};

struct InventoryHeading {
    QString company;
    QDateTime printedAt;
    std::optional<QString> supplierName;  // set when a supplier was given
    QString representative;
    bool showBrand = false;  // "Exibir Marca", valuation only
};

// The products of the filter, one row each, in the report's order.
Statement inventorySelection(InventoryKind kind, const InventoryFilter& filter);

// One product's stock valued: all 0 when the stock is not above 0.
struct StockValue {
    Currency totalCost, totalSale, net, margin;
};
StockValue stockValue(Currency stock, Currency cost, Currency price);
// (sale ÷ cost − 1) × 100 when the cost is above 0, else 0.
Currency marginOf(Currency sale, Currency cost);

TextReportSettings inventoryReportSettings(InventoryKind kind);
QString inventoryTitle(InventoryKind kind, const InventoryFilter& filter, const InventoryHeading& heading);
// Selects the products and writes the report, reading them a batch at a time.
void printInventory(TextPageWriter& out, Connection& db, InventoryKind kind, const InventoryFilter& filter,
                    const InventoryHeading& heading);
