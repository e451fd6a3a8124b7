#pragma once
// The label layouts of the thermal product label screens: one product's
// fields queued on the label component, in tenths of a millimetre (PPLA rows
// from the bottom edge, EPL2 rows from the top).

#include "labels/component/labelerror.h"
#include "labels/component/productbarcode.h"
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
    Currency prazo;  // the instalment price; 0 when the product has none
    QString referencia;
};

// A product's label refused for its bar code before anything of it was
// queued, the message naming the product.
class BarcodeRefused : public LabelError {
public:
    // `why` names the product and what is wrong with its code.
    explicit BarcodeRefused(const QString& why);
    // Its Code 128 does not fit the three-across columns even at one dot a module.
    static BarcodeRefused tooWide(const ProductLabel& product);
};

// The product of the dataset's current row.
ProductLabel productLabelFrom(const Dataset& products);

// The bar code of the product's `barras` in the label's language; throws
// BarcodeRefused when Code 128 cannot carry it (unprintableBarcode). Every layout
// takes it before it queues anything, so a refused label sends nothing.
LabelBarcode productBarcode(const ProductLabel& product, LabelLanguage language);

// One across, 3 x 2 cm. `shown` is the product as listed (with the purchase
// item's price and cost when opened from the goods receipt), `stored` as read
// again from PRODUTOS; `comCus` 1 adds the cost code to the second line.
void queueSingleAcrossPpla(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte, int comCus);
void queueSingleAcrossEpl2(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte);

// Two across: `fonte` is the description's vertical multiplier on PPLA.
void queueTwoAcrossPpla(TZEDuETQ& etq, const ProductLabel& product, int fonte);
void queueTwoAcrossPplb(TZEDuETQ& etq, const ProductLabel& product);

// One across, 4 x 3 cm, under the company's trade name. `shown` is the grid
// row, `stored` the product as read again from PRODUTOS.
void queueFourByThreePpla(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte,
                          const QString& tradeName);
void queueFourByThreeEpl2(TZEDuETQ& etq, const ProductLabel& shown, const ProductLabel& stored, int fonte,
                          const QString& tradeName);

// The three-across layouts give the job the print width of a 4 in stock. A
// Code 128 gets the widest module, from the layout's 2 dots down to 1, that
// keeps it and its quiet zones inside its column; when none does they throw
// BarcodeRefused::tooWide before queuing anything.

// Three across, 3 x 2 cm; also the range run of the tear-off labels.
void queueThreeAcrossPpla(TZEDuETQ& etq, const ProductLabel& product);
void queueThreeAcrossPplb(TZEDuETQ& etq, const ProductLabel& product);

// Three tear-off labels across, 3.5 x 5.5 cm: a part turned by 90 degrees
// with the company name, and a stub with the price.
void queueTearOffPpla(TZEDuETQ& etq, const ProductLabel& product, const QString& companyName);

// Three 5 x 3 cm labels across on ZPL II: the price (the instalment price
// when there is one), or with `reference` the product's reference.
void queueThreeAcrossZpl(TZEDuETQ& etq, const ProductLabel& product, bool reference);
