/*
 * Composes the SQL behind the products-sold reports from a report kind and the user's filter.
 * conditionsOf turns the filter into a where clause with named parameters, and selectionText puts
 * it into the select list, grouping and order of the kind. Both rely on the table aliases defined
 * in `sources`, so renaming one there means changing every condition and column that uses it. The
 * print functions read the result by column name and count on its order.
 */
#include "sales/reports/productssoldselection.h"

using namespace Qt::StringLiterals;

namespace {

// The left joins keep an item whose product, client or group is missing. A filter on such a table,
// such as brand or stock, drops it again, because a comparison with null is not true.
const QString sources =
    uR"(
 from itensorca i
 join orcamento o on o.emp_codigo = i.emp_codigo and o.orc_numero = i.orc_numero
 left join produtos p on p.pro_codigo = i.pro_codigo
 left join cliente c on c.cli_codigo = o.cli_codigo
 left join grupo g on g.codigo = p.gru_codigo
 left join ccusto cc on cc.codigo = g.ccusto
 left join cfo cf on cf.cfo_codigo = o.cfo_codigo)"_s;

// A document's payment line passing `condition`; a document without lines
// passes as its missing line would have in an outer join.
QString paymentLine(const QString& condition) {
    // A subquery is used instead of a join because a document with two payment lines would
    // otherwise return each item twice and double the sums.
    return u"(exists (select 1 from orcapg pg left join formapg f on f.fpg_codigo = pg.fpg_codigo"
           u" where pg.emp_codigo = o.emp_codigo and pg.orc_numero = o.orc_numero and "_s +
           condition + u"))"_s;
}

Conditions conditionsOf(ProductsSoldKind kind, const ProductsSoldFilter& f) {
    Conditions c;
    c.add(u"o.orc_datacancel is null"_s).add(u"cf.cfo_tipo = 'S'"_s).add(u"o.orc_pedido > 0"_s);
    // Without loose invoices the types are O and S. With them, Analitico shows type A alone, while
    // the other kinds add A to the two.
    if (!f.looseInvoices) c.add(u"o.orc_tipo in ('O', 'S')"_s);
    else if (kind == ProductsSoldKind::Analitico) c.add(u"o.orc_tipo = 'A'"_s);
    else c.add(u"o.orc_tipo in ('O', 'S', 'A')"_s);
    c.addPeriod(f.shiftDate ? u"o.cax_data"_s : u"o.orc_data"_s, f.from, f.to);
    // Shift, company, salesperson and group filter whenever a value is present, even 0; for
    // product and client, 0 means no filter.
    if (f.shift) c.add(u"o.cax_turno = :turno"_s, u"turno"_s, *f.shift);
    if (f.product > 0) c.add(u"i.pro_codigo = :pro"_s, u"pro"_s, f.product);
    if (f.company) c.add(u"o.emp_codigo = :emp"_s, u"emp"_s, *f.company);
    if (f.client != 0) c.add(u"o.cli_codigo = :cli"_s, u"cli"_s, f.client);
    if (f.salesperson) c.add(u"o.fun_codigo = :fun"_s, u"fun"_s, *f.salesperson);
    if (!f.brand.isEmpty()) c.add(u"p.marca = :marca"_s, u"marca"_s, f.brand);
    if (f.group) c.add(u"p.gru_codigo = :gru"_s, u"gru"_s, *f.group);
    // The null test also lets through items without a group.
    if (f.commissionGroups) c.add(u"(g.proprio is null or g.proprio in ('', 'S'))"_s);
    if (f.withStock) c.add(u"p.qtdatual > 0"_s);
    if (f.fiscalOnly) c.add(u"(o.onf_nota > 0 or o.onf_cupom > 0)"_s);
    // The roll looks at the document's own payment form through alias `fh`, which only its own
    // text joins, and returns before the conditions on payment lines.
    if (kind == ProductsSoldKind::Bobina) {
        if (f.financialOnly) c.add(u"fh.fpg_credito <> 'C'"_s);
        return c;
    }
    // The second half admits documents without payment lines, which no exists test could match.
    if (f.financialOnly) {
        c.add(u"("_s + paymentLine(u"(f.fpg_credito is null or f.fpg_credito <> 'C')"_s) +
              u" or not exists (select 1 from orcapg pg where pg.emp_codigo = o.emp_codigo"
              u" and pg.orc_numero = o.orc_numero))"_s);
    }
    if (f.paymentForm) c.add(paymentLine(u"pg.fpg_codigo = :fpg"_s), u"fpg"_s, *f.paymentForm);
    return c;
}

