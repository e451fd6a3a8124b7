#pragma once
// The label layouts of the thermal product label screens: one product's
// fields queued on the label component, in tenths of a millimetre (PPLA rows
// from the bottom edge, EPL2 rows from the top).

#include "platform/text/currency.h"

#include <QString>

class Dataset;
class TZEDuETQ;

// What a label shows of one product.
struct ProductLabel {
    int codigo = 0;
    QString descricao;
    QString barras;
    Currency preco;
    Currency custo;
};

// The product of the dataset's current row.
ProductLabel productLabelFrom(const Dataset& products);

// One across, 3 x 2 cm. `shown` is the product as listed (with the purchase
// item's price and cost when opened from the goods receipt), `stored` as read
// again from PRODUTOS; `comCus` 1 adds the cost code to the second line.
void queueSingleAcrossPpla(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte, int comCus);
void queueSingleAcrossEpl2(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte);

// Two across: `fonte` is the description's vertical multiplier on PPLA.
void queueTwoAcrossPpla(TZEDuETQ& etq, const ProductLabel& product, int fonte);
void queueTwoAcrossPplb(TZEDuETQ& etq, const ProductLabel& product);

// Three across, 3 x 2 cm.
void queueThreeAcrossPpla(TZEDuETQ& etq, const ProductLabel& product);
void queueThreeAcrossPplb(TZEDuETQ& etq, const ProductLabel& product);
