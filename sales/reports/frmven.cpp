/*
 * Builds the landscape sales report from bands and callbacks and lays it out in pages(). The
 * constructor only describes the bands; the figures arise during layout. For each record
 * onDataRecord sets row_, detailBeforePrint adds the row to the running sums and fills its cells,
 * and the items section loads the products when listItems_ asks for them. The summary then prints
 * the sums, the totals by payment form and the receipts. The callbacks share these fields, so they
 * depend on running in that order.
 */
#include "sales/reports/frmven.h"

#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"
#include "platform/text/numberformat.h"
#include "platform/text/dates.h"
#include "sales/reports/reportfonts.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/salesamounts.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

// One column, shared by the headings, the rows and the summary so that figures line up. Total
// starts at 181 and is 20 wide, so it ends at 201, one unit before Desc. at 202.
struct HeadingColumn {
    const char16_t* heading;
    double x, width;
    bool right;
};

// Left to right; the last three only with "Exibir Custo". Each as wide as
// its longest value; the names are cut to theirs.
const HeadingColumn columns[] = {
    {u"Data", 0, 18, false},     {u"Hora", 19, 14, false},
    {u"Ven", 34, 8, false},      {u"Pedido", 43, 14, false},
    {u"Nota", 58, 16, false},    {u"Cupom", 75, 16, false},
    {u"Cliente", 92, 52, false}, {u"Forma de Pagto", 145, 35, false},
    {u"Total", 181, 20, true},   {u"Desc.", 202, 16, true},
    {u"Custo", 219, 18, true},   {u"Diferença", 238, 18, true},
    {u"Margem", 257, 18, true},
};
// Indexes into columns, counted from 0, used to find the widths the names are cut to. They have to
// follow any change of order in the table, as do the indexes 8 to 12 in summaryBeforePrint.
const int clientColumn = 6, formColumn = 7;
// Taken off the end of the count: 13 columns less 3 leaves 10, so Desc., at index 9, is the last
// one printed without cost.
constexpr int costColumns = 3;
constexpr int columnCount = int(std::size(columns));

// Figures with thousands separators, as the totals under them.
const QString money2 = u"###,##0.00"_s;
// Serves the unit price of an item as well as its quantity.
const QString quantity3 = u"###,##0.000"_s;

// The items of a document under its row.
struct ItemColumn {
    // Names both the cell and the column of items_ it reads, so it has to match a name given to
    // TableData in buildItems.
    const char16_t* field;
    const char16_t* heading;
    double x, width;
    bool right;
};
// Cost, difference and margin come last because buildItems leaves them out by stopping after five
// columns.
const ItemColumn itemColumns[] = {
    {u"PRO_CODIGO", u"Código", 20, 14, false},         {u"PRO_DESCRICAO", u"Descrição", 36, 90, false},
    {u"ITE_QUANTIDADE", u"Quantidade", 128, 22, true}, {u"ITE_UNITARIO", u"Unitário", 152, 22, true},
    {u"ITE_TOTAL", u"Total", 176, 22, true},           {u"ITE_TOTCUSTO", u"Custo", 200, 20, true},
    {u"DIFERENCA", u"Diferença", 222, 20, true},       {u"MARGEM", u"Margem", 244, 20, true},
};
const int itemDescriptionColumn = 1;

// Gives a cell without text. buildHeader puts the caption in, while buildDetail names the cell
// after a field so that detailBeforePrint can find and fill it.
ReportElement headingCell(const QString& name, const HeadingColumn& c, double height = 5) {
    return c.right ? rightLabel(name, {c.x, 0, c.width, height}, {}) : leftLabel(name, {c.x, 0, c.width, height}, {});
}

}  // namespace

Tfrmven::ColumnCut::ColumnCut(QFont font, double width) : font_(std::move(font)), width_(width) {}

