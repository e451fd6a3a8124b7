/*
 * Checks that a report with a growing page stays on one page, whose height follows its records in
 * place of the height set.
 */
#include "platform/report/report.h"
#include "platform/report/reportlayout.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A till roll: 80 mm wide, records for as long as there are any.
Report Rolo(int linhas) {
    Report report;
    report.pageSize = QSizeF(80, 100);
    report.growingPage = true;
    report.marginTop = report.marginBottom = 5;
    // Supplies records without a data source: record numbers start at 1, and false ends them.
    report.detail.onDataRecord = [linhas](int n) { return n <= linhas; };
    report.detail.detail = ReportBand(BandType::Detail, u"linha"_s, 4);
    report.pageFooter = ReportBand(BandType::PageFooter, u"rodape"_s, 6);
    return report;
}

TEST(GrowingPage, OnePageThatEndsUnderItsLastBand) {
    // Three records need 5 + 12 + 6 + 5 = 28 mm, less than the 100 set; 200 need 816, far more.
    for (int linhas : {3, 200}) {
        Report report = Rolo(linhas);
        const PageModel model = layoutReport(report);
        ASSERT_EQ(model.pages.size(), 1u);
        const Page& page = model.pages[0];
        EXPECT_DOUBLE_EQ(page.size.width(), 80);
        EXPECT_DOUBLE_EQ(page.size.height(), 5 + linhas * 4 + 6 + 5);
        ASSERT_EQ(page.bandsNamed(u"rodape"_s).size(), 1u);
        // The footer follows the last record directly, at 17 or 805 mm.
        EXPECT_DOUBLE_EQ(page.bandsNamed(u"rodape"_s)[0]->rect.top(), 5 + linhas * 4);
    }
}

}  // namespace
