/*
 * Builds the SQL and parameters of the sales report's selections and of the daily totals, and
 * works out the totals by payment form. documentConditions holds the filters that query1 and both
 * form totals share, so that they choose documents alike. Long selections can be cut in parts, by
 * days or by order numbers, for separate reading. Form totals come from a grouped query or from
 * query1's rows already in memory; either result goes through paymentFormSummary, which turns to
 * the document headers when the lines name no form.
 */
#include "sales/reports/salesselection.h"

#include "platform/db/connection.h"

#include <QDateTime>

#include <algorithm>
#include <map>
#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// What a payment line brings in; a service-order sale whose line carries no
// value counts its whole total.
const QString lineAmount =
    u"case when o.ord_numero > 0 and coalesce(pg.opg_real, 0) = 0 then o.onf_total else pg.opg_real end"_s;

// Outer joins keep a document that has no payment line, form or CFO, with nulls in their columns.
// A document with three payment lines gives three rows, each repeating the document's own values.
const QString lineSources =
    uR"(
 from orcamento o
 left join orcapg pg on pg.emp_codigo = o.emp_codigo and pg.orc_numero = o.orc_numero
 left join formapg f on f.fpg_codigo = pg.fpg_codigo
 left join cfo cf on cf.cfo_codigo = o.cfo_codigo)"_s;

// Tells which form the alias `f` stands for in the query being built: that of the payment line or
// that of the document header.
enum class FormOf { Line, Header };

// The conditions the document selections share.
Conditions documentConditions(const SalesFilter& s, FormOf form) {
    Conditions c;
    c.add(u"o.orc_datacancel is null"_s).add(u"o.orc_pedido > 0"_s);
    if (s.cashier) c.add(u"o.orc_caixa = :caixa"_s, u"caixa"_s, *s.cashier);
    if (s.salesperson) c.add(u"o.fun_codigo = :fun"_s, u"fun"_s, *s.salesperson);
    // In SQL null <> 'C' is not true. By line, the null test therefore keeps documents without a
    // payment line or form; by header, those without a form drop out.
    if (s.financialOnly)
        c.add(form == FormOf::Line ? u"(f.fpg_credito is null or f.fpg_credito <> 'C')"_s : u"f.fpg_credito <> 'C'"_s);
    if (s.company) c.add(u"o.emp_codigo = :emp"_s, u"emp"_s, *s.company);
    if (s.client) c.add(u"o.cli_codigo = :cli"_s, u"cli"_s, *s.client);
    if (s.shift) c.add(u"o.cax_turno = :turno"_s, u"turno"_s, *s.shift);
    switch (s.situacao) {
    case Situacao::NfEmitidas:
        c.add(u"o.onf_nota > 0"_s);
        break;
    case Situacao::NfAEmitir:
        c.add(u"(o.onf_nota = 0 or o.onf_nota is null)"_s);
        break;
    case Situacao::CuponsFiscais:
        c.add(u"o.onf_cupom > 0"_s);
        break;
    // These two add no condition of their own and select the same documents here.
    case Situacao::Todas:
    case Situacao::Orcamentos:
        break;
    }
    c.addPeriod(u"o.orc_data"_s, s.from, s.to);
    return c;
}

// Order numbers from `from` (when given) up to before `before` (when given).
struct OrderNumbers {
    std::optional<int> from, before;
};

