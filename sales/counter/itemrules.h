#pragma once
// The weighing counter's item rules: the quantity a repeated or labelled item
// takes, the second (wholesale) price, and the amounts an item is posted with.

#include "platform/text/currency.h"

#include <QString>

#include <optional>

// Whether the item takes the product's second price: a threshold of 1 or more
// reached by the whole part of the quantity, or a reseller client ("R").
bool takesSecondPrice(Currency quantity, int secondPriceFrom, const QString& clientKind);

struct ItemPostingInput {
    Currency quantity;
    Currency amount;  // quantity × unit price, or a price label's amount
    Currency discount;  // ITE_DESCONTO
    Currency listPrice;  // ITE_UNITV
    Currency cost;  // CUSTO
    Currency reduction, icmsRate, ipiRate;  // REDUCAO, ALIQUOTA, IPI
    Currency paymentFormCommission, salespersonCommission, productCommission;  // percentages
};

struct ItemPostingValues {
    std::optional<Currency> discountPercent;  // ITE_PERDESC, set only with a discount
    Currency total, icmsBase, icms, ipi, totalCost, listTotal, commission;
};

ItemPostingValues itemPostingValues(const ItemPostingInput& item);
