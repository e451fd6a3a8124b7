#pragma once
// Plain rules of the keyboard quote and order screen (Tfrmbalcao1): typed
// numbers, the cost shown in code, the customer's CPF or CNPJ, the order
// discount that needs the supervisor, the customer's item limit, the stock
// rule of the product lookup.

#include "platform/text/currency.h"

#include <QString>

// A quantity, price or count typed in a field: empty or not a number is 0.
Currency typedAmount(const QString& text);
int typedCount(const QString& text);

// MostraCustoCodificado: the cost x 100 without trailing zeros, each digit 1
// to 9 and 0 replaced by the letter at its place in `formula` (removed when
// the formula is shorter). Empty for a cost of 0 or less.
QString codedCost(Currency cost, const QString& formula);

// A customer has a CNPJ of 14 digits or more, or a CPF of 11 or more, once
// ".", "-", "/" and "\" are taken out.
bool hasCpfOrCnpj(const QString& cpf, const QString& cgc);

// The discount as a percentage of the products total, to the two decimals
// "Desc.%" shows them (halves up); 0 without a total.
Currency discountPercent(Currency discount, Currency productsTotal);
// Whether the percentage is above DESCONTOMAX (equal passes).
bool discountNeedsSupervisor(Currency percent, Currency maximum);

// CLI_IP: the first three characters as a number; above 0 it limits the
// items of a document. A new item is refused once the document has more items
// than the limit.
bool itemLimitReached(const QString& cliIp, int itemsPosted);

// A product with no stock (QTDATUAL not above 0) is refused for "COMPA_CALHA"
// shops (any case) and for companies with EMP_VENDEZERO "N".
bool refusesWithoutStock(const QString& tipoLoja, const QString& vendeZero);
