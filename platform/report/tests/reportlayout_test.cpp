/*
 * Lays out small reports with layoutReport or layoutReports and compares the resulting page model
 * with positions worked out by hand. Nothing is drawn or written: the tests read the placed bands
 * by name, and the items by text, kind or rectangle. Positions are millimetres from the corner of
 * the paper, so the first band of a page starts at 10, below the margin. Callbacks set on bands
 * and sections run during the layout call, so the locals they capture have to live until it
 * returns.
 */
#include "platform/report/reportlayout.h"

#include "platform/report/tests/reportfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

std::vector<double> tops(const Page& page, const QString& band) {
    std::vector<double> list;
    for (const PlacedBand* b : page.bandsNamed(band)) list.push_back(b->rect.top());
    return list;
}

// Gives -1 for a band missing from the page, so that a comparison fails with a readable value
// instead of reading the front of an empty list.
double top(const Page& page, const QString& band) {
    const auto list = tops(page, band);
    return list.empty() ? -1 : list.front();
}

}  // namespace

TEST(ReportLayout, ListingWithAGroupBreakFlowsOverTwoPages) {
    ListingFixture f;
    const PageModel model = layoutReport(f.report);
    // Stops the test here on a wrong count, since the references below would otherwise index pages
    // that do not exist.
    ASSERT_EQ(model.pages.size(), 2u);
    const Page& first = model.pages[0];
    const Page& second = model.pages[1];

    // Page header, then the title on the first page only, then the column header.
    EXPECT_EQ(top(first, u"cabecalho"_s), 10);
    EXPECT_EQ(top(first, u"titulo"_s), 25);
    EXPECT_EQ(top(first, u"colunas"_s), 45);
    // The first group header follows 10 + 15 + 20 + 8 = 53. Its 30 rows of 5 run from 61 to 211,
    // the group footer takes 6 more, and the second header lands at 217.
    EXPECT_EQ(tops(first, u"grupo"_s), (std::vector<double>{53, 217}));
    EXPECT_EQ(top(first, u"detalhe"_s), 61);
    EXPECT_EQ(top(first, u"totalgrupo"_s), 211);
    EXPECT_EQ(first.bandsNamed(u"detalhe"_s).size(), 40u);  // 30 + 10 rows of the second group
    // The second group's rows start at 225 and ten of them end at 275. An eleventh would end at
    // 280, past the page footer, which is held at 297 - 10 - 10 = 277.
    EXPECT_EQ(tops(first, u"detalhe"_s).back(), 270);
    EXPECT_EQ(top(first, u"rodape"_s), 277);

    EXPECT_TRUE(second.bandsNamed(u"titulo"_s).empty());
    // Without the title the column header moves up to 25. Rows resume at 33, directly below it,
    // because a group continued from the previous page does not repeat its header. Twenty rows
    // then end at 133.
    EXPECT_EQ(top(second, u"colunas"_s), 25);
    EXPECT_EQ(top(second, u"detalhe"_s), 33);
    EXPECT_EQ(second.bandsNamed(u"detalhe"_s).size(), 20u);
    EXPECT_EQ(top(second, u"totalgrupo"_s), 133);
    EXPECT_EQ(top(second, u"resumo"_s), 139);
    EXPECT_EQ(top(second, u"rodape"_s), 277);

    EXPECT_TRUE(first.texts().contains(u"Página 1 de 2"_s));
    EXPECT_TRUE(second.texts().contains(u"Página 2 de 2"_s));
    EXPECT_TRUE(first.texts().contains(u"Cliente 01 Conceição"_s));
    EXPECT_TRUE(first.texts().contains(u"150,00"_s));  // money by its mask
    EXPECT_TRUE(second.texts().contains(u"6.050,00"_s));
}

// A footer has to show the group being closed, not the one whose first record caused the break.
// Each footer band holds a single element, so the list has one text per group.
TEST(ReportLayout, GroupFootersShowTheLastRecordOfTheirGroup) {
    ListingFixture f;
    const PageModel model = layoutReport(f.report);
    QStringList footers;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items)
            if (item.band == BandType::GroupFooter) footers << item.text;
    EXPECT_EQ(footers, (QStringList{u"Atacado"_s, u"Varejo"_s}));
}

