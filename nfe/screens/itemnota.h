#pragma once
// The money and tax values of an item typed on the invoice emission screen,
// the promotion that may price it, its CEST, and the totals of the header
// when the operator finishes the items (F11).

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>
#include <optional>

class Connection;

// The promotion price of the product today: the first current promotion
// with a price above 0 and either no quantity limit (PRO_QTDE 0) or fewer
// sold than the limit.
std::optional<Currency> PrecoPromocional(Connection& db, int produto, QDate hoje);

// The ICMS base percentage: 100 − REDUCAO when the item pays ICMS, else 0;
// with `zeroComoCem`, a result of 0 counts as 100 (no reduction).
Currency PercentualBase(Currency alicms, Currency reducao, bool zeroComoCem);
// `valor` × `percentual` / 100, rounded to four decimals.
Currency Percentual(Currency valor, Currency percentual);

// ITE_TOTCUSMED: the average cost, or the cost when the average is above 1,000,000.
Currency CustoMedioTotal(Currency quantidade, Currency custo, Currency custoMedio);

// ITE_COMISSAO: the payment form's rate when above 0, else the salesperson's;
// nothing for a product whose group has PROPRIO "N".
Currency Comissao(Currency total, Currency comissaoForma, Currency comissaoVendedor, const QString& proprio);

// The CEST of an NCM from tab_cest, by the whole NCM, then its first 4, then
// its first 2 characters; empty when none.
QString BuscaCest(Connection& db, const QString& ncm);

// The header columns that finishing the items sets from the items' sums and
// weights and the header's other expenses, freight, substitution ICMS and IPI.
QVariantMap FinalizaItens(Connection& db, int empresa, int orcamento, Currency outras, Currency frete, Currency icmssub,
                          Currency ipi);
