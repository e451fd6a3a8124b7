/*
 * Lays out rows that were already selected and sorted, on a 132-column text page or on a receipt
 * roll. Both page reports follow one scheme: a PageHeader prints the top lines and, through a
 * callback, the report's own column titles. The body then counts lines itself and calls the header
 * again when the page is full. Sums are built while the rows print, so group totals depend on the
 * order in which the selection delivers them.
 */
#include "sales/reports/productssoldprint.h"

#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "reportkit/receiptroll.h"
#include "platform/text/dates.h"
#include "sales/reports/resultrow.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int LastBodyLine = 64;
// The selection of one row per product puts this date where a sale date would stand, and
// printExtrato then leaves the date column blank. Both places must keep the same value.
const QDate noDate(1899, 1, 1);

// Lines 1 to 7 of every page.
class PageHeader {
public:
    // `headings` receives the line for the column titles, the one part of the header that differs
    // between the reports. The report and the heading are held by reference and must outlive this
    // object.
    PageHeader(TextReport& report, const ProductsSoldHeading& heading, std::function<void(int line)> headings)
        : report_(report), heading_(heading), headings_(std::move(headings)) {}

    void print() {
        if (page_ > 0) report_.newPage();
        ++page_;
        report_.print(1, 1, heading_.company);
        report_.print(1, 122, formatShortDate(heading_.now.date()));
        report_.print(
            2, 1,
            u"Produtos vendidos de "_s + formatShortDate(heading_.from) + u" a "_s + formatShortDate(heading_.to));
        if (!heading_.brand.isEmpty()) report_.print(2, 48, u"- "_s + heading_.brand);
        report_.print(2, 125, u"Pag: "_s + formatFloat(u"##00", page_));
        report_.rule(3, 1, 132);
        headings_(4);
        report_.rule(5, 1, 132);
        if (!heading_.salesperson.isEmpty()) report_.print(6, 1, u"Vendedor: "_s + heading_.salesperson);
        if (heading_.clientTyped) report_.print(7, 1, u"Cliente : "_s + heading_.clientName);
    }

private:
    TextReport& report_;
    const ProductsSoldHeading& heading_;
    std::function<void(int)> headings_;
    int page_ = 0;
};

struct GroupSums {
    Currency quantity, discount, total;
};

}  // namespace

TextReport productsSoldTextReport() {
    return TextReport({.pageLines = 66,
                       .columns = 132,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi17,
                       .preview = true,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Produtos Vendidos"_s,
                       .plainLetters = true});
}

void printSintetico(TextReport& report, const ProductsSoldHeading& heading, const ResultSet& rows, bool privileged) {
    PageHeader header(report, heading, [&](int line) {
        report.print(line, 1, u"Código"_s);
        report.print(line, 9, u"Descrição"_s);
        report.print(line, 62, u"Quantidade"_s);
        if (privileged) {
            report.print(line, 75, u"  Unitário"_s);
            report.print(line, 88, u"  Desconto"_s);
            report.print(line, 100, u"       Total"_s);
        }
        report.print(line, 114, u"     Estoque"_s);
    });
    const int firstLine = heading.clientTyped ? 8 : 7;
    header.print();
    int line = firstLine;
    // Zero stands for no group so far, which keeps a total from being printed above the first
    // heading.
    int previousGroup = 0;
    GroupSums group, grand;
    // Column and mask change together so that figures end in the same column: 11 characters from
    // 87 and 12 characters from 86 both end at 97, like the 10 characters from 88 in the product
    // rows.
    auto groupTotal = [&](int discountColumn, int totalColumn, const QString& mask) {
        report.print(line, 42, u"Total do Grupo"_s);
        report.printNumber(line, 60, u"#######0.000"_s, group.quantity);
        if (privileged) {
            report.printNumber(line, discountColumn, mask, group.discount);
            report.printNumber(line, totalColumn, mask, group.total);
        }
    };
    for (const ResultRow row : rowsOf(rows)) {
        if (line > LastBodyLine) {
            header.print();
            line = firstLine;
        }
        const int code = row.integer(u"GRU_CODIGO"_s);
        if (code != previousGroup) {
            ++line;
            if (previousGroup != 0) {
                groupTotal(87, 101, u"#######0.00"_s);
                line += 2;
                group = {};
            }
            report.print(line, 1, u"Grupo:  "_s + QString::number(code) + u" - "_s + row.text(u"NOME"_s));
            line += 2;
            previousGroup = code;
        }
        const Currency quantity = row.money(u"QUANTIDADE"_s), discount = row.money(u"DESCONTO"_s),
                       total = row.money(u"TOTAL"_s);
        report.printNumber(line, 1, u"000000"_s, row.integer(u"PRO_CODIGO"_s));
        report.print(line, 9, row.text(u"PRO_DESCRICAO"_s).left(50));
        report.printNumber(line, 62, u"#####0.000"_s, quantity);
        if (privileged) {
            report.printNumber(line, 75, u"#####0.000"_s, row.money(u"UNITARIO"_s));
            report.printNumber(line, 88, u"######0.00"_s, discount);
            report.printNumber(line, 102, u"######0.00"_s, total);
        }
        report.printNumber(line, 116, u"######0.00"_s, row.money(u"QTDATUAL"_s));
        // The sums run without the privilege too; only their printing is held back, and the
        // group's quantity is shown either way.
        group.quantity += quantity;
        group.discount += discount;
        group.total += total;
        grand.discount += discount;
        grand.total += total;
        ++line;
    }
    ++line;
    // The last group has no following row to trigger its total, so it is printed here. An empty
    // selection still prints this line, with zero sums.
    groupTotal(86, 100, u"########0.00"_s);
    line += 2;
    if (privileged) {
        report.print(line, 42, u"Total Geral"_s);
        report.printNumber(line, 86, u"########0.00"_s, grand.discount);
        report.printNumber(line, 100, u"########0.00"_s, grand.total);
    }
}

