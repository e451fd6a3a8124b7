// The inventory by group and the stock inventory: what the filters select,
// the valuation and margins, the marks and the pages, against golden files.

#include "platform/db/valueconversion.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockinventory.h"
#include "purchasing/stockreportrows.h"
#include "purchasing/tests/inventoryfixture.h"
#include "purchasing/tests/inventorytext.h"
#include "purchasing/textpagewriter.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// inventory() prints a whole report into memory for the page tests, while codes() runs the
// selection alone for the filter tests. lineOf() and field() both count columns from 1.
class StockInventory : public InventoryFixture {
protected:
    // The rules alone, on rows of the test's own making.
    StockInventory() { leaveBooksUnchecked(); }
    static InventoryHeading heading() {
        InventoryHeading h;
        h.company = u"SUPERMERCADO MODELO LTDA"_s;
        // A fixed instant, because it is printed in the page header and would otherwise change the
        // golden pages from run to run.
        h.printedAt = QDateTime(Today, QTime(14, 30, 5));
        return h;
    }
    TextReport inventory(InventoryKind kind, const InventoryFilter& filter = {},
                         const InventoryHeading& h = heading()) {
        TextReport report(inventoryReportSettings(kind));
        WholeReportWriter out(report);
        printInventory(out, *db, kind, filter, h);
        return report;
    }
    QList<int> codes(InventoryKind kind, const InventoryFilter& filter) {
        QList<int> found;
        // Column 4 of the selection is the product code. The codes are kept in the order the query
        // returns them, so a comparison with an expected list checks the sorting as well.
        forEachRow(*db, inventorySelection(kind, filter),
                   [&found](const QVariantList& row) { found << int(toInt64(row[4])); });
        return found;
    }
    // A printed line from texts placed at their columns.
    static QString lineOf(std::initializer_list<std::pair<int, QString>> texts) {
        // Pads the line up to the column before each text: {1, "AB"} and {5, "C"} give "AB", two
        // blanks and "C". Padding does not cut, so the texts must come in ascending columns and
        // not overlap.
        QString line;
        for (const auto& [column, text] : texts) line = line.leftJustified(column - 1, u' ') + text;
        return line;
    }
    // The text in a line's columns, without the blanks around it.
    static QString field(const QString& line, int column, int width) { return line.mid(column - 1, width).trimmed(); }
    // Codes 101 up to 100 + stock - 1: fillersBelow(10) gives 101 to 109, and fillersBelow(1)
    // gives an empty list.
    static QList<int> fillersBelow(int stock) {
        QList<int> found;
        for (int i = 1; i < stock; ++i) found << 100 + i;
        return found;
    }
};

TEST_F(StockInventory, FiltersSelectByValue) {
    struct Case {
        const char* name;
        InventoryKind kind;
        InventoryFilter filter;
        QList<int> expected;
    };
    // Starts from a default filter and lets the case change it, so a case states just the fields
    // it is about.
    const auto with = [](auto set) {
        InventoryFilter f;
        set(f);
        return f;
    };
    // The keyword and the representative are given with outer blanks, which must not count in the
    // match. The quote in D'AGUA has to reach the database as text: the case expects an empty
    // list, not an SQL error. Juice has stock 0 and Broom a negative one, so "without stock" means
    // 0 or below, and asking for both with and without stock selects nothing.
    const Case cases[] = {
        {"keyword", InventoryKind::ByGroup, with([](auto& f) { f.keyword = u"  MINERAL "_s; }), {Water}},
        {"keyword with a quote", InventoryKind::ByGroup, with([](auto& f) { f.keyword = u"D'AGUA"_s; }), {}},
        {"brand", InventoryKind::ByGroup, with([](auto& f) { f.brand = u"BRAHMA"_s; }), {Beer}},
        // The main supplier's representative, or one of the product's other suppliers'.
        {"representative",
         InventoryKind::ByGroup,
         with([](auto& f) { f.representative = u"CARLOS "_s; }),
         {Water, Beer, Newcomer, Soda}},
        {"supplier, inactive left out",
         InventoryKind::ByGroup,
         with([](auto& f) { f.supplier = South; }),
         {Water, Beer, Newcomer, Soda}},
        {"supplier, inactive kept",
         InventoryKind::Valuation,
         with([](auto& f) { f.supplier = South; }),
         {Water, Beer, Newcomer, Inactive, Soda}},
        {"other supplier: listed once",
         InventoryKind::Valuation,
         with([](auto& f) {
             // Water also appears under South in the cases above, so it has more than one
             // supplier. Matching through the other suppliers must not repeat the product.
             f.supplier = North;
             f.keyword = u"AGUA"_s;
         }),
         {Water}},
        {"group",
         InventoryKind::ByGroup,
         with([](auto& f) { f.group = Cleaning; }),
         {Detergent, LongName, Soap, Broom}},
        {"without stock", InventoryKind::ByGroup, with([](auto& f) { f.withoutStock = true; }), {Juice, Broom}},
        {"without and with stock",
         InventoryKind::Valuation,
         with([](auto& f) { f.withoutStock = f.withStock = true; }),
         {}},
        {"below the minimum",
         InventoryKind::ByGroup,
         with([](auto& f) {
             // The conditions narrow each other: below the minimum alone also selects Beer, Juice
             // and the fillers, as checked after the loop.
             f.belowMinimum = true;
             f.group = Cleaning;
         }),
         {Soap, Broom}},
        {"one list by description",
         InventoryKind::ByGroup,
         with([](auto& f) {
             // Setup comes between Detergent and LongName, which share the Cleaning group, so the
             // one list is sorted across groups. The lower-case letter must match descriptions
             // stored in capitals.
             f.oneList = true;
             f.keyword = u"l"_s;
             f.withStock = true;
         }),
         {Water, Beer, Newcomer, Detergent, Setup, LongName, Soda}},
    };
    for (const Case& c : cases) EXPECT_EQ(codes(c.kind, c.filter), c.expected) << c.name;
    // The first four are the fixture's named products and the rest are fillers. Comparing the
    // whole remainder with 101 to 109 also fails if a filler with enough stock slips in.
    const QList<int> belowMinimum = codes(InventoryKind::ByGroup, with([](auto& f) { f.belowMinimum = true; }));
    EXPECT_EQ(belowMinimum.mid(0, 4), (QList<int>{Beer, Juice, Soap, Broom}));
    EXPECT_EQ(belowMinimum.mid(4), fillersBelow(10));
}

