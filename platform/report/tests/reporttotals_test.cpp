/*
 * Lays out one made-up report of numbered sales and compares the totals printed on its pages with
 * totals the fixture adds up by itself. SalesReport fills the rows and the expected sums in the
 * same loop, layoutReport turns its report into pages, and itemsOf picks the printed items by band
 * and horizontal position. Each test builds its own fixture, so one can alter a band without
 * touching the others.
 */
#include "platform/report/reportlayout.h"

#include "platform/report/report.h"
#include "platform/report/reportdata.h"
#include "platform/db/sqlvalue.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// 130 sales in three branches, over three pages: each branch's footer sums and
// counts its sales, the page footer sums the sales of its page, the summary
// all of them.
struct SalesReport {
    // The report holds only a plain pointer to this table. Declared before the report, the table
    // is destroyed after it.
    std::unique_ptr<TableData> data;
    Report report;
    std::map<QString, std::pair<Currency, qlonglong>> byBranch;
    Currency all;

    SalesReport() {
        std::vector<QVariantList> rows;
        // Sale i is worth i × 1001 units, so no two sales are alike. Centro gets sales 1 to 45,
        // Norte 46 to 100 and Sul 101 to 130, which makes 45, 55 and 30 sales.
        for (int i = 1; i <= 130; ++i) {
            const QString branch = i <= 45 ? u"Centro"_s : i <= 100 ? u"Norte"_s : u"Sul"_s;
            const Currency amount = Currency::fromUnits(i * 1001);  // 0,1001, 0,2002, ...
            rows.push_back({branch, QVariant::fromValue(amount)});
            byBranch[branch].first += amount;
            ++byBranch[branch].second;
            all += amount;
        }
        data = std::make_unique<TableData>(QStringList{u"filial"_s, u"valor"_s}, std::move(rows));

        report.detail.data = data.get();
        report.detail.detail = ReportBand(BandType::Detail, u"venda"_s, 5);
        report.detail.detail.add(ReportElement::data(u"valor"_s, {100, 0, 40, 5}, u"valor"_s, u"#,##0.0000"_s));
        ReportGroup branch;
        branch.keyField = u"filial"_s;
        branch.header = ReportBand(BandType::GroupHeader, u"filial"_s, 6);
        branch.header->add(ReportElement::data(u"nomefilial"_s, {0, 0, 60, 6}, u"filial"_s));
        branch.footer = ReportBand(BandType::GroupFooter, u"totalfilial"_s, 6);
        branch.footer->add(ReportElement::data(u"filialdototal"_s, {0, 0, 60, 6}, u"filial"_s))
            .add(ReportElement::count(u"vendasfilial"_s, {60, 0, 20, 6}, u"0 vendas"_s))
            .add(ReportElement::sum(u"somafilial"_s, {100, 0, 40, 6}, u"valor"_s, u"#,##0.0000"_s));
        // The list keeps a copy of the group: later changes must go through
        // report.detail.groups[0], not through this variable.
        report.detail.groups.push_back(branch);
        report.summary = ReportBand(BandType::Summary, u"resumo"_s, 8);
        report.summary->add(ReportElement::count(u"vendas"_s, {60, 0, 20, 8}))
            .add(ReportElement::sum(u"somatotal"_s, {100, 0, 40, 8}, u"valor"_s, u"#,##0.0000"_s));
        report.pageFooter = ReportBand(BandType::PageFooter, u"rodape"_s, 8);
        report.pageFooter->add(ReportElement::sum(u"somapagina"_s, {100, 0, 40, 8}, u"valor"_s, u"#,##0.0000"_s));
    }
};

Currency currencyOf(const PageItem& item) { return item.value.value<Currency>(); }

// The column is the x an element was given in its band; on the page it stands 10 further right, so
// the element at 100 is matched at 110. The pointers lead into the page's items and hold only
// while the model lives.
std::vector<const PageItem*> itemsOf(const Page& page, BandType band, int column) {
    std::vector<const PageItem*> items;
    for (const PageItem& item : page.items)
        if (item.band == band && qRound(item.rect.left() - 10) == column) items.push_back(&item);
    return items;
}

}  // namespace

