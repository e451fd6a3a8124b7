/*
 * Reads the paid entries of payables and receivables as one dated list and prints it as
 * fixed-column text with a running balance. The opening balance and the list share the same SQL
 * conditions for what is paid and when, so an opening plus a period's rows gives the opening of
 * the day after the period. The printing breaks its own pages and takes the rows in the order
 * given, which the balance on each line depends on.
 */
#include "finance/movementreport.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

// The effective payment date of a paid entry, and the condition of being paid.
const char* const payablePaid = "coalesce(p.ctp_dtpg, p.ctp_vencto)";
// A payable is paid by its amount: a date left on one with nothing paid is no payment.
const char* const payableIsPaid = "p.ctp_credito > 0";
const char* const receivablePaid = "coalesce(r.ctr_pgto, r.ctr_vencto)";
// Unlike a payable, a receivable with a payment date counts as paid even when its amount is zero.
const char* const receivableIsPaid = "(r.ctr_pgto is not null or r.ctr_credito > 0)";

constexpr int MovementLastLine = 63;
const QString MovementAmount = u"###,##0.00"_s;
const QString Balance = u"###,###,##0.00"_s;

// The page number is read from the report, so this must run after newPage. The amount titles are
// padded to the width of their masks, 10 and 14 characters, to end where the figures end.
void movementPageHeader(TextReport& report, const MovementHeading& heading) {
    report.print(1, 1, heading.company);
    report.print(1, 77, heading.now.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    report.print(2, 1,
                 u"Movimento Financeiro de "_s + heading.from.toString(u"dd/MM/yyyy"_s) + u" a "_s +
                     heading.to.toString(u"dd/MM/yyyy"_s));
    report.print(2, 86, u"Pagina:"_s + QString::number(report.currentPage()).rightJustified(3, u'0'));
    report.rule(3, 1, 96);
    report.print(4, 3, u"Pagto."_s);
    report.print(4, 16, u"Cliente/Fornecedor"_s);
    report.print(4, 59, u" Recebidos"_s);
    report.print(4, 71, u"     Pagos"_s);
    report.print(4, 83, u"         Saldo"_s);
    report.rule(5, 1, 96);
}

}  // namespace

QList<MovementRow> financialMovement(Connection& db, const QDate& from, const QDate& to) {
    // Each half of the union gives a zero for the other's amount, so a row carries one of the two.
    // The sort goes by position, date then name, because it covers both halves.
    const QString sql =
        u"select %1 as vencto, f.for_nome as clifor, cast(0 as numeric(18,2)) as receber, p.ctp_credito as pagar "
        "from pagar p left join fornecedor f on f.for_codigo = p.for_codigo "
        "where %1 between :dat1 and :dat2 and %2 "
        "union all "
        "select %3, c.cli_nome, r.ctr_credito, cast(0 as numeric(18,2)) "
        "from receber r left join cliente c on c.cli_codigo = r.cli_codigo "
        "where %3 between :dat3 and :dat4 and %4 "
        "order by 1, 2"_s.arg(QLatin1String(payablePaid), QLatin1String(payableIsPaid), QLatin1String(receivablePaid),
                              QLatin1String(receivableIsPaid));
    QList<MovementRow> rows;
    for (const QVariantList& row :
         db.query(sql, {{u"dat1"_s, from}, {u"dat2"_s, to}, {u"dat3"_s, from}, {u"dat4"_s, to}}).rows)
        rows.append({row.at(0).toDate(), row.at(1).toString(), toCurrency(row.at(2)), toCurrency(row.at(3))});
    return rows;
}

// Counts strictly before `from`, while the list begins on `from` itself, so no day is counted
// twice.
Currency openingBalance(Connection& db, const QDate& from) {
    const Currency received =
        toCurrency(db.value(u"select sum(r.ctr_credito) from receber r where %1 < :data2 and %2"_s.arg(
                                QLatin1String(receivablePaid), QLatin1String(receivableIsPaid)),
                            {{u"data2"_s, from}}));
    const Currency paid = toCurrency(db.value(u"select sum(p.ctp_credito) from pagar p where %1 < :data1 and %2"_s.arg(
                                                  QLatin1String(payablePaid), QLatin1String(payableIsPaid)),
                                              {{u"data1"_s, from}}));
    return received - paid;
}

TextReport movementTextReport() {
    // At 6 lines per inch, 66 lines make an 11-inch page; 96 columns at 12 per inch take 8 inches.
    return TextReport({.pageLines = 66,
                       .columns = 96,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi12,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Previsão de Contas a Pagar e Receber"_s});
}

void printFinancialMovement(TextReport& report, const MovementHeading& heading, Currency opening,
                            const QList<MovementRow>& rows) {
    movementPageHeader(report, heading);
    report.print(6, 68, u"Saldo Inicial"_s);
    report.printNumber(6, 83, Balance, opening);
    int line = 8;
    Currency balance = opening, received, paid;
    auto breakPage = [&] {
        if (line <= MovementLastLine) return;
        report.newPage();
        movementPageHeader(report, heading);
        line = 6;
    };
    for (const MovementRow& row : rows) {
        breakPage();
        // From an opening of 100, a receipt of 50 shows 150 and a payment of 30 after it shows
        // 120.
        balance += row.received - row.paid;
        received += row.received;
        paid += row.paid;
        report.print(line, 3, row.date.toString(u"dd/MM/yyyy"_s));
        // Forty characters from column 16 end at column 55, clear of the amounts that start at 59.
        report.print(line, 16, row.name.left(40));
        report.printNumber(line, 59, MovementAmount, row.received);
        report.printNumber(line, 71, MovementAmount, row.paid);
        report.printNumber(line, 83, Balance, balance);
        ++line;
    }
    breakPage();
    report.rule(line, 59, 96);
    ++line;
    report.print(line, 50, u"Total"_s, TextStyle::Bold);
    report.printNumber(line, 59, MovementAmount, received, TextStyle::Bold);
    report.printNumber(line, 71, MovementAmount, paid, TextStyle::Bold);
    report.printNumber(line, 83, Balance, balance, TextStyle::Bold);
}
