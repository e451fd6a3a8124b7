#pragma once
// The tax groups of an item of a note built from a sales document's item
// (ITENSORCA), the same for every note the system makes: the ICMS with only
// what its group carries, the IPI at its rate on the goods, and the PIS and
// COFINS of the issuer's regime.

#include "nfe/model/generalcodes.h"
#include "platform/text/currency.h"

#include <QString>

struct TImposto;
struct TProd;

// What the document's item holds of its taxes, and how its product has
// them computed.
struct ImpostosGuardados {
    QString strib, csosn;  // ITE_STRIB (origin and CST), ITE_CSOSN
    Currency baseicms, alicms, icms;
    Currency baseicmssub, aliqicmssub, icmssub, mvast, reducst;
    Currency ipi, aliqipi;
    Currency reducao;  // the product's REDUCAO: the per cent its ICMS base is reduced by
    bool pauta = false;  // the product's IVAPAUTA "P": substitution on a list price per unit (in ITE_MVAST)
};

// ImpostosGuardados of an item row (ITENSORCA joined with its product's
// REDUCAO as P_REDUCAO and IVAPAUTA as P_IVAPAUTA) read by column name
// through text() and money().
template <class Linha>
ImpostosGuardados ImpostosDaLinha(const Linha& item) {
    ImpostosGuardados g;
    g.strib = item.text(QStringLiteral("ITE_STRIB"));
    g.csosn = item.text(QStringLiteral("ITE_CSOSN"));
    g.baseicms = item.money(QStringLiteral("ITE_BASEICMS"));
    g.alicms = item.money(QStringLiteral("ITE_ALICMS"));
    g.icms = item.money(QStringLiteral("ITE_ICMS"));
    g.baseicmssub = item.money(QStringLiteral("ITE_BASEICMSSUB"));
    g.aliqicmssub = item.money(QStringLiteral("ITE_ALIQICMSSUB"));
    g.icmssub = item.money(QStringLiteral("ITE_ICMSSUB"));
    g.mvast = item.money(QStringLiteral("ITE_MVAST"));
    g.reducst = item.money(QStringLiteral("ITE_REDUCST"));
    g.ipi = item.money(QStringLiteral("ITE_IPI"));
    g.aliqipi = item.money(QStringLiteral("ITE_ALIQIPI"));
    g.reducao = item.money(QStringLiteral("P_REDUCAO"));
    g.pauta = item.text(QStringLiteral("P_IVAPAUTA")).trimmed() == QStringLiteral("P");
    return g;
}

struct RegimeDoEmitente {
    TdfCRT crt = TdfCRT::crtRegimeNormal;
    bool simples = false;  // EMP_SIMPLES "1"
    Currency pis, cofins;  // EMP_PIS, EMP_COFINS: the normal regime's rates
};

// A devolution returns the IPI in vIPIDevol, never in the IPI group too.
void PreencherImpostos(TImposto& imposto, const TProd& prod, const ImpostosGuardados& item,
                       const RegimeDoEmitente& emitente, bool devolucao);
