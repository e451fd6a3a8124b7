/*
 * Turns the rows of a sales or receivables query into one line per salesperson plus totals, then
 * lays those lines out on paper. salesBasisSummary and receivedBasisSummary each pass their
 * arithmetic as a function to linesByName, which cuts the rows into lines and adds up the totals.
 * printLines works the same way for the two A4 prints: it paces the pages and closes with the
 * total while the caller's function fills the columns. The current body line lives in
 * CommissionPages, and the page check has to run before a line is printed.
 */
#include "sales/reports/commission.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "reportkit/receiptroll.h"
#include "platform/text/dates.h"
#include "sales/reports/resultrow.h"

#include <QPair>
#include <QSet>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int CommissionFirstLine = 6;
constexpr int CommissionLastLine = 64;
const Currency hundred(100);
const Currency fullShare(101);

// Runs of consecutive rows of one FUN_NOME, each summed by `add`.
CommissionSummary linesByName(const ResultSet& rows,
                              const std::function<void(CommissionLine&, const ResultRow&, bool first)>& add) {
    CommissionSummary summary;
    for (const ResultRow row : rowsOf(rows)) {
        const QString name = row.text(u"FUN_NOME"_s);
        // Settled before the append, after which the last name would equal this one. Only
        // neighbouring rows are joined, so the rows must come with each name together: names A, B,
        // A would give three lines.
        const bool first = summary.lines.isEmpty() || summary.lines.last().name != name;
        if (first) summary.lines.append({.code = row.integer(u"FUN_CODIGO"_s), .name = name});
        add(summary.lines.last(), row, first);
    }
    // The totals are summed from the finished lines, so they cover whatever `add` put there.
    for (const CommissionLine& line : summary.lines) {
        summary.sales += line.sales;
        summary.commission += line.commission;
        summary.cost += line.cost;
    }
    return summary;
}

// The page header of both A4 reports; body lines from line 6.
class CommissionPages {
public:
    CommissionPages(TextReport& report, const CommissionHeading& heading, bool salesBasis)
        : report_(report), heading_(heading), salesBasis_(salesBasis) {
        header();
    }

    // The next body line to print. header() sets it back to 6, so it has to be read after room(),
    // not before.
    int line = CommissionFirstLine;

    void header() {
        // The constructor prints the first header on the page the report starts with; only later
        // headers ask for a new page.
        if (page_ > 0) report_.newPage();
        ++page_;
        line = CommissionFirstLine;
        report_.print(1, 1, heading_.company);
        report_.print(1, 122, formatShortDate(heading_.today));
        report_.print(2, 1,
                      u"Comissões de "_s + formatShortDate(heading_.from) + u" a "_s + formatShortDate(heading_.to));
        report_.print(2, 125, u"Pag: "_s + formatFloat(u"##00", page_));
        report_.rule(3, 1, 132);
        report_.print(4, 1, u"V e n d e d o r"_s);
        report_.print(4, 49, u"       Venda"_s);
        report_.print(4, 63, u"  Comissão"_s);
        if (salesBasis_) {
            report_.print(4, 80, u"Participação"_s);
            report_.print(4, 92, u"  Itens"_s);
        }
        if (heading_.withCost) {
            report_.print(4, 99, u"       Custo"_s);
            report_.print(4, 112, u" Lucro Bruto"_s);
        }
        report_.rule(5, 1, 132);
    }

    // The page check before a line; `more` lines must follow it on the same page.
    void room(int more = 0) {
        if (line + more > CommissionLastLine) header();
    }

    void totals(const CommissionSummary& summary, bool withCost) {
        // There is no page check here: the caller must already have reserved this line for the
        // rule and the next one for the total.
        report_.rule(line, 1, 132);
        ++line;
        report_.print(line, 35, u"Total ......."_s);
        report_.printNumber(line, 48, u"##,###,##0.00"_s, summary.sales);
        report_.printNumber(line, 63, u"###,##0.00"_s, summary.commission);
        if (withCost) {
            report_.printNumber(line, 99, u"#,###,##0.00"_s, summary.cost);
            report_.printNumber(line, 112, u"#,###,##0.00"_s, summary.sales - summary.cost);
        }
    }

private:
    // The report and the heading are both used again at each new page, so they must outlive this
    // object.
    TextReport& report_;
    const CommissionHeading& heading_;
    bool salesBasis_;
    int page_ = 0;
};

// Lines, rule and total: the last line, the rule and the total keep together.
void printLines(CommissionPages& pages, const CommissionSummary& summary, bool withCost,
                const std::function<void(int line, const CommissionLine&)>& printLine) {
    for (qsizetype i = 0; i < summary.lines.size(); ++i) {
        const bool last = i == summary.lines.size() - 1;
        pages.room(last ? 2 : 0);
        printLine(pages.line, summary.lines[i]);
        ++pages.line;
    }
    if (summary.lines.isEmpty()) pages.room(1);
    pages.totals(summary, withCost);
}

}  // namespace

