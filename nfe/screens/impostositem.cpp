/*
 * Computes the ICMS, IPI and substitution values of an item and applies the same rule again to a
 * whole stored document. CalculaImpostos works only on the ValoresDoItem it is given, while
 * RecalculaImpostos does the database work around it: it reads the header once, fills one
 * ValoresDoItem per item row, and writes the rates and taxes back. The rates come from the product
 * and its state row or from the item's own columns, as the caller chooses. The document's totals
 * are refreshed last, inside the same transaction.
 */
#include "nfe/screens/impostositem.h"

#include "nfe/screens/documentrow.h"
#include "nfe/screens/rateio.h"
#include "nfe/screens/sonumeros.h"
#include "platform/db/connection.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const Currency Cem(100);

// Rounds first and then lifts a negative to zero, so typed values, bases and taxes that pass
// through here are never below zero.
Currency centavos(Currency valor) { return std::max(valor.rounded(2), Currency()); }

Currency porcento(Currency valor, Currency taxa) { return centavos(valor * taxa / Cem); }

}  // namespace

ImpostosDoItem CalculaImpostos(const ValoresDoItem& v) {
    const AliquotasDoItem& a = v.aliquotas;
    ImpostosDoItem r;
    // The IPI comes first because the ICMS base of a final consumer and the substitution base both
    // add it. A typed value wins even when it is 0, since the test is whether the optional holds a
    // value.
    r.ipi = v.ipiDigitado ? centavos(*v.ipiDigitado) : porcento(v.total, a.aliqipi);
    // For example 100.00 less a discount of 10.00, plus 5.00 freight and 2.00 other charges, gives
    // 97.00.
    const Currency operacao = v.total - v.desconto + v.frete + v.seguro + v.outras;
    if (v.grupo.proprio && v.tributa && a.alicms > Currency()) {
        const Currency valor = operacao + (v.consumidorFinal ? r.ipi : Currency());
        // With 97.00 and a reduction of 33.33 the base is 66.67%, 64.67, and a rate of 18 then
        // gives 11.64. The `true` makes a reduction of 100 count as none, so the base stays whole.
        r.base =
            v.baseDigitada ? centavos(*v.baseDigitada) : porcento(valor, PercentualBase(a.alicms, a.reducao, true));
        r.icms = porcento(r.base, a.alicms);
    }
    // Tested before the substitution branch, so a tax already retained is only rounded and never
    // computed again.
    if (v.grupo.retido) {
        r.baseSubst = centavos(v.baseSubstRetida);
        r.icmsSubst = centavos(v.icmsSubstRetido);
    } else if (v.grupo.substituicao) {
        // A typed base comes first, then the price list, then the margin. By price list, 10 units
        // at a margin of 2.50 give 25.00. By margin, 97.00 plus 3.00 IPI with no reduction and a
        // margin of 40 give 100.00 × 1.40 = 140.00.
        r.baseSubst = v.baseSubstDigitada ? centavos(*v.baseSubstDigitada)
                      : v.pauta           ? centavos(v.quantidade * a.mva)
                                : centavos((operacao + r.ipi) * (Cem - a.reducst) / Cem * (Currency(1) + a.mva / Cem));
        // Needs r.icms already settled, because the item's own ICMS is deducted: 140.00 at 18% is
        // 25.20, less 11.64 leaves 13.56.
        r.icmsSubst = v.icmsSubstDigitado ? centavos(*v.icmsSubstDigitado)
                                          : IcmsSubstituicao(r.baseSubst, a.aliqst, r.icms).rounded(2);
    }
    // Last, so that a base whose tax came out as zero, even a typed one, is cleared with it.
    return AjustaAoGrupo(r, v.grupo);
}

bool ConsumidorFinal(const QString& cnpjCpf, const QString& inscricao, const QString& consumidorFinal) {
    const QString documento = SoNumeros(cnpjCpf.trimmed());
    const QString ie = SoNumeros(inscricao.trimmed());
    // A CPF has 11 digits and a CNPJ 14, so a length under 12 means a CPF or an empty document.
    return documento.size() < 12 || ie.isEmpty() || ie == u"ISENTO"_s || consumidorFinal.trimmed() == u"S"_s;
}

