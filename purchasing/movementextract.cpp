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

const QString ExtractQuantity = u"##,##0.000"_s;
constexpr int ExtractFirstLine = 7;
constexpr int ExtractLastLine = 61;

void extractPageHeader(TextReport& report, const ExtractHeading& heading) {
    report.print(1, 1, heading.company);
    report.print(1, 146, shortDate(heading.today));
    report.print(2, 1, u"Movimentação do produto: "_s + heading.description);
    report.print(2, 149, pageNumberText(report));
    report.print(3, 1, u"Período de movimentação "_s + shortDate(heading.from) + u" a "_s + shortDate(heading.to));
    report.rule(4, 1, 156);
    const std::pair<int, const char16_t*> titles[] = {{1, u" Nota"},
                                                      {8, u"Emissão"},
                                                      {20, u"Pedido"},
                                                      {28, u"Dt.Pedido"},
                                                      {40, u"Natureza Operação"},
                                                      {62, u"Fornecedor/Cliente"},
                                                      {104, u"   Entrada"},
                                                      {115, u"     Saída"},
                                                      {126, u" Unitário"}};
    for (const auto& [column, title] : titles) report.print(5, column, QString::fromUtf16(title));
    report.rule(6, 1, 156);
}

}  // namespace

TextReport extractReport() { return TextReport(stockReportSettings(156, u"Extrato de Produtos"_s)); }

void printExtract(TextReport& report, Connection& db, int product, const ExtractHeading& heading) {
    extractPageHeader(report, heading);
    const QDateTime start = startOf(heading.from);
    Currency balance = stockBefore(db, product, start);
    report.print(7, 82, u"Saldo Inicial"_s, TextStyle::Bold);
    report.printNumber(7, 115, ExtractQuantity, balance, TextStyle::Bold);
    int line = ExtractFirstLine + 1;
    const auto nextLine = [&] {
        if (line <= ExtractLastLine) return;
        report.newPage();
        extractPageHeader(report, heading);
        line = ExtractFirstLine;
    };
    for (const StockMovement& m : stockMovements(db, {product, start, endOf(heading.to)})) {
        nextLine();
        balance += m.quantity;
        if (m.kind == MovementKind::Count) {
            report.print(line, 8, formatDateTime(u"c", m.moment));
            report.print(line, 40, u"Ajuste do estoque"_s);
            report.printNumber(line, 104, ExtractQuantity, m.counted);
            report.print(line, 115, u"<---------"_s);
            ++line;
            continue;
        }
        if (m.note.trimmed().toInt() != 0) {
            report.print(line, 1, m.note);
            report.print(line, 8, shortDate(m.moment.date()));
        } else {
            report.print(line, 20,
                         m.manualOrder.trimmed().isEmpty() ? QString::number(m.order).rightJustified(6, u'0')
                                                           : m.manualOrder);
            report.print(line, 28, shortDate(m.moment.date()));
        }
        report.print(line, 40, m.nature.left(20));
        report.print(line, 62, m.party.left(40));
        if (m.quantity > Currency()) report.printNumber(line, 104, ExtractQuantity, m.quantity);
        else report.printNumber(line, 115, ExtractQuantity, -m.quantity);
        report.printNumber(line, 126, u"####0.000"_s, m.unitPrice);
        ++line;
    }
    report.rule(line, 1, 156);
    report.print(line + 1, 82, u"Saldo Atual"_s, TextStyle::Bold);
    report.printNumber(line + 1, 115, ExtractQuantity, balance, TextStyle::Bold);
}
