/*
 * Builds a one-label report whose single text element reads ITE_COMPLEMENTO, then lays it out for
 * preview. The data is held by pointer, so the caller keeps it alive until layout or preview is
 * done.
 */
#include "labels/reports/qrbarras3.h"

#include "platform/report/reportjob.h"
#include "platform/report/reportlayout.h"

using namespace Qt::StringLiterals;

namespace {

// Converts pixels at 96 per inch: 329 become about 87 mm, which with the left margin of 3 fills
// the 90 mm width.
double mm(double pixels) { return pixels * 25.4 / 96; }

}  // namespace

Tqrbarras3::Tqrbarras3(ReportData& tbltemp) {
    RLReport1.title = u"Rótulo"_s;
    RLReport1.pageSize = {90, 40};
    RLReport1.orientation = QPageLayout::Landscape;  // wider than high
    RLReport1.marginLeft = 3;
    RLReport1.marginTop = 12;
    RLReport1.marginRight = 0;
    RLReport1.marginBottom = 0;
    RLReport1.detail.data = &tbltemp;
    ReportBand& band = RLReport1.detail.detail;
    band.name = u"RLBand1"_s;
    band.height = mm(98);
    // A fixed box: the band does not grow with the text.
    ReportElement memo = ReportElement::data(u"RLDBMemo1"_s, QRectF(0, 0, mm(329), mm(98)), u"ITE_COMPLEMENTO"_s);
    memo.font = QFont(u"Arial"_s);
    memo.font.setPointSizeF(6);
    memo.font.setBold(true);
    memo.alignment = Qt::AlignLeft | Qt::AlignTop;
    band.add(memo);
}

PageModel Tqrbarras3::layout() { return layoutReport(RLReport1); }

void Tqrbarras3::preview() {
    PrintSettings settings;
    settings.preview = true;
    outputPages(layout(), settings);
}
