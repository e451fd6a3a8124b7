#pragma once
// The money and tax values of an item typed on the invoice emission screen,
// the promotion that may price it, its CEST, and the totals of the header
// when the operator finishes the items (F11).

#include "nfe/model/totaisnota.h"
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

// The issuer's regime of a company by its EMP_SIMPLES: "1" Simples
// Nacional, "0" the normal regime, anything else Simples Nacional over the
// sub-limit (which writes the CST groups).
TdfCRT RegimeDaEmpresa(const QString& simples);
// The ICMS group of an item by its company's EMP_SIMPLES and its ITE_STRIB
// and ITE_CSOSN.
GrupoIcms GrupoDoItem(const QString& simples, const QString& strib, const QString& csosn);

// An item's tax values (ITE_BASEICMS, ITE_ICMS, ITE_BASEICMSSUB,
// ITE_ICMSSUB, ITE_IPI).
struct ImpostosDoItem {
    Currency base, icms, baseSubst, icmsSubst, ipi;
};
// What the item keeps: no tax below zero, nothing of a kind its group does
// not carry, and a zero tax zeroes its base; the values of a substitution
// charged before are kept as they are.
ImpostosDoItem AjustaAoGrupo(ImpostosDoItem valores, GrupoIcms grupo);
// The substitution ICMS of an item: its substitution base × rate less its
// own ICMS, 0 when that is not above zero.
Currency IcmsSubstituicao(Currency baseSubst, Currency aliquota, Currency icmsProprio);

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
