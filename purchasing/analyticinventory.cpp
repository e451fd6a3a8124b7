#include "purchasing/analyticinventory.h"

#include "platform/db/connection.h"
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

const QString AnalyticColumns =
    u"select p.pro_codigo, g.nome, p.descricao, p.qtdatual, p.ultcusto, p.custo, "
    "(select first 1 s.saldoa from saldo_estoque s where s.produto = p.pro_codigo and s.data < :saldoate "
    "order by s.data desc), "_s;

// What the stock movement rule gives the analytic inventory: the sales of
// the period (sales and service-order parts), their latest, every receipt
// and the latest.
const QList<MovementKind> Sales{MovementKind::Sale, MovementKind::ServiceOrder};
const QList<MovementKind> Receipts{MovementKind::Receipt};
const QString From = u"from produtos p left join grupo g on g.codigo = p.gru_codigo"_s;

struct AnalyticProduct {
    explicit AnalyticProduct(const QVariantList& row)
        : code(toInt64(row[0])), group(toText(row[1])), description(toText(row[2])), stock(toCurrency(row[3])),
          lastCost(toCurrency(row[4])), cost(toCurrency(row[5])), balance(toCurrency(row[6])),
          lastSale(toDate(row[8])), sold(-toCurrency(row[7])), lastReceipt(toDate(row[10])),
          received(toCurrency(row[9])) {}

    qint64 code;
    QString group, description;
    Currency stock, lastCost, cost, balance;
    QDate lastSale;
    Currency sold;
    QDate lastReceipt;
    Currency received;
};

const QString AnalyticTotal = u"#####,##0.00"_s;

QString inventoryDate(const QDate& value) { return value.isValid() ? formatDateTime(u"dd/mm/yyyy", value) : QString(); }

class AnalyticPrinter {
public:
    AnalyticPrinter(TextPageWriter& out, const AnalyticRequest& request)
        : out_(out), request_(request),
          title_(request.supplierName ? u"Inventário Analítico - "_s + *request.supplierName
                                      : u"Inventário Analítico"_s) {}

    void product(const AnalyticProduct& p) {
        if (!started_) start(p.group);
        if (p.group != group_) {
            out_.page().rule(line_, 127, 156);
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
        if (line_ > 64) {
            newPage();
            line_ = 6;
        }
        const Currency value = p.balance * p.cost;
        groupValue_ += value;
        grandValue_ += value;
        TextReport& r = out_.page();
        r.printNumber(line_, 1, u"000000"_s, Currency(int(p.code)));
        r.print(line_, 9, p.description.left(45));
        const QString rest = p.description.trimmed().mid(45, 45);
        if (!rest.isEmpty()) r.print(line_ + 1, 9, rest);
        r.printNumber(line_, 57, u"####0.000"_s, p.balance);
        r.printNumber(line_, 67, u"####0.000"_s, p.stock);
        r.print(line_, 77, inventoryDate(p.lastReceipt));
        r.printNumber(line_, 90, u"#####0.000"_s, p.received);
        r.printNumber(line_, 102, u"#####0.000"_s, p.lastCost);
        r.print(line_, 113, inventoryDate(p.lastSale));
        r.printNumber(line_, 124, u"#####0.000"_s, p.sold);
        r.printNumber(line_, 136, u"####0.000"_s, p.cost);
        r.printNumber(line_, 146, u"######0.000"_s, value);
        line_ += rest.isEmpty() ? 1 : 2;
    }

    void finish() {
        if (!started_) start({});
        out_.page().rule(line_, 1, 156);
        groupTotal(line_ + 1);
        if (!request_.group) {
            out_.page().print(line_ + 1, 9, u"Total Geral"_s, TextStyle::Bold);
            out_.page().printNumber(line_ + 1, 22, AnalyticTotal, grandValue_, TextStyle::Bold);
        }
    }

private:
    void start(const QString& firstGroup) {
        started_ = true;
        header();
        groupLine(6, firstGroup);
        group_ = firstGroup;
        line_ = 8;
    }

    void header() {
        datedPageHeader(out_.page(), request_.company, request_.today, title_, page_,
                        {{1, u"Código"},
                         {9, u"Descrição"},
                         {67, u"  Estoque"},
                         {77, u"Últ. Entr."},
                         {90, u"Qtd. Entr."},
                         {102, u"Val. Entr."},
                         {113, u"Últ. Venda"},
                         {124, u"Qtd. Venda"},
                         {136, u"    Custo"},
                         {147, u"Valor Est."}});
    }

    void newPage() {
        out_.newPage();
        ++page_;
        header();
    }

    void groupLine(int line, const QString& name) { out_.page().print(line, 1, u"Grupo: "_s + name); }

    void groupTotal(int line) {
        out_.page().print(line, 127, u"Total do Grupo"_s);
        out_.page().printNumber(line, 145, AnalyticTotal, groupValue_, TextStyle::Bold);
    }

    TextPageWriter& out_;
    const AnalyticRequest& request_;
    const QString title_;
    bool started_ = false;
    int page_ = 1;
    int line_ = 8;
    QString group_;
    Currency groupValue_, grandValue_;
};

Conditions productConditions(const AnalyticRequest& request) {
    Conditions where;
    where.add(u"p.qtdatual < 100000000"_s);  // leaves out the products without a stock value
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
    // The balance recorded on the start day counts.
    params.insert(u"saldoate"_s, QDateTime(request.from.addDays(1), QTime(0, 0)));
    return {AnalyticColumns + measures.join(u", "_s) + u" "_s + From + where.where() +
                u" order by g.nome, p.descricao"_s,
            params};
}

TextReportSettings analyticReportSettings() { return stockReportSettings(156, u"Conferência do Estoque"_s); }

int analyticProductCount(Connection& db, const AnalyticRequest& request) {
    const Conditions where = productConditions(request);
    return int(toInt64(db.value(u"select count(*) "_s + From + where.where(), where.params())));
}

void printAnalyticInventory(TextPageWriter& out, Connection& db, const AnalyticRequest& request,
                            const std::function<void()>& productDone) {
    AnalyticPrinter printer(out, request);
    forEachRow(db, analyticSelection(request), [&](const QVariantList& row) {
        printer.product(AnalyticProduct(row));
        if (productDone) productDone();
    });
    printer.finish();
}
