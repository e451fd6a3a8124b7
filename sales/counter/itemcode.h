#pragma once
// What the default counter's code field holds and how its product is found
// (`LocalizaProduto`): a bar code, an extra bar code, a reference, a product
// code, or one of three scale-label layouts that carry a product code with a
// price or a weight.

#include "platform/text/currency.h"

#include <QString>

class Dataset;

enum class CodeSearchKind {
    BarCode,  // bar code, then extra bar code (SATREFEREN "B")
    Reference,
    PriceLabel,  // "2" + four-digit code + item total in cents
    ValueLabel,  // five-digit code + value in cents
    WeightLabel,  // five-digit code + weight in grams
    ProductCode,
    BarCodeThenCode,  // bar code, extra bar code, then (short texts) product code
};

struct CodeSearch {
    CodeSearchKind kind = CodeSearchKind::ProductCode;
    QString text;  // the bar code or reference searched, and what the field shows
    int productCode = 0;
    Currency labelAmount;  // the label's total, value or weight
    bool codeFallback = false;  // BarCodeThenCode: try productCode last
};

// How the text of the code field is searched, given the search order
// (`SATREFEREN`) and the store type (scale labels are never read for "COME").
CodeSearch planCodeSearch(const QString& text, const QString& satReferen, const QString& tipoLoja);

enum LocalizaResult { ProdutoEncontrado = 0, ProdutoNaoEncontrado = 1, ProdutoSemEstoque = 2 };

struct ResolvedCode {
    LocalizaResult result = ProdutoNaoEncontrado;
    Currency pendingQuantity;  // from a label; 0 when none
    Currency itemTotal;  // from a price label; 0 when none
    // A label priced on a product without price: the operator types the price.
    bool needsPrice = false;
};

// Runs the search on `produto` ("select * from produtos ...", left on the
// product found or empty); a product found without stock is refused when
// `sellWithoutStock` is false.
ResolvedCode LocalizaProduto(const CodeSearch& search, Dataset& produto, bool sellWithoutStock);
