/*
 * Selects products with their stock figures and lays them out as a paged report with group and
 * grand totals. printAnalyticInventory first reads the start balances into a hash, then streams
 * the main selection, joining the two by product code. AnalyticPrinter receives one product at a
 * time and keeps the current line, page, group and running sums between calls. It relies on rows
 * arriving sorted by group name, and finish() must follow the last product to print the closing
 * totals. The selection, the balances and the count share productConditions, so they cover the
 * same products.
 */
#include "purchasing/analyticinventory.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
#include "platform/textprint/textreport.h"
#include "platform/textprint/textstyle.h"
#include "purchasing/stockmovements.h"
#include "purchasing/stockreportpage.h"
#include "purchasing/stockreportrows.h"
#include "purchasing/textpagewriter.h"

#include <QDateTime>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

const QString AnalyticColumns = u"select p.pro_codigo, g.nome, p.descricao, p.qtdatual, p.ultcusto, p.custo, "_s;

// What the stock movement rule gives the analytic inventory: the stock at
// the period's start (as the extract's "Saldo Inicial"), the sales of the
// period (sales and service-order parts), their latest, every receipt and
// the latest.
const QList<MovementKind> Sales{MovementKind::Sale, MovementKind::ServiceOrder};
const QList<MovementKind> Receipts{MovementKind::Receipt};
const QString From = u"from produtos p left join grupo g on g.codigo = p.gru_codigo"_s;

// The indices follow the select list of analyticSelection: 0 to 5 are AnalyticColumns, 6 and 7 the
// net and latest sale, 8 and 9 the net and latest receipt. A change to either list must be made in
// both. The sales net is negated, so a net of -5 is shown as 5 sold.
struct AnalyticProduct {
    AnalyticProduct(const QVariantList& row, Currency balanceAtStart)
        : code(toInt64(row[0])), group(toText(row[1])), description(toText(row[2])), stock(toCurrency(row[3])),
          lastCost(toCurrency(row[4])), cost(toCurrency(row[5])), balance(balanceAtStart), lastSale(toDate(row[7])),
          sold(-toCurrency(row[6])), lastReceipt(toDate(row[9])), received(toCurrency(row[8])) {}

    qint64 code;
    QString group, description;
    Currency stock, lastCost, cost, balance;
    QDate lastSale;
    Currency sold;
    QDate lastReceipt;
    Currency received;
};

// Every figure of eight and more digits stands apart from its neighbours,
// all of them without a thousands separator: a quantity or cost up to
// 99999999,999, a value or total up to 13 digits.
const QString AnalyticFigure = u"#######0.000"_s;
const QString AnalyticValue = u"#############0.000"_s;
const QString AnalyticTotal = u"##############0.00"_s;
constexpr int AnalyticDescriptionWidth = 31;
// Ninety characters may need more than three lines of 31: two words of 16 letters do not share a
// line (16 + 1 + 16 = 33), so five such words take five lines.
constexpr int AnalyticDescriptionLength = 90;
constexpr int AnalyticLastRowLine = 64;
constexpr int AnalyticTotalLabel = 123;

// The columns of a row: where each field starts, and its width.
struct AnalyticColumn {
    int start, width;
    const char16_t* title;
    // The last column the field covers, inclusive: the stock value starts at 140 with width 17 and
    // ends at 156, the right edge of the page.
    int end() const { return start + width - 1; }
};
constexpr AnalyticColumn AnalyticCode{1, 6, u"Código"}, AnalyticDescription{8, AnalyticDescriptionWidth, u"Descrição"},
    AnalyticBalance{40, 12, u"Saldo Ini."}, AnalyticStock{53, 12, u"Estoque"}, AnalyticReceived{66, 10, u"Últ. Entr."},
    AnalyticQuantityIn{77, 12, u"Qtd. Entr."}, AnalyticLastCost{90, 12, u"Val. Entr."},
    AnalyticSold{103, 10, u"Últ. Venda"}, AnalyticQuantityOut{114, 12, u"Qtd. Venda"}, AnalyticCost{127, 12, u"Custo"},
    AnalyticStockValue{140, 17, u"Valor Est."};

// A figure right-aligned in its column.
void printAnalyticFigure(TextReport& report, int line, const AnalyticColumn& column, const QString& mask,
                         Currency value, int style = 0) {
    // The start is counted back from the right edge: a text of 6 characters in the balance column,
    // which ends at 51, starts at 46 and fills 46 to 51. A text wider than its column runs over to
    // the left.
    const QString text = formatFloat(mask, value);
    report.print(line, column.end() + 1 - int(text.size()), text, style);
}