TEST_F(StockInventory, ValuingAStockAndItsMargin) {
    // Units are ten-thousandths, so 15000 is 1,5 and 33333 is 3,3333. Their product 4,99995 must
    // round to 5,0000, not be cut to 4,9999. The first case reads 10 x 2 = 20 and 10 x 3 = 30, a
    // net of 10 and a margin of 50 percent on cost. With a cost of 0 the net is still the full
    // sale, 72, but the margin is 0.
    const struct {
        Currency stock, cost, price;
        StockValue expected;
    } cases[] = {
        {Currency(10), Currency(2), Currency(3), {Currency(20), Currency(30), Currency(10), Currency(50)}},
        {Currency::fromUnits(15000),
         Currency::fromUnits(33333),
         Currency(5),  // 1,5 x 3,3333 and 1,5 x 5
         {Currency::fromUnits(50000), Currency::fromUnits(75000), Currency::fromUnits(25000), Currency(50)}},
        {Currency(0), Currency(2), Currency(3), {}},
        {Currency(-4), Currency(2), Currency(3), {}},
        {Currency(6), Currency(0), Currency(12), {Currency(0), Currency(72), Currency(72), Currency(0)}},
    };
    for (const auto& c : cases) {
        const StockValue value = stockValue(c.stock, c.cost, c.price);
        EXPECT_EQ(value.totalCost, c.expected.totalCost);
        EXPECT_EQ(value.totalSale, c.expected.totalSale);
        EXPECT_EQ(value.net, c.expected.net);
        EXPECT_EQ(value.margin, c.expected.margin) << c.stock.format(4).toStdString();
    }
    // The sale comes first and the cost second. A cost of 0 gives a margin of 0 instead of a
    // division by zero.
    EXPECT_EQ(marginOf(Currency(150), Currency(0)), Currency(0));
    // The quotient is rounded to four places before the subtraction, so the result is -33,33 and
    // not -33,3333.
    EXPECT_EQ(marginOf(Currency(2), Currency(3)), Currency::fromUnits(-333300));  // (0,6667 − 1) x 100
}

TEST_F(StockInventory, InventoryByGroupPages) {
    const TextReport report = inventory(InventoryKind::ByGroup);
    EXPECT_EQ(report.pageCount(), 2);
    expectGoldenPages(report, u"inventario_grupo.txt"_s);
    // The inventory by group leaves the inactive product out; the stock inventory below prints it.
    EXPECT_FALSE(reportText(report).contains(u"ENERGETICO"_s));
}

