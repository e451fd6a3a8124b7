/*
 * Builds the query of products sold by supplier or by product group, and prints its rows as a
 * paged text report with a grand total. The same kind has to be given to both steps, since the
 * columns selected for one kind are not those read for the other. Both kinds share the base
 * conditions and joins, and the supplier query adds the link from product to supplier. The column
 * names in the queries, QUANTIDATE included, are the ones the printing code reads back.
 */
#include "sales/reports/soldby.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "platform/text/dates.h"
#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int SoldByLastLine = 64;

}  // namespace

Statement soldBySelection(SoldBy kind, const SoldByFilter& f) {
    const bool bySupplier = kind == SoldBy::Supplier;
    Conditions c;
    // "is distinct from" also keeps items with no product row, whose description is null after the
    // left join; a plain <> would drop them.
    c.add(u"o.onf_total > 0"_s)
        .add(u"p.descricao is distinct from 'RESTO'"_s)
        .add(u"o.orc_pedido > 0"_s)
        .add(u"o.orc_tipo in ('O', 'S')"_s)
        .add(u"cf.cfo_tipo = 'S'"_s)
        .add(u"o.orc_datacancel is null"_s)
        .addPeriod(u"o.orc_data"_s, f.from, f.to);
    if (f.company) c.add(u"o.emp_codigo = :emp"_s, u"emp"_s, *f.company);
    // pf is joined in the supplier query alone, so this condition would break the group query.
    if (bySupplier && f.supplier != 0) c.add(u"pf.fornecedor = :fornecedor"_s, u"fornecedor"_s, f.supplier);
    if (f.salesperson) c.add(u"o.fun_codigo = :fun"_s, u"fun"_s, *f.salesperson);
    // A document whose payment form is not found has a null here and is left out as well.
    if (f.financialOnly) c.add(u"fp.fpg_credito <> 'C'"_s);
    if (!bySupplier && f.fiscalOnly) c.add(u"o.onf_nota > 0"_s);
    const QString sources =
        u" from orcamento o"
        u" join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero"
        u" left join produtos p on p.pro_codigo = i.pro_codigo"
        u" left join grupo g on g.codigo = p.gru_codigo"
        u" left join cfo cf on cf.cfo_codigo = o.cfo_codigo"
        u" left join formapg fp on fp.fpg_codigo = o.orc_formapg"_s;
    // Column 3 is the summed quantity, so a column added before it would change the order.
    if (!bySupplier)
        return {u"select p.gru_codigo, g.nome, sum(i.ite_quantidade) as quantidate, sum(i.ite_total) as total"_s +
                    sources + c.where() + u" group by p.gru_codigo, g.nome order by 3 desc"_s,
                c.params()};
    // Column 7 is the summed quantity. The inner join to prodfor repeats an item for each supplier
    // linked to its product: a sale of 100 with two suppliers gives 100 under each, and adds 200
    // to the total printed when no supplier is chosen.
    return {
        u"select pf.fornecedor, fo.for_nome, p.gru_codigo, g.nome, i.pro_codigo, p.descricao as pro_descricao,"
        u" sum(i.ite_quantidade) as quantidate, avg(i.ite_unitario) as unitario, sum(i.ite_total) as total,"
        u" sum(i.ite_totcusto) as totcus, sum(i.ite_desconto) as desconto, p.qtdatual"_s +
            sources +
            u" join prodfor pf on pf.produto = i.pro_codigo"
            u" left join fornecedor fo on fo.for_codigo = pf.fornecedor"_s +
            c.where() +
            u" group by fo.for_nome, pf.fornecedor, p.gru_codigo, g.nome, i.pro_codigo, p.descricao, p.qtdatual"
            u" order by 7 desc, fo.for_nome, p.gru_codigo, p.descricao"_s,
        c.params()};
}