TEST(ReportLayout, BeforePrintCanChangeOrSuppressABand) {
    ListingFixture f;
    int seen = 0;
    // The return value decides whether the band prints for the current record, while changes to
    // its elements affect how it prints. The counter reaches 60 because suppressed records are
    // asked about too.
    f.report.detail.detail.beforePrint = [&](ReportBand& band) {
        ++seen;
        // Assigned on every call, so hiding the name for the first record does not carry over to
        // the later ones.
        band.element(u"nome"_s)->visible = seen != 1;
        return f.data->value(u"codigo"_s).toInt() % 2 == 0;  // even codes only
    };
    f.report.summary->beforePrint = [](ReportBand&) { return false; };
    const PageModel model = layoutReport(f.report);
    // Suppressed bands take no room: with 15 rows left in each group the listing ends at 231 and
    // fits on one page.
    ASSERT_EQ(model.pages.size(), 1u);
    EXPECT_EQ(seen, 60);
    EXPECT_EQ(model.pages[0].bandsNamed(u"detalhe"_s).size(), 30u);
    EXPECT_TRUE(model.pages[0].bandsNamed(u"resumo"_s).empty());
    EXPECT_FALSE(model.pages[0].texts().contains(u"Cliente 01 Conceição"_s));
    EXPECT_TRUE(model.pages[0].texts().contains(u"Cliente 02 Conceição"_s));
}

TEST(ReportLayout, MemoMakesItsBandGrowAndPushesTheNextBandDown) {
    Report report;
    // With no table attached, the callback alone supplies the records. It receives numbers counted
    // from 1 and ends the section by returning false: 1 and 2 are accepted, 3 stops it.
    report.detail.onDataRecord = [](int record) { return record <= 2; };
    report.detail.detail = ReportBand(BandType::Detail, u"obs"_s, 6);
    // 480 characters in a box 40 mm wide need far more than its 5 mm of height, so the band has to
    // grow beyond its declared 6.
    report.detail.detail.add(ReportElement::memo(u"memo"_s, {0, 1, 40, 5}, QString(u"palavra "_s).repeated(60)));
    const PageModel model = layoutReport(report);
    const auto bands = model.pages[0].bandsNamed(u"obs"_s);
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_GT(bands[0]->rect.height(), 30);
    EXPECT_DOUBLE_EQ(bands[1]->rect.top(), bands[0]->rect.bottom());
    const PageItem& memo = model.pages[0].items.front();
    EXPECT_TRUE(memo.wordWrap);
    // The memo starts 1 mm below the top of its band and ended level with it at the declared size
    // (1 + 5 = 6); that alignment must survive the growth.
    EXPECT_DOUBLE_EQ(memo.rect.bottom(), bands[0]->rect.bottom());
}

TEST(ReportLayout, SubDetailRunsItsRecordEventForEachMasterRecord) {
    TableData orders({"pedido"}, {{101}, {102}});
    Report report;
    report.detail.data = &orders;
    report.detail.detail = ReportBand(BandType::Detail, u"pedido"_s, 6);
    report.detail.detail.add(ReportElement::data(u"numero"_s, {0, 0, 30, 6}, u"pedido"_s));

    ReportSection items;
    items.detail = ReportBand(BandType::Detail, u"item"_s, 4);
    items.detail.add(ReportElement::label(u"lbitem"_s, {10, 0, 60, 4}, {}));
    int itemsOfOrder = 0;
    ReportBand* itemBand = nullptr;
    // Runs for each master record before its items are numbered, with the master table standing on
    // that record. Order 101 therefore gets three items and order 102 one, with the item number
    // starting at 1 again.
    items.beforeOpen = [&] { itemsOfOrder = orders.value(u"pedido"_s).toInt() == 101 ? 3 : 1; };
    items.onDataRecord = [&](int record) {
        if (record > itemsOfOrder) return false;
        itemBand->element(u"lbitem"_s)->text =
            u"item %1 do pedido %2"_s.arg(record).arg(orders.value(u"pedido"_s).toInt());
        return true;
    };
    report.detail.subDetails.push_back(items);
    // The section was copied by push_back, so the callback has to edit the band of the copy inside
    // the report, not that of the local `items`. The pointer is captured by reference, which lets
    // it be set after the lambda is written but before the layout runs.
    itemBand = &report.detail.subDetails.back().detail;

    const PageModel model = layoutReport(report);
    EXPECT_EQ(model.pages[0].texts(), (QStringList{u"101"_s, u"item 1 do pedido 101"_s, u"item 2 do pedido 101"_s,
                                                   u"item 3 do pedido 101"_s, u"102"_s, u"item 1 do pedido 102"_s}));
}

