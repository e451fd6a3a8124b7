#pragma once
// The product lookup of the invoice emission screen: a typed or scanned text
// resolved as a scale label (code and price or weight inside), a product
// code, a bar code or an extra bar code of BARRAS. A label's price or weight
// is not used: the item takes the product's own price.

#include "nfe/screens/documentrow.h"

class Connection;

struct ProdutoNota {
    bool encontrado = false;
    DocumentRow produto;  // the PRODUTOS row; empty when not found
};

// `tipoLoja` "COME" reads no labels.
ProdutoNota BuscaProdutoNota(Connection& db, const QString& texto, const QString& tipoLoja);
