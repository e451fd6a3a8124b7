/*
 * Builds a buying list from stock movements and product records, and records a corrected stock as
 * a count. The movements are summed once per product; those sums first choose which products to
 * read and later supply each line's sold quantity. Products below their minimum stock join the
 * candidates, which are then sorted, filtered by brand and priced. Each line kept costs one more
 * query, for its last supplier.
 */
#include "purchasing/purchasesuggestion.h"

#include "platform/clock/shopclock.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/stockcount.h"
#include "purchasing/stockmovements.h"

#include <algorithm>

#include <QDateTime>

#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

std::optional<Currency> marginOver(Currency price, Currency cost) {
    if (cost <= Currency(0)) return std::nullopt;
    return Currency::fromDouble((price.toDouble() / cost.toDouble() - 1.0) * 100.0);
}

QString lastSupplierName(Connection& db, int product) {
    return toText(db.value(
        u"select first 1 f.for_nome from itenscompra i join compra c on c.emp_codigo = i.emp_codigo and "
        "c.for_codigo = i.for_codigo and c.com_nota = i.com_nota and c.com_serie = i.com_serie join fornecedor f on "
        "f.for_codigo = c.for_codigo where i.pro_codigo = :pro order by c.com_data desc"_s,
        {{u"pro"_s, product}}));
}

}  // namespace

// The first day is not counted: 1 to 31 March gives 30. The result is at least 1 because
// suggestedQuantity() divides by it; an invalid date also ends up as 1, since daysTo() then
// returns 0.
int suggestionDays(const QDate& first, const QDate& last) {
    const qint64 days = std::llabs(first.daysTo(last));
    return days == 0 ? 1 : int(days);
}

// Blank text or "7.5" gives 1, while 0 and negative whole numbers pass through as typed.
int coverageDays(const QString& text) {
    bool whole = false;
    const int days = text.trimmed().toInt(&whole);
    return whole ? days : 1;
}

// 45 sold in 30 days with 20 days to cover need 30; a stock of 12.5 leaves 17.5, which rounds to
// 18. A negative stock raises the quantity. `days` must not be 0.
Currency suggestedQuantity(Currency sold, Currency stock, int days, int coverage) {
    const Currency covered = Currency::fromDouble(sold.toDouble() / days * coverage);
    const Currency missing = (covered - stock).rounded(0);
    return missing < Currency(0) ? Currency(0) : missing;
}