// Measures each distinct text once and answers repeats from the hash. The text alone is the key,
// so an object serves a single font and width. The result is returned by value, since a reference
// into the hash could be lost at the next insert.
QString Tfrmven::ColumnCut::operator()(const QString& text) {
    const auto found = cut_.constFind(text);
    if (found != cut_.cend()) return *found;
    return *cut_.insert(text, cutToColumn(text, font_, width_));
}

// The input is kept by reference and the callbacks capture this, so both the input and this object
// have to live until pages() returns.
Tfrmven::Tfrmven(const SalesReportInput& input)
    : in_(input), cutClients_(reportFont(8), columns[clientColumn].width),
      cutForms_(reportFont(8), columns[formColumn].width) {
    RLReport1.title = u"Relação das Vendas"_s;
    RLReport1.orientation = QPageLayout::Landscape;
    buildHeader();
    buildDetail();
    buildItems();
    // The height of 10 is only a start; summaryBeforePrint sets the real one from its content.
    ReportBand summary(BandType::Summary, u"RLBand3"_s, 10);
    summary.beforePrint = [this](ReportBand& band) { return summaryBeforePrint(band); };
    RLReport1.summary = summary;
}

Tfrmven::~Tfrmven() = default;

void Tfrmven::buildHeader() {
    const double width = RLReport1.printableWidth();
    ReportBand header(BandType::PageHeader, u"RLBand1"_s, 30);
    header.add(ReportElement::rectangle({0, 0, width, 29}));
    ReportElement title = leftLabel(u"RLLabel1"_s, {0, 1, width, 8}, in_.fantasia, reportFont(14, true));
    title.alignment = Qt::AlignCenter;
    header.add(title);
    header.add(leftLabel(u"RLLabel2"_s, {2, 10, 180, 7},
                         u"Relação das Vendas de "_s + formatShortDate(in_.from) + u" a "_s + formatShortDate(in_.to),
                         reportFont(12, true)));
    header.add(rightLabel(u"RLSystemInfo1"_s, {width - 92, 10, 90, 5},
                          QLocale(QLocale::Portuguese, QLocale::Brazil).toString(in_.now.date(), QLocale::LongFormat)));
    ReportElement page = ReportElement::pageNumber({width - 40, 15, 38, 5}, u"Pag: {page}"_s);
    page.alignment = Qt::AlignRight | Qt::AlignVCenter;
    header.add(page);
    const int shown = in_.showCost ? columnCount : columnCount - costColumns;
    for (int i = 0; i < shown; ++i) {
        const HeadingColumn& c = columns[i];
        ReportElement heading = headingCell(u"Titulo"_s + QString::number(i + 1), c);
        heading.text = QString::fromUtf16(c.heading);
        heading.font = reportFont(8, true);
        // Moves the headings below the title lines: 22 down plus a height of 5 ends at 27, inside
        // the frame of 29.
        heading.rect.translate(1, 22);
        header.add(heading);
    }
    RLReport1.pageHeader = header;
}

void Tfrmven::buildDetail() {
    ReportSection& detail = RLReport1.detail;
    detail.name = u"query1"_s;
    // Records count from 1: with three rows, 1 to 3 are accepted and 4 ends the section. Without
    // documents there are no rows. The other callbacks find their row through row_, less 1 as an
    // index.
    detail.onDataRecord = [this](int record) {
        row_ = record;
        return in_.documents && record <= in_.documents->rows.size();
    };
    detail.detail = ReportBand(BandType::Detail, u"RLBand2"_s, 5);
    // Paired with columns by index, so both lists need the same order and length.
    // detailBeforePrint fills the cells by these names.
    static const char16_t* names[] = {u"ORC_DATA",  u"ORC_HORA",  u"FUN_CODIGO",    u"ORC_PEDIDO", u"ONF_NOTA",
                                      u"ONF_CUPOM", u"CLIENTE",   u"FPG_DESCRICAO", u"VALOR",      u"ORC_DESCONTO",
                                      u"CUSTO",     u"DIFERENCA", u"MARGEM"};
    const int shown = in_.showCost ? columnCount : columnCount - costColumns;
    for (int i = 0; i < shown; ++i) {
        ReportElement cell = headingCell(QString::fromUtf16(names[i]), columns[i]);
        cell.fitWidth = columns[i].right;  // a figure prints whole
        detail.detail.add(cell);
    }
    detail.detail.beforePrint = [this](ReportBand& band) { return detailBeforePrint(band); };
}