Statement salesDocuments(const SalesFilter& s, const OrderNumbers& orders) {
    Conditions c = documentConditions(s, FormOf::Line);
    // A document without a CFO code passes, but one whose code has no row in cfo does not, since
    // its cfo_tipo is then null.
    c.add(u"(cf.cfo_tipo = 'S' or o.cfo_codigo is null)"_s);
    c.add(s.looseInvoices ? u"o.orc_tipo in ('O', 'S', 'A')"_s : u"o.orc_tipo in ('O', 'S')"_s);
    if (s.paymentForm) c.add(u"pg.fpg_codigo = :fpg"_s, u"fpg"_s, *s.paymentForm);
    if (orders.from) c.add(u"o.orc_pedido >= :pedidode"_s, u"pedidode"_s, *orders.from);
    if (orders.before) c.add(u"o.orc_pedido < :pedidoate"_s, u"pedidoate"_s, *orders.before);
    // Without the cost a constant zero keeps the `custo` column in place for its readers. The cost
    // is that of the whole document, repeated on each payment line. The sort ends in company,
    // document and line keys, so a document's lines stay together and ties in date, invoice and
    // order number do not fall at random. `in_form_totals` marks the rows paymentFormTotalsOf may
    // add up.
    const QString sql =
        u"select "_s + lineAmount + u" as opg_real, o.onf_total, "_s +
        (s.withCost ? u"(select coalesce(sum(i.ite_totcusto), 0) from itensorca i"
                      u" where i.emp_codigo = o.emp_codigo and i.orc_numero = o.orc_numero)"_s
                    : u"cast(0 as numeric(18, 4))"_s) +
        u" as custo,"
        u" f.fpg_somarel, f.fpg_credito, f.fpg_descricao, o.orc_data, o.orc_hora, o.fun_codigo, o.orc_pedido,"
        u" o.onf_nota, o.onf_cupom, o.cli_codigo, o.orc_nome, o.orc_desconto, o.orc_numero, o.emp_codigo,"
        u" o.ord_numero, o.orc_formapg,"
        u" iif(cf.cfo_tipo = 'S' and o.orc_tipo in ('O', 'S'), 1, 0) as in_form_totals"_s +
        lineSources + c.where() + u" order by "_s +
        (s.byOrder ? u"o.orc_pedido, o.orc_data, o.onf_nota"_s : u"o.orc_data, o.onf_nota, o.orc_pedido"_s) +
        u", o.emp_codigo, o.orc_numero, pg.opg_ordem, pg.fpg_codigo"_s;
    return {sql, c.params()};
}

// The order number of the first document from `day` on in the period; none
// when there is no such document.
std::optional<int> firstOrderFrom(Connection& db, const QDate& day, const QDate& to) {
    Conditions c;
    // The other filters are left out because the number serves only as a place to cut: each part
    // applies them itself.
    c.add(u"o.orc_pedido > 0"_s).addPeriod(u"o.orc_data"_s, day, to);
    const QVariant found =
        db.value(u"select first 1 o.orc_pedido from orcamento o"_s + c.where() + u" order by o.orc_data"_s, c.params());
    return found.isNull() ? std::nullopt : std::optional<int>(found.toInt());
}

// The period cut in at most `parts` runs of whole days, in order.
std::vector<SalesFilter> periodParts(const SalesFilter& filter, int parts) {
    const qint64 days = filter.from.daysTo(filter.to) + 1;
    // `parts` must be at least 1, as clamp needs its upper bound no lower than its lower one. A
    // period with its dates reversed still gives one part, with those same dates.
    const qint64 count = std::clamp<qint64>(days, 1, parts);
    std::vector<SalesFilter> cut;
    for (qint64 i = 0; i < count; ++i) {
        SalesFilter part = filter;
        // Each part starts the day after the one before it ends, since both use the same rounded
        // product. Ten days from the 1st in three parts give 1 to 3, 4 to 6 and 7 to 10.
        part.from = filter.from.addDays(days * i / count);
        part.to = filter.from.addDays(days * (i + 1) / count - 1);
        cut.push_back(part);
    }
    return cut;
}

}  // namespace

Statement salesDocuments(const SalesFilter& s) { return salesDocuments(s, {}); }

