#pragma once
// The per-line arithmetic of the goods receipts: landed unit cost, taxes,
// substitution ICMS, outgoing CFOP, unit conversion, margin and prices, and
// the weighted average cost. Money is fixed-point; every stored step is
// rounded to four decimals. A division by zero throws std::domain_error.

#include "platform/text/currency.h"

#include <optional>

#include <QString>

// What the landed unit cost of a line is made of (`CustoUnitario`).
struct LandedCostInput {
    Currency lineTotal;  // ICO_TOTAL
    Currency base;  // products total the line's share is taken of
    Currency freight;  // COM_FRETE
    Currency otherExpenses;  // COM_OUTRAS
    Currency quantity;  // ICO_QUANTIDADE
    Currency unitCost;  // ICO_UNITARIO
    Currency ipi;  // ICO_IPI
    Currency substitutionIcms;  // ICO_ICMSSUB
    Currency discount;  // ICO_DESCONTO
};

// Unit cost plus the line's share of freight and other expenses, IPI and
// substitution ICMS, less discount, all per unit.
Currency landedUnitCost(const LandedCostInput& line);

// The CFOP a product received under `typed` is sold with, and its CSOSN.
struct OutgoingCfop {
    QString cfop;
    QString csosn;
};
OutgoingCfop outgoingCfop(const QString& typed);

// rate % of `total`.
Currency percentOf(Currency rate, Currency total);

struct Substitution {
    Currency base;
    Currency icms;  // may be negative: the line's own ICMS is taken off
};
// By IVA: (IPI + total) grown by the IVA; by price list ("pauta"): the IVA
// value is the base itself.
Substitution substitution(Currency lineTotal, Currency ipi, Currency iva, Currency rate, Currency ownIcms,
                          bool priceList);

// The product's unit conversion applied to a typed quantity: by its factor
// (divided with operator "/", multiplied otherwise), then by its cut.
Currency convertedQuantity(Currency typed, Currency factor, const QString& op, Currency cut);

// Remembers the quantity a conversion gave, so that leaving the quantity edit
// again converts only a newly typed quantity.
class QuantityConversion {
public:
    // The quantity the edit should hold after it is left holding `shown`.
    Currency leave(Currency shown, Currency factor, const QString& op, Currency cut);
    // A stored line opened again: its quantity counts as converted.
    void settle(Currency quantity) { converted_ = quantity; }
    void reset() { converted_.reset(); }

private:
    std::optional<Currency> converted_;
};

// The product's term price grown as its cash price grows to `newCashPrice`:
// always taken from the stored prices, so leaving the edit again adds nothing.
Currency raisedTermPrice(Currency storedTermPrice, Currency storedCashPrice, Currency newCashPrice);

// The simplified receipt's margin of a new cash price: over the line's landed
// cost, or the product's cost when the line has none; 100 when the product
// has no cost (or no divisor is left).
Currency simplifiedMargin(Currency price, Currency lineCost, Currency productCost);

// Average cost after receiving `received` units (the change of quantity of an
// edited line) at `cost`: weighted with the stock before; no stock before (0
// or less) gives the new cost.
Currency weightedAverageCost(Currency averageBefore, Currency stockBefore, Currency cost, Currency received);

// The product's bar code taken from an invoice line's: a code of more than 13
// characters that starts with "0" loses that "0".
QString barcodeFromInvoice(const QString& invoiceBarcode);