// Adds the row to the sums before deciding whether it prints, so rows held back by summaryOnly or
// negativeOnly still count in the totals.
bool Tfrmven::detailBeforePrint(ReportBand& band) {
    const ResultRow row(*in_.documents, row_ - 1);
    auto set = [&band](const QString& name, const QString& text) {
        if (ReportElement* e = band.element(name)) e->text = text;
    };
    // A sale paid in several forms has a row per form and is one visit.
    const std::pair document{row.integer(u"EMP_CODIGO"_s), row.integer(u"ORC_NUMERO"_s)};
    // Compares with the previous row only, so the rows of a document have to be adjacent. Within
    // one company, numbers 10, 10, 11 count as two documents, but 10, 11, 10 would count as three.
    // The company is part of the key because two companies may use the same number.
    const bool firstRow = document != previousDocument_;
    const Currency discount = row.money(u"ORC_DESCONTO"_s);
    if (firstRow) {
        ++count_;
        // The discount belongs to the document and is repeated on its rows. A discount of 5.00 on
        // a sale paid in two forms adds 5.00, not 10.00, and the second row shows zero.
        discounts_ += discount;
        previousDocument_ = document;
    }
    // Amount and cost, unlike the discount, are added for every row, which is why they are taken
    // per payment line and not per document.
    const LineAmounts a = lineAmounts(row.money(u"OPG_REAL"_s), row.money(u"ONF_TOTAL"_s), row.money(u"CUSTO"_s));
    sales_ += a.amount;
    costs_ += a.cost;

    set(u"ORC_DATA"_s, formatShortDate(row.date(u"ORC_DATA"_s)));
    set(u"ORC_HORA"_s, row.text(u"ORC_HORA"_s));
    set(u"FUN_CODIGO"_s, formatFloat(u"#00", row.integer(u"FUN_CODIGO"_s)));
    set(u"ORC_PEDIDO"_s, row.text(u"ORC_PEDIDO"_s));
    set(u"ONF_NOTA"_s, row.text(u"ONF_NOTA"_s));
    set(u"ONF_CUPOM"_s, row.text(u"ONF_CUPOM"_s));
    // Client 12 becomes 0012. The first row of a document adds two spaces and the name; its
    // further rows show the number alone.
    const QString client = formatFloat(u"##0000", row.integer(u"CLI_CODIGO"_s));
    set(u"CLIENTE"_s, cutClients_(firstRow ? client + u"  "_s + row.text(u"ORC_NOME"_s) : client));
    set(u"FPG_DESCRICAO"_s, cutForms_(row.text(u"FPG_DESCRICAO"_s)));
    set(u"VALOR"_s, formatFloat(money2, a.amount));
    set(u"ORC_DESCONTO"_s, formatFloat(money2, firstRow ? discount : Currency()));
    if (in_.showCost) {  // the band holds these columns only then
        set(u"CUSTO"_s, formatFloat(money2, a.cost));
        set(u"DIFERENCA"_s, formatFloat(money2, a.difference));
        set(u"MARGEM"_s, formatFloat(money2, margin(a.difference, a.cost)) + u'%');
    }

    // negativeOnly has an effect only together with showCost. It then keeps differences below
    // zero: -2.00 prints, 0.00 does not.
    const bool printed = !in_.summaryOnly && !(in_.showCost && in_.negativeOnly && !a.difference.isNegative());
    // Items hang on the first row, so a document paid in several forms lists them once. If that
    // row is held back, they are not listed under a later row either.
    listItems_ = printed && firstRow && in_.listProducts;
    return printed;
}