// The two dates may come in either order: the movement query sorts them and suggestionDays() takes
// the absolute difference.
QList<SuggestionLine> purchaseSuggestion(Connection& db, const SuggestionCriteria& criteria,
                                         const std::function<void(int done, int total)>& progress) {
    // What was sold in the period by the stock movement rule: closed sales and
    // service-order parts, neither transfers nor losses nor counts.
    const QHash<int, MovementSums> moved =
        movementSums(db, {std::nullopt, startOf(std::min(criteria.first, criteria.last)),
                          endOf(std::max(criteria.first, criteria.last))},
                     {MovementKind::Sale, MovementKind::ServiceOrder});
    Params params;
    QString conditions;
    if (criteria.activeOnly) conditions += u" and (p.ativo = 'N' or p.ativo is null)"_s;
    if (criteria.supplier) {
        // An exists test instead of a join, so a product with several prodfor rows for the
        // supplier is still returned once.
        conditions +=
            u" and exists (select 1 from prodfor pf where pf.produto = p.pro_codigo and "
            "pf.fornecedor = :fornecedor)"_s;
        params.insert(u"fornecedor"_s, *criteria.supplier);
    }
    if (criteria.group) {
        conditions += u" and p.gru_codigo = :grupo"_s;
        params.insert(u"grupo"_s, *criteria.group);
    }
    // The positions 0 to 9 are read by row.at() below. The text ends in "where", so a first
    // condition must follow before `conditions`, whose terms begin with "and".
    const QString columns =
        u"select p.pro_codigo, p.qtdatual, p.pro_codbarras, p.ultcusto, p.custo, p.preco, p.descricao, p.marca, "
        "p.referencia, p.minimo from produtos p where "_s;
    // The products sold, a batch of codes at a time, and those below their minimum stock.
    QList<QVariantList> candidates;
    QList<int> sold;
    // Net quantity decides: a product with 5 out and 5 in is not counted as sold, though it can
    // still enter through its minimum stock.
    for (auto it = moved.begin(); it != moved.end(); ++it)
        if (it.value().out - it.value().in > Currency()) sold << it.key();
    // The binary search below needs this order; a QHash gives its keys in none.
    std::sort(sold.begin(), sold.end());
    constexpr qsizetype Batch = 200;
    // Batches bound the number of parameters per query: 450 codes run as 200, 200 and 50. Each
    // batch copies `params` to keep the supplier and group values, and its code names restart at
    // p0.
    for (qsizetype start = 0; start < sold.size(); start += Batch) {
        Params batch = params;
        QStringList names;
        for (qsizetype i = start; i < std::min(sold.size(), start + Batch); ++i) {
            names << u":p%1"_s.arg(i - start);
            batch.insert(u"p%1"_s.arg(i - start), sold.at(i));
        }
        candidates << db.query(columns + u"p.pro_codigo in ("_s + names.join(u", "_s) + u")"_s + conditions, batch).rows;
    }
    // A null stock counts as 0, whereas a null minimum never matches. Products already read as
    // sold are skipped, so none is listed twice.
    for (const QVariantList& row :
         db.query(columns + u"coalesce(p.qtdatual, 0) < p.minimo"_s + conditions, params).rows)
        if (!std::binary_search(sold.cbegin(), sold.cend(), int(toInt64(row.at(0))))) candidates << row;
    std::stable_sort(candidates.begin(), candidates.end(), [](const QVariantList& a, const QVariantList& b) {
        return toText(a.at(6)) < toText(b.at(6));
    });

    const int days = suggestionDays(criteria.first, criteria.last);
    QList<SuggestionLine> lines;
    int done = 0;
    for (const QVariantList& row : candidates) {
        // Reported before the brand test, so the count reaches the total even when lines are
        // dropped.
        if (progress) progress(++done, int(candidates.size()));
        const QString brand = toText(row.at(7)).trimmed();
        if (!criteria.brands.contains(brand)) continue;
        SuggestionLine line;
        line.product = int(toInt64(row.at(0)));
        // A product listed only for its low stock may have no entry in `moved`; value() then
        // returns a default MovementSums.
        const MovementSums sales = moved.value(line.product);
        line.sold = sales.out - sales.in;
        line.stock = toCurrency(row.at(1));
        line.barcode = toText(row.at(2));
        line.lastCost = toCurrency(row.at(3));
        line.cost = toCurrency(row.at(4));
        line.price = toCurrency(row.at(5));
        line.description = toText(row.at(6));
        line.brand = brand;
        line.reference = toText(row.at(8));
        line.costMargin = marginOver(line.price, line.cost);
        line.margin = marginOver(line.price, line.lastCost);
        // The larger need wins: with stock 4, minimum 10 and a sales-based suggestion of 3, the
        // line suggests 6.
        line.suggestion =
            std::max(suggestedQuantity(line.sold, line.stock, days, criteria.coverage),
                     belowMinimum(line.stock, toCurrency(row.at(9))));
        line.supplier = lastSupplierName(db, line.product);
        lines << line;
    }
    return lines;
}

// Rounds up, so the minimum is really reached: 10 less 7.25 is 2.75, truncated to 2 and raised to
// 3. An exact 3 stays 3.
Currency belowMinimum(Currency stock, Currency minimum) {
    if (!(stock < minimum)) return {};
    const Currency missing = minimum - stock;
    const Currency whole = missing.rounded(0, Rounding::Truncate);
    return whole < missing ? whole + Currency(1) : whole;
}

// The count is dated at the start of the shop's current day, not at the moment of typing.
void correctStock(Connection& db, int product, Currency stock) {
    // The stock typed is a count: the stock reports see it as one.
    recordStockCount(db, QDateTime(shopToday(), QTime()), product, stock, u"COTACAO PARA COMPRA"_s);
}
