/*
 * Selects, values and prints the stock inventory. inventorySelection turns the filter into a
 * query, printInventory passes its rows as Product values to InventoryPrinter, and printRow places
 * texts and figures and answers the lines used, by which the printer moves its line counter on. A
 * group ends when a row's group name differs from the previous one, so the query's order and the
 * groupLines_ flag must agree. finish() has to follow the last row, since the closing totals are
 * printed there.
 */
#include "purchasing/stockinventory.h"

#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textfigures.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockreportpage.h"
#include "purchasing/stockreportrows.h"
#include "purchasing/textpagewriter.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The left joins keep products that have no group or no row in SIMILAR1.
const QString ProductColumnsSelect =
    u"select s.qtde, p.pro_prodref, p.referencia, g.nome, p.pro_codigo, p.descricao, p.qtdatual, p.preco, p.custo, "
    "p.minimo, p.marca from produtos p left join grupo g on g.codigo = p.gru_codigo "
    "left join similar1 s on s.codigo = p.pro_codigo"_s;

// Reads the columns of the select above by position, from 0 to 10, so both must change together.
struct Product {
    explicit Product(const QVariantList& row)
        : similar(toInt64(row[0])), reference(toInt64(row[1])), referencia(toText(row[2])), group(toText(row[3])),
          code(toInt64(row[4])), description(toText(row[5])), stock(toCurrency(row[6])), price(toCurrency(row[7])),
          cost(toCurrency(row[8])), minimum(toCurrency(row[9])), brand(toText(row[10])) {}

    // One of a group of similar products, or referring to another product.
    bool marked() const { return similar > 1 || (reference > 0 && reference != code); }

    // `reference` is a number compared with product codes, while `referencia` is a text printed as
    // it is.
    qint64 similar, reference;
    QString referencia, group;
    qint64 code;
    QString description;
    Currency stock, price, cost, minimum;
    QString brand;
};

constexpr int InventoryLastLine = 61;
const QString Code = u"00000"_s;
// Every figure with thousands separators, however large.
const QString InventoryQuantity = u"#,##0.00"_s;
const QString InventoryCost = u"#,###.000"_s;
const QString InventoryMoney = u"##,##0.00"_s;
const QString Total = u"#,###,##0.00"_s;
const QString Margin = u"#,##0.0"_s;

// The shortest a description is cut to beside figures too wide for their
// fields; with less room the figures go on the line below.
constexpr int ShortestDescription = 10;

// A text before a row's figures, at its column, cut to `width` characters.
struct LeadingText {
    int column;
    QString text;
    int width;
    int style = 0;
};

// Prints a row: its texts, then its figures. Figures too wide for their
// fields move left into the texts' room (textfigures.h), the texts cut two
// columns before them, down to `keep` characters of the text at `keepIndex`;
// below that the figures take the next line. Answers the lines used.
int printRow(TextReport& report, int line, const std::vector<LeadingText>& texts, size_t keepIndex, int keep,
             const std::vector<TextFigure>& figures) {
    // `figures` must not be empty. Take a description at column 15, 45 wide, with 10 characters to
    // keep: a room of 40 cuts it to 26, and a room of 24 leaves exactly 10. At 23 the figures go
    // to the next line and the text is printed at its full width.
    const int room = figureStarts(figures).front() - 2;  // the last column the texts may take
    const bool apart = room < texts[keepIndex].column + keep - 1;
    for (const LeadingText& t : texts) {
        const int width = apart ? t.width : std::min(t.width, room - t.column + 1);
        // A text that starts beyond the room gets a width of zero or less and is dropped; left()
        // with a negative count would return the whole string.
        if (width > 0) report.print(line, t.column, t.text.left(width), t.style);
    }
    printFigures(report, apart ? line + 1 : line, figures);
    return apart ? 2 : 1;
}

