/*
 * Prints the stock counts of a date range with running sums, then a totals line. The rows are read
 * in full before layout starts. The two sums build up across pages and feed both the difference
 * column of each row and the closing totals.
 */
#include "purchasing/countedreport.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString CountedQuantity = u"###,##0.000"_s;
// Leaves room below the last row: with a row on 61, the rule falls on 62 and the totals on 63.
constexpr int CountedLastLine = 61;

QString shortDate(const QDate& date) { return date.toString(u"dd/MM/yyyy"_s); }

void countedPageHeader(TextReport& report, const QString& company, const QDate& today) {
    report.print(1, 1, company);
    report.print(1, 146, shortDate(today));
    report.print(2, 1, u"Produtos inventariados"_s);
    report.print(2, 149, u"Pag: "_s + formatFloat(u"##00", Currency(report.currentPage())));
    report.rule(3, 1, 156);
    report.print(4, 1, u"  Data"_s);
    report.print(4, 13, u"P R O D U T O"_s);
    report.print(4, 61, u"   Contados"_s);
    report.print(4, 74, u"   Anterior"_s);
    report.print(4, 87, u"      Valor"_s);
    report.print(4, 102, u"Justificativa"_s);
    report.rule(5, 1, 156);
}

}  // namespace

TextReport countedItemsReport() {
    TextReportSettings settings;
    settings.pageLines = 66;
    settings.columns = 156;
    settings.defaultStyle = TextStyle::Cpi20;
    settings.preview = true;
    settings.title = u"Relação da Contagem"_s;
    settings.plainLetters = true;
    return TextReport(settings);
}

void printCountedItems(TextReport& report, Connection& db, const QDate& from, const QDate& to, const QString& company,
                       const QDate& today) {
    // The end bound is the midnight after `to`, excluded, so counts made during the last day are
    // kept. The left join keeps counts whose product is no longer registered.
    const ResultSet rows = db.query(
        u"select i.data, i.produto, p.descricao, i.contados, i.anterior, i.justif from inventario i "
        "left join produtos p on p.pro_codigo = i.produto where i.data >= :de and i.data < :ate "
        "order by i.data, i.produto"_s,
        {{u"de"_s, QDateTime(from, QTime())}, {u"ate"_s, QDateTime(to.addDays(1), QTime())}});
    countedPageHeader(report, company, today);
    int line = 7;
    Currency counted, previous;
    for (const QVariantList& row : rows.rows) {
        if (line > CountedLastLine) {
            report.newPage();
            countedPageHeader(report, company, today);
            line = 6;
        }
        // Added before the row is printed, so that its difference includes the row itself.
        counted += toCurrency(row[3]);
        previous += toCurrency(row[4]);
        report.print(line, 1, shortDate(toDate(row[0])));
        report.print(line, 13, QString::number(toInt64(row[1])).rightJustified(6, u'0'));
        // Cut to 38 characters, columns 20 to 57, to stay clear of the figures from 61 on.
        report.print(line, 20, toText(row[2]).left(38));
        report.printNumber(line, 61, CountedQuantity, toCurrency(row[3]));
        report.printNumber(line, 74, CountedQuantity, toCurrency(row[4]));
        // The difference so far, not the row's own: counts of 10 against 8 and then 5 against 6
        // print 2 and then 1.
        report.printNumber(line, 87, CountedQuantity, counted - previous);
        // Column 102 plus 53 characters ends at 154, inside the 156-column page.
        report.print(line, 102, toText(row[5]).left(53));
        ++line;
    }
    // Without rows the rule and zero totals still follow the heading.
    report.rule(line, 1, 156);
    report.print(line + 1, 51, u"Total"_s);
    report.printNumber(line + 1, 61, CountedQuantity, counted);
    report.printNumber(line + 1, 74, CountedQuantity, previous);
    report.printNumber(line + 1, 87, CountedQuantity, counted - previous);
}
