/*
 * Builds the monthly summary in three stages: four grouped queries, a merge into one sorted list,
 * and a pass that prints the list month by month. Each query returns the same five columns (month,
 * year, flag, description, sum), so rows are read by position whatever their source. Sales open
 * the list and the other three figures are merged into it by binary search, which needs it sorted
 * throughout. The printing relies on the same order to find where a month ends.
 */
#include "finance/monthlysummary.h"

#include "finance/listingreport.h"
#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/text/numberformat.h"

#include <QLocale>

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

// A service-order sale counts its document total once, on its first
// payment line; other sales count their payment lines.
const char* const monthSalesSql =
    "select extract(month from o.orc_data), extract(year from o.orc_data), f.fpg_somarel, f.fpg_descricao, "
    "sum(case when o.ord_numero > 0 then "
    "case when op.opg_ordem is null or op.opg_ordem = (select min(x.opg_ordem) from orcapg x "
    "where x.emp_codigo = o.emp_codigo and x.orc_numero = o.orc_numero) then o.onf_total else 0 end "
    "else op.opg_real end) "
    "from orcamento o "
    "left join orcapg op on op.emp_codigo = o.emp_codigo and op.orc_numero = o.orc_numero "
    "left join formapg f on f.fpg_codigo = op.fpg_codigo "
    "left join cfo cf on cf.cfo_codigo = o.cfo_codigo "
    "left join cliente c on c.cli_codigo = o.cli_codigo "
    "where o.orc_datacancel is null and o.orc_pedido > 0 and o.orc_data between :data1 and :data2 "
    "and o.orc_tipo in ('O', 'S') and cf.cfo_tipo = 'S' %1"
    "group by 3, 4, 2, 1 order by 2, 1, 4";

// The %1 takes the company condition, which ends in a space so that it does not run into "group
// by"; without a company it becomes empty. No order is asked for, as the merge puts each row in
// its place.
const char* const purchasesSql =
    "select extract(month from p.com_data), extract(year from p.com_data), f.fpg_somarel, f.fpg_descricao, "
    "sum(p.com_totnf) from compra p left join formapg f on f.fpg_codigo = p.com_formapg "
    "where p.com_data between :data1 and :data2 %1group by 3, 4, 2, 1";

const char* const receivedSql =
    "select extract(month from p.ctr_pgto), extract(year from p.ctr_pgto), f.fpg_somarel, f.fpg_descricao, "
    "sum(p.ctr_credito) from receber p left join formapg f on f.fpg_codigo = p.fpg_codigo "
    "where p.ctr_pgto between :data1 and :data2 %1group by 3, 4, 2, 1";

// The form comes from the purchase being paid, found by company, supplier, note and series. The
// left joins keep a payment that matches no purchase, with a null description.
const char* const paidSql =
    "select extract(month from p.ctp_dtpg), extract(year from p.ctp_dtpg), f.fpg_somarel, f.fpg_descricao, "
    "sum(p.ctp_credito) from pagar p "
    "left join compra cp on cp.emp_codigo = p.emp_codigo and cp.for_codigo = p.for_codigo "
    "and cp.com_nota = p.ctp_nota and cp.com_serie = p.ctp_serie "
    "left join formapg f on f.fpg_codigo = cp.com_formapg "
    "where p.ctp_dtpg between :data1 and :data2 %1group by 3, 4, 2, 1";

// Zero-padding lets months and years be compared as text: "02" sorts before "10", where "2" would
// sort after it.
QString monthOf(const QVariant& value) { return QString::number(value.toInt()).rightJustified(2, u'0'); }
QString yearOf(const QVariant& value) { return QString::number(value.toInt()).rightJustified(4, u'0'); }

bool before(const SummaryLine& a, const SummaryLine& b) {
    return std::tie(a.ano, a.mes, a.description) < std::tie(b.ano, b.mes, b.description);
}

// Adds one row's sum to the member that `figure` points at. The lines must already be sorted by
// `before`: lower_bound then gives the first line with the same year, month and description, or
// the place where a new one keeps the order. A figure no row has touched stays empty, not zero.
void merge(QList<SummaryLine>& lines, const QVariantList& row, std::optional<Currency> SummaryLine::*figure,
           const QString& emptyDescription) {
    SummaryLine key{yearOf(row.at(1)), monthOf(row.at(0)), row.at(3).toString(), {}, {}, {}, {}};
    if (key.description.trimmed().isEmpty()) key.description = emptyDescription;
    auto at = std::lower_bound(lines.begin(), lines.end(), key, before);
    // The insertion may move the list's storage, so the iterator it returns replaces the old one.
    if (at == lines.end() || before(key, *at)) at = lines.insert(at, key);
    const Currency value = toCurrency(row.at(4));
    (*at).*figure = (*at).*figure ? *((*at).*figure) + value : value;
}

