#pragma once
// The shop floor's price check: a scanned bar code, a product code, or "-"
// and a reference.

#include <QString>

class Dataset;

// Reopens `products` (a query on PRODUTOS) on what `typed` finds: by
// reference after a "-"; otherwise by main bar code, then by extra bar code,
// then by product code. Answers whether a product was found.
bool runPriceCheck(Dataset& products, const QString& typed);

// Reopens `products` on the product of that code.
bool listProduct(Dataset& products, const QString& code);