// The description, up to its length, in lines of the column's width broken
// between words (a word longer than the width is cut).
QStringList descriptionLines(const QString& description) {
    // Starts with one empty line, so an empty description still gives one line and the product
    // still takes a row.
    QStringList lines{QString()};
    for (QString word : description.simplified().left(AnalyticDescriptionLength).split(u' ', Qt::SkipEmptyParts)) {
        // Each pass either places some of the word or opens an empty line, on which the next pass
        // is sure to place some, so the loop ends. A word of 40 letters fills one line with 31 and
        // leaves 9 for the next.
        while (!word.isEmpty()) {
            QString& last = lines.last();
            if (last.isEmpty() && word.size() > AnalyticDescriptionWidth) {
                last = word.left(AnalyticDescriptionWidth);
                word.remove(0, AnalyticDescriptionWidth);
            } else if (last.size() + (last.isEmpty() ? 0 : 1) + word.size() <= AnalyticDescriptionWidth) {
                last += (last.isEmpty() ? QString() : u" "_s) + word;
                word.clear();
            }
            // The word did not fit, or part of it is left. Appending may move the strings in
            // memory, so `last` must not be used after this.
            if (!word.isEmpty()) lines << QString();
        }
    }
    return lines;
}

// A product without a sale or receipt has no valid date and gets a blank field.
QString inventoryDate(const QDate& value) { return value.isValid() ? formatDateTime(u"dd/mm/yyyy", value) : QString(); }

class AnalyticPrinter {
public:
    AnalyticPrinter(TextPageWriter& out, const AnalyticRequest& request)
        : out_(out), request_(request),
          title_(request.supplierName ? u"Inventário Analítico - "_s + *request.supplierName
                                      : u"Inventário Analítico"_s) {}

    // Prints one product. A change of group is settled first, then the page break, and the row
    // last, because both earlier steps move line_. Groups are told apart by name, so neighbouring
    // groups with the same name share one heading and one total.
    void product(const AnalyticProduct& p) {
        if (!started_) start(p.group);
        if (p.group != group_) {
            out_.page().rule(line_, AnalyticTotalLabel, AnalyticStockValue.end());
            // The old group's total goes out before the page can turn and before groupValue_ is
            // cleared.
            groupTotal(line_ + 1);
            if (line_ > 61) {
                newPage();
                groupLine(6, p.group);
                line_ = 8;
            } else {
                groupLine(line_ + 3, p.group);
                line_ += 5;
            }
            groupValue_ = Currency();
            group_ = p.group;
        }
        const QStringList description = descriptionLines(p.description);
        if (line_ + int(description.size()) - 1 > AnalyticLastRowLine) {
            newPage();
            line_ = 6;
        }
        // The stock at the period's start is valued, not today's: a balance of 10 at a cost of
        // 2.50 adds 25.00 to both sums, whatever the stock column shows.
        const Currency value = p.balance * p.cost;
        groupValue_ += value;
        grandValue_ += value;
        TextReport& r = out_.page();
        r.print(line_, AnalyticCode.start, QString::number(p.code).rightJustified(AnalyticCode.width, u'0'));
        for (int i = 0; i < description.size(); ++i) r.print(line_ + i, AnalyticDescription.start, description[i]);
        printAnalyticFigure(r, line_, AnalyticBalance, AnalyticFigure, p.balance);
        printAnalyticFigure(r, line_, AnalyticStock, AnalyticFigure, p.stock);
        r.print(line_, AnalyticReceived.start, inventoryDate(p.lastReceipt));
        printAnalyticFigure(r, line_, AnalyticQuantityIn, AnalyticFigure, p.received);
        printAnalyticFigure(r, line_, AnalyticLastCost, AnalyticFigure, p.lastCost);
        r.print(line_, AnalyticSold.start, inventoryDate(p.lastSale));
        printAnalyticFigure(r, line_, AnalyticQuantityOut, AnalyticFigure, p.sold);
        printAnalyticFigure(r, line_, AnalyticCost, AnalyticFigure, p.cost);
        printAnalyticFigure(r, line_, AnalyticStockValue, AnalyticValue, value);
        // Moves past all the lines of the description, not just the one with the figures.
        line_ += int(description.size());
    }

    // The last group's total, and the grand total under it when no group
    // was chosen, both in the value column.
    void finish() {
        // Without products the header, an empty group heading and zero totals are still printed.
        if (!started_) start({});
        // Rule and group total, plus the grand total when no group was chosen. Three lines from 64
        // end at 66 and fit; from 65 they would reach 67 and go to a new page.
        const int totalLines = request_.group ? 2 : 3;
        if (line_ + totalLines - 1 > 66) {
            newPage();
            line_ = 6;
        }
        out_.page().rule(line_, 1, 156);
        groupTotal(line_ + 1);
        if (!request_.group) total(line_ + 2, u"Total Geral"_s, grandValue_);
    }

private:
    // Put off until the first product, since the heading needs its group name. Setting group_ here
    // keeps product() from seeing a group change on that same product.
    void start(const QString& firstGroup) {
        started_ = true;
        header();
        groupLine(6, firstGroup);
        group_ = firstGroup;
        line_ = 8;
    }

    void header() {
        TextReport& r = out_.page();
        datedPageHeader(r, request_.company, request_.today, title_, page_, {});
        for (const AnalyticColumn& c : {AnalyticCode, AnalyticDescription, AnalyticReceived, AnalyticSold})
            r.print(4, c.start, QString::fromUtf16(c.title));
        // A figure's title over its right edge, as the figure.
        for (const AnalyticColumn& c : {AnalyticBalance, AnalyticStock, AnalyticQuantityIn, AnalyticLastCost,
                                        AnalyticQuantityOut, AnalyticCost, AnalyticStockValue})
            r.print(4, c.start, QString::fromUtf16(c.title).rightJustified(c.width));
    }

