/*
 * Keeps six running sums of a document's items, held apart by promotion. They are filled from one
 * grouped query, then moved along as items are written, and each result picks its sums by index.
 * That index is shared by itemColumns, the query's select list and the amounts of a SummedItem, so
 * the three must change together.
 */
#include "sales/counter/itemsums.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

const QStringList ItemSums::itemColumns{u"ITE_TOTAL"_s,    u"ITE_BASEICMS"_s, u"ITE_ICMS"_s,
                                        u"ITE_TOTCUSTO"_s, u"ITE_TOTV"_s,     u"ITE_QUANTIDADE"_s};

ItemSums ItemSums::read(Connection& db, int company, int document) {
    // Grouped by the promotion mark, each item is read once and no condition
    // is worked out per item.
    const ResultSet groups = db.query(
        u"select ite_promocao, sum(ite_total), sum(ite_baseicms), sum(ite_icms), sum(ite_totcusto), "
        "sum(ite_totv), sum(ite_quantidade) from itensorca where emp_codigo = :emp and orc_numero = :orc "
        "group by ite_promocao"_s,
        {{u"emp"_s, company}, {u"orc"_s, document}});
    ItemSums sums;
    // Column 0 is the promotion mark; without it the columns line up with the indexes of Sums.
    sums.columns_ = groups.columns.mid(1);
    for (const QVariantList& group : groups.rows) sums.add(group.at(0), group.mid(1), 1);
    return sums;
}

// A mark of blanks is neither null nor N, so it counts as promoted.
bool ItemSums::promoted(const QVariant& mark) { return !mark.isNull() && mark.toString().trimmed() != u"N"_s; }

void ItemSums::add(const QVariant& mark, const QVariantList& amounts, int sign) {
    Sums& sums = promoted(mark) ? promoted_ : outOfPromotion_;
    for (size_t i = 0; i < sums.size(); ++i) {
        const QVariant& amount = amounts.at(qsizetype(i));
        // Skipping nulls keeps a sum null until a first real amount reaches it.
        if (amount.isNull()) continue;
        const Currency value = valueconversion::toCurrency(amount);
        sums[i] = sums[i].value_or(Currency()) + (sign > 0 ? value : -value);
    }
}

// The old amounts leave under the old mark, so an item of 10.00 that enters promotion is taken
// from one array and added to the other.
void ItemSums::replace(const std::optional<SummedItem>& before, const SummedItem& after) {
    if (before) add(before->promotion, before->amounts, -1);
    add(after.promotion, after.amounts, 1);
}

ResultSet ItemSums::result(const QList<int>& sums, const QStringList& names, bool withPromoted) const {
    ResultSet taken;
    QVariantList row;
    for (int i = 0; i < sums.size(); ++i) {
        const size_t sum = size_t(sums[i]);
        Column column = columns_.value(sums[i]);
        column.name = names[i];
        taken.columns << column;
        // With promoted items included, a null on one side counts as zero; the value stays null
        // only when both sides are.
        std::optional<Currency> value = outOfPromotion_[sum];
        if (withPromoted && promoted_[sum]) value = value.value_or(Currency()) + *promoted_[sum];
        row << (value ? currencyValue(*value) : QVariant());
    }
    taken.rows << row;
    return taken;
}

ResultSet ItemSums::all() const {
    return result({0, 1, 2, 3}, {u"TOTAL"_s, u"BASE"_s, u"ICMS"_s, u"TOTCUSTO"_s}, true);
}

ResultSet ItemSums::outOfPromotion() const {
    return result({0, 1, 2, 3, 4}, {u"TOTAL"_s, u"BASE"_s, u"ICMS"_s, u"TOTCUSTO"_s, u"TOTV"_s}, false);
}

ResultSet ItemSums::quantity() const { return result({5}, {u"TOTAL"_s}, true); }
