#pragma once
// Splitting one goods-receipt line into several products: the data module's
// in-memory `tbldesmem` collects the new lines, each a copy of the invoice
// line with its own product, quantity and price, and its share of the line's
// taxes by quantity.

#include "platform/text/currency.h"

#include <QString>

class Dataset;

// Makes `desmem` an empty in-memory dataset with the fields of the invoice
// lines of `lines` (open or not), in their order.
void recreateItemSplit(Dataset& desmem, Dataset& lines);

// Whether `desmem` already holds a line of `product`.
bool splitHoldsProduct(Dataset& desmem, int product);

struct SplitLine {
    int product = 0;
    QString description;
    Currency quantity;
    Currency unitPrice;
};

// Appends and posts the new line, copied from the current row of `line`.
// Throws std::domain_error for a quantity of 0.
void appendSplitLine(Dataset& desmem, const Dataset& line, const SplitLine& split);