    // The page number is raised before header() prints it. Page turns must go through here so that
    // page_ stays in step with the writer; line_ is left for the caller to set.
    void newPage() {
        out_.newPage();
        ++page_;
        header();
    }

    void groupLine(int line, const QString& name) { out_.page().print(line, 1, u"Grupo: "_s + name); }

    void groupTotal(int line) { total(line, u"Total do Grupo"_s, groupValue_); }

    void total(int line, const QString& label, Currency value) {
        out_.page().print(line, AnalyticTotalLabel, label, TextStyle::Bold);
        printAnalyticFigure(out_.page(), line, AnalyticStockValue, AnalyticTotal, value, TextStyle::Bold);
    }

    // The writer and the request are held by reference and must outlive the printer.
    TextPageWriter& out_;
    const AnalyticRequest& request_;
    const QString title_;
    bool started_ = false;
    int page_ = 1;
    int line_ = 8;
    QString group_;
    Currency groupValue_, grandValue_;
};

// The filters common to the report, its balances and its count. They name the alias p, so they fit
// statements built on From. A product whose qtdatual is null fails the comparison and is left out
// too.
Conditions productConditions(const AnalyticRequest& request) {
    Conditions where;
    where.add(u"p.qtdatual < 100000000"_s);  // leaves out the products without a stock value
    // A subquery instead of a join, so that a product with several matching supplier rows still
    // comes out once.
    if (request.supplier)
        where.add(u"exists (select 1 from prodfor pf where pf.produto = p.pro_codigo and pf.fornecedor = :forn)"_s,
                  u"forn"_s, *request.supplier);
    if (request.activeOnly) where.add(u"p.ativo = 'N'"_s);
    if (request.group) where.add(u"p.gru_codigo = :grupo"_s, u"grupo"_s, *request.group);
    if (request.withStockOnly) where.add(u"p.qtdatual > 0"_s);
    return where;
}

}  // namespace

Statement analyticSelection(const AnalyticRequest& request) {
    const Conditions where = productConditions(request);
    Params params = where.params();
    // Bounds the two sales measures. The receipts below get an empty filter, so they are not
    // limited to the period.
    const MovementFilter period{std::nullopt, startOf(request.from), endOf(request.to)};
    QStringList measures;
    for (const Statement& measure :
         {movementExpression(u"p.pro_codigo"_s, period, MovementMeasure::Net, Sales),
          movementExpression(u"p.pro_codigo"_s, period, MovementMeasure::Latest, Sales),
          movementExpression(u"p.pro_codigo"_s, {}, MovementMeasure::Net, Receipts, u"rc_"_s),
          movementExpression(u"p.pro_codigo"_s, {}, MovementMeasure::Latest, Receipts, u"rc_"_s)}) {
        measures << measure.sql;
        params.insert(measure.params);
    }
    return {
        AnalyticColumns + measures.join(u", "_s) + u" "_s + From + where.where() + u" order by g.nome, p.descricao"_s,
        params};
}

QHash<qint64, Currency> analyticStartBalances(Connection& db, const AnalyticRequest& request) {
    const Conditions where = productConditions(request);
    // No lower bound, and an upper one at the start of the first day: the balance is built from
    // movements, not read from a stored figure.
    const Statement balance = movementExpression(u"p.pro_codigo"_s, {std::nullopt, {}, startOf(request.from)},
                                                 MovementMeasure::Net, {}, u"sb_"_s);
    Params params = where.params();
    params.insert(balance.params);
    QHash<qint64, Currency> balances;
    forEachRow(db, {u"select p.pro_codigo, "_s + balance.sql + u" "_s + From + where.where(), params},
               [&](const QVariantList& row) { balances.insert(toInt64(row[0]), toCurrency(row[1])); });
    return balances;
}

TextReportSettings analyticReportSettings() { return stockReportSettings(156, u"Conferência do Estoque"_s); }

// Uses the same tables and filters as the printed selection, so it can serve as the total for the
// `productDone` calls.
int analyticProductCount(Connection& db, const AnalyticRequest& request) {
    const Conditions where = productConditions(request);
    return int(toInt64(db.value(u"select count(*) "_s + From + where.where(), where.params())));
}

void printAnalyticInventory(TextPageWriter& out, Connection& db, const AnalyticRequest& request,
                            const std::function<void()>& productDone) {
    // Read in full before the main selection starts, so each row needs just a hash lookup.
    const QHash<qint64, Currency> balances = analyticStartBalances(db, request);
    AnalyticPrinter printer(out, request);
    forEachRow(db, analyticSelection(request), [&](const QVariantList& row) {
        // A code missing from the hash gives a default Currency as its balance.
        printer.product(AnalyticProduct(row, balances.value(toInt64(row[0]))));
        if (productDone) productDone();
    });
    printer.finish();
}