void Tfrmven::buildItems() {
    ReportSection items;
    items.name = u"tblitens"_s;
    // Relies on detailBeforePrint having set listItems_ for the same row. A table is made even
    // when nothing is to be listed; being empty, it replaces the items of the document before.
    items.beforeOpen = [this] {
        std::vector<QVariantList> rows;
        if (listItems_) {
            const ResultRow doc(*in_.documents, row_ - 1);
            const ResultSet found = in_.items(doc.integer(u"EMP_CODIGO"_s), doc.integer(u"ORC_NUMERO"_s));
            for (const ResultRow item : rowsOf(found)) {
                const Currency total = item.money(u"ITE_TOTAL"_s), cost = item.money(u"ITE_TOTCUSTO"_s);
                const Currency difference = total - cost;
                // The cells hold finished text, so the bands need no formatting. The margin is
                // worked out only for a gain: a total of 8.00 with a cost of 10.00 shows a
                // difference of -2.00 and a margin of zero.
                rows.push_back(
                    {formatFloat(u"##0000", item.integer(u"PRO_CODIGO"_s)),
                     cutToColumn(item.text(u"PRO_DESCRICAO"_s), reportFont(7), itemColumns[itemDescriptionColumn].width),
                     formatFloat(quantity3, item.money(u"ITE_QUANTIDADE"_s)),
                     formatFloat(quantity3, item.money(u"ITE_UNITARIO"_s)), formatFloat(money2, total),
                     formatFloat(money2, cost), formatFloat(money2, difference),
                     formatFloat(money2, difference > Currency() ? margin(difference, cost) : Currency()) + u'%'});
            }
        }
        items_ = std::make_unique<TableData>(
            QStringList{u"PRO_CODIGO"_s, u"PRO_DESCRICAO"_s, u"ITE_QUANTIDADE"_s, u"ITE_UNITARIO"_s, u"ITE_TOTAL"_s,
                        u"ITE_TOTCUSTO"_s, u"DIFERENCA"_s, u"MARGEM"_s},
            std::move(rows));
        // items_ owns the table and the section has a bare pointer, which must be renewed whenever
        // items_ is replaced. The section is reached through the report because the local one is
        // moved there at the end of buildItems; front() holds while it is the first sub-detail.
        RLReport1.detail.subDetails.front().data = items_.get();
    };
    const int shown = in_.showCost ? 8 : 5;
    ReportBand header(BandType::GroupHeader, u"RLBand5"_s, 4.5);
    ReportBand detail(BandType::Detail, u"RLBand6"_s, 4.5);
    for (int i = 0; i < shown; ++i) {
        const ItemColumn& c = itemColumns[i];
        const QRectF rect{c.x, 0, c.width, 4.5};
        header.add(c.right ? rightLabel({}, rect, QString::fromUtf16(c.heading), reportFont(7, true))
                           : leftLabel({}, rect, QString::fromUtf16(c.heading), reportFont(7, true)));
        ReportElement value = ReportElement::data(QString::fromUtf16(c.field), rect, QString::fromUtf16(c.field));
        value.font = reportFont(7);
        if (c.right) value.alignment = Qt::AlignRight | Qt::AlignVCenter;
        value.fitWidth = c.right;
        detail.add(value);
    }
    items.header = header;
    items.detail = detail;
    ReportBand footer(BandType::GroupFooter, u"RLBand7"_s, 1.5);
    footer.add(ReportElement::line({20, 0.5, 244, 0}));
    items.footer = footer;
    RLReport1.detail.subDetails.push_back(std::move(items));
}