AliquotasDoItem AliquotasDoProduto(const DocumentRow& produto, const DocumentRow& estado) {
    AliquotasDoItem a;
    a.alicms = produto.money(u"ALIQUOTA"_s);
    a.reducao = produto.money(u"REDUCAO"_s);
    a.aliqipi = produto.money(u"IPI"_s);
    a.reducst = produto.money(u"REDUCST"_s);
    // The choice is made by row, not by column: a state row that is found supplies all six rates.
    // Without one, the internal rate repeats the product's ICMS rate, and the two shares and the
    // fund stay at zero.
    if (estado.found()) {
        a.mva = estado.money(u"CFE_MVA"_s);
        a.alinterna = estado.money(u"CFE_ALINTERNA"_s);
        a.aliqst = estado.money(u"CFE_ALIQ"_s);
        a.interna = estado.money(u"CFE_PARTINTERNA"_s);
        a.destino = estado.money(u"CFE_PARTDEST"_s);
        a.funpobr = estado.money(u"CFE_FUNDOPBR"_s);
    } else {
        a.mva = produto.money(u"PRO_IVA"_s);
        a.alinterna = a.alicms;
        a.aliqst = produto.money(u"PRO_ALISUB"_s);
    }
    return a;
}

namespace {

AliquotasDoItem aliquotasGuardadas(const DocumentRow& item) {
    AliquotasDoItem a;
    a.alicms = item.money(u"ITE_ALICMS"_s);
    // The one rate not read from the item's columns: P_REDUCAO is the alias the query gives the
    // product's reduction, and the update below does not store it.
    a.reducao = item.money(u"P_REDUCAO"_s);
    a.aliqipi = item.money(u"ITE_ALIQIPI"_s);
    a.reducst = item.money(u"ITE_REDUCST"_s);
    a.mva = item.money(u"ITE_MVAST"_s);
    a.aliqst = item.money(u"ITE_ALIQICMSSUB"_s);
    a.alinterna = item.money(u"ITE_ALINTERNA"_s);
    a.interna = item.money(u"ITE_INTERNA"_s);
    a.destino = item.money(u"ITE_DESTINO"_s);
    a.funpobr = item.money(u"ITE_FUNPOBR"_s);
    return a;
}

}  // namespace

