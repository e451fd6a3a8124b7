/*
 * Builds the bands of a sales listing once, in the constructor, and fills them while the report
 * engine lays out pages. The data callback stores the number of the current row, and the band
 * callback then writes that row's texts and adds to the running sums, which the summary band
 * prints at the end. The callbacks hold the object's address and the input is kept by reference,
 * so the object must not be copied or moved, and the input must outlive every layout.
 */
#include "sales/reports/frmvenmade.h"

#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"
#include "platform/text/dates.h"
#include "sales/reports/reportfonts.h"
#include "sales/reports/resultrow.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// Each entry gives a field name, a heading, the left edge, the width and whether it holds a
// figure. A column starts one unit after the previous one ends: Cliente runs from 34 to 104, so
// Total starts at 105. The bands pick columns 2 to 6 by index, so inserting or moving an entry
// means changing those uses too.
const LayoutColumn madeColumns[] = {
    {u"ORC_DATA", u"Data", 0, 18, false},          {u"ORC_PEDIDO", u"Pedido", 19, 14, false},
    {u"CLIENTE", u"Cliente", 34, 70, false},       {u"ONF_TOTAL", u"Total", 105, 20, true},
    {u"ORC_DESCONTO", u"Desconto", 126, 18, true}, {u"CUSTO", u"Custo", 145, 20, true},
    {u"DIFERENCA", u"Diferença", 166, 22, true},
};

const QString moneyMask = u"###,##0.00"_s;

}  // namespace