TEST(ReportTotals, GroupFootersSumAndCountTheirGroupAndTheSummarySumsAll) {
    SalesReport sales;
    const PageModel model = layoutReport(sales.report);
    ASSERT_EQ(model.pages.size(), 3u);

    std::vector<std::tuple<QString, qlonglong, Currency, QString>> footers;
    for (const Page& page : model.pages) {
        const auto names = itemsOf(page, BandType::GroupFooter, 0);
        const auto counts = itemsOf(page, BandType::GroupFooter, 60);
        const auto sums = itemsOf(page, BandType::GroupFooter, 100);
        ASSERT_EQ(names.size(), sums.size());
        for (size_t i = 0; i < names.size(); ++i)
            footers.emplace_back(names[i]->text, counts[i]->value.toLongLong(), currencyOf(*sums[i]), counts[i]->text);
    }
    ASSERT_EQ(footers.size(), 3u);
    for (const auto& [branch, count, sum, countText] : footers) {
        EXPECT_EQ(count, sales.byBranch[branch].second) << branch.toStdString();
        EXPECT_EQ(sum, sales.byBranch[branch].first) << branch.toStdString();
        // The 0 in the element's text gives way to the number: Centro's footer reads "45 vendas".
        EXPECT_EQ(countText, u"%1 vendas"_s.arg(count));
    }
    // Worked out apart from the fixture's loop: 146 × 55 / 2 is 4015, times 1001 is 4019015 units,
    // or 401,9015.
    EXPECT_EQ(std::get<2>(footers[1]), Currency::fromUnits(1001 * (46 + 100) * 55 / 2));  // Norte: 4,6046 to 10,0100

    const auto summary = itemsOf(model.pages.back(), BandType::Summary, 100);
    ASSERT_EQ(summary.size(), 1u);
    EXPECT_EQ(currencyOf(*summary[0]), sales.all);
    EXPECT_EQ(summary[0]->text, u"852,3515"_s);  // 0,1001 × (1 + ... + 130), exactly
    EXPECT_EQ(itemsOf(model.pages.back(), BandType::Summary, 60)[0]->text, u"130"_s);
}

TEST(ReportTotals, PageFooterSumsItsOwnPageOnly) {
    SalesReport sales;
    const PageModel model = layoutReport(sales.report);
    ASSERT_EQ(model.pages.size(), 3u);
    Currency overAllPages;
    for (const Page& page : model.pages) {
        Currency shown;
        for (const PageItem* detail : itemsOf(page, BandType::Detail, 100)) shown += currencyOf(*detail);
        const auto footer = itemsOf(page, BandType::PageFooter, 100);
        ASSERT_EQ(footer.size(), 1u);
        // Without this, a page with no sales found would match a footer of zero and prove nothing.
        EXPECT_FALSE(shown.isZero());
        EXPECT_EQ(currencyOf(*footer[0]), shown);
        overAllPages += shown;
    }
    // The page sums together make the grand total, so no sale is dropped or counted twice at a
    // page break.
    EXPECT_EQ(overAllPages, sales.all);
}

TEST(ReportTotals, ABandLeftOutKeepsAddingUntilItPrints) {
    // A footer suppressed for one group carries its sum into the next group's footer.
    SalesReport sales;
    int footers = 0;
    // Returns false on the first call only, which leaves out Centro's footer. The two that print
    // then show 103,6035 + 401,9015 = 505,5050 for Centro with Norte, and 346,8465 for Sul.
    sales.report.detail.groups[0].footer->beforePrint = [&](ReportBand&) { return ++footers != 1; };
    const PageModel model = layoutReport(sales.report);
    std::vector<Currency> sums;
    for (const Page& page : model.pages)
        for (const PageItem* item : itemsOf(page, BandType::GroupFooter, 100)) sums.push_back(currencyOf(*item));
    ASSERT_EQ(sums.size(), 2u);
    EXPECT_EQ(sums[0], sales.byBranch[u"Centro"_s].first + sales.byBranch[u"Norte"_s].first);
    EXPECT_EQ(sums[1], sales.byBranch[u"Sul"_s].first);
}
