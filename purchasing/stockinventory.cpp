#include "purchasing/stockinventory.h"

#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockreportpage.h"
#include "purchasing/stockreportrows.h"
#include "purchasing/textpagewriter.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString ProductColumnsSelect =
    u"select s.qtde, p.pro_prodref, p.referencia, g.nome, p.pro_codigo, p.descricao, p.qtdatual, p.preco, p.custo, "
    "p.minimo, p.marca from produtos p left join grupo g on g.codigo = p.gru_codigo "
    "left join similar1 s on s.codigo = p.pro_codigo"_s;

struct Product {
    explicit Product(const QVariantList& row)
        : similar(toInt64(row[0])), reference(toInt64(row[1])), referencia(toText(row[2])), group(toText(row[3])),
          code(toInt64(row[4])), description(toText(row[5])), stock(toCurrency(row[6])), price(toCurrency(row[7])),
          cost(toCurrency(row[8])), minimum(toCurrency(row[9])), brand(toText(row[10])) {}

    // One of a group of similar products, or referring to another product.
    bool marked() const { return similar > 1 || (reference > 0 && reference != code); }

    qint64 similar, reference;
    QString referencia, group;
    qint64 code;
    QString description;
    Currency stock, price, cost, minimum;
    QString brand;
};

constexpr int InventoryLastLine = 61;
const QString Code = u"00000"_s;
const QString InventoryQuantity = u"#,##0.00"_s;
const QString InventoryMoney = u"##,##0.00"_s;
const QString Total = u"#,###,##0.00"_s;
const QString Margin = u"####0.0"_s;

// A figure wider than its mask gives up its thousands separators, its right
// edge kept, rather than run over the figure before it: 4 980 at 223,99 is
// "1115470,20" beside the price, never "223,91.115.470,20".
void printFigure(TextReport& report, int line, int column, const QString& mask, Currency value) {
    if (formatFloat(mask, value).size() <= mask.size()) return report.printNumber(line, column, mask, value);
    const QString plain = QString(mask).remove(u',');
    report.printNumber(line, column + int(mask.size() - plain.size()), plain, value);
}

// Lines 1 to 5 of each page.
void inventoryPageHeader(TextReport& report, InventoryKind kind, int page, const QString& title,
                         const InventoryHeading& heading) {
    const bool byGroup = kind == InventoryKind::ByGroup;
    const int width = byGroup ? 132 : 156;
    report.print(1, 1, heading.company);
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
        const std::pair<int, const char16_t*> titles[] = {{67, u"  Quant."},  {77, u"    Custo"},  {88, u"Tot.Custo"},
                                                          {99, u"Vr. Venda"}, {110, u"Tot.Venda"}, {123, u"  Líquido"},
                                                          {134, u" Margem"}};
        for (const auto& [column, text] : titles) report.print(4, column, QString::fromUtf16(text));
    }
    report.rule(5, 1, width);
}

class InventoryPrinter {
public:
    InventoryPrinter(TextPageWriter& out, InventoryKind kind, const InventoryFilter& filter,
                     const InventoryHeading& heading)
        : out_(out), kind_(kind), heading_(heading), title_(inventoryTitle(kind, filter, heading)),
          groupLines_(kind == InventoryKind::Valuation || !filter.oneList) {}