TextReport soldByTextReport() {
    return TextReport({.pageLines = 66,
                       .columns = 132,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi17,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Produtos Vendidos"_s,
                       .plainLetters = true});
}

void printSoldBy(TextReport& report, SoldBy kind, const SoldByHeading& h, const ResultSet& rows) {
    const bool bySupplier = kind == SoldBy::Supplier;
    int page = 0;
    const auto header = [&] {
        if (page > 0) report.newPage();
        ++page;
        report.print(1, 1, h.company);
        report.print(1, 122, formatShortDate(h.today));
        const QString period = formatShortDate(h.from) + u" a "_s + formatShortDate(h.to);
        if (bySupplier) report.print(2, 1, u"Produtos vendidos de "_s + period);
        else
            report.print(2, 1,
                         u"Total das Vendas por Grupo de "_s + period +
                             (h.salesperson.isEmpty() ? QString() : u" - "_s + h.salesperson));
        report.print(2, 125, u"Pag: "_s + formatFloat(u"##00", page));
        report.rule(3, 1, 132);
        report.print(4, 1, u"Código"_s);
        report.print(4, 9, u"Descrição"_s);
        if (bySupplier) {
            report.print(4, 85, u"Quantidade"_s);
            report.print(4, 98, u"  Unitário"_s);
            report.print(4, 110, u"       Total"_s);
            report.print(4, 124, u" Estoque"_s);
        } else {
            report.print(4, 45, u"Quantidade"_s);
            report.print(4, 72, u"     Total"_s);
        }
        report.rule(5, 1, 132);
        if (bySupplier && !h.salesperson.isEmpty()) report.print(6, 1, u"Vendedor: "_s + h.salesperson);
        if (bySupplier && h.supplierTyped) report.print(7, 1, u"Fornecedor : "_s + h.supplierName);
    };
    const int firstLine = bySupplier && h.supplierTyped ? 8 : 7;
    // Printed before the loop, so an empty result still gives a page with its heading and a total
    // of zero.
    header();
    int line = firstLine;
    Currency total;
    for (const ResultRow row : rowsOf(rows)) {
        // Tested before a row is printed rather than after, so a page that is exactly full opens
        // no further one unless another row follows.
        if (line > SoldByLastLine) {
            header();
            line = firstLine;
        }
        if (bySupplier) {
            report.printNumber(line, 1, u"000000"_s, row.integer(u"PRO_CODIGO"_s));
            // Cut to 50 characters, the description ends at column 58, and the supplier's name,
            // cut to 22, ends at column 82; neither reaches the next column.
            report.print(line, 9, row.text(u"PRO_DESCRICAO"_s).left(50));
            if (!h.supplierTyped) report.print(line, 61, row.text(u"FOR_NOME"_s).left(22));
            report.printNumber(line, 85, u"#####0.000"_s, row.money(u"QUANTIDATE"_s));
            report.printNumber(line, 98, u"#####0.000"_s, row.money(u"UNITARIO"_s));
            report.printNumber(line, 112, u"######0.00"_s, row.money(u"TOTAL"_s));
            report.printNumber(line, 122, u"######0.00"_s, row.money(u"QTDATUAL"_s));
        } else {
            report.printNumber(line, 1, u"000000"_s, row.integer(u"GRU_CODIGO"_s));
            report.print(line, 9, row.text(u"NOME"_s));
            report.printNumber(line, 45, u"#####0.000"_s, row.money(u"QUANTIDATE"_s));
            report.printNumber(line, 72, u"######0.00"_s, row.money(u"TOTAL"_s));
        }
        total += row.money(u"TOTAL"_s);
        ++line;
    }
    ++line;
    report.print(line, 42, u"Total Geral"_s);
    // The mask is two characters longer than that of the row totals, so it starts two columns
    // further left, at 110 against 112 or 70 against 72, and both end in the same column.
    report.printNumber(line, bySupplier ? 110 : 70, u"########0.00"_s, total);
}