// Lines 1 to 5 of each page.
void inventoryPageHeader(TextReport& report, InventoryKind kind, int page, const QString& title,
                         const InventoryHeading& heading) {
    const bool byGroup = kind == InventoryKind::ByGroup;
    const int width = byGroup ? 132 : 156;
    report.print(1, 1, heading.company);
    // The date and time take 19 characters, so starting at 113 of 132 columns, or at 137 of 156,
    // they end one column before the edge.
    report.print(1, byGroup ? 113 : 137, formatDateTime(u"dd/mm/yyyy hh:nn:ss", heading.printedAt));
    report.print(2, 1, title);
    report.print(2, byGroup ? 122 : 146, u"Página:"_s + formatFloat(u"000", Currency(page)));
    report.rule(3, 1, width);
    if (byGroup) {
        report.print(4, 1, u"P.Ref."_s);
        report.print(4, 8, u"P r o d u t o"_s);
        report.print(4, 57, u"Referência"_s);
        report.print(4, 78, u" Estoque"_s);
        report.print(4, 88, u" Est.Min"_s);
        report.print(4, 98, u"    Preço"_s);
    } else {
        if (heading.showBrand) {
            report.print(4, 1, u"P r o d u t o"_s);
            report.print(4, 55, u"Marca"_s);
        } else {
            report.print(4, 1, u"P.Ref."_s);
            report.print(4, 8, u"P r o d u t o"_s);
        }
        // The leading blanks matter: they make a title end on the column given for its figures in
        // valued(). "  Quant." starts at 67 and ends at 74, where the stock figure is placed.
        const std::pair<int, const char16_t*> titles[] = {{67, u"  Quant."},  {77, u"    Custo"},  {88, u"Tot.Custo"},
                                                          {99, u"Vr. Venda"}, {110, u"Tot.Venda"}, {123, u"  Líquido"},
                                                          {134, u" Margem"}};
        for (const auto& [column, text] : titles) report.print(4, column, QString::fromUtf16(text));
    }
    report.rule(5, 1, width);
}

class InventoryPrinter {
public:
    // The heading is kept by reference and must outlive the printer. Valuation keeps its group
    // lines even with oneList set, which matches its query, sorted by group name in either case.
    InventoryPrinter(TextPageWriter& out, InventoryKind kind, const InventoryFilter& filter,
                     const InventoryHeading& heading)
        : out_(out), kind_(kind), heading_(heading), title_(inventoryTitle(kind, filter, heading)),
          groupLines_(kind == InventoryKind::Valuation || !filter.oneList) {}

    void row(const Product& product) {
        if (!started_) start(product.group);
        if (groupLines_ && product.group != group_) {
            if (kind_ == InventoryKind::Valuation)
                line_ += totalLine(line_, u"Total do Grupo"_s, groupCost_, groupSale_) - 1;
            report().print(line_ + 1, 1, u"Grupo: "_s + product.group);
            line_ += 3;
            group_ = product.group;
            groupCost_ = groupSale_ = Currency();
        }
        if (line_ > InventoryLastLine) {
            out_.newPage();
            inventoryPageHeader(report(), kind_, ++page_, title_, heading_);
            line_ = 6;
            if (groupLines_) groupLine(product.group);
        }
        line_ += kind_ == InventoryKind::ByGroup ? listed(product) : valued(product);
    }

    // row() prints a group's total when another group follows, so the last one is printed here.
    // From line_ 20, with totals of one line, the group total goes on 20, the rule on 21, the
    // grand total on 22 and the note on negative stock on 23.
    void finish() {
        if (!started_) start({});
        if (kind_ == InventoryKind::ByGroup) return;
        line_ += totalLine(line_, u"Total do Grupo"_s, groupCost_, groupSale_);
        report().rule(line_, 1, 156);
        line_ += totalLine(line_ + 1, u"Total Geral   "_s, grandCost_, grandSale_);
        // Negative stock is valued 0: the totals leave it out, and say so.
        if (negativeStock_ > 0)
            report().print(line_ + 1, 60, u"Produtos com estoque negativo, fora dos totais: %1"_s.arg(negativeStock_));
    }

private:
    TextReport& report() { return out_.page(); }

    // Taking over the first row's group keeps row() from closing a group before one has begun.
    void start(const QString& firstGroup) {
        started_ = true;
        inventoryPageHeader(report(), kind_, page_, title_, heading_);
        group_ = firstGroup;
        if (groupLines_) groupLine(firstGroup);
    }

    // "Grupo: " on line 6, the rows from line 8.
    void groupLine(const QString& group) {
        report().print(6, 1, u"Grupo: "_s + group);
        line_ = 8;
    }

