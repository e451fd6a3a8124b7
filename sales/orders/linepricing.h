#pragma once
// What posting a line of the quote screens computes: its total, taxes and
// cost, and the furniture shops' size and fitting.

#include "platform/text/currency.h"

#include <QString>

struct ProductTaxes {
    Currency reducao;  // ICMS base reduction, percent
    Currency aliquota;  // ICMS rate, percent
    Currency ipi;  // percent
};

struct LineAmounts {
    Currency total, baseIcms, icms, ipi;
};

// Total = quantity x price to the cent, then base, ICMS and IPI, each rounded
// to four decimals; no ICMS means no base either.
LineAmounts priceLine(Currency quantity, Currency unitPrice, const ProductTaxes& taxes);

// The client's last 8 prices of a product (:cli, :pro), newest first, any
// company, quotes included.
QString lastPricesSql();

// Furniture: the unit price of a size (a size of 0 sells the plain price).
Currency priceForSize(Currency preco, Currency size);
// Furniture: the fitting's value from its percentage of the unit price.
Currency fittingValue(Currency unitPrice, Currency percent);
// Furniture: the description of a fitted piece.
QString fittedDescription(const QString& description);
// Furniture: the line's cost, sized, plus the fitting's share of the cost the
// line had before.
Currency furnitureLineCost(Currency custo, Currency size, Currency quantity, Currency previousCost,
                           Currency fittingPercent);
// Furniture: commission from the payment form's rate when it has one, else
// the salesperson's; none for a group kept out of commission.
Currency lineCommission(Currency total, Currency formRate, Currency sellerRate, bool groupEarnsNone);
