/*
 * Prints a stock list as of a past date by working backwards from the present stock.
 * retroactiveSelection builds one query, its rows become RetroactiveProduct values in which
 * quantity and unit cost are settled, and RetroactivePrinter lays them out one at a time, breaking
 * groups and pages and adding up the values. The printer compares a row's group with the previous
 * one only, so it depends on the query's order by group code, and finish() must follow the last
 * row to print the closing totals.
 */
#include "purchasing/retroactiveinventory.h"

#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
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

// The lowest unit cost of the sales since the date values the stock.
const QString RetroactiveColumns =
    u"select p.pro_codigo, p.gru_codigo, g.nome, p.descricao, p.qtdatual, p.custo, %1, "
    "case when g.estoque = 'S' then (select min(i.ite_totcusto / i.ite_quantidade) from itensorca i join "
    "orcamento o on o.emp_codigo = i.emp_codigo and o.orc_numero = i.orc_numero where i.pro_codigo = "
    "p.pro_codigo and i.ite_quantidade <> 0 and o.orc_tipo <> 'A' and o.orc_pedido > 0 and o.orc_data >= :datai "
    "and o.orc_data < :dataf) end "
    "from produtos p left join grupo g on g.codigo = p.gru_codigo"_s;

// Reads the row by position, so the column list and this constructor must change together. Column
// 4 is the present stock, 6 the movement put in place of %1, and 7 the lowest sale cost, which is
// null without sales or when the group's ESTOQUE is not 'S'.
struct RetroactiveProduct {
    explicit RetroactiveProduct(const QVariantList& row)
        : group(row[1].isNull() ? std::nullopt : std::optional<qint64>(toInt64(row[1]))), code(toInt64(row[0])),
          groupName(toText(row[2])), description(toText(row[3])),
          stock(stockAtDate(toCurrency(row[4]), toCurrency(row[6]))),
          unitCost(retroactiveUnitCost(row[7].isNull() ? std::nullopt : std::optional(toCurrency(row[7])),
                                       toCurrency(row[5]))) {}

    std::optional<qint64> group;
    qint64 code;
    QString groupName, description;
    Currency stock, unitCost;
};

const QString Value = u"#####,##0.00"_s;
const QString RetroactiveQuantity = u"####0.000"_s;

class RetroactivePrinter {
public:
    RetroactivePrinter(TextPageWriter& out, const RetroactiveRequest& request)
        : out_(out), request_(request), title_(u"Inventário de "_s + formatDateTime(u"dd/mm/yyyy", request.date)) {}

    // The group change is handled before the test for zero stock, so a group whose products all
    // have no stock still gets its heading and a total of zero.
    void product(const RetroactiveProduct& p) {
        if (!started_) start(p);
        // Products without a group compare equal to one another and so form one group. With line_
        // at 20, the old group's total goes on 20, the new heading on 22 and the rows start on 24.
        if (p.group != group_) {
            groupTotal();
            if (line_ > 61) {
                newPage();
                groupLine(6, p.groupName);
                line_ = 8;
            } else {
                groupLine(line_ + 2, p.groupName);
                line_ += 4;
            }
            groupValue_ = Currency();
            group_ = p.group;
        }
        if (line_ > 64) {
            newPage();
            line_ = 6;
        }
        if (p.stock.isZero()) return;
        const Currency value = p.stock * p.unitCost;
        TextReport& r = out_.page();
        r.printNumber(line_, 1, u"000000"_s, Currency(int(p.code)));
        r.print(line_, 9, p.description.left(50));
        r.printNumber(line_, 105, RetroactiveQuantity, p.stock);
        r.printNumber(line_, 118, RetroactiveQuantity, p.unitCost);
        r.printNumber(line_, 130, Value, value);
        groupValue_ += value;
        grandValue_ += value;
        ++line_;
    }

    // product() prints a group's total when the next group arrives, so the last total is left to
    // this method. With a single group requested it is omitted, being equal to the grand total.
    // Without rows the page heading is still printed.
    void finish() {
        if (!started_) start(std::nullopt);
        if (!request_.group) {
            groupTotal();
            line_ += 2;
        }
        out_.page().print(line_, 100, u"Total Geral"_s);
        out_.page().printNumber(line_, 130, Value, grandValue_, TextStyle::Bold);
    }

private:
    // Takes over the first row's group, so that product() sees no change of group and prints no
    // total before the first row.
    void start(const std::optional<RetroactiveProduct>& first) {
        started_ = true;
        header();
        groupLine(6, first ? first->groupName : QString());
        line_ = 8;
        if (first) group_ = first->group;
    }

    void header() {
        datedPageHeader(
            out_.page(), request_.company, request_.today, title_, page_,
            {{1, u"Código"}, {9, u"Descrição"}, {107, u"Estoque"}, {118, u"   Custo"}, {130, u"      Total"}});
    }

    void newPage() {
        out_.newPage();
        ++page_;
        header();
    }

    void groupLine(int line, const QString& name) { out_.page().print(line, 1, u"Grupo: "_s + name); }

    void groupTotal() {
        out_.page().print(line_, 100, u"Total do Grupo"_s);
        out_.page().printNumber(line_, 130, Value, groupValue_, TextStyle::Bold);
    }

    TextPageWriter& out_;
    const RetroactiveRequest& request_;
    const QString title_;
    bool started_ = false;
    int page_ = 1;
    int line_ = 8;
    std::optional<qint64> group_;
    Currency groupValue_, grandValue_;
};

}  // namespace

Statement retroactiveSelection(const RetroactiveRequest& request) {
    Conditions products;
    products.add(u"exists (select 1 from logprod l where l.pro_codigo = p.pro_codigo and l.data < :existia)"_s,
                 u"existia"_s, endOf(request.date));
    if (request.group) products.add(u"p.gru_codigo = :grupo"_s, u"grupo"_s, *request.group);
    // What moved the stock after the date's end, up to now, is taken back out.
    const Statement movedSince =
        movementExpression(u"p.pro_codigo"_s, {std::nullopt, endOf(request.date), {}}, MovementMeasure::Net);
    // Both sets of parameters end up in one statement, so the names added here must differ from
    // those the movement expression uses.
    Params params = products.params();
    params.insert(movedSince.params);
    // The sales from the date to the end of today price it.
    params.insert(u"datai"_s, startOf(request.date));
    params.insert(u"dataf"_s, endOf(request.today));
    return {RetroactiveColumns.arg(movedSince.sql) + products.where() + u" order by p.gru_codigo, p.descricao"_s,
            params};
}

// With 12 in stock now and a net 5 brought in since, the stock at the date was 7; a net of -5
// gives 17.
Currency stockAtDate(Currency stockNow, Currency movedSince) { return stockNow - movedSince; }

// Sales at unit costs of 3.20 and 2.90 give 2.90. A further sale at 0 makes the minimum 0, and
// then the product's cost is taken.
Currency retroactiveUnitCost(std::optional<Currency> lowestSaleCost, Currency cost) {
    return lowestSaleCost && !lowestSaleCost->isZero() ? *lowestSaleCost : cost;
}

TextReportSettings retroactiveReportSettings() { return stockReportSettings(156, u"Conferência do Estoque"_s); }

void printRetroactiveInventory(TextPageWriter& out, Connection& db, const RetroactiveRequest& request) {
    RetroactivePrinter printer(out, request);
    forEachRow(db, retroactiveSelection(request),
               [&printer](const QVariantList& row) { printer.product(RetroactiveProduct(row)); });
    printer.finish();
}