void printExtrato(TextReport& report, const ProductsSoldHeading& heading, const ResultSet& rows, bool byQuantity) {
    PageHeader header(report, heading, [&](int line) {
        if (!byQuantity) report.print(line, 1, u"  Data"_s);
        report.print(line, 13, u"Código"_s);
        report.print(line, 22, u"Descrição"_s);
        report.print(line, 74, u"Quantidade"_s);
        report.print(line, 87, u"  Unitário"_s);
        report.print(line, 99, u"  Desconto"_s);
        report.print(line, 110, u"     Total"_s);
    });
    const int firstLine = heading.clientTyped ? 9 : 7;
    header.print();
    int line = firstLine;
    Currency total;
    for (const ResultRow row : rowsOf(rows)) {
        if (line > LastBodyLine) {
            header.print();
            line = firstLine;
        }
        const QDate date = row.date(u"ORC_DATA"_s);
        if (date != noDate) report.print(line, 1, formatShortDate(date));
        report.printNumber(line, 13, u"000000"_s, row.integer(u"PRO_CODIGO"_s));
        report.print(line, 22, row.text(u"PRO_DESCRICAO"_s).left(50));
        report.printNumber(line, 74, u"#####0.000"_s, row.money(u"QUANTIDADE"_s));
        report.printNumber(line, 87, u"#####0.000"_s, row.money(u"UNITARIO"_s));
        report.printNumber(line, 99, u"#####0.000"_s, row.money(u"DESCONTO"_s));
        report.printNumber(line, 111, u"######0.00"_s, row.money(u"TOTAL"_s));
        total += row.money(u"TOTAL"_s);
        ++line;
    }
    ++line;
    report.print(line, 85, u"Total Geral"_s);
    // The mask is one character longer than that of the rows and starts one column earlier, so the
    // total ends in column 120 like the figures above it.
    report.printNumber(line, 110, u"#######0.00"_s, total);
}

// Writes straight down the roll, with no pages or line counting. The brand and the client name are
// cut to 32 characters, which together with their 8-character labels make 40, the length of the
// column title line.
void writeProductsSoldRoll(ReceiptRoll& roll, const ProductsSoldHeading& heading, const ResultSet& rows) {
    roll.line(padded(heading.fantasia, ReceiptRoll::Width));
    roll.line(u"Emitido em "_s + heading.now.toString(u"dd/MM/yyyy hh:mm:ss"_s));
    roll.line(u"De "_s + formatShortDate(heading.from) + u" a "_s + formatShortDate(heading.to));
    roll.line(QString(ReceiptRoll::Width, u'-'));
    if (!heading.brand.isEmpty()) roll.line(u"Marca  :"_s + heading.brand.left(32));
    if (!heading.salesperson.isEmpty()) roll.line(u"Vendedor:"_s + heading.salesperson.left(25));
    if (heading.clientTyped) roll.line(u"Cliente:"_s + heading.clientName.left(32));
    roll.line(u"P r o d u t o            Quant.    Est. "_s);
    roll.line(QString(ReceiptRoll::Width, u'-'));
    for (const ResultRow row : rowsOf(rows)) {
        const QString description = row.text(u"PRO_DESCRICAO"_s);
        // The widths add up to 40: 5 for the code, 15 for the description, 7 and 9 for the two
        // figures, and 4 single spaces.
        roll.line(formatFloat(u"00000", row.integer(u"PRO_CODIGO"_s)) + u' ' + padded(description, 15) + u' ' +
                  rightAligned(formatFloat(u"###0.00", row.money(u"QUANTIDADE"_s)), 7) + u' ' +
                  rightAligned(formatFloat(u"#####0.00", row.money(u"QTDATUAL"_s)), 9) + u' ');
        // Characters 16 to 35 of the description go under its first part, indented by the 5 digits
        // and the space of the code; the rest is dropped. A short description still gets this
        // line, blank, so each product takes two lines.
        roll.line(QString(6, u' ') + padded(description.mid(15, 20), 20));
    }
    roll.feed(8);
}
