/*
 * Checks the sales reports by the pages they produce: data is read from the fixture's database or
 * given directly, a report lays it out as a page model, and the tests read the texts back from
 * that model. Two helpers do the reading, one giving the rows of a band and the other all texts in
 * one string. Tests without a database check the amount and margin rules that the layouts show.
 * The last test also writes a PDF and reads it back with an outside program.
 */
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/pdfexport.h"
#include "platform/report/textmeasure.h"
#include "sales/reports/frmven.h"
#include "sales/reports/frmvenmade.h"
#include "sales/reports/qrmdprv.h"
#include "sales/reports/qrmdprvdia.h"
#include "sales/reports/productssoldselection.h"
#include "sales/reports/salesamounts.h"
#include "sales/reports/salesreportdata.h"
#include "salesfixture.h"

#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <map>

using namespace Qt::StringLiterals;

namespace {

// The texts of the rows of one band kind, each row left to right.
QList<QStringList> rowsOf(const PageModel& model, BandType band) {
    QList<QStringList> rows;
    for (const Page& page : model.pages) {
        // Texts form one row when their tops are exactly equal, and the map yields the rows from
        // top to bottom. It is made anew for each page because the same tops come back there.
        std::map<double, std::vector<const PageItem*>> byTop;
        for (const PageItem& item : page.items)
            if (item.band == band && item.kind == PageItem::Kind::Text) byTop[item.rect.top()].push_back(&item);
        for (auto& [top, items] : byTop) {
            std::sort(items.begin(), items.end(),
                      [](const PageItem* a, const PageItem* b) { return a->rect.left() < b->rect.left(); });
            QStringList texts;
            for (const PageItem* item : items) texts << item->text;
            rows << texts;
        }
    }
    return rows;
}

// The bar between texts lets a search for "|004|" match a whole text and not a part of a longer
// one, and lets one string check several neighbouring texts.
QString allText(const PageModel& model) {
    QStringList texts;
    for (const Page& page : model.pages) texts << page.texts();
    return texts.join(u'|');
}

class Layouts : public SalesFixture {
protected:
    SalesFilter salesOfTheDay() const {
        SalesFilter f;
        f.from = f.to = day;
        f.skipWalkInReceipts = true;
        return f;
    }
    QDateTime now() const { return QDateTime(day.addDays(1), QTime(8, 30)); }
};

TEST(SalesAmounts, ShareOfALineAndMargins) {
    // 30 of a document of 100 takes 30 % of its cost of 60, which is 18, and leaves 12.
    const LineAmounts share = lineAmounts(Currency(30), Currency(100), Currency(60));
    EXPECT_EQ(share.amount, Currency(30));
    EXPECT_EQ(share.cost, Currency(18));
    EXPECT_EQ(share.difference, Currency(12));
    // A line amount of zero stands for the whole document, so amount and cost come back undivided.
    const LineAmounts whole = lineAmounts(Currency(), Currency(90), Currency(30));
    EXPECT_EQ(whole.amount, Currency(90));
    EXPECT_EQ(whole.cost, Currency(30));
    // The margin is the difference over the cost, not over the sale: 12 / 18 is 66,67 %. A cost of
    // zero gives zero instead of a division.
    EXPECT_EQ(margin(Currency(12), Currency()), Currency());
    EXPECT_EQ(margin(Currency(12), Currency(18)).format(2), u"66,67"_s);
    // Blanks around the word do not matter, and a text that is no number gives 0 just as "Entrada"
    // does.
    EXPECT_EQ(instalmentOf(u" Entrada "_s), 0);
    EXPECT_EQ(instalmentOf(u"3"_s), 3);
    EXPECT_EQ(instalmentOf(u"CHEQUE"_s), 0);
    EXPECT_TRUE(receiptCounts(u"N"_s));
    EXPECT_TRUE(receiptCounts(QString()));
    EXPECT_FALSE(receiptCounts(u"S"_s));
    EXPECT_FALSE(receiptCounts(u"C"_s));
}

// Item rows are in the Detail band too, so the two payments of document 2 are rows 2 and 4, with
// its item as row 3 between them. value() gives an empty row when the index is missing, so a short
// report fails the comparison and does not crash.
TEST_F(Layouts, SalesReportSharesEachDocumentsCostAmongItsPaymentLines) {
    const SalesReportData data(*db, salesOfTheDay());
    SalesReportInput in = data.layoutInput(u"LOJA UM"_s, now());
    in.showCost = true;
    in.listProducts = true;
    const PageModel model = Tfrmven(in).pages();
    const QList<QStringList> rows = rowsOf(model, BandType::Detail);
    // Document 2 paid 30 and 70: its cost 60 shared 18 and 42; name and discount on its first row only.
    const QStringList first = rows.value(2), second = rows.value(4);
    EXPECT_EQ(first.mid(6), (QStringList{u"0010  ANA PAULA"_s, u"DINHEIRO"_s, u"30,00"_s, u"5,00"_s, u"18,00"_s,
                                         u"12,00"_s, u"66,67%"_s}));
    EXPECT_EQ(second.mid(6),
              (QStringList{u"0010"_s, u"CARTAO"_s, u"70,00"_s, u"0,00"_s, u"42,00"_s, u"28,00"_s, u"66,67%"_s}));
    // Each document's items once, right after its first row.
    EXPECT_EQ(rows.value(3).mid(0, 5),
              (QStringList{u"0200"_s, u"TINTA BRANCA"_s, u"1,000"_s, u"100,000"_s, u"100,00"_s}));
    // Printing the items again after the second payment would make this count 3.
    EXPECT_EQ(allText(model).count(u"TINTA BRANCA"_s), 2);

    const QString texts = allText(model);
    EXPECT_TRUE(texts.contains(u"|004|"_s)) << texts.toStdString();  // six rows, four sales
    // The difference is 220 - 108 = 112, without taking off the discount, and the margin is 112 /
    // 108 = 103,70 %.
    EXPECT_TRUE(texts.contains(u"|220,00|5,00|108,00|112,00|103,70%|"_s));
    EXPECT_TRUE(texts.contains(u"Recebimentos 35,00 - Total Geral 165,00"_s));
}

// Hiding the rows must not change the totals: both the summary alone and the filter for rows sold
// below cost leave the 220,00 as it was, though no detail row is printed. The analytic report
// differs, as it sums just the rows it prints.
TEST_F(Layouts, OnlyTheSummaryKeepsEveryRowInItsSums) {
    const SalesReportData data(*db, salesOfTheDay());
    SalesReportInput in = data.layoutInput(u"LOJA UM"_s, now());
    in.summaryOnly = true;
    in.listProducts = true;
    const PageModel model = Tfrmven(in).pages();
    EXPECT_TRUE(rowsOf(model, BandType::Detail).isEmpty());
    EXPECT_TRUE(allText(model).contains(u"|004|Total das Vendas|220,00|5,00|"_s));

    in.summaryOnly = false;
    in.showCost = true;
    in.negativeOnly = true;  // no row sold below its cost
    const PageModel negative = Tfrmven(in).pages();
    EXPECT_TRUE(rowsOf(negative, BandType::Detail).isEmpty());
    EXPECT_TRUE(allText(negative).contains(u"|220,00|5,00|108,00|"_s));
}

// One row per document gives four rows, while the payments of document 2 take two rows in the
// other report. Its full cost of 60 stands here undivided.
TEST_F(Layouts, TheMadeReportPrintsEachDocumentOnce) {
    const SalesReportData data(*db, salesOfTheDay());
    const SalesReportInput in = data.layoutInput(u"LOJA UM"_s, now());
    const PageModel model = Tfrmvenmade(in).pages();
    const QList<QStringList> rows = rowsOf(model, BandType::Detail);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[1].mid(3), (QStringList{u"100,00"_s, u"5,00"_s, u"60,00"_s, u"40,00"_s}));
    EXPECT_TRUE(allText(model).contains(u"|004|Total das Vendas|220,00|5,00|108,00|112,00|"_s));
}

