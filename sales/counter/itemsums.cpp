#include "sales/counter/itemsums.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <functional>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The named columns of `groups` summed over the groups `counted` takes.
ResultSet sumOf(const ResultSet& groups, const QStringList& columns, const QStringList& names,
                const std::function<bool(const QVariantList& group)>& counted) {
    ResultSet sums;
    QVariantList row;
    for (int i = 0; i < columns.size(); ++i) {
        const int column = groups.indexOf(columns[i]);
        Column summed = groups.columns.at(column);
        summed.name = names[i];
        sums.columns << summed;
        std::optional<Currency> sum;
        for (const QVariantList& group : groups.rows)
            if (counted(group) && !group.at(column).isNull())
                sum = sum.value_or(Currency()) + valueconversion::toCurrency(group.at(column));
        row << (sum ? currencyValue(*sum) : QVariant());
    }
    sums.rows << row;
    return sums;
}

}  // namespace

ItemSums readItemSums(Connection& db, int company, int document) {
    // Grouped by the promotion mark, each item is read once and no condition
    // is worked out per item.
    const ResultSet groups = db.query(
        u"select ite_promocao, sum(ite_total) as total, sum(ite_baseicms) as base, sum(ite_icms) as icms, "
        "sum(ite_totcusto) as totcusto, sum(ite_totv) as totv, sum(ite_quantidade) as quantidade "
        "from itensorca where emp_codigo = :emp and orc_numero = :orc group by ite_promocao"_s,
        {{u"emp"_s, company}, {u"orc"_s, document}});
    const QStringList amounts{u"TOTAL"_s, u"BASE"_s, u"ICMS"_s, u"TOTCUSTO"_s};
    const QStringList listAmounts = amounts + QStringList{u"TOTV"_s};
    const int mark = groups.indexOf(u"ITE_PROMOCAO"_s);
    const auto every = [](const QVariantList&) { return true; };
    const auto outOfPromotion = [mark](const QVariantList& group) {
        return group.at(mark).isNull() || group.at(mark).toString().trimmed() == u"N"_s;
    };
    return {sumOf(groups, amounts, amounts, every),
            sumOf(groups, listAmounts, listAmounts, outOfPromotion),
            sumOf(groups, {u"QUANTIDADE"_s}, {u"TOTAL"_s}, every)};
}
