/*
 * Prints the marked rows in list order through one writer, which carries the page number, the
 * current line and the current client from row to row. Each row is followed by queries from its
 * document to the service order and on to the document's items. The step that advances the line
 * also opens a new page when the old one is full, so the printing code runs on without checking
 * for the foot of the page itself.
 */
#include "sales/reports/servicesdone.h"

#include "platform/db/connection.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "platform/text/dates.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/wordwrap.h"

#include <QFontMetrics>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int ServicesFirstLine = 6;
constexpr int NewClientAfter = 60;
constexpr int LastLine = 62;
constexpr int SolutionColumns = 70;

class ServicesDoneWriter {
public:
    ServicesDoneWriter(TextReport& report, Connection& db, const ServicesDoneHeading& heading, const QFont& font)
        : r_(report), db_(db), h_(heading), font_(font) {}

    void row(const ServicesDoneRow& row) {
        if (row.cliente != client_ || line_ > NewClientAfter) {
            client_ = row.cliente;
            const QVariant name =
                db_.value(u"select cli_nome from cliente where cli_codigo = :cli"_s, {{u"cli"_s, row.cliente}});
            clientName_ = name.isValid() ? name.toString() : u"CLIENTE INVÁLIDO = "_s + QString::number(row.cliente);
            header();
        }
        const ResultSet document =
            db_.query(u"select ord_numero from orcamento where emp_codigo = :emp and orc_numero = :orc"_s,
                      {{u"emp"_s, row.empresa}, {u"orc"_s, row.documento}});
        if (!document.rows.isEmpty()) {
            const ResultSet order = db_.query(u"select * from ordemserv where ord_numero = :ordem"_s,
                                              {{u"ordem"_s, ResultRow(document, 0).integer(u"ORD_NUMERO"_s)}});
            // Without the order, the items of the document are still listed below; without the
            // document, the row leaves just a blank line.
            if (!order.rows.isEmpty()) {
                const ResultRow o(order, 0);
                r_.print(line_, 1,
                         u"Chamado: "_s + formatShortDate(o.date(u"ORD_DATA"_s)) + u"  Entrega: "_s +
                             formatShortDate(o.date(u"ORD_ENTREGUE"_s)) + u"  "_s + o.text(u"ORD_EQUIPAMENTO"_s),
                         TextStyle::Cpi17);
                next();
                // The width is that of 70 zeros in font_. A line of 70 characters printed from
                // column 10 ends at column 79, inside the 80-column rule of the heading.
                const int width = QFontMetrics(font_).horizontalAdvance(QString(SolutionColumns, u'0'));
                for (const QString& text : wrapToWidth(o.text(u"ORD_SOLUCAO"_s), font_, width)) {
                    r_.print(line_, 10, text, TextStyle::Cpi10);
                    next();
                }
            }
            const ResultSet items = db_.query(
                u"select ite_quantidade, pro_descricao from itensorca where emp_codigo = :emp and orc_numero = :orc"
                u" order by ite_item"_s,
                {{u"emp"_s, row.empresa}, {u"orc"_s, row.documento}});
            for (const ResultRow item : rowsOf(items)) {
                r_.printNumber(line_, 1, u"###0.00"_s, item.money(u"ITE_QUANTIDADE"_s), TextStyle::Cpi10);
                r_.print(line_, 10, item.text(u"PRO_DESCRICAO"_s), TextStyle::Cpi10);
                next();
            }
        }
        next();  // a blank line after each row
    }

private:
    void header() {
        // The first heading goes on the page the report starts with; a break here would leave that
        // page blank.
        if (page_ > 0) r_.newPage();
        ++page_;
        r_.print(1, 1, h_.company);
        r_.print(1, 50, u"Emissão: "_s + formatShortDate(h_.today) + u"  Pag.: "_s + QString::number(page_));
        r_.print(2, 1, u"Relação de serviços executados no período de: "_s + h_.from + u" a "_s + h_.to);
        r_.rule(3, 1, 80);
        r_.print(4, 1, u"Cliente: "_s + clientName_);
        line_ = ServicesFirstLine;
    }

    void next() {
        if (++line_ > LastLine) header();
    }

    TextReport& r_;
    Connection& db_;
    const ServicesDoneHeading& h_;
    const QFont& font_;
    int page_ = 0;
    int line_ = ServicesFirstLine;
    std::optional<int> client_;
    QString clientName_;
};

}  // namespace

// 66 lines at 6 per inch make an 11-inch page, of which LastLine leaves the last four free.
TextReport servicesDoneTextReport() {
    return TextReport({.pageLines = 66,
                       .columns = 132,
                       .linesPerInch = 6,
                       .defaultStyle = TextStyle::Cpi10,
                       .preview = false,
                       .printerKind = TextPrinterKind::Epson,
                       .title = u"Serviços Executados"_s,
                       .plainLetters = true});
}

void printServicesDone(TextReport& report, Connection& db, const ServicesDoneHeading& heading,
                       const QList<ServicesDoneRow>& rows, const QFont& font) {
    // The heading comes from row(), so a list with no row marked "T" prints nothing at all.
    ServicesDoneWriter writer(report, db, heading, font);
    for (const ServicesDoneRow& row : rows)
        if (row.enviar == u"T") writer.row(row);
}
