/*
 * Selects goods receipts by a filter and gives them either as a result set of lines or as a
 * printed text summary. Both queries share one join and one condition builder, so a filter picks
 * the same lines for each. The summary groups those lines by receipt and prints onto the caller's
 * TextReport; its columns and page break assume the 132 columns and 66 lines set by
 * purchaseSummaryReport().
 */
#include "purchasing/purchasereports.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Inner joins: a receipt without lines or without its supplier row appears in neither query.
// conditionOf() and both select lists rely on the aliases c, i and f.
const QString Joins =
    u" from compra c join itenscompra i on i.emp_codigo = c.emp_codigo and i.for_codigo = c.for_codigo and "
    "i.com_nota = c.com_nota and i.com_serie = c.com_serie join fornecedor f on f.for_codigo = c.for_codigo"_s;

// The filters' condition; empty dates select nothing. An incomplete receipt
// not yet dated (its header is dated by its save) is in every period, so the
// list names it.
QString conditionOf(const PurchaseReportFilter& filter, Params& params) {
    // The outer parentheses keep the two date alternatives together; without them the terms
    // appended with "and" would not apply to receipts inside the date range.
    QString where =
        u" where (c.com_data between :inicio and :fim"_s +
        (filter.first.isValid() && filter.last.isValid() ? u" or (c.com_data is null and c.com_incomplete = 1))"_s
                                                         : u")"_s);
    // An invalid date is bound as null, and a comparison with null is not true, so one empty end
    // is enough to match no row.
    params.insert(u"inicio"_s, filter.first.isValid() ? QVariant(QDateTime(filter.first, QTime())) : QVariant());
    // The last day runs to its final millisecond, so a receipt with a time of day on that date
    // still counts.
    params.insert(u"fim"_s,
                  filter.last.isValid() ? QVariant(QDateTime(filter.last, QTime(23, 59, 59, 999))) : QVariant());
    if (filter.company) {
        where += u" and c.emp_codigo = :emp"_s;
        params.insert(u"emp"_s, *filter.company);
    }
    if (filter.supplier) {
        where += u" and c.for_codigo = :forn"_s;
        params.insert(u"forn"_s, *filter.supplier);
    }
    if (filter.product) {
        where += u" and i.pro_codigo = :pro"_s;
        params.insert(u"pro"_s, *filter.product);
    }
    return where;
}

// An empty period, or a receipt not dated yet, shows an empty date.
QString dateOfValue(const QDate& value) { return value.isValid() ? formatDateTime(u"dd/mm/yyyy", value) : QString(); }
QString dateOfValue(const QVariant& value) { return dateOfValue(toDateTime(value).date()); }

const QString Money = u"###,###,##0.00"_s;
constexpr int LastBodyLine = 64;

void summaryHeader(TextReport& report, int page, const QString& title, const PurchaseReportFilter& filter,
                   const QDate& today) {
    report.print(1, 1, title);
    report.print(1, 122, dateOfValue(today));
    report.print(2, 1, u"Compras de "_s + dateOfValue(filter.first) + u" a "_s + dateOfValue(filter.last));
    report.print(2, 125, u"Pag: "_s + formatFloat(u"##00", Currency(page)));
    report.rule(3, 1, 132);
    report.print(4, 1, u"   Data   "_s);
    report.print(4, 13, u"Nota"_s);
    report.print(4, 21, u"Série"_s);
    report.print(4, 28, u"Nome"_s);
    report.print(4, 90, u"         Total"_s);
    report.rule(5, 1, 132);
}

}  // namespace

QString incompleteMark(const QVariant& incomplete) { return toInt64(incomplete) == 1 ? u"INCOMPLETA"_s : QString(); }

QString purchaseReportTitle(Connection& db, std::optional<int> company) {
    if (company)
        return toText(
            db.value(u"select emp_descricao from empresa where emp_empresa = :emp"_s, {{u"emp"_s, *company}}));
    return toText(db.value(u"select first 1 emp_descricao from empresa order by emp_empresa"_s)) + u" - Todas"_s;
}

ResultSet purchaseLines(Connection& db, const PurchaseReportFilter& filter) {
    Params params;
    const QString where = conditionOf(filter, params);
    return db.query(u"select c.*, i.*, f.for_nome"_s + Joins + where +
                        u" order by c.com_data, f.for_nome, c.com_nota, c.com_serie"_s,
                    params);
}

TextReport purchaseSummaryReport() {
    TextReportSettings settings;
    settings.pageLines = 66;
    settings.columns = 132;
    settings.linesPerInch = 6;
    settings.defaultStyle = TextStyle::Cpi17;
    settings.preview = true;
    settings.plainLetters = true;
    settings.title = u"Relação de Compras"_s;
    return TextReport(settings);
}

void printPurchaseSummary(TextReport& report, Connection& db, const PurchaseReportFilter& filter, const QString& title,
                          const QDate& today) {
    Params params;
    const QString where = conditionOf(filter, params);
    // The loop reads these columns by position, 0 to 10, so a change to the select list must be
    // carried over to the receipt.at() calls, and a new plain column also belongs in the group by.
    const ResultSet receipts = db.query(
        u"select c.emp_codigo, c.for_codigo, c.com_data, c.com_nota, c.com_serie, f.for_nome, sum(i.ico_total), "
        "c.com_ipi, c.com_frete, c.com_desconto, c.com_incomplete"_s +
            Joins + where +
            u" group by c.emp_codigo, c.for_codigo, c.com_data, c.com_nota, c.com_serie, f.for_nome, c.com_ipi, "
            "c.com_frete, c.com_desconto, c.com_incomplete order by c.com_data, c.com_nota"_s,
        params);
    int page = 1;
    summaryHeader(report, page, title, filter, today);
    int line = 6;
    Currency total;
    for (const QVariantList& receipt : receipts.rows) {
        // Lines of 60 and 40 with IPI 5, freight 10 and discount 3 give 112. Filtered to the
        // product of the first line, the same receipt gives 72, as the header amounts are not
        // split.
        const Currency value = toCurrency(receipt.at(6)) + toCurrency(receipt.at(7)) + toCurrency(receipt.at(8)) -
                               toCurrency(receipt.at(9));
        if (line > LastBodyLine) {
            report.newPage();
            summaryHeader(report, ++page, title, filter, today);
            line = 6;
        }
        report.print(line, 1, dateOfValue(receipt.at(2)));
        report.print(line, 13, toText(receipt.at(3)));
        report.print(line, 21, toText(receipt.at(4)));
        report.print(line, 28, toText(receipt.at(5)));
        report.printNumber(line, 90, Money, value);
        report.print(line, 106, incompleteMark(receipt.at(10)));
        total += value;
        ++line;
    }
    report.rule(line, 1, 132);
    report.print(line + 1, 48, u"Total ...."_s);
    report.printNumber(line + 1, 90, Money, total);
}
