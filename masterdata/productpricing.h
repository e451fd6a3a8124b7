#pragma once
// The price rules of the product registers: margins from prices and back,
// the suggested price with the company's tax burden, and the cost of the
// composed products.

#include "platform/text/currency.h"

#include <functional>
#include <optional>

class Connection;
class Dataset;

// Margin in percent of `price` over `cost`; nothing when there is no cost.
std::optional<Currency> marginOverCost(Currency price, Currency cost);
// `cost` raised by `margin` percent, to four decimals.
Currency priceFromMargin(Currency cost, Currency margin);

// The product's and the first company's rates the suggested price adds up.
struct TaxBurden {
    Currency aliquota, ipi, frete, outras;  // the product's
    Currency pis, cofins, simples, ir, csl;  // the company's
};
// Cost plus margin, divided by what the tax burden leaves of the price
// (unless the burden takes it all).
Currency suggestedPrice(Currency cost, Currency margin, const TaxBurden& burden);

// Every COMPOSICAO row that names `component` gets its new description.
void updateComponentDescription(Connection& db, int component, const QString& description);

// The cost of `product` from its components' costs read afresh, raised by its
// own freight and other percentages; nothing when it has no component or its
// components cost nothing.
std::optional<Currency> composedCost(Connection& db, int product, Currency frete, Currency outras);

// Walks `products` from its first row and stores the composed cost of each
// product that has one; `progress` hears each product done.
void processComposedCosts(Dataset& products, const std::function<void(int done)>& progress = {});

// Why `product` cannot be deleted (the documents, purchases or compositions
// that name it), or nothing when no row names it.
std::optional<QString> productInUse(Connection& db, int product);

// Deletes the current product of `products` unless a row names it, in one
// transaction; answers why not. A sale that took the product before it went
// is refused at its closing.
std::optional<QString> deleteUnusedProduct(Dataset& products, int product);