std::vector<Statement> salesDocumentParts(Connection& db, const SalesFilter& filter, int parts) {
    const std::vector<SalesFilter> days = periodParts(filter, parts);
    std::vector<Statement> cut;
    if (!filter.byOrder) {
        // Sorted by date first, parts that cover successive days can simply be joined end to end.
        for (const SalesFilter& part : days) cut.push_back(salesDocuments(part, {}));
        return cut;
    }
    // Order numbers mostly grow with the days; whatever they do, ranges that
    // follow each other keep the order.
    std::vector<int> limits;
    for (std::size_t i = 1; i < days.size(); ++i)
        if (const std::optional<int> first = firstOrderFrom(db, days[i].from, filter.to)) limits.push_back(*first);
    // A later day may begin with a lower order number, and two look-ups find the same document
    // when the days between have none. Unsorted or repeated limits would make ranges that overlap
    // or hold nothing.
    std::sort(limits.begin(), limits.end());
    limits.erase(std::unique(limits.begin(), limits.end()), limits.end());
    OrderNumbers orders;
    // Limits 120 and 300 give the ranges below 120, 120 to 299, and 300 and up. The first and last
    // are open at their outer end, so no order number falls outside. Each part keeps the whole
    // period as its filter, because the days do not decide the cut here.
    for (const int limit : limits) {
        orders.before = limit;
        cut.push_back(salesDocuments(filter, orders));
        orders.from = limit;
    }
    orders.before.reset();
    cut.push_back(salesDocuments(filter, orders));
    return cut;
}

Statement paymentFormTotals(const SalesFilter& s) {
    Conditions c = documentConditions(s, FormOf::Line);
    c.add(u"cf.cfo_tipo = 'S'"_s).add(u"o.orc_tipo in ('O', 'S')"_s);
    // A document whose header has the chosen form counts with all its lines, while query1 matches
    // the line's form alone. The totals for a chosen form therefore cannot be summed from query1's
    // rows and need this query.
    if (s.paymentForm) c.add(u"(pg.fpg_codigo = :fpg or o.orc_formapg = :fpg)"_s, u"fpg"_s, *s.paymentForm);
    return {u"select f.fpg_somarel, f.fpg_descricao, sum("_s + lineAmount + u") as total"_s + lineSources + c.where() +
                u" group by f.fpg_somarel, f.fpg_descricao order by f.fpg_descricao"_s,
            c.params()};
}

Statement headerFormTotals(const SalesFilter& s) {
    Conditions c = documentConditions(s, FormOf::Header);
    c.add(u"cf.cfo_tipo = 'S'"_s).add(u"o.orc_tipo in ('O', 'S')"_s);
    if (s.paymentForm) c.add(u"o.orc_formapg = :fpg"_s, u"fpg"_s, *s.paymentForm);
    // The payment lines are not joined, so each document's total enters the sum once.
    return {
        u"select f.fpg_somarel, f.fpg_descricao, sum(o.onf_total) as total from orcamento o"
        u" left join formapg f on f.fpg_codigo = o.orc_formapg left join cfo cf on cf.cfo_codigo = o.cfo_codigo"_s +
            c.where() + u" group by f.fpg_somarel, f.fpg_descricao order by f.fpg_descricao"_s,
        c.params()};
}

ResultSet paymentFormSummary(Connection& db, const SalesFilter& filter, ResultSet byLines) {
    // Position 1 is the form's description, in the grouped query as in paymentFormTotalsOf. Two
    // rows or more, or a single named one, are returned as they are; no rows, or one unnamed row,
    // lead to the totals by header.
    const bool noForm = byLines.rows.isEmpty() || byLines.rows.front().value(1).toString().isEmpty();
    if (byLines.rows.size() >= 2 || !noForm) return byLines;
    const Statement byHeader = headerFormTotals(filter);
    return db.query(byHeader.sql, byHeader.params);
}

ResultSet paymentFormSummary(Connection& db, const SalesFilter& filter) {
    const Statement byLines = paymentFormTotals(filter);
    return paymentFormSummary(db, filter, db.query(byLines.sql, byLines.params));
}

