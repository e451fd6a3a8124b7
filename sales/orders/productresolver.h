#pragma once
// The quote screens' own product resolver: a typed code is a reference (when
// references serve as codes), a bar code (longer codes), a product code
// (short codes) or an extra bar code, in that order.

#include "platform/text/currency.h"
#include "sales/orders/quotevariant.h"

#include <optional>

class Connection;
class QString;

// The product code the text resolves to, or nothing. `compraRef` is the
// COMPRAREF setting.
std::optional<int> resolveProduct(Connection& db, const QuotePolicy& policy, const QString& text,
                                  const QString& compraRef);

// The unit price proposed for a line: the instalment price when set, unless
// the payment form sells at the cash price ("V").
Currency proposedPrice(Currency preco, Currency prprazo, const QString& fpgPreco);
