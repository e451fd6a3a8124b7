/*
 * Holds the small rules that price and tax a note's item, and gathers the header values once the
 * items are finished. Most functions are plain arithmetic on Currency; the promotion, the CEST and
 * the final totals read the database, and nothing here writes to it. GrupoDoItem decides which
 * taxes an item may carry, and AjustaAoGrupo enforces that decision on values already computed.
 */
#include "nfe/screens/itemnota.h"

#include "nfe/screens/documentrow.h"
#include "nfe/screens/rateio.h"
#include "platform/db/connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
const Currency Cem(100);
const Currency LimiteCustoMedio(1000000);
}  // namespace

std::optional<Currency> PrecoPromocional(Connection& db, int produto, QDate hoje) {
    // Both end days are included, and only the earliest row by PRO_DATA is examined.
    const DocumentRow promocao = DocumentRow::first(
        db,
        u"select * from promocao where pro_codigo = :produto and pro_inicio <= :inicio and pro_fim >= :fim "
        "order by pro_data"_s,
        {{u"produto"_s, produto}, {u"inicio"_s, hoje}, {u"fim"_s, hoje}});
    if (!promocao.found()) return std::nullopt;
    const Currency preco = promocao.money(u"PRO_PRECOV"_s);
    const Currency limite = promocao.money(u"PRO_QTDE"_s);
    if (preco <= Currency()) return std::nullopt;
    // With a limit of 10, the tenth unit sold ends the promotion; a limit of 0 skips the test.
    if (limite != Currency() && promocao.money(u"PRO_VENDIDOS"_s) >= limite) return std::nullopt;
    return preco;
}

Currency PercentualBase(Currency alicms, Currency reducao, bool zeroComoCem) {
    if (alicms <= Currency()) return {};
    const Currency base = Cem - reducao;
    // A reduction of 33.33 gives 66.67. A reduction of 100 gives 0, or 100 when `zeroComoCem` is
    // set.
    return zeroComoCem && base == Currency() ? Cem : base;
}

Currency Percentual(Currency valor, Currency percentual) { return valor * percentual / 100; }

TdfCRT RegimeDaEmpresa(const QString& simples) {
    // The text is compared as it stands, so an empty or padded value falls to the last regime.
    if (simples == u"1") return TdfCRT::crtSimplesNacional;
    return simples == u"0" ? TdfCRT::crtRegimeNormal : TdfCRT::crtSimplesExcessoReceita;
}

GrupoIcms GrupoDoItem(const QString& simples, const QString& strib, const QString& csosn) {
    return GrupoDoIcms(RegimeDaEmpresa(simples), CstDaSituacao(strib), CsosnDoCodigo(csosn.trimmed()));
}

ImpostosDoItem AjustaAoGrupo(ImpostosDoItem valores, GrupoIcms grupo) {
    const Currency zero;
    // Negatives go first so that the zero tests below catch them too: an ICMS of -0.01 becomes 0
    // and takes its base with it.
    for (Currency* valor : {&valores.base, &valores.icms, &valores.baseSubst, &valores.icmsSubst, &valores.ipi})
        *valor = std::max(*valor, zero);
    if (!grupo.proprio || valores.icms == zero) valores.base = valores.icms = zero;
    // Must come before the substitution test, which would clear the retained base and tax.
    if (grupo.retido) return valores;
    if (!grupo.substituicao || valores.icmsSubst == zero) valores.baseSubst = valores.icmsSubst = zero;
    return valores;
}

Currency IcmsSubstituicao(Currency baseSubst, Currency aliquota, Currency icmsProprio) {
    // A base of 50.00 at 18 gives 9.00; with an own ICMS of 12.00 the result is 0, not -3.00.
    return std::max(Percentual(baseSubst, aliquota) - icmsProprio, Currency());
}

Currency CustoMedioTotal(Currency quantidade, Currency custo, Currency custoMedio) {
    return quantidade * (custoMedio > LimiteCustoMedio ? custo : custoMedio);
}

Currency Comissao(Currency total, Currency comissaoForma, Currency comissaoVendedor, const QString& proprio) {
    if (proprio == u"N") return {};
    return Percentual(total, comissaoForma > Currency() ? comissaoForma : comissaoVendedor);
}

QString BuscaCest(Connection& db, const QString& ncm) {
    const QString aparado = ncm.trimmed();
    if (aparado.isEmpty()) return {};
    // For 22030000 the lookups are 22030000, 2203 and 22, each an exact match on the table's NCM.
    // A row with a null CEST does not stop the search.
    for (const int tamanho : {int(aparado.size()), 4, 2}) {
        const QVariant cest =
            db.value(u"select first 1 cest from tab_cest where ncm = :ncm"_s, {{u"ncm"_s, aparado.left(tamanho)}});
        if (!cest.isNull()) return cest.toString().trimmed();
    }
    return {};
}

QVariantMap FinalizaItens(Connection& db, int empresa, int orcamento, Currency outras, Currency frete, Currency icmssub,
                          Currency ipi) {
    const TotaisItens t = LerTotaisItens(db, empresa, orcamento);
    // The products' own weights: this database keeps no batch weights.
    const DocumentRow pesos = DocumentRow::first(
        db,
        u"select sum(p.pesoliq * i.ite_quantidade) as liq, sum(p.pesobr * i.ite_quantidade) as bruto "
        "from itensorca i join produtos p on p.pro_codigo = i.pro_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orc"_s,
        {{u"emp"_s, empresa}, {u"orc"_s, orcamento}});
    const Currency icms = t.icms;
    // Other expenses, freight, substitution ICMS and IPI come from the arguments, not from the
    // items' sums. Items of 100.00 less 10.00, plus 2.00, 5.00, 13.56 and 3.00, total 113.56. The
    // item's own ICMS is not added, being already inside the price.
    return {{u"ONF_BASEICMS"_s, currencyValue(t.base)},
            {u"ONF_ICMS"_s, currencyValue(icms)},
            {u"ONF_PESOBR"_s, currencyValue(pesos.money(u"BRUTO"_s))},
            {u"ONF_PESOLIQ"_s, currencyValue(pesos.money(u"LIQ"_s))},
            {u"ORC_DESCONTO"_s, currencyValue(t.desconto)},
            {u"ONF_SUBCOBR"_s, currencyValue(icmssub)},
            {u"ONF_ICMCOBR"_s, currencyValue(icms)},
            {u"ONF_TOTAL"_s, currencyValue(t.total - t.desconto + outras + frete + icmssub + ipi)}};
}
