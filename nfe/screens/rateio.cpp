/*
 * Splits an amount over a document's items in proportion to their totals, then stores the parts
 * and what is computed from them. A RateioNota call loads the items, takes the products total from
 * LerTotaisItens, lets one of the Rateia functions change the loaded copies and hands them to
 * gravar. The order there matters: item rows first, then their taxes, then the document's row,
 * which AtualizaTotaisNota sums from the stored items. A discount skips that last step.
 */
#include "nfe/screens/rateio.h"

#include "nfe/screens/documentrow.h"
#include "nfe/screens/impostositem.h"
#include "nfe/screens/itemnota.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

const Currency CemPorCento(100);

// The item's share of the products total, in per cent.
Currency participacao(const ItemRateio& item, Currency totalProdutos) {
    // Without a products total there is nothing to divide by. The share is then zero, and the
    // whole amount falls to the item that takes the difference.
    if (totalProdutos == Currency()) return {};
    return item.total * CemPorCento / totalProdutos;
}

// In cents: the note carries each item's part with two decimals, and the
// item that takes the difference makes the parts add up to the amount.
Currency parte(const ItemRateio& item, Currency valor, Currency totalProdutos) {
    return (valor / 100 * participacao(item, totalProdutos)).rounded(2);
}

// Each item's part of `valor` in `campo`; `acerto` takes what the parts
// missed or passed.
void reparte(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, Currency ItemRateio::*campo,
             ItemRateio& acerto) {
    Currency soma;
    for (ItemRateio& item : itens) {
        // A zero or negative amount is not spread: it clears the field on each item.
        item.*campo = valor <= Currency() ? Currency() : parte(item, valor, totalProdutos);
        soma += item.*campo;
    }
    // `acerto` is one of `itens` and already holds its own part, hence the +=. For 10.00 over
    // three items of 100.00 the parts are 3.33 each, 9.99 in all, and the last item ends at 3.34.
    if (valor > Currency()) acerto.*campo += valor - soma;
}

}  // namespace

void RateiaDesconto(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c) {
    // front() below needs at least one item.
    if (itens.empty()) return;
    Currency soma;
    for (ItemRateio& item : itens) {
        item.desconto = parte(item, valor, totalProdutos);
        // Counted in `soma` too, so the discounts still add up to `valor`. With 10.00 over items
        // of 60.00 and 40.00, the second with 2.00 from its coupon, both get 6.00 and the first
        // then drops to 4.00.
        if (c.modoCupom) item.desconto += item.descupom;
        soma += item.desconto;
    }
    itens.front().desconto += valor - soma;
}

void RateiaFrete(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos) {
    if (!itens.empty()) reparte(itens, valor, totalProdutos, &ItemRateio::frete, itens.back());
}

void RateiaOutras(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos) {
    if (!itens.empty()) reparte(itens, valor, totalProdutos, &ItemRateio::outras, itens.back());
}

TotaisItens LerTotaisItens(Connection& db, int empresa, int orcamento) {
    const QList<DocumentRow> itens = DocumentRow::all(
        db,
        u"select i.ite_total, i.ite_baseicms, i.ite_icms, i.ite_baseicmssub, i.ite_icmssub, i.ite_ipi, i.ite_frete, "
        "i.ite_outras, i.ite_desconto, i.ite_strib, i.ite_csosn, e.emp_simples from itensorca i "
        "left join empresa e on e.emp_empresa = i.emp_codigo where i.emp_codigo = :emp and i.orc_numero = :orc"_s,
        {{u"emp"_s, empresa}, {u"orc"_s, orcamento}});
    TotaisItens t;
    for (const DocumentRow& item : itens) {
        // Rounded before adding, not after: two values of 1.114 count as 1.11 each and give 2.22,
        // where rounding their sum would give 2.23.
        const auto valor = [&](const char* coluna) { return item.money(QString::fromLatin1(coluna)).rounded(2); };
        // The group decides only whether the ICMS and substitution columns count; the other
        // columns are summed for each item.
        const GrupoIcms grupo =
            GrupoDoItem(item.text(u"EMP_SIMPLES"_s), item.text(u"ITE_STRIB"_s), item.text(u"ITE_CSOSN"_s));
        t.total += valor("ITE_TOTAL");
        if (grupo.proprio) {
            t.base += valor("ITE_BASEICMS");
            t.icms += valor("ITE_ICMS");
        }
        if (grupo.substituicao) {
            t.basesub += valor("ITE_BASEICMSSUB");
            t.icmssub += valor("ITE_ICMSSUB");
        }
        t.ipi += valor("ITE_IPI");
        t.frete += valor("ITE_FRETE");
        t.outras += valor("ITE_OUTRAS");
        t.desconto += valor("ITE_DESCONTO");
    }
    return t;
}

