/*
 * Prints a product's stock movements over a period as fixed-column text, between an opening and a
 * closing balance. printExtract starts from stockBefore, adds each movement's quantity to the
 * balance and prints one line per movement, starting a new page with its header when the lines run
 * out. Only the first and last balance are printed; the one in between is carried in memory. The
 * report comes from extractReport, whose 156 columns the column positions here are laid out for.
 */
#include "purchasing/movementextract.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockmovements.h"
#include "purchasing/stockreportpage.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Quantities and prices of eight figures and more stand apart, with one
// separator style.
const QString ExtractFigure = u"###,###,###,##0.000"_s;
constexpr int ExtractFigureWidth = 15;  // up to 999.999.999,999, one blank between two columns
constexpr int ExtractFirstLine = 7;
constexpr int ExtractLastLine = 61;

// The columns of a line, from the left.
enum ExtractColumn {
    // A column's text may run up to the one before the next column, so moving a position also
    // changes the cuts derived from it. The last figure starts at 134 and ends at 148.
    ExtractNoteColumn = 1,
    ExtractIssuedColumn = 11,
    ExtractOrderColumn = 22,
    ExtractOrderDateColumn = 34,
    ExtractNatureColumn = 45,
    ExtractPartyColumn = 66,
    ExtractInColumn = 102,
    ExtractOutColumn = 118,
    ExtractPriceColumn = 134,
};
// 102 - 66 - 1 = 35 characters, which keeps one blank before the quantity that follows.
constexpr int ExtractPartyWidth = ExtractInColumn - ExtractPartyColumn - 1;

// A figure right-aligned in its column's width.
void printExtractFigure(TextReport& report, int line, int column, Currency value, int style = 0) {
    const QString text = formatFloat(ExtractFigure, value);
    // A figure of 6 characters in column 102 starts at 102 + 15 - 6 = 111 and ends at 116, like
    // any other figure in that column.
    report.print(line, column + ExtractFigureWidth - int(text.size()), text, style);
}

void extractPageHeader(TextReport& report, const ExtractHeading& heading) {
    report.print(1, 1, heading.company);
    report.print(1, 146, shortDate(heading.today));
    report.print(2, 1, u"Movimentação do produto: "_s + heading.description);
    report.print(2, 149, pageNumberText(report));
    report.print(3, 1, u"Período de movimentação "_s + shortDate(heading.from) + u" a "_s + shortDate(heading.to));
    report.rule(4, 1, 156);
    const std::pair<int, QString> titles[] = {{ExtractNoteColumn, u" Nota"_s},
                                              {ExtractIssuedColumn, u"Emissão"_s},
                                              {ExtractOrderColumn, u"Pedido"_s},
                                              {ExtractOrderDateColumn, u"Dt.Pedido"_s},
                                              {ExtractNatureColumn, u"Natureza Operação"_s},
                                              {ExtractPartyColumn, u"Fornecedor/Cliente"_s},
                                              {ExtractInColumn, u"Entrada"_s.rightJustified(ExtractFigureWidth)},
                                              {ExtractOutColumn, u"Saída"_s.rightJustified(ExtractFigureWidth)},
                                              {ExtractPriceColumn, u"Unitário"_s.rightJustified(ExtractFigureWidth)}};
    for (const auto& [column, title] : titles) report.print(5, column, title);
    report.rule(6, 1, 156);
}

// The balance goes under the outgoing quantities, at the end of the same width as the figures
// above it.
void printExtractBalance(TextReport& report, int line, const QString& label, Currency balance) {
    report.print(line, 82, label, TextStyle::Bold);
    printExtractFigure(report, line, ExtractOutColumn, balance, TextStyle::Bold);
}

}  // namespace

TextReport extractReport() { return TextReport(stockReportSettings(156, u"Extrato de Produtos"_s)); }

void printExtract(TextReport& report, Connection& db, int product, const ExtractHeading& heading) {
    extractPageHeader(report, heading);
    const QDateTime start = startOf(heading.from);
    // The same `start` ends the opening stock and begins the listed movements, so the two have to
    // treat that moment alike for the balance to add up.
    Currency balance = stockBefore(db, product, start);
    printExtractBalance(report, ExtractFirstLine, u"Saldo Inicial"_s, balance);
    int line = ExtractFirstLine + 1;
    const auto nextLine = [&] {
        if (line <= ExtractLastLine) return;
        report.newPage();
        extractPageHeader(report, heading);
        line = ExtractFirstLine;
    };
    for (const StockMovement& m : stockMovements(db, {product, start, endOf(heading.to)})) {
        nextLine();
        // Done ahead of the count branch because a count changes the balance too: its quantity is
        // the difference it made, while `counted` is only shown. A count of 12 where 10 were
        // expected adds 2 and prints 12.
        balance += m.quantity;
        if (m.kind == MovementKind::Count) {
            report.print(line, ExtractIssuedColumn, formatDateTime(u"c", m.moment));
            report.print(line, ExtractNatureColumn, u"Ajuste do estoque"_s);
            printExtractFigure(report, line, ExtractInColumn, m.counted);
            report.print(line, ExtractOutColumn, u"<---------"_s);
            ++line;
            continue;
        }
        // A note number that is blank, zero or not numeric counts as none, and the movement is
        // then identified by its order instead. The date moves along, into the column next to the
        // number used.
        if (m.note.trimmed().toLongLong() != 0) {
            report.print(line, ExtractNoteColumn, m.note.trimmed().left(ExtractIssuedColumn - ExtractNoteColumn - 1));
            report.print(line, ExtractIssuedColumn, shortDate(m.moment.date()));
        } else {
            // The manual order number wins when there is one; otherwise the order is padded to six
            // digits, so 42 prints as 000042. Either is cut to 11 characters to stay clear of the
            // date.
            report.print(line, ExtractOrderColumn,
                         (m.manualOrder.trimmed().isEmpty() ? QString::number(m.order).rightJustified(6, u'0')
                                                            : m.manualOrder.trimmed())
                             .left(ExtractOrderDateColumn - ExtractOrderColumn - 1));
            report.print(line, ExtractOrderDateColumn, shortDate(m.moment.date()));
        }
        report.print(line, ExtractNatureColumn, m.nature.left(20));
        report.print(line, ExtractPartyColumn, m.party.left(ExtractPartyWidth));
        // The sign picks the column and is dropped in print: -3 appears as 3 under Saída. A zero
        // quantity goes there as well.
        if (m.quantity > Currency()) printExtractFigure(report, line, ExtractInColumn, m.quantity);
        else printExtractFigure(report, line, ExtractOutColumn, -m.quantity);
        printExtractFigure(report, line, ExtractPriceColumn, m.unitPrice);
        ++line;
    }
    // Without any movement `line` is still 8, so the rule and the closing balance follow the
    // opening one directly.
    report.rule(line, 1, 156);
    printExtractBalance(report, line + 1, u"Saldo Atual"_s, balance);
}