    void row(const Product& product) {
        if (!started_) start(product.group);
        if (groupLines_ && product.group != group_) {
            if (kind_ == InventoryKind::Valuation) totalLine(line_, u"Total do Grupo"_s, groupCost_, groupSale_);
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
        if (kind_ == InventoryKind::ByGroup) listed(product);
        else valued(product);
        ++line_;
    }

    void finish() {
        if (!started_) start({});
        if (kind_ == InventoryKind::ByGroup) return;
        totalLine(line_, u"Total do Grupo"_s, groupCost_, groupSale_);
        report().rule(line_ + 1, 1, 156);
        totalLine(line_ + 2, u"Total Geral   "_s, grandCost_, grandSale_);
        // Negative stock is valued 0: the totals leave it out, and say so.
        if (negativeStock_ > 0)
            report().print(line_ + 3, 60, u"Produtos com estoque negativo, fora dos totais: %1"_s.arg(negativeStock_));
    }

private:
    TextReport& report() { return out_.page(); }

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

    void listed(const Product& p) {
        TextReport& r = report();
        r.printNumber(line_, 1, Code, Currency(int(p.reference)), p.marked() ? TextStyle::Bold : TextStyle::Default);
        r.printNumber(line_, 8, Code, Currency(int(p.code)));
        r.print(line_, 15, p.description.left(40));
        r.print(line_, 57, p.referencia);
        r.printNumber(line_, 78, InventoryQuantity, p.stock);
        r.printNumber(line_, 88, InventoryQuantity, p.minimum);
        r.printNumber(line_, 98, InventoryMoney, p.price);
    }

    void valued(const Product& p) {
        TextReport& r = report();
        if (heading_.showBrand) {
            r.printNumber(line_, 1, Code, Currency(int(p.code)));
            r.print(line_, 8, p.description.left(45));
            r.print(line_, 55, p.brand.left(10));
        } else {
            r.printNumber(line_, 1, Code, Currency(int(p.reference)),
                          p.marked() ? TextStyle::Bold : TextStyle::Default);
            r.printNumber(line_, 8, Code, Currency(int(p.code)));
            r.print(line_, 15, p.description.left(45));
        }
        const StockValue value = stockValue(p.stock, p.cost, p.price);
        if (p.stock < Currency()) ++negativeStock_;
        printFigure(r, line_, 67, InventoryQuantity, p.stock);
        printFigure(r, line_, 77, u"#,###.000"_s, p.cost);
        printFigure(r, line_, 88, InventoryMoney, value.totalCost);
        printFigure(r, line_, 99, InventoryMoney, p.price);
        printFigure(r, line_, 110, InventoryMoney, value.totalSale);
        printFigure(r, line_, 123, InventoryMoney, value.net);
        r.printNumber(line_, 134, Margin, value.margin);
        r.print(line_, 142, u"%"_s);
        if (value.totalCost > Currency()) {
            groupCost_ += value.totalCost;
            grandCost_ += value.totalCost;
        }
        if (value.totalSale > Currency()) {
            groupSale_ += value.totalSale;
            grandSale_ += value.totalSale;
        }
    }

    void totalLine(int line, const QString& caption, Currency cost, Currency sale) {
        TextReport& r = report();
        r.print(line, 60, caption, TextStyle::Bold);
        r.printNumber(line, 85, Total, cost, TextStyle::Bold);
        r.printNumber(line, 107, Total, sale, TextStyle::Bold);
        r.printNumber(line, 120, Total, sale - cost, TextStyle::Bold);
        r.printNumber(line, 134, Margin, marginOf(sale, cost), TextStyle::Bold);
        r.print(line, 142, u"%"_s, TextStyle::Bold);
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
    if (byGroup) where.add(u"p.ativo = 'N'"_s);
    if (!filter.keyword.trimmed().isEmpty())
        where.add(u"p.descricao containing :chave"_s, u"chave"_s, filter.keyword.trimmed());
    if (byGroup && !filter.representative.trimmed().isEmpty())
        where.add(
            u"(exists (select 1 from fornecedor f where f.for_codigo = p.for_codigo and "
            "f.for_representante = :repr) or exists (select 1 from prodfor pf join fornecedor f on "
            "f.for_codigo = pf.fornecedor where pf.produto = p.pro_codigo and f.for_representante = :repr))"_s,
            u"repr"_s, filter.representative.trimmed());
    if (!filter.brand.isEmpty()) where.add(u"p.marca = :marca"_s, u"marca"_s, filter.brand);
    if (filter.supplier)
        where.add(
            u"(p.for_codigo = :forn or exists (select 1 from prodfor pf where pf.produto = p.pro_codigo and "
            "pf.fornecedor = :forn))"_s,
            u"forn"_s, *filter.supplier);
    if (filter.group) where.add(u"p.gru_codigo = :grupo"_s, u"grupo"_s, *filter.group);
    if (byGroup && filter.belowMinimum) where.add(u"coalesce(p.qtdatual, 0) < coalesce(p.minimo, 0)"_s);
    if (filter.withoutStock) where.add(u"p.qtdatual <= 0"_s);
    if (filter.withStock) where.add(u"p.qtdatual > 0"_s);
    const QString order = byGroup && filter.oneList ? u" order by p.descricao"_s : u" order by g.nome, p.descricao"_s;
    return {ProductColumnsSelect + where.where() + order, where.params()};
}

StockValue stockValue(Currency stock, Currency cost, Currency price) {
    if (stock <= Currency()) return {};
    StockValue value;
    value.totalCost = stock * cost;
    value.totalSale = stock * price;
    value.net = value.totalSale - value.totalCost;
    value.margin = marginOf(value.totalSale, value.totalCost);
    return value;
}

Currency marginOf(Currency sale, Currency cost) {
    if (cost <= Currency()) return {};
    return (sale / cost - Currency(1)) * Currency(100);
}

TextReportSettings inventoryReportSettings(InventoryKind kind) {
    return stockReportSettings(kind == InventoryKind::ByGroup ? 132 : 156, u"Inventário por grupo"_s);
}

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
    printer.finish();
}
