// The retroactive and the analytic inventory: the stock worked back to a
// date, the balances and movements of a period, and their pages against
// golden files.

#include "platform/db/valueconversion.h"
#include "purchasing/analyticinventory.h"
#include "purchasing/retroactiveinventory.h"
#include "purchasing/stockreportrows.h"
#include "purchasing/tests/inventoryfixture.h"
#include "purchasing/tests/inventorytext.h"
#include "purchasing/textpagewriter.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

QString field(const QString& line, int column, int width) { return line.mid(column - 1, width).trimmed(); }
QString code(int product) { return QString::number(product).rightJustified(6, u'0'); }

class PastInventories : public InventoryFixture {
protected:
    // The rules alone, on rows of the test's own making.
    PastInventories() { leaveBooksUnchecked(); }
    TextReport retroactive(const QDate& date, std::optional<int> group = {}) {
        TextReport report(retroactiveReportSettings());
        WholeReportWriter out(report);
        printRetroactiveInventory(out, *db, {date, group, Today, u"SUPERMERCADO MODELO LTDA"_s});
        return report;
    }
    static AnalyticRequest period() {
        AnalyticRequest request;
        request.from = InventoryDate;
        request.to = Today;
        request.today = Today;
        request.company = u"SUPERMERCADO MODELO LTDA"_s;
        return request;
    }
    TextReport analytic(const AnalyticRequest& request = period()) {
        TextReport report(analyticReportSettings());
        WholeReportWriter out(report);
        printAnalyticInventory(out, *db, request);
        return report;
    }
    // Stock, unit cost and value printed for a product; empty when it is not printed.
    static QStringList retroactiveRow(const TextReport& report, int product) {
        const QString line = lineStarting(report, code(product));
        if (line.isEmpty()) return {};
        return {field(line, 105, 9), field(line, 118, 9), field(line, 130, 12)};
    }
    static QString lastNonEmptyLine(const TextReport& report) {
        QStringList lines = reportLines(report);
        while (!lines.isEmpty() && lines.last().trimmed().isEmpty()) lines.removeLast();
        return lines.value(lines.size() - 1);
    }
};

TEST_F(PastInventories, RetroactivePages) {
    const TextReport report = retroactive(InventoryDate);
    EXPECT_EQ(report.pageCount(), 2);
    expectGoldenPages(report, u"inventario_retroativo.txt"_s);
}

TEST_F(PastInventories, TheStockAtTheDate) {
    const TextReport report = retroactive(InventoryDate);
    const struct {
        const char* name;
        int product;
        QStringList printed;
    } cases[] = {
        // 100 − 50 received + 12 sold; the lowest unit cost of those sales.
        {"received and sold", Water, {u"62,000"_s, u"0,900"_s, u"55,80"_s}},
        {"sold without cost: its cost", Beer, {u"54,000"_s, u"2,800"_s, u"151,20"_s}},
        {"no movement: today's stock", Soap, {u"12,000"_s, u"0,000"_s, u"0,00"_s}},
        {"inactive", Inactive, {u"5,000"_s, u"6,000"_s, u"30,00"_s}},
        {"its group keeps no stock", Setup, {u"40,000"_s, u"20,000"_s, u"800,00"_s}},
        {"at 0 on the day", Juice, {u"4,000"_s, u"4,250"_s, u"17,00"_s}},
        // A stock below zero is shown as it is, its value taken off the totals.
        {"below 0 at the date", Soda, {u"-10,000"_s, u"5,500"_s, u"-55,00"_s}},
        {"below 0 today", Broom, {u"-2,000"_s, u"0,000"_s, u"0,00"_s}},
        {"created after the date", Newcomer, {}},
    };
    for (const auto& c : cases) EXPECT_EQ(retroactiveRow(report, c.product), c.printed) << c.name;
    const QString grand = lastNonEmptyLine(report);
    EXPECT_EQ(field(grand, 100, 11), u"Total Geral"_s);
    // 55,80 + 151,20 + 30 + 17 + 800 − 55 and the fillers' 1 to 70 at 1,50.
    EXPECT_EQ(field(grand, 130, 12), u"4.726,50"_s);
}

// The inventory of a day is the stock at its end: at today's date, the stock
// itself.
TEST_F(PastInventories, AtTodaysDateItIsTheStock) {
    const TextReport report = retroactive(Today);
    EXPECT_EQ(retroactiveRow(report, Water), (QStringList{u"100,000"_s, u"1,100"_s, u"110,00"_s}));
    EXPECT_EQ(retroactiveRow(report, Detergent), (QStringList{u"30,000"_s, u"0,000"_s, u"0,00"_s}));
    EXPECT_EQ(retroactiveRow(report, Newcomer).value(0), u"24,000"_s);
    EXPECT_TRUE(retroactiveRow(report, Juice).isEmpty());
}

