#include "nfe/screens/rateio.h"

#include "nfe/screens/documentrow.h"
#include "nfe/screens/itemnota.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

const Currency CemPorCento(100);

Currency percentual(Currency valor, Currency taxa) { return valor * taxa / 100; }

// The item's share of the products total, in per cent.
Currency participacao(const ItemRateio& item, Currency totalProdutos) {
    if (totalProdutos == Currency()) return {};
    return item.total * CemPorCento / totalProdutos;
}

// In cents: the note carries each item's part with two decimals, and the
// item that takes the difference makes the parts add up to the amount.
Currency parte(const ItemRateio& item, Currency valor, Currency totalProdutos) {
    return (valor / 100 * participacao(item, totalProdutos)).rounded(2);
}

Currency margem(Currency base, const ContextoRateio& c) { return base * (Currency(1) + c.mva / CemPorCento); }

// Substitution ICMS from the item's substitution base; a result not above
// zero zeroes both, and an item without substitution has none. The values
// of a substitution charged before stay as they are.
void icmsSubstituicao(ItemRateio& item, Currency baseProprio, const ContextoRateio& c) {
    if (item.grupo.retido) return;
    item.icmssub = item.grupo.substituicao
                       ? percentual(item.baseicmssub, c.aliqInterna) - percentual(baseProprio, c.aliqSubst)
                       : Currency();
    if (item.icmssub <= Currency()) item.icmssub = item.baseicmssub = Currency();
}

// A new substitution base, then its ICMS.
void substituicao(ItemRateio& item, Currency base, Currency baseProprio, const ContextoRateio& c) {
    if (item.grupo.retido) return;
    item.baseicmssub = base;
    icmsSubstituicao(item, baseProprio, c);
}

// The ICMS base of an item with other expenses, reduced to the base
// percentage; none for an item whose group carries no ICMS of its own.
void baseComOutras(ItemRateio& item, Currency fator) {
    if (!item.grupo.proprio) {
        item.baseicms = item.icms = Currency();
        return;
    }
    item.baseicms = item.total + item.outras - item.desconto;
    if (fator > Currency() && fator < CemPorCento) item.baseicms = percentual(item.baseicms, fator);
    item.icms = percentual(item.baseicms, item.alicms);
    if (item.icms == Currency()) item.baseicms = Currency();
}

// The first (or last) item takes what the running sum missed or passed.
void acerta(Currency& campo, Currency soma, Currency valor) { campo += valor - soma; }

}  // namespace

Currency FatoresProduto(const ItemRateio& item, Currency anterior) {
    if (!item.reducao) return anterior;
    if (item.alicms <= Currency()) return {};
    const Currency fator = CemPorCento - *item.reducao;
    return fator == Currency() ? CemPorCento : fator;
}

void RateiaDesconto(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c) {
    if (itens.empty()) return;
    Currency soma;
    for (ItemRateio& item : itens) {
        item.desconto = parte(item, valor, totalProdutos);
        if (c.modoCupom) item.desconto += item.descupom;
        soma += item.desconto;
    }
    acerta(itens.front().desconto, soma, valor);
}

void RateiaFrete(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c) {
    if (itens.empty()) return;
    if (valor <= Currency()) {
        for (ItemRateio& item : itens) {
            item.frete = Currency();
            substituicao(item, margem(item.total - item.desconto, c), item.total, c);
        }
        return;
    }
    Currency soma;
    for (ItemRateio& item : itens) {
        item.frete = parte(item, valor, totalProdutos);
        soma += item.frete;
        if (item.cfoFrete) continue;
        substituicao(item, margem(percentual(item.total - item.desconto + item.ipi, CemPorCento - item.reducst), c),
                     item.total, c);
    }
    ItemRateio& ultimo = itens.back();
    acerta(ultimo.frete, soma, valor);
    substituicao(ultimo, margem(ultimo.total - ultimo.desconto + ultimo.frete, c), ultimo.total, c);
}

