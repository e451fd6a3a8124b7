#pragma once
// The weighing counter's product resolution: what the item field holds (a
// product code, a bar code, an extra bar code, a scale label with the price
// or the weight, or a reference) to a product of `produtos`, which is left on
// it.

#include "platform/text/currency.h"

#include <QString>

class Dataset;

struct ItemSearchOptions {
    bool referencesOnly = false;  // parecf.ini [SAT] SATREFEREN "S"
    bool refuseWithoutStock = false;  // the company's EMP_VENDEZERO "N"
};

struct ItemSearch {
    enum Outcome { Found = 0, NotFound = 1, NoStock = 2 };  // the screen's Tag
    Outcome outcome = NotFound;
    QString itemText;  // what the item field shows afterwards
    bool pricelessLabel = false;  // a price label of a product without a price: the operator types it
    Currency labelQuantity;  // 0: none
    Currency itemAmount;  // the label's amount; 0: quantity × unit price
    Currency listPrice;  // PRECO
    Currency unitPrice;  // PRPRAZO when above 0, else PRECO
    Currency secondPrice;  // TAB2PRECO
    int secondPriceFrom = 0;  // ACIMADE
};

// `produtos` is reopened with one parameter per query; when found, it stands
// on the product.
ItemSearch BuscaItem(const QString& text, const ItemSearchOptions& options, Dataset& produtos);