QString selectionText(ProductsSoldKind kind, bool byQuantity, const QString& where) {
    switch (kind) {
    case ProductsSoldKind::Analitico:
        // The numbers in `order by` are positions in this select list (4 is the summed quantity, 8
        // the client), so adding or moving a column means renumbering them.
        return u"select o.orc_data, i.pro_codigo, i.pro_descricao, sum(i.ite_quantidade) as expr1003,"
               u" avg(i.ite_unitario) as expr1004, sum(i.ite_total) as expr1005, sum(i.ite_totcusto) as totcus,"
               u" c.cli_nome, cc.descricao, sum(i.ite_desconto) as desconto"_s +
               sources + where +
               u" group by o.orc_data, i.pro_codigo, i.pro_descricao, c.cli_nome, cc.descricao order by "_s +
               (byQuantity ? u"4 desc, 1, 3, 8"_s : u"1, 3, 8"_s);
    case ProductsSoldKind::Sintetico:
        // The group code stays first in both orders because printSintetico totals at each change
        // of group. The unit price is a plain average over item lines: 1 piece at 10 and 9 at 20
        // give 15.
        return u"select g.codigo as gru_codigo, g.nome, i.pro_codigo, i.pro_descricao,"
               u" sum(i.ite_quantidade) as quantidade, avg(i.ite_unitario) as unitario, sum(i.ite_total) as total,"
               u" sum(i.ite_totcusto) as custo, cc.descricao, sum(i.ite_desconto) as desconto, p.qtdatual"_s +
               sources + where +
               u" group by g.codigo, g.nome, i.pro_codigo, i.pro_descricao, cc.descricao, p.qtdatual order by 1, "_s +
               (byQuantity ? u"5 desc, 4"_s : u"4"_s);
    case ProductsSoldKind::Extrato:
        // Sums over all dates, so a fixed date and order number fill the columns that the listing
        // by date has. The print recognises this date and shows none.
        if (byQuantity)
            return u"select cast('1899-01-01' as timestamp) as orc_data, 0 as orc_pedido, g.codigo as gru_codigo,"
                   u" g.nome, i.pro_codigo, i.pro_descricao, sum(i.ite_quantidade) as quantidade,"
                   u" avg(i.ite_unitario) as unitario, sum(i.ite_total) as total, cc.descricao,"
                   u" sum(i.ite_desconto) as desconto, p.qtdatual"_s +
                   sources + where +
                   u" group by g.codigo, g.nome, i.pro_codigo, i.pro_descricao, cc.descricao, p.qtdatual"
                   u" order by 7 desc, 6"_s;
        // Without that grouping, Extrato uses the same list of single items as the roll, where
        // sorting by quantity changes only the order.
        [[fallthrough]];
    case ProductsSoldKind::Bobina:
        return u"select o.orc_data, o.orc_pedido, g.codigo as gru_codigo, g.nome, i.pro_codigo, i.pro_descricao,"
               u" i.ite_quantidade as quantidade, i.ite_unitario as unitario, i.ite_total as total, cc.descricao,"
               u" i.ite_desconto as desconto, p.qtdatual"_s +
               sources +
               (kind == ProductsSoldKind::Bobina ? u" left join formapg fh on fh.fpg_codigo = o.orc_formapg"_s
                                                 : QString()) +
               where + u" order by "_s +
               (kind == ProductsSoldKind::Bobina && byQuantity ? u"7 desc, 1, 6, o.orc_numero, i.ite_item"_s
                                                               : u"1, 6, o.orc_numero, i.ite_item"_s);
    }
    return {};
}

}  // namespace

// Text and parameters come from the same Conditions object, so each placeholder in the where
// clause has its value.
Statement productsSoldSelection(ProductsSoldKind kind, const ProductsSoldFilter& filter) {
    const Conditions c = conditionsOf(kind, filter);
    return {selectionText(kind, filter.byQuantity, c.where()), c.params()};
}
