// Sales documents and the rows that hang on headers.

#include "app/testing/books/booksqueries.h"
#include "app/testing/financedplan.h"

using namespace Qt::StringLiterals;

namespace {

// A sale closed and standing: an order number, not cancelled, of the kinds
// the cash closing counts; a service order's bill follows the order. Every
// closing writes the total: a document without one was written by hand.
const QString ClosedSale =
    u"coalesce(o.orc_pedido, 0) > 0 and (o.orc_datacancel is null or o.orc_datacancel < '1900-01-01') "
    "and coalesce(trim(o.orc_tipo), 'O') in ('O', 'S') and coalesce(o.ord_numero, 0) = 0 "
    "and o.onf_total is not null"_s;

// What a closed sale's items come to less its stored discount, plus its
// freight and the note's other additions.
const QString ItemsLessDiscount =
    u"(select sum(i.ite_total) from itensorca i where i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero) "
    "- coalesce(o.orc_desconto, 0) + coalesce(o.onf_valorfrete, 0) + coalesce(o.onf_valorseg, 0) "
    "+ coalesce(o.onf_outras, 0) + coalesce(o.onf_totipi, 0) + coalesce(o.onf_icmssub, 0)"_s;

// A closed sale that has instalments, none of them a down payment (settled on
// a receivable of its own, whatever form took it) and none charged with
// interest or financed.
const QString PlannedSale =
    u" and exists (select 1 from pagamento p where p.emp_numero = o.emp_codigo and p.orc_numero = o.orc_numero) "
    "and not exists (select 1 from pagamento p where p.emp_numero = o.emp_codigo and p.orc_numero = o.orc_numero "
    "and p.pag_ordem = 0) and not "_s +
    financedPlan(u"o.emp_codigo"_s, u"o.orc_numero"_s);

// Rows of `lines` whose header in `headers` is gone; `key` pairs the columns.
RowCheck withoutHeader(const QString& lines, const QString& headers, const QString& key, const QString& shown,
                       const QString& row) {
    return {Invariant::OrphanRows,
            u"select distinct %1, null, null from %2 l where not exists (select 1 from %3 h where %4)"_s.arg(
                shown, lines, headers, key),
            row};
}

}  // namespace

