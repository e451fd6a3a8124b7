#pragma once
// Product lookup of the sale and stock screens: resolves a typed or scanned
// code to a product of the shared `tblproduto` and prices it for the current
// customer of `tblcliente`.

class QString;

// Product codes, bar codes and references are kept in columns of this many
// characters (PRO_CODBARRAS, REFERENCIA, BARRAS.PRO_BARRAS): a longer text
// (a misread, a pasted text) is no product's, and is not searched.
inline constexpr int ProductCodeLength = 20;

// Searches by product code, bar code or extra bar code in the order
// `gSatReferen` and the code's length call for. When found, `tblproduto`
// stays on the product and gProCodigo, gProPreco and gProUnidade are set;
// otherwise `tblproduto` is left empty and the globals keep their values.
// `modo` "V" prices at PRECO; any other mode at PRPRAZO when it is set.
bool BuscaProduto(const QString& codigo, const QString& modo);
