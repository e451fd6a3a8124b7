/*
 * Lays out the idle products as a banded report and shows it in a modal preview. pages() builds
 * the page header, detail and summary bands and hands them to layoutReport(), with callbacks that
 * supply the data. The record callback sets a shared index, the detail callback uses it to fill a
 * row and add to shared totals, and the summary callback prints those totals and clears them.
 */
#include "purchasing/qrmdsemmov.h"

#include "platform/report/report.h"
#include "platform/report/reportlayout.h"
#include "platform/report/reportpreview.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "purchasing/reporttext.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace {

constexpr double IdleLineHeight = 5;

struct IdleColumn {
    const char16_t* title;
    double left, width;
    bool right;
};
// The order is shared with the `cells` array in pages() and with the indexes in the enum below, so
// a column added or moved here must change in both. The last column ends at 190.
const IdleColumn IdleColumns[] = {
    {u"Código", 0, 16, true},  {u"Produto", 19, 72, false}, {u"Último Mov.", 93, 20, false}, {u"Dias", 115, 12, true},
    {u"Custo", 129, 20, true}, {u"Preço", 151, 18, true},   {u"Estoque", 171, 19, true}};
enum { Days = 3, Cost = 4, Price = 5 };

Qt::Alignment idleAlignment(const IdleColumn& c) {
    return (c.right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

// The column title doubles as the element's name, in the header, detail and summary alike.
ReportElement idleCell(const IdleColumn& c, double top, const QString& text, bool bold = false) {
    return reportText(QString::fromUtf16(c.title), {c.left, top, c.width, IdleLineHeight}, text, bold,
                      idleAlignment(c));
}

struct Totals {
    Currency cost, sale;
};

}  // namespace

Tqrmdsemmov::Tqrmdsemmov(QList<IdleProduct> products, QString company, QDateTime printedAt)
    : products_(std::move(products)), company_(std::move(company)), printedAt_(std::move(printedAt)) {}

PageModel Tqrmdsemmov::pages() const {
    Report report;
    report.title = u"Produtos sem Movimento"_s;
    const double width = report.printableWidth();
    ReportBand header(BandType::PageHeader, u"cabecalho"_s, 0);
    header.add(reportText(u"empresa"_s, {0, 0, width, 7}, company_, true, Qt::AlignCenter));
    header.add(reportText(u"titulo"_s, {0, 7, 100, IdleLineHeight}, u"Produtos sem Movimento"_s, true));
    header.add(reportText(u"data"_s, {0, 12, 60, IdleLineHeight}, formatDateTime(u"dd/mm/yyyy hh:nn:ss", printedAt_)));
    ReportElement page = ReportElement::pageNumber({width - 40, 12, 40, IdleLineHeight}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    for (const IdleColumn& c : IdleColumns) header.add(idleCell(c, 18, QString::fromUtf16(c.title), true));
    header.add(ReportElement::line({0, 23.5, width, 0}));
    // Set once the content is placed: the titles take 18 to 23, the rule sits at 23.5, and one
    // unit is left before the rows. It must precede the copy into the report.
    header.height = 24.5;
    report.pageHeader = header;

    // Held by shared pointers because the callbacks are copied along with the report and its
    // bands; each copy must still see the same index and totals.
    auto current = std::make_shared<int>(0);
    auto totals = std::make_shared<Totals>();
    ReportBand detail(BandType::Detail, u"itens"_s, IdleLineHeight);
    for (const IdleColumn& c : IdleColumns) detail.add(idleCell(c, 0, {}));
    report.detail.name = u"itens"_s;
    // Records count from 1 and the list from 0. With 3 products, record 3 selects index 2 and
    // record 4 returns false; an empty list returns false at once.
    report.detail.onDataRecord = [current, count = int(products_.size())](int record) {
        *current = record - 1;
        return *current < count;
    };
    // Relies on the record callback having set the index. It also accumulates, so it must run once
    // per row: 3 units with cost 10 and sale price 15 add 30 and 45.
    detail.beforePrint = [this, current, totals](ReportBand& band) {
        const IdleProduct& p = products_.at(*current);
        const QString cells[] = {QString::number(p.codigo),
                                 p.descricao,
                                 formatDateTime(u"dd/mm/yyyy", p.data),
                                 formatFloat(u"###0.", Currency(p.dias)),
                                 formatFloat(u"###,##0.000", p.custo),
                                 formatFloat(u"#####0.00", p.venda),
                                 formatFloat(u"###,##0.000", p.qtde)};
        // Elements are addressed by position, in the order the loop above added the empty cells.
        for (size_t i = 0; i < std::size(cells); ++i) band.elements[i].text = cells[i];
        totals->cost += p.qtde * p.custo;
        totals->sale += p.qtde * p.venda;
        return true;
    };
    report.detail.detail = detail;

    ReportBand summary(BandType::Summary, u"totais"_s, IdleLineHeight + 2);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    summary.add(idleCell(IdleColumns[Days], 1.5, u"Total"_s, true));
    summary.add(idleCell(IdleColumns[Cost], 1.5, {}, true));
    summary.add(idleCell(IdleColumns[Price], 1.5, {}, true));
    // Elements 0 and 1 are the rule and the word "Total", so the amounts are 2 and 3. Clearing the
    // totals after printing keeps a repeated pass over these bands from adding to the old sums.
    summary.beforePrint = [totals](ReportBand& band) {
        band.elements[2].text = formatFloat(u"###,##0.000", totals->cost);
        band.elements[3].text = formatFloat(u"####,##0.00", totals->sale);
        *totals = {};
        return true;
    };
    report.summary = summary;
    PageModel model = layoutReport(report);
    model.title = report.title;
    return model;
}

// Each call lays the pages out again, but the printed time stays the one given to the constructor.
void Tqrmdsemmov::preview(QWidget* parent) const {
    ReportPreview window(pages(), parent);
    window.setWindowTitle(u"Produtos sem Movimento"_s);
    window.showModal();
}