Tfrmvenmade::Tfrmvenmade(const SalesReportInput& input) : in_(input) {
    RLReport1.title = u"Relação das Vendas"_s;
    const double width = RLReport1.printableWidth();
    ReportBand header(BandType::PageHeader, u"RLBand1"_s, 30);
    header.add(ReportElement::rectangle({0, 0, width, 29}));
    ReportElement title = leftLabel(u"RLLabel1"_s, {0, 1, width, 8}, in_.fantasia, reportFont(14, true));
    title.alignment = Qt::AlignCenter;
    header.add(title);
    // The title ends where the date begins.
    header.add(leftLabel(u"RLLabel2"_s, {2, 10, width - 76, 7},
                         u"Relação das Vendas de "_s + formatShortDate(in_.from) + u" a "_s + formatShortDate(in_.to),
                         reportFont(11, true)));
    header.add(rightLabel(u"RLSystemInfo1"_s, {width - 72, 10, 70, 5},
                          QLocale(QLocale::Portuguese, QLocale::Brazil).toString(in_.now.date(), QLocale::LongFormat)));
    ReportElement page = ReportElement::pageNumber({width - 40, 15, 38, 5}, u"Pag:  {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    for (const LayoutColumn& c : madeColumns)
        header.add(cell(c, 23, QString::fromUtf16(c.heading), reportFont(8, true)));
    RLReport1.pageHeader = header;

    RLReport1.detail.name = u"query1"_s;
    // Records count from 1: with three rows, calls 1 to 3 return true and call 4 ends the detail.
    // A null `documents` gives no rows.
    RLReport1.detail.onDataRecord = [this](int record) {
        row_ = record;
        return in_.documents && record <= in_.documents->rows.size();
    };
    RLReport1.detail.detail = ReportBand(BandType::Detail, u"RLBand2"_s, 5);
    for (const LayoutColumn& c : madeColumns) {
        ReportElement value = cell(c, 0, {});
        value.fitWidth = c.right;  // a figure prints whole
        RLReport1.detail.detail.add(value);
    }
    RLReport1.detail.detail.beforePrint = [this](ReportBand& band) { return detailBeforePrint(band); };

    ReportBand summary(BandType::Summary, u"RLBand3"_s, 10);
    summary.beforePrint = [this](ReportBand& band) { return summaryBeforePrint(band); };
    RLReport1.summary = summary;
}

// Returning false leaves the row out before anything is counted or summed. Only the row just
// before is compared, so the rows of one document must stand together: documents 7, 7, 8 count as
// two, but 7, 8, 7 would count as three.
bool Tfrmvenmade::detailBeforePrint(ReportBand& band) {
    const ResultRow row(*in_.documents, row_ - 1);
    // One row per document: its other payment lines would repeat its total.
    const std::pair document{row.integer(u"EMP_CODIGO"_s), row.integer(u"ORC_NUMERO"_s)};
    if (document == previousDocument_) return false;
    previousDocument_ = document;
    const Currency total = row.money(u"ONF_TOTAL"_s), discount = row.money(u"ORC_DESCONTO"_s);
    const Currency cost = in_.documentCost(document.first, document.second);
    ++count_;
    totals_ += total;
    discounts_ += discount;
    costs_ += cost;
    // The discount takes no part here: total 100, discount 5 and cost 60 give a difference of 40.
    differences_ += total - cost;
    auto set = [&band](const char16_t* name, const QString& text) {
        band.element(QString::fromUtf16(name))->text = text;
    };
    set(u"ORC_DATA", formatShortDate(row.date(u"ORC_DATA"_s)));
    set(u"ORC_PEDIDO", row.text(u"ORC_PEDIDO"_s));
    set(u"CLIENTE", cutToColumn(formatFloat(u"##0000", row.integer(u"CLI_CODIGO"_s)) + u"  "_s + row.text(u"ORC_NOME"_s),
                                reportFont(8), madeColumns[2].width));
    // Figures in the totals' style, with thousands separators.
    set(u"ONF_TOTAL", formatFloat(moneyMask, total));
    set(u"ORC_DESCONTO", formatFloat(moneyMask, discount));
    set(u"CUSTO", formatFloat(moneyMask, cost));
    set(u"DIFERENCA", formatFloat(moneyMask, total - cost));
    return true;
}

bool Tfrmvenmade::summaryBeforePrint(ReportBand& band) {
    // Elements from an earlier layout are dropped first, otherwise a second run would add the same
    // lines again.
    band.elements.clear();
    const QFont bold = reportFont(8, true);
    band.add(leftLabel({}, {2, 1, 30, 5}, u"Atendimentos"_s, bold));
    band.add(rightLabel({}, {34, 1, 14, 5}, formatFloat(u"##000", count_), bold));
    band.add(leftLabel({}, {2, 7, 40, 5}, u"Total das Vendas"_s, bold));
    band.add(cell(madeColumns[3], 7, formatFloat(moneyMask, totals_), bold));
    band.add(cell(madeColumns[4], 7, formatFloat(moneyMask, discounts_), bold));
    band.add(cell(madeColumns[5], 7, formatFloat(moneyMask, costs_), bold));
    band.add(cell(madeColumns[6], 7, formatFloat(moneyMask, differences_), bold));
    // Each form takes 5 units from 16 down. Two forms leave y at 26, so the rule lies at 26.5, the
    // sum at 27, and the band becomes 33 high.
    double y = 16;
    Currency forms;
    for (const ResultRow form : rowsOf(*in_.formTotals)) {
        band.add(leftLabel({}, {2, y, 60, 5}, form.text(u"FPG_DESCRICAO"_s)));
        band.add(rightLabel({}, {64, y, 30, 5}, formatFloat(moneyMask, form.money(u"TOTAL"_s))));
        forms += form.money(u"TOTAL"_s);
        y += 5;
    }
    band.add(ReportElement::line({64, y + 0.5, 30, 0}));
    band.add(rightLabel(u"TotalFormas"_s, {64, y + 1, 30, 5}, formatFloat(moneyMask, forms), bold));
    band.height = y + 7;
    return true;
}

// The counters restart so that one object can be laid out repeatedly. Without clearing the last
// document, a report of a single document would lose it on the second run, as it would look like a
// repeat.
PageModel Tfrmvenmade::pages(const std::function<bool(int page)>& onPage) {
    count_ = 0;
    totals_ = discounts_ = costs_ = differences_ = {};
    previousDocument_ = {};
    return layoutReports({&RLReport1}, onPage);
}