TEST_F(StockInventory, StockInventoryPages) {
    const TextReport report = inventory(InventoryKind::Valuation);
    EXPECT_EQ(report.pageCount(), 2);
    expectGoldenPages(report, u"inventario_estoque.txt"_s);
    const QString text = reportText(report);
    EXPECT_TRUE(text.contains(u"ENERGETICO"_s));
    // Stock 0 or below is valued 0 and leaves the totals alone, which the
    // report says of the broom's negative stock; the cleaning
    // products all cost 0, so their group's margin is 0.
    const QString juice = lineStarting(report, u"00000  00004  SUCO DE UVA"_s);
    EXPECT_EQ(field(juice, 88, 9), u"0,00"_s);
    EXPECT_EQ(field(juice, 110, 9), u"0,00"_s);
    EXPECT_EQ(field(juice, 123, 9), u"0,00"_s);
    EXPECT_EQ(field(juice, 134, 7), u"0,0"_s);
    const QStringList lines = reportLines(report);
    // The total of one group is the line just above the next group's heading. The assertion keeps
    // the index below from going under 0 when the heading is missing.
    const qsizetype grocery = lines.indexOf(u"Grupo: MERCEARIA"_s);
    ASSERT_GT(grocery, 0);
    const QString cleaningTotal = lines[grocery - 1];
    EXPECT_EQ(field(cleaningTotal, 60, 14), u"Total do Grupo"_s);
    EXPECT_EQ(field(cleaningTotal, 85, 12), u"0,00"_s);
    // 63,00 + 75,00 + 118,80. The broom's negative stock would lower this sum if it were valued.
    // As the costs are 0, the net in the next field is the same figure.
    EXPECT_EQ(field(cleaningTotal, 107, 12), u"256,80"_s);  // 30 x 2,10 + 6 x 12,50 + 12 x 9,90
    EXPECT_EQ(field(cleaningTotal, 120, 12), u"256,80"_s);
    EXPECT_EQ(field(cleaningTotal, 134, 7), u"0,0"_s);
    // Juice, with stock 0, is outside the totals too but is not counted here, as its stock is not
    // negative.
    EXPECT_TRUE(lines.last().endsWith(u"Produtos com estoque negativo, fora dos totais: 1"_s));
}

// The figures at the end of a printed line, as a reader splits it: each
// stands apart, written in one style (thousands separated), or the line is
// refused with what it shows.
QStringList trailingFigures(const QString& line, int count) {
    // A line with fewer words than asked gives a shorter list, and a word that is not a figure
    // gives a list of one. Callers that expect 5 or 8 figures therefore tell both from a good line
    // by the size.
    const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
    // 1.234,56 passes, while 1234,56 fails for its missing separator, and two figures run
    // together, such as 1,002,00, fail as well. The percent sign stands as a word of its own and
    // counts as a figure.
    static const QRegularExpression figure(u"^(-?\\d{1,3}(\\.\\d{3})*,\\d+|%)$"_s);
    QStringList figures = words.mid(std::max<qsizetype>(0, words.size() - count));
    for (const QString& f : figures)
        if (!figure.match(f).hasMatch()) return {u"ilegível: "_s + line};
    return figures;
}

