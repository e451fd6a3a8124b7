/*
 * Lays out the analytic products-sold listing and fills it while the pages are being made. The
 * constructor only builds the bands and hooks callbacks into them; pages() runs the layout, which
 * asks for records one by one and calls detailBeforePrint for each. That method decides whether
 * the row prints, writes its texts and adds it to the running sums, which the summary band reads
 * at the end. The result set is held by reference and has to outlive the object.
 */
#include "sales/reports/qrmdprv.h"

#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"
#include "sales/reports/reportfonts.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/salesamounts.h"

using namespace Qt::StringLiterals;

namespace {

// Positions and widths are in millimetres. The order matters: the summary picks entries 4 to 8 by
// index, and the detail takes the widths of entries 1 and 9 to cut the names. The names also serve
// as keys for finding the elements of a band, so a rename here must be followed there.
const LayoutColumn listColumns[] = {
    {u"ORC_DATA", u"Data", 0, 18, false},       {u"PRO_DESCRICAO", u"Produto", 19, 75, false},
    {u"EXPR1003", u"Quantidade", 95, 20, true}, {u"EXPR1004", u"Unitário", 116, 18, true},
    {u"EXPR1005", u"Total", 135, 20, true},     {u"DESCONTO", u"Desconto", 156, 17, true},
    {u"TOTCUS", u"Custo", 174, 20, true},       {u"LUCRO", u"Lucro Bruto", 195, 20, true},
    {u"MARGEM", u"%", 216, 12, true},           {u"CLI_NOME", u"Cliente", 230, 47, false},
};

// A figure prints whole: one wider than its column gets a smaller font
// rather than running into the next column.
ReportElement figureCell(const LayoutColumn& c, double y, QFont font = reportFont(8)) {
    ReportElement e = cell(c, y, {}, std::move(font));
    // Only right-aligned columns hold figures. Left-aligned ones keep their font size, and their
    // long names are cut in detailBeforePrint instead.
    e.fitWidth = c.right;
    return e;
}

// The client's name changes the opening words of the title, while salesperson and brand are only
// appended, each when it is not empty.
QString titleOf(const AnalyticHeading& h) {
    QString title = h.client.isEmpty() ? u"PRODUTOS VENDIDOS"_s : u"Produtos Vendidos -  "_s + h.client;
    if (!h.salesperson.isEmpty()) title += u" - "_s + h.salesperson;
    if (!h.brand.isEmpty()) title += u" - "_s + h.brand;
    return title;
}

}  // namespace

// No threshold, zero and a negative one all mean no filter. With a threshold of 30, `below` prints
// a margin of 29.99 but not 30.00, and without `below` it is the reverse, so a row prints in
// exactly one of the two modes.
bool marginPrints(Currency rowMargin, std::optional<Currency> threshold, bool below) {
    if (!threshold || *threshold <= Currency()) return true;
    return below ? rowMargin < *threshold : rowMargin >= *threshold;
}