// Rebuilds the band from nothing, with y as the running position down the page. formTotals and
// receipts are dereferenced without a test, so the input has to supply both, even if they have no
// rows.
bool Tfrmven::summaryBeforePrint(ReportBand& band) {
    const double width = RLReport1.printableWidth();
    band.elements.clear();
    double y = 1;
    // Sets the figures under their columns and steps y by 5.5, so the two lines start at 1 and 6.5
    // and leave y at 12.
    auto line = [&](const QString& label, const QList<std::pair<const HeadingColumn*, QString>>& values) {
        band.add(leftLabel({}, {2, y, 60, 5}, label, reportFont(8, true)));
        for (const auto& [column, text] : values)
            band.add(rightLabel({}, {column->x, y, column->width, 5}, text, reportFont(8, true)));
        y += 5.5;
    };
    line(u"Atendimentos"_s, {{&columns[8], formatFloat(u"##000", count_)}});
    QList<std::pair<const HeadingColumn*, QString>> totals{{&columns[8], formatFloat(money2, sales_)},
                                                           {&columns[9], formatFloat(money2, discounts_)}};
    if (in_.showCost)
        totals += {{&columns[10], formatFloat(money2, costs_)},
                   {&columns[11], formatFloat(money2, sales_ - costs_)},
                   {&columns[12], formatFloat(u"###0.00", margin(sales_ - costs_, costs_)) + u'%'}};
    line(u"Total das Vendas"_s, totals);
    // The frame can be sized only after the lines are placed, so it is put in ahead of them
    // afterwards. With y at 12 it is 12.5 high, and the payment forms start at 16.
    band.elements.insert(band.elements.begin(), ReportElement::rectangle({0, 0, width, y + 0.5}));
    y += 4;

    // Totals by payment form; those marked "+" make the liquid sum.
    const double formX = 2, totalX = 60, totalWidth = 30;
    for (const ResultRow form : rowsOf(*in_.formTotals)) {
        const Currency total = form.money(u"TOTAL"_s);
        band.add(leftLabel({}, {formX, y, 56, 5}, form.text(u"FPG_DESCRICAO"_s)));
        band.add(rightLabel({}, {totalX, y, totalWidth, 5}, formatFloat(money2, total)));
        if (form.text(u"FPG_SOMAREL"_s) == u"S") {
            band.add(leftLabel({}, {totalX + totalWidth + 1, y, 4, 5}, u"+"_s));
            liquid_ += total;
        }
        y += 5;
    }
    band.add(ReportElement::line({totalX, y + 0.5, totalWidth, 0}));
    band.add(
        rightLabel(u"Líquido"_s, {totalX, y + 1, totalWidth, 5}, formatFloat(money2, liquid_), reportFont(8, true)));

    Currency receipts;
    // The instalment number is taken from the CTR_TITULAR text and, with company and order, finds
    // the instalment's credit. The entry is added only if receiptCounts accepts that credit.
    for (const ResultRow entry : rowsOf(*in_.receipts)) {
        const int instalment = instalmentOf(entry.text(u"CTR_TITULAR"_s));
        if (receiptCounts(
                in_.instalmentCredit(entry.integer(u"EMP_CODIGO"_s), entry.integer(u"ORC_NUMERO"_s), instalment)))
            receipts += entry.money(u"CREDITO"_s);
    }
    // Added after "Líquido" has been written, so that figure excludes the receipts. With 100.00
    // liquid and 30.00 received, "Líquido" shows 100.00 and "Total Geral" 130.00. Without receipts
    // the label stays empty.
    QString receiptsText;
    if (receipts > Currency()) {
        liquid_ += receipts;
        receiptsText =
            u"Recebimentos "_s + formatFloat(money2, receipts) + u" - Total Geral "_s + formatFloat(money2, liquid_);
    }
    band.add(leftLabel(u"Recebimentos"_s, {totalX + totalWidth + 8, y + 1, 150, 5}, receiptsText, reportFont(8, true)));
    // Each payment form takes 5, so two of them bring y from 16 to 26 and the band to 33.
    band.height = y + 7;
    return true;
}

// Starts the sums afresh so that a second call does not add to the first. previousDocument_ is
// cleared too, or a report with a single document would not count it again. The cut texts are
// kept, as their fonts and widths do not change.
PageModel Tfrmven::pages(const std::function<bool(int page)>& onPage) {
    count_ = 0;
    discounts_ = sales_ = costs_ = liquid_ = {};
    previousDocument_ = {};
    return layoutReports({&RLReport1}, onPage);
}