// Figures of eight digits and more, as a year of a busy shop reaches and as
// far as the database holds: each stands apart from its neighbours, in one
// style, on the product's line or the line below it, and the totals add up.
TEST_F(StockInventory, FiguresOfEightAndMoreDigitsStandApartInOneStyle) {
    struct Product {
        int code;
        const char *stock, *cost, *price;
    };
    // The values stay text on their way to the database and to Currency: the largest stock has
    // eighteen significant digits, more than a double can hold.
    const Product products[] = {
        {Juice, "99971", "101", "209"},
        {Water, "12345678.9", "1234567.891", "2345678.9"},
        {Beer, "99999999999999.9999", "1", "1"},
    };
    Currency grandCost, grandSale;
    for (const Product& p : products)
        db->execute(u"update produtos set qtdatual = :q, custo = :c, preco = :p where pro_codigo = :code"_s,
                    {{u"q"_s, QString::fromLatin1(p.stock)},
                     {u"c"_s, QString::fromLatin1(p.cost)},
                     {u"p"_s, QString::fromLatin1(p.price)},
                     {u"code"_s, p.code}});
    // Adds up all products with stock above 0, not just the three changed ones, because the grand
    // total covers them all. Inactive products are not filtered out, since the stock inventory
    // keeps them.
    for (const QVariantList& row : db->query(u"select qtdatual, custo, preco from produtos where qtdatual > 0"_s).rows) {
        grandCost += toCurrency(row[0]) * toCurrency(row[1]);
        grandSale += toCurrency(row[0]) * toCurrency(row[2]);
    }
    // Run with the references and with the brand in their place, as the two layouts give the lines
    // different columns.
    for (const bool brand : {false, true}) {
        InventoryHeading h = heading();
        h.showBrand = brand;
        const QStringList lines = reportLines(inventory(InventoryKind::Valuation, {}, h));
        for (const Product& p : products) {
            SCOPED_TRACE(p.code);
            // The database takes a decimal point and Currency::parse a decimal comma, hence the
            // replacement.
            const Currency stock = *Currency::parse(QString::fromLatin1(p.stock).replace(u'.', u',')),
                           cost = *Currency::parse(QString::fromLatin1(p.cost).replace(u'.', u',')),
                           price = *Currency::parse(QString::fromLatin1(p.price).replace(u'.', u','));
            // For Juice: 99971 x 101 = 10.097.071, 99971 x 209 = 20.893.939, net 10.796.868 and a
            // margin of 106,93, printed as 106,9.
            const StockValue value = stockValue(stock, cost, price);
            const QString code = formatFloat(u"00000", Currency(p.code));
            // With the brand shown a line begins with the product code, as in "00004  SUCO DE
            // UVA"; otherwise the reference comes before it, as in "00000  00004  SUCO DE UVA".
            const qsizetype at = lines.indexOf(QRegularExpression(u"^("_s + code + u"|\\d{5}  "_s + code + u") .*"_s));
            ASSERT_GE(at, 0);
            // The figures are on the product's line, or alone on the next.
            const QString figuresLine =
                trailingFigures(lines[at], 8).size() == 8 ? lines[at] : lines.value(at + 1);
            EXPECT_EQ(trailingFigures(figuresLine, 8),
                      (QStringList{formatFloat(u"#,##0.00", stock), formatFloat(u"#,###.000", cost),
                                   formatFloat(u"##,##0.00", value.totalCost), formatFloat(u"##,##0.00", price),
                                   formatFloat(u"##,##0.00", value.totalSale), formatFloat(u"##,##0.00", value.net),
                                   formatFloat(u"#,##0.0", value.margin), u"%"_s}))
                << lines[at].toStdString() << '\n' << lines.value(at + 1).toStdString();
        }
        const qsizetype total = lines.indexOf(QRegularExpression(u" +Total Geral.*"_s));
        ASSERT_GT(total, 0);
        const QString totalFigures =
            trailingFigures(lines[total], 5).size() == 5 ? lines[total] : lines.value(total + 1);
        // The margin of the grand total is worked out from the summed sale and cost; it is not an
        // average of the products' margins.
        EXPECT_EQ(trailingFigures(totalFigures, 5),
                  (QStringList{formatFloat(u"#,###,##0.00", grandCost), formatFloat(u"#,###,##0.00", grandSale),
                               formatFloat(u"#,###,##0.00", grandSale - grandCost),
                               formatFloat(u"#,##0.0", marginOf(grandSale, grandCost)), u"%"_s}))
            << lines[total].toStdString() << '\n' << lines.value(total + 1).toStdString();
    }
}

TEST_F(StockInventory, MarkedProductsPrintTheirReferenceInBold) {
    const TextReport report = inventory(InventoryKind::ByGroup);
    QHash<QString, int> firstStyle;  // by the code printed at column 8
    for (const TextLine& line : report.pageLines(0)) {
        QString text;
        for (const TextRun& run : line.runs) text += run.text;
        // A product line begins with the digits of its reference and has its code at index 7, five
        // characters long. The first run holds the reference, so its style tells whether the
        // product is marked.
        if (text.size() > 12 && text[0].isDigit()) firstStyle.insert(text.mid(7, 5), line.runs.front().style);
    }
    EXPECT_TRUE(firstStyle.value(u"00002"_s) & TextStyle::Bold);  // its similar group holds two
    EXPECT_TRUE(firstStyle.value(u"00003"_s) & TextStyle::Bold);  // refers to another product
    EXPECT_FALSE(firstStyle.value(u"00001"_s) & TextStyle::Bold);
    EXPECT_FALSE(firstStyle.value(u"00101"_s) & TextStyle::Bold);
}