void RecalculaImpostos(Connection& db, int empresa, int orcamento, FonteDasAliquotas fonte) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    std::optional<TransactionGuard> transacao;
    // A caller that already has a transaction open keeps control of it, and the commit at the end
    // is then left to that caller.
    if (!db.inTransaction()) transacao.emplace(db);
    const DocumentRow doc = DocumentRow::first(
        db,
        u"select o.orc_uf, o.onf_clicnpj, o.onf_cliinscr, o.orc_consufinal, c.cfo_imposto, e.emp_simples "
        "from orcamento o left join cfo c on c.cfo_codigo = o.cfo_codigo "
        "left join empresa e on e.emp_empresa = o.emp_codigo where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        chave);
    const bool consumidor =
        ConsumidorFinal(doc.text(u"ONF_CLICNPJ"_s), doc.text(u"ONF_CLIINSCR"_s), doc.text(u"ORC_CONSUFINAL"_s));
    // The left joins keep an item whose product or state row does not exist. The state is tested
    // in the join condition for the same reason: in the where clause it would drop such items and
    // leave their taxes untouched.
    const QList<DocumentRow> itens = DocumentRow::all(
        db,
        u"select i.*, p.pro_codigo as p_codigo, p.reducao as p_reducao, p.aliquota, p.reducao, p.ipi, p.reducst, "
        "p.pro_iva, p.pro_alisub, p.ivapauta, s.cfe_estado, s.cfe_mva, s.cfe_alinterna, s.cfe_aliq, s.cfe_partinterna, "
        "s.cfe_partdest, s.cfe_fundopbr from itensorca i left join produtos p on p.pro_codigo = i.pro_codigo "
        "left join cfoestado s on s.cfo_codigo = i.cfo_codigo and s.cfe_estado = :uf "
        "where i.emp_codigo = :emp and i.orc_numero = :orc order by i.ite_item"_s,
        {{u"emp"_s, empresa}, {u"orc"_s, orcamento}, {u"uf"_s, doc.trimmed(u"ORC_UF"_s)}});
    for (const DocumentRow& item : itens) {
        // The typed optionals stay empty here, so a base or tax the operator typed earlier gives
        // way to the computed one.
        ValoresDoItem v;
        v.quantidade = item.money(u"ITE_QUANTIDADE"_s);
        v.pauta = item.trimmed(u"IVAPAUTA"_s) == u"P"_s;
        v.total = item.money(u"ITE_TOTAL"_s);
        v.desconto = item.money(u"ITE_DESCONTO"_s);
        v.frete = item.money(u"ITE_FRETE"_s);
        v.outras = item.money(u"ITE_OUTRAS"_s);
        // An item whose product is not found keeps its stored rates even when the products were
        // asked for.
        const bool doProduto = fonte == FonteDasAliquotas::Produto && !item.value(u"P_CODIGO"_s).isNull();
        // The joined row serves as product and as state row alike. When the join found no state,
        // an empty row takes its place so that the product's own margin and rates are used.
        v.aliquotas = doProduto ? AliquotasDoProduto(item, item.value(u"CFE_ESTADO"_s).isNull() ? DocumentRow() : item)
                                : aliquotasGuardadas(item);
        v.grupo = GrupoDoItem(doc.text(u"EMP_SIMPLES"_s), item.text(u"ITE_STRIB"_s), item.text(u"ITE_CSOSN"_s));
        v.tributa = doc.trimmed(u"CFO_IMPOSTO"_s) == u"S"_s;
        v.consumidorFinal = consumidor;
        // Used only for a group that retains an earlier substitution, whose stored values are
        // written back instead of being lost.
        v.baseSubstRetida = item.money(u"ITE_BASEICMSSUB"_s);
        v.icmsSubstRetido = item.money(u"ITE_ICMSSUB"_s);
        const ImpostosDoItem r = CalculaImpostos(v);
        const AliquotasDoItem& a = v.aliquotas;
        // The rates are stored along with the taxes, so a later run with FonteDasAliquotas::Item
        // starts from the rates used here.
        db.execute(
            u"update itensorca set ite_alicms = :alicms, ite_aliqipi = :aliqipi, ite_reducst = :reducst, "
            "ite_mvast = :mva, ite_aliqicmssub = :aliqst, ite_alinterna = :alinterna, ite_interna = :interna, "
            "ite_destino = :destino, ite_funpobr = :funpobr, ite_baseicms = :base, ite_icms = :icms, "
            "ite_ipi = :ipi, ite_baseicmssub = :basesub, ite_icmssub = :icmssub "
            "where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s,
            {{u"alicms"_s, currencyValue(a.alicms)},
             {u"aliqipi"_s, currencyValue(a.aliqipi)},
             {u"reducst"_s, currencyValue(a.reducst)},
             {u"mva"_s, currencyValue(a.mva)},
             {u"aliqst"_s, currencyValue(a.aliqst)},
             {u"alinterna"_s, currencyValue(a.alinterna)},
             {u"interna"_s, currencyValue(a.interna)},
             {u"destino"_s, currencyValue(a.destino)},
             {u"funpobr"_s, currencyValue(a.funpobr)},
             {u"base"_s, currencyValue(r.base)},
             {u"icms"_s, currencyValue(r.icms)},
             {u"ipi"_s, currencyValue(r.ipi)},
             {u"basesub"_s, currencyValue(r.baseSubst)},
             {u"icmssub"_s, currencyValue(r.icmsSubst)},
             {u"emp"_s, empresa},
             {u"orc"_s, orcamento},
             {u"pro"_s, item.value(u"PRO_CODIGO"_s)},
             {u"item"_s, item.value(u"ITE_ITEM"_s)}});
    }
    // After the loop, so the items already hold their new taxes, and before the commit, so items
    // and totals are stored together.
    AtualizaTotaisNota(db, empresa, orcamento, false, false);
    if (transacao) transacao->commit();
}