QList<RowCheck> documentChecks(int inEntry) {
    const QString lineKey = u"h.emp_codigo = l.emp_codigo and h.orc_numero = l.orc_numero"_s;
    return {
        // The counters take a payment up to four cents short of the total.
        {Invariant::SalePayments,
         u"select o.emp_codigo, o.orc_numero, o.onf_total, sum(p.opg_real) from orcamento o "
         "join orcapg p on p.emp_codigo = o.emp_codigo and p.orc_numero = o.orc_numero where "_s +
             ClosedSale +
             u" group by o.emp_codigo, o.orc_numero, o.onf_total "
             "having abs(coalesce(o.onf_total, 0) - coalesce(sum(p.opg_real), 0)) >= 0.05"_s,
         u"sale %1/%2 totals %3, its payment lines %4"_s},
        {Invariant::SalePayments,
         u"select o.emp_codigo, o.orc_numero, o.onf_total, null from orcamento o where "_s + ClosedSale +
             u" and coalesce(o.onf_total, 0) <> 0 and not exists (select 1 from orcapg p "
             "where p.emp_codigo = o.emp_codigo and p.orc_numero = o.orc_numero)"_s,
         u"sale %1/%2 totals %3 and has no payment line"_s},
        {Invariant::SaleTotal,
         u"select o.emp_codigo, o.orc_numero, o.onf_total, sum(i.ite_total) - coalesce(o.orc_desconto, 0) "
         "+ coalesce(o.onf_valorfrete, 0) + coalesce(o.onf_valorseg, 0) + coalesce(o.onf_outras, 0) "
         "+ coalesce(o.onf_totipi, 0) + coalesce(o.onf_icmssub, 0) from orcamento o "
         "join itensorca i on i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero where "_s +
             ClosedSale +
             u" group by o.emp_codigo, o.orc_numero, o.onf_total, o.orc_desconto, o.onf_valorfrete, o.onf_valorseg, "
             "o.onf_outras, o.onf_totipi, o.onf_icmssub "
             "having abs(coalesce(o.onf_total, 0) - (sum(i.ite_total) - coalesce(o.orc_desconto, 0) "
             "+ coalesce(o.onf_valorfrete, 0) + coalesce(o.onf_valorseg, 0) + coalesce(o.onf_outras, 0) "
             "+ coalesce(o.onf_totipi, 0) + coalesce(o.onf_icmssub, 0))) >= 0.01"_s,
         u"sale %1/%2 totals %3, its items less discount plus freight %4"_s},
        // The counters take a payment up to four cents short, and plan it as taken.
        // An instalment with no form of its own is in the sale's form.
        {Invariant::InstalmentsByForm,
         u"select o.emp_codigo, o.orc_numero, coalesce(s.fpg_codigo, 0), "
         "sum(s.instalments) || ' in instalments, ' || sum(s.payments) || ' in payment lines' from orcamento o "
         "join (select p.emp_numero as emp, p.orc_numero as orc, coalesce(p.fpg_codigo, (select h.orc_formapg from "
         "orcamento h where h.emp_codigo = p.emp_numero and h.orc_numero = p.orc_numero)) as fpg_codigo, "
         "p.pag_valor as instalments, cast(0 as numeric(15, 2)) as payments from pagamento p union all "
         "select l.emp_codigo, l.orc_numero, l.fpg_codigo, 0, l.opg_real from orcapg l) s "
         "on s.emp = o.emp_codigo and s.orc = o.orc_numero where "_s +
             ClosedSale + PlannedSale +
             u" group by o.emp_codigo, o.orc_numero, s.fpg_codigo "
             "having abs(sum(s.instalments) - sum(s.payments)) >= 0.05"_s,
         u"sale %1/%2 in payment form %3 has %4"_s},
        {Invariant::PlanDiscount,
         u"select o.emp_codigo, o.orc_numero, coalesce(o.orc_desconto, 0), "
         "(select sum(p.pag_valor) from pagamento p where p.emp_numero = o.emp_codigo and p.orc_numero = o.orc_numero) "
         "|| ', its items less that discount ' || ("_s + ItemsLessDiscount + u") from orcamento o where "_s +
             ClosedSale + PlannedSale +
             u" and abs((select sum(p.pag_valor) from pagamento p where p.emp_numero = o.emp_codigo "
             "and p.orc_numero = o.orc_numero) - ("_s +
             ItemsLessDiscount + u")) >= 0.05"_s,
         u"sale %1/%2 stores a discount of %3; its instalments come to %4"_s},
        withoutHeader(u"itensorca"_s, u"orcamento"_s, lineKey, u"l.emp_codigo, l.orc_numero"_s,
                      u"items of document %1/%2, which is gone"_s),
        withoutHeader(u"orcapg"_s, u"orcamento"_s, lineKey, u"l.emp_codigo, l.orc_numero"_s,
                      u"payment lines of document %1/%2, which is gone"_s),
        withoutHeader(u"pagamento"_s, u"orcamento"_s, u"h.emp_codigo = l.emp_numero and h.orc_numero = l.orc_numero"_s,
                      u"l.emp_numero, l.orc_numero"_s, u"instalments of document %1/%2, which is gone"_s),
        withoutHeader(u"itpedcompra"_s, u"pedcompra"_s,
                      u"h.emp_codigo = l.emp_codigo and h.pco_numero = l.pco_numero"_s, u"l.emp_codigo, l.pco_numero"_s,
                      u"lines of purchase order %1/%2, which is gone"_s),
        withoutHeader(u"itenscompra"_s, u"compra"_s,
                      u"h.emp_codigo = l.emp_codigo and h.for_codigo = l.for_codigo and h.com_nota = l.com_nota "
                      "and h.com_serie = l.com_serie"_s,
                      u"l.for_codigo, l.com_nota || '/' || l.com_serie"_s,
                      u"lines of the receipt of note %2 of supplier %1, which is gone"_s),
        // A sale given up is kept marked cancelled, as it was left.
        {Invariant::OrphanRows,
         u"select o.emp_codigo, o.orc_numero, o.orc_pedido, coalesce(o.onf_nota, 0) || ', kind ' || "
         "coalesce(o.orc_tipo, '-') || ', model ' || coalesce(o.onf_modelo, '-') from orcamento o where not exists "
         "(select 1 from itensorca i where i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero) "
         "and o.orc_numero <> %1 and (o.orc_datacancel is null or o.orc_datacancel < '1900-01-01')"_s.arg(inEntry),
         u"document %1/%2 (order %3, note %4) has no item"_s},
        {Invariant::OrphanRows,
         u"select p.emp_codigo, p.pco_numero, null, null from pedcompra p where not exists "
         "(select 1 from itpedcompra i where i.emp_codigo = p.emp_codigo and i.pco_numero = p.pco_numero)"_s,
         u"purchase order %1/%2 has no line"_s},
    };
}