TEST_F(StockInventory, NothingSelected) {
    InventoryFilter none;
    // The two conditions exclude each other, so the selection is empty and what remains is what
    // the report prints without rows.
    none.withoutStock = none.withStock = true;
    // The dot-matrix print carries no accents.
    const QString header =
        QStringList{lineOf({{1, u"SUPERMERCADO MODELO LTDA"_s}, {113, u"20/03/2026 14:30:05"_s}}),
                    lineOf({{1, u"Inventario por Grupo"_s}, {122, u"Pagina:001"_s}}), QString(132, u'-'),
                    lineOf({{1, u"P.Ref."_s},
                            {8, u"P r o d u t o"_s},
                            {57, u"Referencia"_s},
                            {78, u" Estoque"_s},
                            {88, u" Est.Min"_s},
                            {98, u"    Preco"_s}}),
                    QString(132, u'-')}
            .join(u'\n');
    // Even with no product, the grouped report prints one group heading, with an empty name.
    EXPECT_EQ(reportText(inventory(InventoryKind::ByGroup, none)), header + u"\nGrupo: "_s);
    none.oneList = true;
    EXPECT_EQ(reportText(inventory(InventoryKind::ByGroup, none)), header);

    const QStringList valued = reportLines(inventory(InventoryKind::Valuation, none));
    // Five header lines, the empty group heading at 5, its total at 7, a rule at 8 and the grand
    // total at 9.
    ASSERT_EQ(valued.size(), 10);
    EXPECT_EQ(valued[5], u"Grupo: "_s);
    // The zeros are right-aligned in the fields read from the cleaning total above: "0,00" at
    // column 93 ends at 96, the last column of the twelve that start at 85.
    const auto zeros = [](const QString& caption) {
        return lineOf(
            {{60, caption}, {93, u"0,00"_s}, {115, u"0,00"_s}, {128, u"0,00"_s}, {138, u"0,0"_s}, {142, u"%"_s}});
    };
    EXPECT_EQ(valued[7], zeros(u"Total do Grupo"_s));
    EXPECT_EQ(valued[8], QString(156, u'-'));
    EXPECT_EQ(valued[9], zeros(u"Total Geral   "_s));
}

TEST_F(StockInventory, OneListHasNoGroupLines) {
    InventoryFilter oneList;
    oneList.oneList = true;
    const TextReport report = inventory(InventoryKind::ByGroup, oneList);
    const QStringList lines = reportLines(report);
    EXPECT_FALSE(reportText(report).contains(u"Grupo:"_s));
    EXPECT_TRUE(lines[5].startsWith(u"00000  00001  AGUA MINERAL"_s));
    EXPECT_TRUE(lines[6].startsWith(u"00002  00002  CERVEJA"_s));
    EXPECT_TRUE(lines[7].startsWith(u"00000  00011  CHA GELADO"_s));
}

TEST_F(StockInventory, Titles) {
    InventoryHeading h = heading();
    InventoryFilter oneList;
    oneList.oneList = true;
    EXPECT_EQ(inventoryTitle(InventoryKind::ByGroup, {}, h), u"Inventário por Grupo"_s);
    EXPECT_EQ(inventoryTitle(InventoryKind::Valuation, {}, h), u"Inventário"_s);
    h.representative = u"CARLOS"_s;
    EXPECT_EQ(inventoryTitle(InventoryKind::ByGroup, oneList, h), u"Inventário por Grupo - CARLOS"_s);
    h.supplierName = u"ATACADO SUL"_s;
    EXPECT_EQ(inventoryTitle(InventoryKind::ByGroup, {}, h), u"Inventário por Grupo - ATACADO SUL - CARLOS"_s);
    // The title says supplier instead of group when the one list and a supplier name come
    // together; with a representative alone, as above, it stays by group.
    EXPECT_EQ(inventoryTitle(InventoryKind::ByGroup, oneList, h),
              u"Inventário por Fornecedor - ATACADO SUL - CARLOS"_s);
    // The stock inventory's title leaves out the representative, although the heading still
    // carries one, and has two blanks before the dash.
    EXPECT_EQ(inventoryTitle(InventoryKind::Valuation, {}, h), u"Inventário  - ATACADO SUL"_s);
}

TEST_F(StockInventory, TheBrandInPlaceOfTheReferences) {
    InventoryHeading h = heading();
    h.showBrand = true;
    InventoryFilter drinks;
    drinks.group = Drinks;
    const TextReport report = inventory(InventoryKind::Valuation, drinks, h);
    // arg() pads an empty text to 41 blanks. After the 13 characters of the caption, that puts the
    // brand heading at column 55.
    EXPECT_TRUE(lineStarting(report, u"P r o d u t o"_s).startsWith(u"P r o d u t o%1Marca"_s.arg(QString(), 41)));
    // Seven characters of code and blanks, 18 of description and 29 blanks make 54, so the brand
    // starts at column 55, under its heading.
    EXPECT_TRUE(lineStarting(report, u"00002"_s).startsWith(u"00002  CERVEJA LATA 350ML%1BRAHMA"_s.arg(QString(), 29)))
        << lineStarting(report, u"00002"_s).toStdString();
}

}  // namespace