TEST(ReportLayout, ColumnsPlaceRecordsAcrossThenDown) {
    std::vector<QVariantList> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({i});
    TableData labels({"n"}, rows);
    Report report;
    report.columns = 3;
    // Two gaps of 5 leave 180 mm for three columns, hence lefts of 10, 75 and 140.
    report.columnSpacing = 5;  // printable 190: columns of 60 mm
    report.detail.data = &labels;
    report.detail.detail = ReportBand(BandType::Detail, u"etiqueta"_s, 30);
    report.detail.detail.add(ReportElement::data(u"n"_s, {0, 0, 60, 30}, u"n"_s));
    report.summary = ReportBand(BandType::Summary, u"fim"_s, 5);
    const PageModel model = layoutReport(report);
    const auto bands = model.pages[0].bandsNamed(u"etiqueta"_s);
    ASSERT_EQ(bands.size(), 7u);
    EXPECT_EQ(bands[0]->rect, QRectF(10, 10, 60, 30));
    EXPECT_EQ(bands[1]->rect, QRectF(75, 10, 60, 30));
    EXPECT_EQ(bands[2]->rect, QRectF(140, 10, 60, 30));
    EXPECT_EQ(bands[3]->rect, QRectF(10, 40, 60, 30));
    EXPECT_EQ(bands[6]->rect, QRectF(10, 70, 60, 30));
    // Seven records fill rows of 3, 3 and 1. The summary goes below the whole last row, 70 + 30 =
    // 100, although two of its places are empty.
    EXPECT_EQ(model.pages[0].bandsNamed(u"fim"_s).front()->rect.top(), 100);
}

TEST(ReportLayout, ChainedReportsShareOneJobAndNumberTheirOwnPages) {
    ListingFixture a, b;
    b.report.orientation = QPageLayout::Landscape;
    const PageModel model = layoutReports({&a.report, &b.report});
    // At 210 mm high the footer sits at 190, so the first landscape page takes 25 rows. The second
    // takes the 5 left in the group, a footer, a header and 23 more, and the last 7 go to a third
    // page.
    ASSERT_EQ(model.pages.size(), 5u);  // the landscape listing takes three pages
    EXPECT_EQ(model.pages[1].size, QSizeF(210, 297));
    EXPECT_EQ(model.pages[2].size, QSizeF(297, 210));
    EXPECT_TRUE(model.pages[1].texts().contains(u"Página 2 de 2"_s));
    // Both the number and the total start afresh with the second report: the third page of the job
    // reads 1 of 3.
    EXPECT_TRUE(model.pages[2].texts().contains(u"Página 1 de 3"_s));
    EXPECT_EQ(model.title, u"Relação de clientes"_s);
}

TEST(ReportLayout, PicturesKeepTheirShapeAndLabelsTurn) {
    Report report;
    report.titleBand = ReportBand(BandType::Title, u"t"_s, 40);
    QImage logo(200, 100, QImage::Format_RGB32);
    logo.fill(Qt::red);
    report.titleBand->add(ReportElement::image(u"logo"_s, {0, 0, 40, 40}, logo));
    ReportElement side = ReportElement::label(u"lado"_s, {50, 0, 5, 40}, u"CANHOTO"_s);
    side.angle = 90;
    report.titleBand->add(side);
    report.titleBand->add(ReportElement::line({0, 39, 190, 0}));
    const PageModel model = layoutReport(report);
    const auto& items = model.pages[0].items;
    ASSERT_EQ(items.size(), 3u);
    // A 200 by 100 picture fitted to a 40 by 40 box becomes 40 by 20, leaving 10 mm above and
    // below it. The band starts at 10, so the picture's top is 20.
    EXPECT_EQ(items[0].rect, QRectF(10, 20, 40, 20));  // 2:1 picture centred in its box
    EXPECT_EQ(items[1].angle, 90);
    EXPECT_EQ(items[2].kind, PageItem::Kind::Line);
}
