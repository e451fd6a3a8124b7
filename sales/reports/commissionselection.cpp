/*
 * Builds the two queries behind the commission figures, one on orders by date and one on
 * receivables by payment date. Each gathers its conditions and their parameters in a Conditions
 * object, then sets its where() into the statement text and hands over its params(). The summaries
 * depend on the sort order chosen here, because they join only neighbouring rows of one name.
 */
#include "sales/reports/commissionselection.h"

using namespace Qt::StringLiterals;

Statement salesSummarySelection(const CommissionFilter& filter) {
    // The alias decides whose salesperson is joined, the item's or the order's. With the item's,
    // one order can give several rows, each repeating the order's discount and total.
    const QString seller = filter.itemSalesperson ? u"i"_s : u"o"_s;
    Conditions c;
    // The null tests keep rows whose left join found no group, product or salesperson. A negative
    // item passes whatever its group. The cfo test has no null branch, so an order without a
    // matching cfo drops out.
    c.add(u"(g.proprio = 'S' or g.proprio is null or i.ite_total < 0)"_s)
        .add(u"(p.pagacomis = 'N' or p.pagacomis is null)"_s)
        .add(u"(f.fun_situa = 'C' or f.fun_situa is null)"_s)
        .add(u"o.orc_pedido > 0"_s)
        .add(u"cf.cfo_tipo = 'S'"_s)
        .addPeriod(u"o.orc_data"_s, filter.from, filter.to)
        .add(u"o.orc_tipo in ('O', 'S')"_s)
        .add(u"o.orc_datacancel is null"_s)
        .add(u"(fp.fpg_credito <> 'C' or fp.fpg_credito is null)"_s);
    // Without a chosen salesperson, no condition is added and all of them are listed.
    if (filter.salesperson) c.add(u"f.fun_codigo = :fun"_s, u"fun"_s, *filter.salesperson);
    return {
        u"select f.fun_nome, f.fun_codigo, sum(i.ite_totcusto) as custo, sum(i.ite_total) as total,"
        u" f.fun_comissao, sum(i.ite_quantidade) as itens, o.orc_pedido, o.orc_desconto, o.onf_total"
        u" from orcamento o"
        u" left join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero"
        u" left join funcionario f on f.fun_codigo = "_s +
            seller + u".fun_codigo and f.emp_codigo = "_s + seller +
            u".emp_codigo"
            u" left join produtos p on p.pro_codigo = i.pro_codigo"
            u" left join grupo g on g.codigo = p.gru_codigo"
            u" left join cfo cf on cf.cfo_codigo = o.cfo_codigo"
            u" left join formapg fp on fp.fpg_codigo = o.orc_formapg"_s +
            c.where() +
            u" group by f.fun_nome, f.fun_codigo, f.fun_comissao, o.orc_pedido, o.orc_desconto, o.onf_total"
            u" order by f.fun_nome"_s,
        c.params()};
}

Statement receivedSelection(const QDate& from, const QDate& to) {
    Conditions c;
    // The exists test, unlike a join, does not multiply the rows when a document has several
    // payment lines.
    c.add(u"r.ctr_credito > 0"_s)
        .addPeriod(u"r.ctr_pgto"_s, from, to)
        .add(u"r.orc_numero is not null"_s)
        .add(u"(g.proprio = 'S' or g.proprio is null)"_s)
        .add(u"cf.cfo_tipo = 'S'"_s)
        // A payment line that pays commission; a document without lines is left out.
        .add(
            u"exists (select 1 from orcapg pg join formapg fp on fp.fpg_codigo = pg.fpg_codigo"
            u" where pg.emp_codigo = o.emp_codigo and pg.orc_numero = o.orc_numero"
            u" and fp.fpg_credito <> 'C' and (fp.fpg_pagacomis = 'S' or fp.fpg_pagacomis is null))"_s);
    // One row per entry and item, so ctr_credito repeats on each item of the document and must not
    // simply be summed. Sorting by fun_codigo puts the printed lines in code order, where the
    // sales query gives name order.
    return {
        u"select f.fun_codigo, f.fun_nome, f.fun_comissao, r.emp_codigo, r.ctr_lcto, r.orc_numero,"
        u" r.ctr_credito, o.onf_total, i.ite_total, p.comissao"
        u" from receber r"
        u" join orcamento o on o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero"
        u" left join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero"
        u" left join produtos p on p.pro_codigo = i.pro_codigo"
        u" left join grupo g on g.codigo = p.gru_codigo"
        u" left join funcionario f on f.fun_codigo = o.fun_codigo"
        u" left join cfo cf on cf.cfo_codigo = o.cfo_codigo"_s +
            c.where() + u" order by f.fun_codigo, r.orc_numero, r.emp_codigo, r.ctr_lcto, i.ite_item"_s,
        c.params()};
}