namespace {

// A text as the database compares it: trailing blanks do not count, and
// the order is that of its UTF-8 bytes.
QByteArray comparedText(const QVariant& value) {
    QByteArray text = value.toString().toUtf8();
    while (text.endsWith(' ')) text.chop(1);
    return text;
}

}  // namespace

// Does in memory what the grouped query does in the database: the map's key both groups the rows
// and sorts them by description, so the result can take the query's place.
ResultSet paymentFormTotalsOf(const ResultSet& documents) {
    const int amount = documents.indexOf(u"OPG_REAL"_s), counted = documents.indexOf(u"IN_FORM_TOTALS"_s);
    const int somarel = documents.indexOf(u"FPG_SOMAREL"_s), description = documents.indexOf(u"FPG_DESCRICAO"_s);
    struct Group {
        QVariant somarel, description;
        std::optional<Currency> total;  // none while every amount is null, as SUM gives
    };
    // By description (null first), then by the "+" mark.
    std::map<std::tuple<bool, QByteArray, bool, QByteArray>, Group> groups;
    for (const QVariantList& row : documents.rows) {
        if (row.at(counted).toInt() != 1) continue;
        const QVariant& s = row.at(somarel);
        const QVariant& d = row.at(description);
        // The flags are false for null, which puts null before any text and keeps it apart from an
        // empty one. Descriptions that differ only in trailing blanks share a group, and the first
        // one met is the one shown.
        Group& group = groups.try_emplace({!d.isNull(), comparedText(d), !s.isNull(), comparedText(s)}, Group{s, d, {}})
                           .first->second;
        // Null amounts are passed over: null, 10 and 5 give 15, while nulls alone leave the total
        // unset and so null in the result.
        if (!row.at(amount).isNull()) group.total = group.total.value_or(Currency()) + row.at(amount).value<Currency>();
    }
    ResultSet totals;
    for (const char16_t* name : {u"FPG_SOMAREL", u"FPG_DESCRICAO", u"TOTAL"}) {
        Column column;
        column.name = QString::fromUtf16(name);
        totals.columns << column;
    }
    for (const auto& [key, group] : groups)
        totals.rows << QVariantList{group.somarel, group.description,
                                    group.total ? currencyValue(*group.total) : QVariant()};
    return totals;
}

namespace {

// The receipts of the period the screen's filters keep, from `receber r`;
// the document is joined only for its client, when one is chosen.
Statement receiptsWith(const SalesFilter& s, const QString& columns, const QString& joins, const QString& order) {
    Conditions c;
    c.addPeriod(u"r.ctr_pgto"_s, s.from, s.to);
    if (s.cashier) c.add(u"r.cax_codigo = :caixa"_s, u"caixa"_s, *s.cashier);
    // The alias `o` exists only through the join added below under the same test, so the two must
    // change together.
    if (s.client) c.add(u"o.cli_codigo = :cli"_s, u"cli"_s, *s.client);
    // The null test keeps receipts without a client, which the comparison alone would drop.
    if (s.skipWalkInReceipts) c.add(u"(r.cli_codigo is null or r.cli_codigo <> 1)"_s);
    Params params;
    if (s.shift) {
        // A shift belongs to one day: the first of the period.
        c.add(u"r.cax_data >= :caxdata and r.cax_data < :caxdata1"_s)
            .add(u"r.cax_turno = :turno"_s, u"turno"_s, *s.shift);
        // The range is half open, from midnight to the next midnight: for the 5th it takes any
        // time that day and nothing of the 6th.
        params.insert(u"caxdata"_s, QDateTime(s.from, QTime(0, 0)));
        params.insert(u"caxdata1"_s, QDateTime(s.from.addDays(1), QTime(0, 0)));
    }
    // The two dates were set by hand; the parameters of the other conditions join them, as one
    // where clause uses both.
    params.insert(c.params());
    const QString document =
        s.client ? u" left join orcamento o on o.emp_codigo = r.emp_codigo and o.orc_numero = r.orc_numero"_s
                 : QString();
    return {u"select "_s + columns + u" from receber r"_s + joins + document + c.where() + order, params};
}

}  // namespace

