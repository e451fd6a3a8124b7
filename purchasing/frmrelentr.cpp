/*
 * Builds the analytic purchases list in two stages. The constructor queries the lines once and
 * flattens them into typed rows: a receipt heading, column titles, items and a total for each
 * receipt. pages() then lays those rows out through one detail band that is reshaped for each row,
 * and preview() shows the result. Since the text is fixed at construction, calling pages() again
 * does not read the database again.
 */
#include "purchasing/frmrelentr.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "purchasing/reporttext.h"

#include <memory>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

constexpr double EntriesLineHeight = 5;

// Position of one piece of text across the band; right selects right alignment, used for the
// numbers and the mark.
struct Cell {
    double left, width;
    bool right;
};
// Receipt header: date, supplier, number, series, and the mark of a receipt
// not saved whole.
const Cell ReceiptCells[] = {{0, 22, false}, {24, 100, false}, {126, 30, false}, {158, 12, false}, {170, 20, true}};
// Lines: code, product, quantity, unit, cost, sale price, total.
const Cell ItemCells[] = {{0, 18, false},  {20, 70, false}, {92, 18, true}, {112, 18, true},
                          {132, 18, true}, {152, 18, true}, {172, 18, true}};

// An invalid date prints as nothing, so a period without limits leaves gaps in the heading. The
// lower-case mm is the month in this formatter, unlike Qt's own date formats.
QString date(const QDate& value) { return value.isValid() ? formatDateTime(u"dd/mm/yyyy", value) : QString(); }

}  // namespace

Tfrmrelentr::Tfrmrelentr(Connection& db, const PurchaseReportFilter& filter, QString title, QDate today)
    : filter_(filter), title_(std::move(title)), today_(today) {
    const ResultSet rows = purchaseLines(db, filter);
    // Columns are found by name, so the order of the query's select list does not matter here.
    auto column = [&rows](const QVariantList& row, const QString& name) { return row.at(rows.indexOf(name)); };
    auto money = [](const QVariant& value) { return formatFloat(u"#####0.00", toCurrency(value)); };
    QStringList group;
    Currency total;
    for (const QVariantList& row : rows.rows) {
        // These four texts identify a receipt. Rows are compared with the previous one alone, so
        // the lines of a receipt must arrive next to each other; otherwise it would get several
        // headings and partial totals.
        const QStringList key{date(toDateTime(column(row, u"COM_DATA"_s)).date()), toText(column(row, u"FOR_NOME"_s)),
                              toText(column(row, u"COM_NOTA"_s)), toText(column(row, u"COM_SERIE"_s))};
        // group starts empty while key has four entries, so the first row opens a group. For two
        // lines of receipt A and one of B the rows become Receipt, Titles, Item, Item, Total,
        // Receipt, Titles, Item, Total: nine in all.
        if (key != group) {
            // The finished group's total must be written before group and total are reset below.
            if (!group.isEmpty())
                lines_.push_back({Line::Kind::Total, {u"Total dos Itens"_s, money(currencyValue(total))}});
            group = key;
            total = Currency();
            lines_.push_back(
                {Line::Kind::Receipt, key + QStringList{incompleteMark(column(row, u"COM_INCOMPLETE"_s))}});
            lines_.push_back(
                {Line::Kind::Titles,
                 {u"Código"_s, u"Produto"_s, u"Quantidade"_s, u"Unitário"_s, u"Custo"_s, u"Pr. Venda"_s, u"Total"_s}});
        }
        total += toCurrency(column(row, u"ICO_TOTAL"_s));
        lines_.push_back({Line::Kind::Item,
                          {toText(column(row, u"PRO_CODIGO"_s)), toText(column(row, u"PRO_DESCRICAO"_s)),
                           money(column(row, u"ICO_QUANTIDADE"_s)), money(column(row, u"ICO_UNITARIO"_s)),
                           money(column(row, u"ICO_CUSTO"_s)), money(column(row, u"ICO_VENDA"_s)),
                           money(column(row, u"ICO_TOTAL"_s))}});
    }
    // No later row closes the last receipt, so it is closed here. Without any rows group is still
    // empty and no total is written.
    if (!group.isEmpty()) lines_.push_back({Line::Kind::Total, {u"Total dos Itens"_s, money(currencyValue(total))}});
}

