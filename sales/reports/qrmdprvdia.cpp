/*
 * Prints one line per day with that day's sales, then the sum of the period. The days come from a
 * map held by reference, which sorts them by date, so the listing runs from the earliest to the
 * latest and a day absent from the map gets no line. The constructor sets up the bands; pages()
 * runs the layout, which moves an iterator through the map and adds each printed day to the
 * period's sum.
 */
#include "sales/reports/qrmdprvdia.h"

#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"
#include "sales/reports/reportfonts.h"

using namespace Qt::StringLiterals;

// The map must outlive this object and keep its entries while pages() runs, because an iterator
// into it is held from one line to the next. The callbacks capture `this`, so a copy would still
// work on the original's iterator and sum.
TQRMDprvdia::TQRMDprvdia(const QString& company, const QDate& from, const QDate& to, const QDateTime& now,
                         const std::map<QDate, Currency>& tbltotal)
    : tbltotal_(tbltotal) {
    QuickRep1.title = u"Total das Vendas Diárias"_s;
    const double width = QuickRep1.printableWidth();
    ReportBand header(BandType::PageHeader, u"PageHeaderBand1"_s, 34);
    ReportElement name = leftLabel(u"QRLabel1"_s, {0, 0, width, 7}, company, reportFont(12, true));
    name.alignment = Qt::AlignCenter;
    header.add(name);
    ReportElement title =
        leftLabel(u"QRLabel2"_s, {0, 8, width, 6}, u"TOTAL DAS VENDAS DIÁRIAS"_s, reportFont(10, true));
    title.alignment = Qt::AlignCenter;
    header.add(title);
    header.add(leftLabel(u"QRLabel3"_s, {0, 16, 120, 5},
                         u"Período: "_s + from.toString(u"dd/MM/yyyy"_s) + u" A "_s + to.toString(u"dd/MM/yyyy"_s)));
    header.add(rightLabel(u"QRSysData1"_s, {width - 60, 16, 60, 5}, now.toString(u"dd/MM/yyyy hh:mm:ss"_s)));
    ReportElement page = ReportElement::pageNumber({width - 40, 21, 40, 5}, u"Página: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    header.add(leftLabel(u"QRLabel4"_s, {10, 28, 30, 5}, u"Data"_s, reportFont(9, true)));
    header.add(rightLabel(u"QRLabel5"_s, {50, 28, 40, 5}, u"Total"_s, reportFont(9, true)));
    header.add(ReportElement::line({0, 33.5, width, 0}));
    QuickRep1.pageHeader = header;

    QuickRep1.detail.name = u"tbltotal"_s;
    QuickRep1.detail.onDataRecord = [this](int record) {
        // A map has no access by position, so record 1 starts at the beginning and each later one
        // steps once from the last. This relies on records being asked for in sequence, and on
        // none being asked for after the end. An empty map returns false at record 1.
        row_ = record == 1 ? tbltotal_.begin() : std::next(row_);
        return row_ != tbltotal_.end();
    };
    QuickRep1.detail.detail = ReportBand(BandType::Detail, u"DetailBand1"_s, 5);
    QuickRep1.detail.detail.add(leftLabel(u"DATA"_s, {10, 0, 30, 5}, {}));
    QuickRep1.detail.detail.add(rightLabel(u"VALOR"_s, {50, 0, 40, 5}, {}));
    QuickRep1.detail.detail.beforePrint = [this](ReportBand& band) {
        band.element(u"DATA"_s)->text = row_->first.toString(u"dd/MM/yyyy"_s);
        band.element(u"VALOR"_s)->text = formatFloat(u"#,###,##0.00", row_->second);
        // The sum grows as lines print, which is why the summary's text is set in its own callback
        // and not in the constructor.
        period_ += row_->second;
        return true;
    };
    ReportBand summary(BandType::Summary, u"SummaryBand1"_s, 8);
    summary.add(ReportElement::line({0, 0.5, width, 0}));
    summary.add(leftLabel(u"QRLabel6"_s, {10, 2, 40, 5}, u"Total do Período "_s, reportFont(9, true)));
    summary.add(rightLabel(u"QRLabel7"_s, {50, 2, 40, 5}, {}, reportFont(9, true)));
    summary.beforePrint = [this](ReportBand& band) {
        band.element(u"QRLabel7"_s)->text = formatFloat(u"##,###,##0.00", period_);
        return true;
    };
    QuickRep1.summary = summary;
}

PageModel TQRMDprvdia::pages() {
    // Cleared so that a second run does not add the days onto the first run's sum. The iterator
    // needs no reset, since record 1 sets it.
    period_ = {};
    PageModel model = layoutReport(QuickRep1);
    period_ = {};
    return model;
}
