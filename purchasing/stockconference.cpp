/*
 * Sets recorded stock balances beside what the movements of a period imply. conferenceRows reads
 * one row per product in a single query, with the stock movement rule supplying the sums as
 * subexpressions, and printConference lays the rows out in pages, taking the last column from
 * computed(). They share no state: the caller gives the dates to both, and the printer uses them
 * for the heading alone.
 */
#include "purchasing/stockconference.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockmovements.h"
#include "purchasing/stockreportpage.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString Quantity = u"#####0.000"_s;
constexpr int FirstRowLine = 6;
constexpr int LastRowLine = 64;

// The page number is asked of the report, so a new page has to be opened before this is called.
void pageHeader(TextReport& report, const QString& company, const QDate& from, const QDate& to, const QDate& today) {
    report.print(1, 1, company);
    report.print(1, 122, shortDate(today));
    report.print(2, 1, u"Produtos movimentados de "_s + shortDate(from) + u" a "_s + shortDate(to));
    report.print(2, 125, pageNumberText(report));
    report.rule(3, 1, 132);
    const std::pair<int, const char16_t*> titles[] = {{1, u"Código"},      {9, u"Descrição"},   {62, u"Saldo Ini."},
                                                      {75, u"  Entradas"}, {88, u"    Saídas"}, {101, u"Saldo Atu."},
                                                      {113, u" Calculado"}};
    for (const auto& [column, title] : titles) report.print(4, column, QString::fromUtf16(title));
    report.rule(5, 1, 132);
}

}  // namespace

// The inner select picks the products with a balance in the period, so the last recorded balance
// finds a row, while the opening one may find none and becomes 0. The left join keeps a product
// that is not in PRODUTOS.
QList<ConferenceRow> conferenceRows(Connection& db, const QDate& from, const QDate& to) {
    // What came in and went out in the period, by the stock movement rule: a
    // count by what it changed, in or out.
    const MovementFilter period{std::nullopt, startOf(from), endOf(to)};
    const Statement in = movementExpression(u"bal.produto"_s, period, MovementMeasure::In);
    const Statement out = movementExpression(u"bal.produto"_s, period, MovementMeasure::Out);
    // Both expressions come from the same filter and only the first one's parameters are bound,
    // which relies on the second using the same names.
    Params params = in.params;
    params.insert(u"de"_s, startOf(from));
    params.insert(u"ate"_s, endOf(to));
    const ResultSet rows = db.query(
        u"select bal.produto, p.descricao, "
        "coalesce((select first 1 b.saldoa from saldo_estoque b where b.produto = bal.produto and b.data < :de "
        "order by b.produto desc, b.data desc), 0), "_s +
            in.sql + u", "_s + out.sql +
            u", (select first 1 b.saldoa from saldo_estoque b where b.produto = bal.produto and b.data >= :de "
            "and b.data < :ate order by b.produto desc, b.data desc) "
            "from (select distinct produto from saldo_estoque where data >= :de and data < :ate) bal "
            "left join produtos p on p.pro_codigo = bal.produto order by p.descricao, bal.produto"_s,
        params);
    QList<ConferenceRow> result;
    // The columns are taken by position and must stay in the order of the struct's fields.
    for (const QVariantList& row : rows.rows)
        result << ConferenceRow{int(toInt64(row[0])), toText(row[1]),     toCurrency(row[2]),
                                toCurrency(row[3]),   toCurrency(row[4]), toCurrency(row[5])};
    return result;
}

TextReport conferenceReport() { return TextReport(stockReportSettings(132, u"Conferência do Estoque"_s)); }

// An opening of 10 with 5 in and 3 out prints 12 as computed; a recorded 11 beside it reveals a
// difference of 1. The page is changed before a row, not after it, so exactly 59 rows leave no
// empty second page.
void printConference(TextReport& report, const QList<ConferenceRow>& rows, const QString& company, const QDate& from,
                     const QDate& to, const QDate& today) {
    pageHeader(report, company, from, to, today);
    int line = FirstRowLine;
    for (const ConferenceRow& row : rows) {
        if (line > LastRowLine) {
            report.newPage();
            pageHeader(report, company, from, to, today);
            line = FirstRowLine;
        }
        // Product 42 prints as 000042; a longer code keeps its digits.
        report.print(line, 1, QString::number(row.product).rightJustified(6, u'0'));
        report.print(line, 9, row.description.left(50));
        const std::pair<int, Currency> values[] = {
            {62, row.opening}, {75, row.entries}, {88, row.sales}, {101, row.recorded}, {113, row.computed()}};
        for (const auto& [column, value] : values) report.printNumber(line, column, Quantity, value);
        ++line;
    }
}