    static QString code(qint64 value) { return formatFloat(Code, Currency(int(value))); }
    static int referenceStyle(const Product& p) { return p.marked() ? TextStyle::Bold : TextStyle::Default; }

    // The lines a row took.
    int listed(const Product& p) {
        // Index 2 is the description, the text that may shrink to make way. The reference text at
        // column 57 is cut as well, and is dropped when the room ends before it.
        return printRow(report(), line_,
                        {{1, code(p.reference), 5, referenceStyle(p)},
                         {8, code(p.code), 5},
                         {15, p.description, 40},
                         {57, p.referencia, int(p.referencia.size())}},
                        2, ShortestDescription,
                        {{85, formatFloat(InventoryQuantity, p.stock)},
                         {95, formatFloat(InventoryQuantity, p.minimum)},
                         {106, formatFloat(InventoryMoney, p.price)}});
    }

    int valued(const Product& p) {
        const StockValue value = stockValue(p.stock, p.cost, p.price);
        // Tested on the product's own stock, because the value worked out from it is already zero.
        // The row still prints the negative quantity.
        if (p.stock < Currency()) ++negativeStock_;
        // Amounts of zero or less stay out of the group and the grand totals alike, so the grand
        // total remains the sum of the group totals.
        if (value.totalCost > Currency()) {
            groupCost_ += value.totalCost;
            grandCost_ += value.totalCost;
        }
        if (value.totalSale > Currency()) {
            groupSale_ += value.totalSale;
            grandSale_ += value.totalSale;
        }
        const std::vector<TextFigure> figures{
            {74, formatFloat(InventoryQuantity, p.stock)},   {85, formatFloat(InventoryCost, p.cost)},
            {96, formatFloat(InventoryMoney, value.totalCost)}, {107, formatFloat(InventoryMoney, p.price)},
            {118, formatFloat(InventoryMoney, value.totalSale)}, {131, formatFloat(InventoryMoney, value.net)},
            {140, formatFloat(Margin, value.margin)},          {142, u"%"_s}};
        // With the brand shown, the product reference is left out and the description moves to
        // index 1, so the index passed to printRow changes with the layout.
        if (heading_.showBrand)
            return printRow(report(), line_, {{1, code(p.code), 5}, {8, p.description, 45}, {55, p.brand, 10}}, 1,
                            ShortestDescription, figures);
        return printRow(report(), line_,
                        {{1, code(p.reference), 5, referenceStyle(p)}, {8, code(p.code), 5}, {15, p.description, 45}},
                        2, ShortestDescription, figures);
    }

    // The lines the total took: its caption kept whole.
    int totalLine(int line, const QString& caption, Currency cost, Currency sale) {
        const int bold = TextStyle::Bold;
        // Both captions have 14 characters from column 60, so the figures take the next line once
        // the room ends before column 73. The margin is worked out from the summed amounts and is
        // not an average of the rows' margins.
        return printRow(report(), line, {{60, caption, int(caption.size()), bold}}, 0, int(caption.size()),
                        {{96, formatFloat(Total, cost), bold},
                         {118, formatFloat(Total, sale), bold},
                         {131, formatFloat(Total, sale - cost), bold},
                         {140, formatFloat(Margin, marginOf(sale, cost)), bold},
                         {142, u"%"_s, bold}});
    }

    TextPageWriter& out_;
    const InventoryKind kind_;
    const InventoryHeading& heading_;
    const QString title_;
    const bool groupLines_;
    bool started_ = false;
    int page_ = 1;
    int line_ = 6;
    QString group_;
    Currency groupCost_, groupSale_, grandCost_, grandSale_;
    int negativeStock_ = 0;
};

}  // namespace