CommissionSummary salesBasisSummary(const ResultSet& rows) {
    // The base of every participation is the total before discounts. As line.sales is net, the
    // percentages add up to less than 100 once a discount has been spread.
    Currency gross;
    for (const ResultRow row : rowsOf(rows)) gross += row.money(u"TOTAL"_s);
    CommissionSummary summary = linesByName(rows, [](CommissionLine& line, const ResultRow& row, bool) {
        const Currency total = row.money(u"TOTAL"_s), discount = row.money(u"ORC_DESCONTO"_s);
        Currency net = total;
        const Currency grossDocument = row.money(u"ONF_TOTAL"_s) + discount;
        // A row without a positive discount keeps its full total. The zero test guards the
        // division below.
        if (discount > Currency() && !grossDocument.isZero()) {
            // For a document with ONF_TOTAL 180 and discount 20, the gross is 200. A row of 150
            // has a share of 75 percent, bears 15 of the discount and nets 135. The share is of
            // the whole document, so items left out of the rows keep their own part of the
            // discount.
            const Currency share = total * hundred / grossDocument;
            net = total - discount / hundred * share;
        }
        line.sales += net;
        line.commission += net * row.money(u"FUN_COMISSAO"_s) / hundred;
        // Rounded row by row, not on the sum: two rows of 1.4 items count as 2, not 3.
        line.items += row.money(u"ITENS"_s).rounded(0);
        line.cost += row.money(u"CUSTO"_s);
    });
    // Has to wait until all rows are in. Net sales of 135 on a gross of 200 give 67.5 percent.
    for (CommissionLine& line : summary.lines)
        line.participation = gross.isZero() ? Currency() : line.sales * hundred / gross;
    return summary;
}

CommissionSummary receivedBasisSummary(const ResultSet& rows) {
    QSet<QPair<int, int>> entries;  // of the line being summed
    return linesByName(rows, [&entries](CommissionLine& line, const ResultRow& row, bool first) {
        if (first) entries.clear();
        const Currency credit = row.money(u"CTR_CREDITO"_s);
        // An entry comes back once for each item of its document, with the same credit each time.
        // The company and entry number together identify it, so the credit is added only at its
        // first row.
        if (!entries.contains({row.integer(u"EMP_CODIGO"_s), row.integer(u"CTR_LCTO"_s)})) {
            entries.insert({row.integer(u"EMP_CODIGO"_s), row.integer(u"CTR_LCTO"_s)});
            line.sales += credit;
        }
        const Currency documentTotal = row.money(u"ONF_TOTAL"_s);
        // The credit already counts as sales, but without a document total there is no paid share
        // to work out, so the row adds no commission.
        if (documentTotal.isZero()) return;
        const Currency received = credit * hundred / documentTotal;  // QUANTO
        const Currency itemTotal = row.money(u"ITE_TOTAL"_s);
        // A credit of 50 on a document of 200 is 25 percent, so an item of 80 counts for 20. A
        // credit of 220 is 110 percent, and the item counts for 80, not 88.
        const Currency base = received < fullShare ? itemTotal / hundred * received : itemTotal;
        const Currency byProduct = base / hundred * row.money(u"COMISSAO"_s);  // PAG
        const Currency bySalesperson = base / hundred * row.money(u"FUN_COMISSAO"_s);  // PAGFUN
        // The two rates are alternatives, never added: the salesperson's applies when the
        // product's yields nothing above zero.
        line.commission += byProduct > Currency() ? byProduct : bySalesperson;
    });
}

// At 6 lines per inch, 66 lines make an 11 inch page. The 132 columns are the width of the rules
// CommissionPages draws.
TextReport commissionTextReport() {
    return TextReport({.pageLines = 66,
                       .columns = 132,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi17,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Comissão dos Vendedores"_s,
                       .plainLetters = true});
}

void printSalesBasis(TextReport& report, const CommissionHeading& heading, const CommissionSummary& summary) {
    CommissionPages pages(report, heading, true);
    printLines(pages, summary, heading.withCost, [&](int line, const CommissionLine& l) {
        report.print(line, 7, l.name);
        report.printNumber(line, 49, u"#,###,##0.00"_s, l.sales);
        report.printNumber(line, 63, u"###,##0.00"_s, l.commission);
        report.printNumber(line, 81, u"##0.000"_s, l.participation);
        report.print(line, 89, u"%"_s);
        report.printNumber(line, 94, u"##00"_s, l.items);
        if (heading.withCost) {
            report.printNumber(line, 99, u"#,###,##0.00"_s, l.cost);
            report.printNumber(line, 112, u"#,###,##0.00"_s, l.sales - l.cost);
        }
    });
}

void printReceivedBasis(TextReport& report, const CommissionHeading& heading, const CommissionSummary& summary) {
    CommissionPages pages(report, heading, false);
    printLines(pages, summary, false, [&](int line, const CommissionLine& l) {
        report.printNumber(line, 1, u"0000"_s, l.code);
        report.print(line, 7, l.name);
        report.printNumber(line, 49, u"#,###,##0.00"_s, l.sales);
        report.printNumber(line, 63, u"###,##0.00"_s, l.commission);
    });
}

// Expects a summary from salesBasisSummary, since receivedBasisSummary leaves participation and
// items at zero.
void writeCommissionRoll(ReceiptRoll& roll, const CommissionHeading& heading, const CommissionSummary& summary) {
    const QString rule(60, u'-');
    roll.line(heading.company.leftJustified(48, u' ') + u"  "_s + formatShortDate(heading.today));
    roll.line(u"Vendas do dia "_s + formatShortDate(heading.from) + u" ao dia "_s + formatShortDate(heading.to));
    roll.line(rule);
    for (const CommissionLine& l : summary.lines)
        roll.line(formatFloat(u"00", l.code) + u' ' + l.name.leftJustified(20, u' ') + u' ' +
                  rightAligned(formatFloat(u"###,##0.00", l.sales), 10) + u' ' +
                  rightAligned(formatFloat(u"##0.000", l.participation), 8) + u"%  "_s +
                  rightAligned(formatFloat(u"####000", l.items), 7));
    roll.line(rule);
    // The 24 columns are the two-digit code, a space, the 20-column name and a space, which puts
    // the total under the sales figures.
    roll.line(padded(u"Total .................."_s, 24) + rightAligned(formatFloat(u"###,##0.00", summary.sales), 10));
    roll.feed(8);
}