// An absent figure prints as a blank cell; one that is present but zero still goes through the
// format.
QString sum(const std::optional<Currency>& value) { return value ? formatFloat(u"####0.00", *value) : QString(); }

}  // namespace

std::vector<Reading> monthlySummaryReadings(const SummaryInput& input, SummarySums& sums) {
    // The readings keep their own copy of the input but a reference to their list in `sums`, so
    // `sums` must outlive them. Each fills a different list, which lets them run at the same time.
    auto reading = [input](const char* sql, const QString& alias, QList<QVariantList>& rows) -> Reading {
        return [input, sql, alias, &rows](Connection& db, const RowsRead&) {
            Params params{{u"data1"_s, input.from}, {u"data2"_s, input.to}};
            if (input.company) params.insert(u"emp"_s, *input.company);
            const QString company = input.company ? u"and %1.emp_codigo = :emp "_s.arg(alias) : QString();
            rows = db.query(QString::fromLatin1(sql).arg(company), params).rows;
        };
    };
    return {reading(monthSalesSql, u"o"_s, sums.sales), reading(purchasesSql, u"p"_s, sums.purchases),
            reading(receivedSql, u"p"_s, sums.received), reading(paidSql, u"p"_s, sums.paid)};
}

QList<SummaryLine> monthlySummaryLines(const SummarySums& sums, const SummaryInput& input) {
    QList<SummaryLine> lines;
    // Sales are one line per form and flag: the same description may come twice.
    for (const QVariantList& row : sums.sales) {
        SummaryLine line{
            yearOf(row.at(1)), monthOf(row.at(0)), row.at(3).toString(), toCurrency(row.at(4)), {}, {}, {}};
        // upper_bound puts an equal line after those already there. With two sales lines of one
        // description, 100 and 50, in a month, purchases of 30 under it go on the 100 line and the
        // 50 line keeps a blank.
        lines.insert(std::upper_bound(lines.begin(), lines.end(), line, before), line);
    }
    for (const QVariantList& row : sums.purchases) merge(lines, row, &SummaryLine::compras, {});
    for (const QVariantList& row : sums.received) merge(lines, row, &SummaryLine::recebidos, {});
    for (const QVariantList& row : sums.paid) merge(lines, row, &SummaryLine::pagos, input.firstForm);
    return lines;
}

QList<SummaryLine> buildMonthlySummary(Connection& db, const SummaryInput& input) {
    SummarySums sums;
    for (const Reading& reading : monthlySummaryReadings(input, sums)) reading(db, {});
    return monthlySummaryLines(sums, input);
}

PageModel monthlySummaryPages(const QList<SummaryLine>& lines, const QString& company, const QDate& from,
                              const QDate& to) {
    ListingReport report(
        u"Resumo Financeiro"_s,
        {company, u"Resumo de "_s + from.toString(u"dd/MM/yyyy"_s) + u" a "_s + to.toString(u"dd/MM/yyyy"_s),
         QLocale().toString(shopToday(), QLocale::LongFormat)});
    report.useColumns({{u"Descrição"_s, 58},
                       {u"Vendas"_s, 20, true},
                       {u"Compras"_s, 20, true},
                       {u"Resultado"_s, 20, true},
                       {u"Recebidos"_s, 20, true},
                       {u"Pagos"_s, 20, true},
                       {u"Saldo"_s, 20, true}});
    auto result = [](Currency value) { return formatFloat(u"######0.00", value); };
    // The inner loop moves `i`: it starts on `first`, which matches itself, so each turn uses up
    // at least one line. Lines out of order would give a month two headings.
    for (qsizetype i = 0; i < lines.size();) {
        const SummaryLine& first = lines.at(i);
        report.heading(first.mes + u'/' + first.ano);
        report.columnTitles();
        Currency vendas, compras, recebidos, pagos;
        for (; i < lines.size() && lines.at(i).ano == first.ano && lines.at(i).mes == first.mes; ++i) {
            const SummaryLine& line = lines.at(i);
            report.row(
                {line.description, sum(line.vendas), sum(line.compras), {}, sum(line.recebidos), sum(line.pagos)});
            vendas += line.vendas.value_or(Currency());
            compras += line.compras.value_or(Currency());
            recebidos += line.recebidos.value_or(Currency());
            pagos += line.pagos.value_or(Currency());
        }
        // Results are worked out for the month, not per form. Sales of 150 and purchases of 30
        // give 120; 80 received and 100 paid give -20.
        report.total({u"Total"_s, sum(vendas), sum(compras), result(vendas - compras), sum(recebidos), sum(pagos),
                      result(recebidos - pagos)});
        report.blank();
    }
    return report.pages();
}