TEST_F(PastInventories, AChosenGroupEndsWithTheGrandTotalAlone) {
    const TextReport report = retroactive(InventoryDate, Cleaning);
    EXPECT_FALSE(reportText(report).contains(u"Total do Grupo"_s));
    EXPECT_EQ(field(lastNonEmptyLine(report), 100, 11), u"Total Geral"_s);
    EXPECT_EQ(lineStarting(report, u"Grupo:"_s), u"Grupo: LIMPEZA"_s);
}

TEST_F(PastInventories, AnalyticPages) {
    const TextReport report = analytic();
    EXPECT_EQ(report.pageCount(), 2);
    expectGoldenPages(report, u"inventario_analitico.txt"_s);
}

TEST_F(PastInventories, AnalyticFigures) {
    const TextReport report = analytic();
    const QString water = lineStarting(report, code(Water));
    // The stock at the start by its movements (as the extract's "Saldo
    // Inicial"), valued at cost; each figure right-aligned under its title.
    const struct {
        int column, width;
        const char* value;
    } columns[] = {{40, 12, "23,000"},  {53, 12, "100,000"}, {66, 10, "12/03/2026"},
                   {77, 12, "80,000"},  {90, 12, "0,950"},   {103, 10, "20/03/2026"},
                   {114, 12, "12,000"}, {127, 12, "1,000"},  {140, 17, "23,000"}};  // sold: not the quote of 3
    for (const auto& c : columns) EXPECT_EQ(field(water, c.column, c.width), QString::fromLatin1(c.value)) << c.column;
    // Nothing at the start; it was never received.
    const QString beer = lineStarting(report, code(Beer));
    EXPECT_EQ(field(beer, 40, 12), u"0,000"_s);
    EXPECT_EQ(field(beer, 66, 10), QString());
    EXPECT_EQ(field(beer, 103, 10), u"12/03/2026"_s);
    EXPECT_EQ(field(beer, 140, 17), u"0,000"_s);
    // A long description goes on between words on the next lines, in its
    // column; the next product after it.
    const QStringList lines = reportLines(report);
    const qsizetype longName = lines.indexOf(lineStarting(report, code(LongName)));
    ASSERT_GT(longName, 0);
    EXPECT_EQ(lines[longName].mid(7, 32), u"LIMPADOR MULTIUSO PERFUMADO     "_s);
    EXPECT_EQ(lines[longName + 1], QString(7, u' ') + u"LAVANDA EMBALAGEM ECONOMICA 2"_s);
    EXPECT_EQ(lines[longName + 2], QString(7, u' ') + u"LITROS"_s);
    EXPECT_TRUE(lines[longName + 3].startsWith(code(Soap)));
    EXPECT_TRUE(reportText(report).contains(u"Total Geral"_s));
}

TEST_F(PastInventories, AnalyticChoices) {
    AnalyticRequest request = period();
    const auto printed = [this](const AnalyticRequest& r) {
        QList<int> codes;
        for (const QString& line : reportLines(analytic(r)))
            if (line.size() > 6 && line[0].isDigit()) codes << line.left(6).toInt();
        return codes;
    };
    EXPECT_EQ(printed(request).size(), 10 + Fillers);  // every active product
    request.supplier = North;
    request.supplierName = u"DISTRIBUIDORA NORTE"_s;
    EXPECT_EQ(printed(request), (QList<int>{Water, Juice, Detergent}));  // Water has two suppliers
    EXPECT_EQ(analyticProductCount(*db, request), 3);
    EXPECT_TRUE(reportLines(analytic(request))[1].startsWith(u"Inventario Analitico - DISTRIBUIDORA NORTE"_s));
    request.withStockOnly = true;
    EXPECT_EQ(printed(request), (QList<int>{Water, Detergent}));
    request = period();
    request.activeOnly = false;
    request.group = Drinks;
    EXPECT_EQ(printed(request), (QList<int>{Water, Beer, Newcomer, Inactive, Soda, Juice}));
    const TextReport oneGroup = analytic(request);
    EXPECT_FALSE(reportText(oneGroup).contains(u"Total Geral"_s));
    EXPECT_EQ(field(lastNonEmptyLine(oneGroup), 123, 14), u"Total do Grupo"_s);
}

}  // namespace
