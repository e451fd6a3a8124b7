/*
 * Lists service orders, one line each, with the cost and value of their items and the totals of
 * both. The orders come from a result set held by reference, while the figures come from a
 * callback asked with the order number as each line prints. The constructor builds the bands and
 * their callbacks; pages() runs the layout, during which the detail lines add up the totals that
 * the summary then prints. Both the result set and whatever the callback refers to must stay alive
 * until pages() has returned.
 */
#include "sales/reports/qrmdprv1.h"

#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"
#include "platform/text/dates.h"
#include "sales/reports/reportfonts.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/servicesperformed.h"

using namespace Qt::StringLiterals;

namespace {

// Used for the headings and the detail line alike, which keeps them aligned. The summary repeats
// the places of CUSTO (146, 21) and TOTAL (169, 21) as plain numbers, so moving either column
// means changing them there too.
const LayoutColumn orderColumns[] = {
    {u"CLI_CODIGO", u"Cliente", 0, 14, false},    {u"ORD_CLIENTE", u"Nome", 16, 70, false},
    {u"ORD_DATA", u"Data", 88, 18, true},         {u"ORD_ENTREGUE", u"Entrega", 108, 18, true},
    {u"ORD_NUMERO", u"Núm. O.S.", 128, 16, true}, {u"CUSTO", u"Custo", 146, 21, true},
    {u"TOTAL", u"Valor", 169, 21, true},
};

}  // namespace

// The band callbacks capture `this`, so the object must stay where it was built: a copy's
// callbacks would still read and add to the original.
TQRMDprv1::TQRMDprv1(const QString& company, const QDate& from, const QDate& to, const QDateTime& now,
                     const ResultSet& Query1, std::function<OrderSums(int)> sums)
    : orders_(Query1), sums_(std::move(sums)) {
    QuickRep1.title = u"SERVIÇOS EFETUADOS"_s;
    const double width = QuickRep1.printableWidth();
    ReportBand header(BandType::PageHeader, u"PageHeaderBand1"_s, 34);
    ReportElement name = leftLabel(u"QRLabel1"_s, {0, 0, width, 7}, company, reportFont(12, true));
    name.alignment = Qt::AlignCenter;
    header.add(name);
    header.add(rightLabel(u"QRSysData1"_s, {width - 50, 0, 50, 5}, now.toString(u"dd/MM/yyyy hh:mm:ss"_s)));
    ReportElement page = ReportElement::pageNumber({width - 40, 6, 40, 5}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    ReportElement title = leftLabel(u"QRLabel2"_s, {0, 12, width, 6}, u"SERVIÇOS EFETUADOS"_s, reportFont(10, true));
    title.alignment = Qt::AlignCenter;
    header.add(title);
    header.add(leftLabel(u"QRLabel3"_s, {0, 20, 120, 5},
                         u"Período: "_s + formatShortDate(from) + u" A "_s + formatShortDate(to)));
    for (const LayoutColumn& c : orderColumns)
        header.add(cell(c, 27, QString::fromUtf16(c.heading), reportFont(8, true)));
    header.add(ReportElement::line({0, 33.5, width, 0}));
    QuickRep1.pageHeader = header;

    QuickRep1.detail.name = u"Query1"_s;
    QuickRep1.detail.onDataRecord = [this](int record) {
        // Turned into an index from 0, so it is compared with a plain less-than. With 2 orders,
        // record 3 gives index 2 and ends the listing; with none, record 1 already does.
        row_ = record - 1;
        return row_ < orders_.rows.size();
    };
    QuickRep1.detail.detail = ReportBand(BandType::Detail, u"DetailBand1"_s, 5);
    for (const LayoutColumn& c : orderColumns) QuickRep1.detail.detail.add(cell(c, 0, {}));
    QuickRep1.detail.detail.beforePrint = [this](ReportBand& band) {
        const ResultRow row(orders_, row_);
        // Uses the member, since the constructor's parameter was moved into it and is gone by the
        // time a line prints. The callback runs once for each detail line printed, so its cost
        // grows with the number of orders.
        const OrderSums sums = sums_(row.integer(u"ORD_NUMERO"_s));
        band.element(u"CLI_CODIGO"_s)->text = row.text(u"CLI_CODIGO"_s);
        band.element(u"ORD_CLIENTE"_s)->text = row.text(u"ORD_CLIENTE"_s);
        band.element(u"ORD_DATA"_s)->text = formatShortDate(row.date(u"ORD_DATA"_s));
        band.element(u"ORD_ENTREGUE"_s)->text = formatShortDate(row.date(u"ORD_ENTREGUE"_s));
        band.element(u"ORD_NUMERO"_s)->text = row.text(u"ORD_NUMERO"_s);
        // An order without items shows blanks instead of 0.00, which sets it apart from one whose
        // items add up to nothing.
        band.element(u"CUSTO"_s)->text = sums.hasItems ? formatFloat(u"###,##0.00", sums.cost) : QString();
        band.element(u"TOTAL"_s)->text = sums.hasItems ? formatFloat(u"###,##0.00", sums.total) : QString();
        // Added whatever hasItems says, so the callback has to return zero sums for an order
        // without items, or the totals would include amounts that no line shows.
        totalValue_ += sums.total;
        totalCost_ += sums.cost;
        return true;
    };
    ReportBand summary(BandType::Summary, u"QRBand1"_s, 8);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    summary.add(leftLabel(u"QRLabel4"_s, {0, 2, 40, 5}, u"TOTAL"_s, reportFont(9, true)));
    summary.add(rightLabel(u"QRExpr1"_s, {146, 2, 21, 5}, {}, reportFont(9, true)));
    summary.add(rightLabel(u"QRExpr2"_s, {169, 2, 21, 5}, {}, reportFont(9, true)));
    // The two total labels are created empty and get their text here, after the detail lines have
    // added their amounts.
    summary.beforePrint = [this](ReportBand& band) {
        band.element(u"QRExpr1"_s)->text = formatFloat(u"#,###,##0.00", totalCost_);
        band.element(u"QRExpr2"_s)->text = formatFloat(u"#,###,##0.00", totalValue_);
        return true;
    };
    QuickRep1.summary = summary;
}

PageModel TQRMDprv1::pages() {
    // The detail lines add to these totals as they print. Clearing them first lets pages() be
    // called again without counting the orders twice.
    totalValue_ = totalCost_ = {};
    PageModel model = layoutReport(QuickRep1);
    totalValue_ = totalCost_ = {};
    return model;
}