// The callbacks set here capture `this`, so a copied or moved object would still run them on the
// original one.
TQRMDprv::TQRMDprv(const AnalyticHeading& h, const ResultSet& qryitped, std::optional<Currency> threshold, bool below)
    : rows_(qryitped), threshold_(threshold), below_(below) {
    QuickRep1.title = u"Produtos Vendidos"_s;
    // Set before the width is read: the columns run to 277 mm, more than an upright A4 page holds,
    // and the centred and right-hand labels are placed from that width.
    QuickRep1.orientation = QPageLayout::Landscape;
    const double width = QuickRep1.printableWidth();
    ReportBand header(BandType::PageHeader, u"PageHeaderBand1"_s, 32);
    ReportElement title = leftLabel(u"QRLabel1"_s, {0, 0, width, 7}, titleOf(h), reportFont(12, true));
    title.alignment = Qt::AlignCenter;
    header.add(title);
    ReportElement company = leftLabel(u"QRLabel2"_s, {0, 8, width, 6}, h.company, reportFont(10, true));
    company.alignment = Qt::AlignCenter;
    header.add(company);
    header.add(
        leftLabel(u"QRLabel3"_s, {0, 16, 120, 5},
                  u"Período: "_s + h.from.toString(u"dd/MM/yyyy"_s) + u" A "_s + h.to.toString(u"dd/MM/yyyy"_s)));
    header.add(rightLabel(u"QRSysData1"_s, {width - 60, 16, 60, 5}, h.now.toString(u"dd/MM/yyyy hh:mm:ss"_s)));
    ReportElement page = ReportElement::pageNumber({width - 40, 21, 40, 5}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    for (const LayoutColumn& c : listColumns)
        header.add(cell(c, 26, QString::fromUtf16(c.heading), reportFont(8, true)));
    header.add(ReportElement::line({0, 31.5, width, 0}));
    QuickRep1.pageHeader = header;

    QuickRep1.detail.name = u"qryitped"_s;
    // Records count from 1 and row_ keeps that number, so detailBeforePrint subtracts 1 to reach
    // the row. With 3 rows, record 4 returns false and ends the listing; an empty result ends it
    // at record 1.
    QuickRep1.detail.onDataRecord = [this](int record) {
        row_ = record;
        return record <= rows_.rows.size();
    };
    QuickRep1.detail.detail = ReportBand(BandType::Detail, u"DetailBand1"_s, 5);
    for (const LayoutColumn& c : listColumns) QuickRep1.detail.detail.add(figureCell(c, 0));
    QuickRep1.detail.detail.beforePrint = [this](ReportBand& band) { return detailBeforePrint(band); };

    ReportBand summary(BandType::Summary, u"SummaryBand1"_s, 8);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    summary.add(leftLabel(u"QRLabel20"_s, {19, 2, 60, 5}, u"Total do Período "_s, reportFont(8, true)));
    // Entries 4 to 8 are total, discount, cost, profit and margin. Reusing the column entries puts
    // each sum right under its column; quantity and unit price get none.
    for (int i : {4, 5, 6, 7, 8}) summary.add(figureCell(listColumns[i], 2, reportFont(8, true)));
    // Filled only when the band prints, since the sums are complete only after the last detail
    // row.
    summary.beforePrint = [this](ReportBand& band) {
        const QString mask = u"#,###,##0.00"_s;
        band.element(u"EXPR1005"_s)->text = formatFloat(mask, total_);
        band.element(u"DESCONTO"_s)->text = formatFloat(mask, discount_);
        band.element(u"TOTCUS"_s)->text = formatFloat(mask, cost_);
        band.element(u"LUCRO"_s)->text = formatFloat(mask, profit_);
        // The period's margin is worked out from the summed profit and cost. Averaging the rows'
        // margins would give a small sale the same weight as a large one.
        band.element(u"MARGEM"_s)->text = formatFloat(u"##0.00", margin(profit_, cost_));
        return true;
    };
    QuickRep1.summary = summary;
}

// Profit is not read from the result but taken as total less cost: a total of 150.00 with a cost
// of 100.00 gives 50.00. Discount is printed and summed but not subtracted here.
bool TQRMDprv::detailBeforePrint(ReportBand& band) {
    const ResultRow row(rows_, row_ - 1);
    const Currency total = row.money(u"EXPR1005"_s), cost = row.money(u"TOTCUS"_s);
    const Currency profit = total - cost;  // LUCRO
    const Currency rowMargin = margin(profit, cost);
    // Leaving before the sums are touched keeps a hidden row out of the period's totals, so the
    // summary agrees with the lines on paper.
    if (!marginPrints(rowMargin, threshold_, below_)) return false;
    total_ += total;
    cost_ += cost;
    profit_ += profit;
    discount_ += row.money(u"DESCONTO"_s);
    auto set = [&band](const char16_t* name, const QString& text) {
        band.element(QString::fromUtf16(name))->text = text;
    };
    const QString money = u"###,##0.00"_s;
    set(u"ORC_DATA", row.date(u"ORC_DATA"_s).toString(u"dd/MM/yyyy"_s));
    // Names cut to their columns: a text never covers a figure.
    set(u"PRO_DESCRICAO", cutToColumn(row.text(u"PRO_DESCRICAO"_s), reportFont(8), listColumns[1].width));
    set(u"EXPR1003", formatFloat(u"###,##0.000", row.money(u"EXPR1003"_s)));
    set(u"EXPR1004", formatFloat(money, row.money(u"EXPR1004"_s)));
    set(u"EXPR1005", formatFloat(money, total));
    set(u"DESCONTO", formatFloat(money, row.money(u"DESCONTO"_s)));
    set(u"TOTCUS", formatFloat(money, cost));
    set(u"LUCRO", formatFloat(money, profit));
    set(u"MARGEM", formatFloat(u"##0.00", rowMargin));
    set(u"CLI_NOME", cutToColumn(row.text(u"CLI_NOME"_s), reportFont(8), listColumns[9].width));
    return true;
}

PageModel TQRMDprv::pages() {
    // Printing adds to these sums, so without the reset a second call would start from the figures
    // of the first and print doubled totals.
    total_ = cost_ = profit_ = discount_ = {};
    PageModel model = layoutReport(QuickRep1);
    total_ = cost_ = profit_ = discount_ = {};
    return model;
}