PageModel Tfrmrelentr::pages() const {
    Report report;
    report.title = u"Relação das Entradas"_s;
    const double width = report.printableWidth();
    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 0);
    header.add(reportText(u"empresa"_s, {0, 0, 140, 6}, title_, true));
    header.add(reportText(u"titulo"_s, {0, 6, 140, EntriesLineHeight},
                          u"Relação das entradas de "_s + date(filter_.first) + u" a "_s + date(filter_.last), true));
    header.add(reportText(u"emissao"_s, {width - 50, 0, 50, EntriesLineHeight}, u"Emissão: "_s + date(today_), false,
                          Qt::AlignRight | Qt::AlignVCenter));
    ReportElement page = ReportElement::pageNumber({width - 50, 6, 50, EntriesLineHeight}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    const char16_t* titles[] = {u"Data", u"Fornecedor", u"Nota", u"Série"};
    // Four titles for five receipt cells: the mark in the last cell has no title.
    for (int i = 0; i < 4; ++i)
        header.add(reportText(QString::fromUtf16(titles[i]),
                              {ReceiptCells[i].left, 13, ReceiptCells[i].width, EntriesLineHeight},
                              QString::fromUtf16(titles[i]), true));
    header.add(ReportElement::line({0, 18.5, width, 0}));
    header.height = 19.5;
    report.pageHeader = header;

    ReportBand detail(BandType::Detail, u"linhas"_s, EntriesLineHeight);
    // Seven empty elements, enough for the widest row kind. Their place, alignment and text are
    // set in beforePrint.
    for (int i = 0; i < 7; ++i) detail.add(reportText(u"c%1"_s.arg(i), {}, {}));
    // Shared by the two callbacks: onDataRecord stores the index, and beforePrint reads it to know
    // which row to print.
    auto current = std::make_shared<int>(0);
    report.detail.name = u"linhas"_s;
    // Records count from 1 and lines_ from 0. With nine rows, record 9 gives index 8 and prints,
    // and record 10 gives 9 and ends the list.
    report.detail.onDataRecord = [current, count = int(lines_.size())](int record) {
        *current = record - 1;
        return *current < count;
    };
    detail.beforePrint = [this, current](ReportBand& band) {
        const Line& line = lines_.at(*current);
        // The band is reused, and a receipt fills five elements and a total two, so texts of the
        // row before must be cleared first.
        for (ReportElement& element : band.elements) {
            element.text.clear();
            element.font.setBold(line.kind != Line::Kind::Item);
        }
        auto place = [&band, &line](const Cell* cells, int count) {
            for (int i = 0; i < count; ++i) {
                ReportElement& element = band.elements[size_t(i)];
                element.rect = {cells[i].left, 0, cells[i].width, EntriesLineHeight};
                element.alignment = (cells[i].right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
                element.text = line.cells.value(i);
            }
        };
        if (line.kind == Line::Kind::Receipt) {
            place(ReceiptCells, 5);
        } else if (line.kind == Line::Kind::Total) {
            // The label ends at 170 and the amount sits at 172 with width 18, exactly under the
            // Total column of ItemCells.
            const Cell total[] = {{112, 58, true}, {172, 18, true}};
            place(total, 2);
        } else {
            // Titles and items share the same cells, which keeps each title over its column; the
            // bold set above tells them apart.
            place(ItemCells, 7);
        }
        return true;
    };
    report.detail.detail = detail;
    PageModel model = layoutReport(report);
    model.title = u"Relação das Entradas"_s;
    return model;
}

void Tfrmrelentr::preview(QWidget* parent) const {
    ReportPreview window(pages(), parent);
    window.showModal();
}
