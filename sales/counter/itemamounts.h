#pragma once
// The amounts of a default-counter item row: the wholesale price, today's
// promotion, and what posting writes (discount, total, taxes, cost, list
// price, commission).

#include "platform/text/currency.h"

#include <QString>

// The wholesale price (`TAB2PRECO`) applies to resale customers (`CLI_TIPO`
// "R") and from `ACIMADE` whole units on (`ACIMADE` 0: never).
bool wholesaleApplies(const QString& cliTipo, Currency acimade, Currency quantity);

struct Promotion {
    Currency precoV, precoP, qtde, vendidos;
};

// Whether today's promotion gives the item its price: a sale price above 0,
// no limit (`PRO_QTDE` 0) or fewer sold than the limit.
bool promotionApplies(const Promotion& promotion);
// Whether posting counts the item as sold in the promotion: only limited ones.
bool promotionCountsSold(const Promotion& promotion);

struct ProductTaxes {
    Currency reducao, aliquota, ipi, custo, comissao;
};

struct ItemPosting {
    Currency grossTotal;  // quantity x unit price (TotalItem)
    Currency discount;  // ITE_DESCONTO
    Currency percent;  // ITE_PERDESC as typed
    Currency quantity;
    Currency listPrice;  // ITE_UNITV
    bool roundsListTotal = true;  // ITE_TOTV to 2 decimals
    ProductTaxes product;
    Currency paymentFormRate, salespersonRate;
};

struct ItemAmounts {
    Currency perdesc, total, baseIcms, icms, ipi, totCusto, totV, commission;
};

// The values `GravaItem` writes. A discount typed as an amount gives its
// percentage of the gross total (0 on a zero total).
ItemAmounts itemAmounts(const ItemPosting& item);