TEST_F(Layouts, DailyTotalsSumThePeriod) {
    const std::map<QDate, Currency> days{{day, Currency(1500)}, {day.addDays(1), Currency(250)}};
    const PageModel model = TQRMDprvdia(u"LOJA UM"_s, day, day.addDays(1), now(), days).pages();
    // The map is ordered by date, so the days come out in ascending order.
    EXPECT_EQ(rowsOf(model, BandType::Detail),
              (QList<QStringList>{{u"05/03/2024"_s, u"1.500,00"_s}, {u"06/03/2024"_s, u"250,00"_s}}));
    EXPECT_TRUE(allText(model).contains(u"Total do Período |1.750,00"_s));
}

// With a threshold of 50, "Exibir" prints margins strictly below it and "Não exibir" those from 50
// upwards, so a margin of exactly 50 prints under the second alone. Without a threshold the margin
// prints.
TEST(AnalyticThreshold, NaoExibirHidesOnlyTheMarginsBelowIt) {
    const struct {
        std::optional<Currency> threshold;
        bool below;  // "Exibir"
        Currency margin;
        bool prints;
    } cases[] = {
        {std::nullopt, true, Currency(50), true},  {Currency(), false, Currency(50), true},
        {Currency(50), true, Currency(49), true},  {Currency(50), true, Currency(50), false},
        {Currency(50), true, Currency(51), false}, {Currency(50), false, Currency(49), false},
        {Currency(50), false, Currency(50), true}, {Currency(50), false, Currency(51), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(marginPrints(c.margin, c.threshold, c.below), c.prints)
            << c.margin.format(2).toStdString() << (c.below ? " Exibir" : " Não exibir");
}

// The four rows have margins of 50, 66,67 twice, and 111,11. A threshold of 100 therefore splits
// them into three below and one above, while one of 50 leaves none below, since the row at exactly
// 50 does not count as below.
TEST_F(Layouts, TheAnalyticThresholdKeepsTheRowsItPrintsInTheSums) {
    // A sale of margin 50 exactly: 15,00 of paint that cost 10,00.
    addDocument(11, day, "S", "5102", 1, "15", 1);
    addItem(11, 1, 200, "1", "15", "15", "10");
    ProductsSoldFilter f;
    f.from = f.to = day;
    const Statement s = productsSoldSelection(ProductsSoldKind::Analitico, f);
    // Margins 50 (the walk-in client's paint), 66,67 (the screws of two clients) and 111,11 (the paint).
    const ResultSet rows = db->query(s.sql, s.params);
    const AnalyticHeading h{{}, {}, {}, u"LOJA UM"_s, day, day, now()};
    EXPECT_EQ(rowsOf(TQRMDprv(h, rows, std::nullopt, true).pages(), BandType::Detail).size(), 4);
    EXPECT_TRUE(rowsOf(TQRMDprv(h, rows, Currency(50), true).pages(), BandType::Detail).isEmpty());
    EXPECT_EQ(rowsOf(TQRMDprv(h, rows, Currency(100), false).pages(), BandType::Detail).size(), 1);
    const PageModel below = TQRMDprv(h, rows, Currency(100), true).pages();
    const QList<QStringList> printed = rowsOf(below, BandType::Detail);
    ASSERT_EQ(printed.size(), 3);
    EXPECT_EQ(printed[0].mid(1), (QStringList{u"PARAFUSO"_s, u"3,000"_s, u"10,00"_s, u"30,00"_s, u"0,00"_s, u"18,00"_s,
                                              u"12,00"_s, u"66,67"_s, u"ANA PAULA"_s}));
    // "Não exibir" at 50: the row of margin 50 prints and counts.
    const PageModel notBelow = TQRMDprv(h, rows, Currency(50), false).pages();
    EXPECT_EQ(rowsOf(notBelow, BandType::Detail).size(), 4);
    // The margin of the total comes from the sums, 137 / 148 = 92,57 %, and is not an average of
    // the row margins.
    EXPECT_TRUE(allText(notBelow).contains(u"Total do Período |285,00|0,00|148,00|137,00|92,57"_s))
        << allText(notBelow).toStdString();
    // Only the rows printed are summed.
    EXPECT_TRUE(allText(below).contains(u"Total do Período |95,00|0,00|58,00|37,00|63,79"_s))
        << allText(below).toStdString();
}

// A sale that cost almost nothing has a margin of five digits: it prints
// whole inside its "%" column, apart from the gross profit beside it, in the
// page model and in the PDF.
TEST_F(Layouts, AWideMarginStaysInsideItsColumn) {
    addDocument(11, day, "S", "5102", 1, "1234,56", 1);
    // The profit is 1234,56 - 10 = 1224,56, which over a cost of 10 gives a margin of 12245,60 %.
    addItem(11, 1, 200, "1", "1234,56", "1234,56", "10");
    ProductsSoldFilter f;
    f.from = f.to = day;
    const Statement s = productsSoldSelection(ProductsSoldKind::Analitico, f);
    const PageModel model =
        TQRMDprv({{}, {}, {}, u"LOJA UM"_s, day, day, now()}, db->query(s.sql, s.params), std::nullopt, true).pages();
    bool margin = false;
    for (const Page& page : model.pages)
        for (const PageItem& item : page.items) {
            if (item.kind != PageItem::Kind::Text || (item.band != BandType::Detail && item.band != BandType::Summary))
                continue;
            // The small allowance takes up rounding in the measured widths.
            EXPECT_LE(textWidth(item.text, item.font), item.rect.width() + 0.01) << item.text.toStdString();
            margin = margin || item.text == u"12245,60"_s;
        }
    // Proves that the wide margin was among the texts measured; without it the loop could pass on
    // pages that never held it.
    EXPECT_TRUE(margin) << allText(model).toStdString();

    QTemporaryDir dir;
    const QString pdf = dir.filePath(u"analitico.pdf"_s);
    writePdf(model, pdf);
    QProcess text;
    // Needs pdftotext on the path; if it cannot start, the output is empty and the check below
    // fails. "-layout" keeps the columns side by side on one line, and "-" sends the text to
    // standard output.
    text.start(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s});
    text.waitForFinished(30000);
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    // At least one blank is required between the two numbers, so a margin running into the profit
    // beside it fails.
    EXPECT_TRUE(printed.contains(QRegularExpression(u"1\\.224,56\\s+12245,60"_s))) << printed.toStdString();
}

}  // namespace