// The outer join keeps a receipt whose client is not found, with a null name.
Statement receiptsOfPeriod(const SalesFilter& s) {
    return receiptsWith(s,
                        u"r.orc_numero, r.ctr_titular, c.cli_nome, r.emp_codigo, r.ctr_pgto, r.ctr_lcto,"
                        u" r.ctr_credito as credito, r.ctr_hora"_s,
                        u" left join cliente c on c.cli_codigo = r.cli_codigo"_s,
                        u" order by c.cli_nome, r.ctr_hora"_s);
}

Statement receiptAmountsOfPeriod(const SalesFilter& s) {
    return receiptsWith(s, u"r.emp_codigo, r.orc_numero, r.ctr_titular, r.ctr_credito as credito"_s, {}, {});
}

std::vector<Statement> instalmentFormParts(const SalesFilter& filter, int parts) {
    std::vector<Statement> cut;
    for (const SalesFilter& s : periodParts(filter, parts)) {
        Conditions c;
        c.addPeriod(u"r.ctr_pgto"_s, s.from, s.to);
        // An instalment left out is one whose receipts count, as one whose form
        // is gone, none, blank or "N" (trailing blanks aside). The outer join
        // keeps the receipts of the period first in the plan.
        c.add(u"f.fpg_credito not in ('', 'N')"_s);
        // The join goes by document, not by instalment, so it lists the other instalments of a
        // document with a payment in these days too. `distinct` removes the repeats that several
        // receipts of one document would bring. SalesReportData reads the four columns by
        // position.
        cut.push_back(
            {u"select distinct p.emp_numero, p.orc_numero, p.pag_ordem, f.fpg_credito from receber r"
             u" join pagamento p on p.emp_numero = r.emp_codigo and p.orc_numero = r.orc_numero"
             u" left join formapg f on f.fpg_codigo = p.fpg_codigo"_s +
                 c.where(),
             c.params()});
    }
    return cut;
}

Statement dailySalesTotals(const DailySalesFilter& d) {
    Conditions c;
    c.add(u"cf.cfo_tipo = 'S'"_s);
    if (d.company) c.add(u"o.emp_codigo = :emp"_s, u"emp"_s, *d.company);
    if (d.shift) c.add(u"o.cax_turno = :turno"_s, u"turno"_s, *d.shift);
    c.add(u"o.orc_pedido > 0"_s);
    c.addPeriod(u"o.orc_data"_s, d.from, d.to);
    // Payment lines are tested with exists and not joined, so that a total of 100 paid in two
    // lines adds 100 and not 200. A document stays if it has no lines, or at least one whose form
    // is not 'C' or is unknown.
    c.add(
        u"(exists (select 1 from orcapg pg left join formapg f on f.fpg_codigo = pg.fpg_codigo"
        u" where pg.emp_codigo = o.emp_codigo and pg.orc_numero = o.orc_numero"
        u" and (f.fpg_credito is null or f.fpg_credito <> 'C'))"
        u" or not exists (select 1 from orcapg pg where pg.emp_codigo = o.emp_codigo"
        u" and pg.orc_numero = o.orc_numero))"_s);
    c.add(u"o.orc_datacancel is null"_s).add(u"o.orc_tipo in ('O', 'S')"_s);
    // The cast drops the time of day, so that the documents of one company and day fall in one
    // group. The numbers in `group by` and `order by` are positions in the select list and follow
    // its order.
    return {
        u"select o.emp_codigo, cast(o.orc_data as date) as orc_data, sum(o.onf_total) as expr1002"
        u" from orcamento o left join cfo cf on cf.cfo_codigo = o.cfo_codigo"_s +
            c.where() + u" group by 1, 2 order by 2"_s,
        c.params()};
}