void AtualizaTotaisNota(Connection& db, int empresa, int orcamento, bool comFrete, bool comOutras) {
    const Params chave{{u"emp"_s, empresa}, {u"orc"_s, orcamento}};
    // Read back from the database, so changed items and their taxes must be stored before this
    // call.
    const TotaisItens t = LerTotaisItens(db, empresa, orcamento);
    const DocumentRow doc = DocumentRow::first(
        db,
        u"select o.orc_desconto, c.cfo_imposto from orcamento o left join cfo c on c.cfo_codigo = o.cfo_codigo "
        "where o.emp_codigo = :emp and o.orc_numero = :orc"_s,
        chave);
    Params valores = chave;
    valores.insert(u"icmssub"_s, currencyValue(t.icmssub));
    valores.insert(u"basesub"_s, currencyValue(t.basesub));
    valores.insert(u"ipi"_s, currencyValue(t.ipi));
    // The discount is the document's own, not the items' sum, while freight and other expenses
    // come from the items even when their flags are off. Products of 300.00, discount 10.00,
    // expenses 5.00, freight 20.00 and IPI 15.00 give 330.00.
    valores.insert(u"total"_s,
                   currencyValue(t.total - doc.money(u"ORC_DESCONTO"_s) + t.outras + t.frete + t.icmssub + t.ipi));
    QString sql =
        u"update orcamento set onf_icmssub = :icmssub, onf_basicmsub = :basesub, onf_totipi = :ipi, "
        "onf_total = :total"_s;
    // Any value but "S", or a CFOP not found, leaves ONF_BASEICMS and ONF_ICMS as they were. Each
    // optional column adds its SQL text and its parameter together, so the two stay matched.
    if (doc.trimmed(u"CFO_IMPOSTO"_s) == u"S") {
        sql += u", onf_baseicms = :base, onf_icms = :icms"_s;
        valores.insert(u"base"_s, currencyValue(t.base));
        valores.insert(u"icms"_s, currencyValue(t.icms));
    }
    if (comFrete) {
        sql += u", onf_valorfrete = :frete"_s;
        valores.insert(u"frete"_s, currencyValue(t.frete));
    }
    if (comOutras) {
        sql += u", onf_outras = :outras"_s;
        valores.insert(u"outras"_s, currencyValue(t.outras));
    }
    db.execute(sql + u" where emp_codigo = :emp and orc_numero = :orc"_s, valores);
}

std::vector<ItemRateio> RateioNota::itens() const {
    // The order by decides which item is first and which is last, and so which one takes the
    // leftover cents.
    const QList<DocumentRow> linhas = DocumentRow::all(
        db_,
        u"select ite_item, pro_codigo, ite_total, ite_desconto, ite_descupom, ite_frete, ite_outras from itensorca "
        "where emp_codigo = :emp and orc_numero = :orc order by ite_item"_s,
        {{u"emp"_s, empresa_}, {u"orc"_s, orcamento_}});
    std::vector<ItemRateio> itens;
    itens.reserve(size_t(linhas.size()));
    for (const DocumentRow& l : linhas) {
        ItemRateio i;
        i.item = int(l.integer(u"ITE_ITEM"_s));
        i.produto = int(l.integer(u"PRO_CODIGO"_s));
        i.total = l.money(u"ITE_TOTAL"_s);
        i.desconto = l.money(u"ITE_DESCONTO"_s);
        i.descupom = l.money(u"ITE_DESCUPOM"_s);
        i.frete = l.money(u"ITE_FRETE"_s);
        i.outras = l.money(u"ITE_OUTRAS"_s);
        itens.push_back(i);
    }
    return itens;
}

void RateioNota::Desconto(Currency valor, const ContextoRateio& c) {
    std::vector<ItemRateio> lista = itens();
    RateiaDesconto(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total, c);
    gravar(lista, Total::Nenhum);
}

void RateioNota::Frete(Currency valor) {
    std::vector<ItemRateio> lista = itens();
    RateiaFrete(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total);
    gravar(lista, Total::Frete);
}

void RateioNota::Outras(Currency valor) {
    std::vector<ItemRateio> lista = itens();
    RateiaOutras(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total);
    gravar(lista, Total::Outras);
}

// The parts stored, then each item's taxes computed again at the rates it holds.
void RateioNota::gravar(const std::vector<ItemRateio>& itens, Total qual) {
    TransactionGuard transacao(db_);
    // The three fields are written whichever one was spread; itens() loaded the other two, so they
    // go back unchanged.
    for (const ItemRateio& i : itens)
        db_.execute(
            u"update itensorca set ite_desconto = :desconto, ite_frete = :frete, ite_outras = :outras "
            "where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s,
            {{u"desconto"_s, currencyValue(i.desconto)},
             {u"frete"_s, currencyValue(i.frete)},
             {u"outras"_s, currencyValue(i.outras)},
             {u"emp"_s, empresa_},
             {u"orc"_s, orcamento_},
             {u"pro"_s, i.produto},
             {u"item"_s, i.item}});
    // Has to follow the updates above and precede the totals, which sum the substitution and IPI
    // values of the items.
    RecalculaImpostos(db_, empresa_, orcamento_, FonteDasAliquotas::Item);
    if (qual != Total::Nenhum)
        AtualizaTotaisNota(db_, empresa_, orcamento_, qual == Total::Frete, qual == Total::Outras);
    transacao.commit();
}
