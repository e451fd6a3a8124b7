/*
 * Prints one product's log rows in date order as a paged listing. The rows are read in full first,
 * then laid out line by line, with the heading printed again after each page turn. The line
 * counter is local to printChangeRegister, while the page number in the heading comes from the
 * report itself.
 */
#include "purchasing/changeregister.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockreportpage.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString ChangesQuantity = u"####0.000"_s;
constexpr int FirstPageRowLine = 9;
constexpr int RowLine = 7;
constexpr int ChangesLastLine = 64;

void changesPageHeader(TextReport& report, const ChangeRegisterHeading& heading) {
    report.print(1, 1, heading.company);
    report.print(1, 146, shortDate(heading.today));
    report.print(2, 1,
                 u"Período de movimentação %1 %2 a %3 %4"_s.arg(heading.fromDate, heading.fromTime, heading.toDate,
                                                                heading.toTime));
    report.print(2, 149, pageNumberText(report));
    report.print(3, 1, u"Registros do produto: "_s + heading.product + u" "_s + heading.description);
    report.rule(4, 1, 156);
    report.print(5, 1, u"Data"_s);
    report.print(5, 22, u"Saldo Anterior"_s);
    report.print(5, 43, u"Quantidade"_s);
    report.print(5, 57, u"Saldo Atual"_s);
    report.print(5, 71, u"Tipo de Manutenção"_s);
    report.rule(6, 1, 156);
}

// The log counts outgoing stock as positive: 5 gives "Saída" and -5 gives "Entrada". Zero would
// also give "Entrada", but the query lets no zero through.
QString kindOf(const QVariant& quantity) {
    if (quantity.isNull()) return u"Alteração"_s;
    return toCurrency(quantity) > Currency(0) ? u"Saída"_s : u"Entrada"_s;
}

}  // namespace

TextReport changeRegisterReport() { return TextReport(stockReportSettings(156, u"Extrato de Produtos"_s)); }

void printChangeRegister(TextReport& report, Connection& db, int product, const QDateTime& from, const QDateTime& to,
                         const ChangeRegisterHeading& heading) {
    // The test for null is needed beside `<> 0`, since comparing null with 0 is not true in SQL
    // and would drop those rows.
    const ResultSet rows = db.query(
        u"select l.data, l.saldoant, l.venda, l.saldoatu from logprod l "
        "where l.pro_codigo = :pro and l.data between :de and :ate and (l.venda <> 0 or l.venda is null) "
        "order by l.pro_codigo, l.data"_s,
        {{u"pro"_s, product}, {u"de"_s, from}, {u"ate"_s, to}});
    changesPageHeader(report, heading);
    int line = FirstPageRowLine;
    for (const QVariantList& row : rows.rows) {
        if (line > ChangesLastLine) {
            // The page must turn before the heading is printed, or the heading would land on the
            // old page with the old number.
            report.newPage();
            changesPageHeader(report, heading);
            line = RowLine;
        }
        report.print(line, 1, formatDateTime(u"c", toDateTime(row[0])));
        report.printNumber(line, 27, ChangesQuantity, toCurrency(row[1]));
        report.printNumber(line, 44, ChangesQuantity, toCurrency(row[2]));
        report.printNumber(line, 59, ChangesQuantity, toCurrency(row[3]));
        report.print(line, 71, kindOf(row[2]));
        ++line;
    }
    report.rule(line, 1, 156);
}