void RateiaOutras(std::vector<ItemRateio>& itens, Currency valor, Currency totalProdutos, const ContextoRateio& c) {
    if (itens.empty()) return;
    Currency fator;
    if (valor <= Currency()) {
        for (ItemRateio& item : itens) {
            fator = FatoresProduto(item, fator);
            item.outras = Currency();
            baseComOutras(item, fator);
            substituicao(item, margem(item.total - item.desconto + item.outras, c), item.baseicms, c);
        }
        return;
    }
    Currency soma;
    for (ItemRateio& item : itens) {
        fator = FatoresProduto(item, fator);
        item.outras = parte(item, valor, totalProdutos);
        soma += item.outras;
        if (c.naBase && item.alicms > Currency()) baseComOutras(item, fator);
        icmsSubstituicao(item, item.baseicms, c);
    }
    ItemRateio& ultimo = itens.back();
    acerta(ultimo.outras, soma, valor);
    if (c.naBase && ultimo.alicms > Currency()) baseComOutras(ultimo, fator);
    substituicao(ultimo, margem(ultimo.total - ultimo.desconto + ultimo.outras, c), ultimo.baseicms, c);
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
        const auto valor = [&](const char* coluna) { return item.money(QString::fromLatin1(coluna)).rounded(2); };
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
    valores.insert(u"total"_s,
                   currencyValue(t.total - doc.money(u"ORC_DESCONTO"_s) + t.outras + t.frete + t.icmssub + t.ipi));
    QString sql =
        u"update orcamento set onf_icmssub = :icmssub, onf_basicmsub = :basesub, onf_totipi = :ipi, "
        "onf_total = :total"_s;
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
    const QList<DocumentRow> linhas = DocumentRow::all(
        db_,
        u"select i.*, p.reducao as p_reducao, p.pro_codigo as p_codigo, c.cfo_frete, e.emp_simples from itensorca i "
        "left join produtos p on p.pro_codigo = i.pro_codigo left join cfo c on c.cfo_codigo = i.cfo_codigo "
        "left join empresa e on e.emp_empresa = i.emp_codigo "
        "where i.emp_codigo = :emp and i.orc_numero = :orc order by i.ite_item"_s,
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
        i.ipi = l.money(u"ITE_IPI"_s);
        i.reducst = l.money(u"ITE_REDUCST"_s);
        i.alicms = l.money(u"ITE_ALICMS"_s);
        i.baseicms = l.money(u"ITE_BASEICMS"_s);
        i.icms = l.money(u"ITE_ICMS"_s);
        i.baseicmssub = l.money(u"ITE_BASEICMSSUB"_s);
        i.icmssub = l.money(u"ITE_ICMSSUB"_s);
        i.cfoFrete = l.trimmed(u"CFO_FRETE"_s) == u"S";
        i.grupo = GrupoDoItem(l.text(u"EMP_SIMPLES"_s), l.text(u"ITE_STRIB"_s), l.text(u"ITE_CSOSN"_s));
        if (!l.value(u"P_CODIGO"_s).isNull()) i.reducao = l.money(u"P_REDUCAO"_s);
        itens.push_back(i);
    }
    return itens;
}

void RateioNota::Desconto(Currency valor, const ContextoRateio& c) {
    std::vector<ItemRateio> lista = itens();
    RateiaDesconto(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total, c);
    gravar(lista, Total::Nenhum);
}

void RateioNota::Frete(Currency valor, const ContextoRateio& c) {
    std::vector<ItemRateio> lista = itens();
    RateiaFrete(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total, c);
    gravar(lista, Total::Frete);
}

void RateioNota::Outras(Currency valor, const ContextoRateio& c) {
    std::vector<ItemRateio> lista = itens();
    RateiaOutras(lista, valor, LerTotaisItens(db_, empresa_, orcamento_).total, c);
    gravar(lista, Total::Outras);
}

void RateioNota::gravar(const std::vector<ItemRateio>& itens, Total qual) {
    TransactionGuard transacao(db_);
    for (const ItemRateio& i : itens)
        db_.execute(
            u"update itensorca set ite_desconto = :desconto, ite_frete = :frete, ite_outras = :outras, "
            "ite_baseicms = :base, ite_icms = :icms, ite_baseicmssub = :basesub, ite_icmssub = :icmssub "
            "where emp_codigo = :emp and orc_numero = :orc and pro_codigo = :pro and ite_item = :item"_s,
            {{u"desconto"_s, currencyValue(i.desconto)},
             {u"frete"_s, currencyValue(i.frete)},
             {u"outras"_s, currencyValue(i.outras)},
             {u"base"_s, currencyValue(i.baseicms)},
             {u"icms"_s, currencyValue(i.icms)},
             {u"basesub"_s, currencyValue(i.baseicmssub)},
             {u"icmssub"_s, currencyValue(i.icmssub)},
             {u"emp"_s, empresa_},
             {u"orc"_s, orcamento_},
             {u"pro"_s, i.produto},
             {u"item"_s, i.item}});
    if (qual != Total::Nenhum)
        AtualizaTotaisNota(db_, empresa_, orcamento_, qual == Total::Frete, qual == Total::Outras);
    transacao.commit();
}
