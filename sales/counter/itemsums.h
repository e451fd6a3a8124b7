#pragma once
// The sums of a counter document's items as the counter screens read them,
// each a result of one row: every item (TOTAL, BASE, ICMS, TOTCUSTO), the
// items out of promotion (the same and TOTV) and the quantity sold (TOTAL).
// A sum over no items is null, as the database's own sums are. Read once,
// the sums follow the items the screen posts without reading them all again.

#include "platform/db/sqlvalue.h"
#include "platform/text/currency.h"

#include <array>
#include <optional>

class Connection;

// What an item holds of the summed columns, `amounts` in the order of
// ItemSums::itemColumns.
struct SummedItem {
    QVariant promotion;
    QVariantList amounts;
};

class ItemSums {
public:
    // ITE_TOTAL, ITE_BASEICMS, ITE_ICMS, ITE_TOTCUSTO, ITE_TOTV, ITE_QUANTIDADE.
    static const QStringList itemColumns;

    // One pass over the items of the document.
    static ItemSums read(Connection& db, int company, int document);
    // An item written: what it held before (nothing for a new one) and now.
    void replace(const std::optional<SummedItem>& before, const SummedItem& after);

    ResultSet all() const;
    ResultSet outOfPromotion() const;
    ResultSet quantity() const;

private:
    using Sums = std::array<std::optional<Currency>, 6>;
    static bool promoted(const QVariant& mark);
    void add(const QVariant& mark, const QVariantList& amounts, int sign);
    ResultSet result(const QList<int>& sums, const QStringList& names, bool withPromoted) const;

    Sums outOfPromotion_{}, promoted_{};
    QList<Column> columns_;  // of the sums, in the order of itemColumns
};