Statement inventorySelection(InventoryKind kind, const InventoryFilter& filter) {
    const bool byGroup = kind == InventoryKind::ByGroup;
    Conditions where;
    // This test and those for the representative and the minimum stock apply to ByGroup alone; for
    // a valuation those fields of the filter have no effect.
    if (byGroup) where.add(u"p.ativo = 'N'"_s);
    if (!filter.keyword.trimmed().isEmpty())
        where.add(u"p.descricao containing :chave"_s, u"chave"_s, filter.keyword.trimmed());
    // Accepts the supplier in the product's own row or one listed for it in PRODFOR. Unlike a
    // join, exists does not repeat a product that has several matching suppliers, and the outer
    // parentheses hold the "or" together beside the other conditions.
    if (byGroup && !filter.representative.trimmed().isEmpty())
        where.add(
            u"(exists (select 1 from fornecedor f where f.for_codigo = p.for_codigo and "
            "f.for_representante = :repr) or exists (select 1 from prodfor pf join fornecedor f on "
            "f.for_codigo = pf.fornecedor where pf.produto = p.pro_codigo and f.for_representante = :repr))"_s,
            u"repr"_s, filter.representative.trimmed());
    // Passed as it stands, whereas the keyword and the representative are trimmed first.
    if (!filter.brand.isEmpty()) where.add(u"p.marca = :marca"_s, u"marca"_s, filter.brand);
    if (filter.supplier)
        where.add(
            u"(p.for_codigo = :forn or exists (select 1 from prodfor pf where pf.produto = p.pro_codigo and "
            "pf.fornecedor = :forn))"_s,
            u"forn"_s, *filter.supplier);
    if (filter.group) where.add(u"p.gru_codigo = :grupo"_s, u"grupo"_s, *filter.group);
    // A null counts as 0 here: a null stock is below a minimum of 5, but not below a null minimum.
    if (byGroup && filter.belowMinimum) where.add(u"coalesce(p.qtdatual, 0) < coalesce(p.minimo, 0)"_s);
    // This test and the next compare the column itself, so a null stock meets neither, and setting
    // both flags selects nothing.
    if (filter.withoutStock) where.add(u"p.qtdatual <= 0"_s);
    if (filter.withStock) where.add(u"p.qtdatual > 0"_s);
    // Must agree with groupLines_ in the printer: sorted by description alone, the rows would
    // change group again and again, so group lines are off in that case.
    const QString order = byGroup && filter.oneList ? u" order by p.descricao"_s : u" order by g.nome, p.descricao"_s;
    return {ProductColumnsSelect + where.where() + order, where.params()};
}

// A stock of 4 at cost 2.50 and price 4.00 gives 10.00 at cost, 16.00 at sale, a net of 6.00 and a
// margin of 60.
StockValue stockValue(Currency stock, Currency cost, Currency price) {
    if (stock <= Currency()) return {};
    StockValue value;
    value.totalCost = stock * cost;
    value.totalSale = stock * price;
    value.net = value.totalSale - value.totalCost;
    value.margin = marginOf(value.totalSale, value.totalCost);
    return value;
}

// A percentage over the cost, not a share of the sale: 16 against 10 gives 60, and 8 against 10
// gives -20. A cost of zero or less answers 0, which also avoids dividing by zero.
Currency marginOf(Currency sale, Currency cost) {
    if (cost <= Currency()) return {};
    return (sale / cost - Currency(1)) * Currency(100);
}

TextReportSettings inventoryReportSettings(InventoryKind kind) {
    return stockReportSettings(kind == InventoryKind::ByGroup ? 132 : 156, u"Inventário por grupo"_s);
}

// The title by supplier needs both oneList and a supplier name; a single list without a supplier
// is still titled by group. A valuation does not show the representative.
QString inventoryTitle(InventoryKind kind, const InventoryFilter& filter, const InventoryHeading& heading) {
    if (kind == InventoryKind::Valuation)
        return heading.supplierName ? u"Inventário  - "_s + *heading.supplierName : u"Inventário"_s;
    QString title;
    if (filter.oneList && heading.supplierName) title = u"Inventário por Fornecedor - "_s + *heading.supplierName;
    else if (heading.supplierName) title = u"Inventário por Grupo - "_s + *heading.supplierName;
    else title = u"Inventário por Grupo"_s;
    if (!heading.representative.isEmpty()) title += u" - "_s + heading.representative;
    return title;
}

void printInventory(TextPageWriter& out, Connection& db, InventoryKind kind, const InventoryFilter& filter,
                    const InventoryHeading& heading) {
    InventoryPrinter printer(out, kind, filter, heading);
    forEachRow(db, inventorySelection(kind, filter),
               [&printer](const QVariantList& row) { printer.row(Product(row)); });
    // Needed even when the query gave no rows: it then prints the page heading and, for a
    // valuation, totals of zero.
    printer.finish();
}
