/*
 * Turns what the operator types into a product code with one query, then brings the open dataset
 * to that row through its sort order. A search runs through firstMatch, which picks the first
 * product by orderField_, then moveToCode, which reads that product's value in the order field,
 * then moveTo, which jumps near the value and steps to the exact code. orderField_ ties these
 * together: the order of the rows, the query's order by and the value jumped to must all use the
 * same field. single_ marks a list opened for one product, where that order does not apply.
 */
#include "labels/screens/productlist.h"

#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// Few products share one description: past this many rows the list is left
// where the search put it.
constexpr int MostRowsWithOneValue = 1000;

// The result is pasted into SQL text as a column name, so just three names can come out: "preco"
// gives PRECO, while "PRPRAZO" or an empty name falls back to DESCRICAO.
QString checkedOrderField(const QString& field) {
    const QString upper = field.toUpper();
    if (upper == u"PRO_CODIGO" || upper == u"PRECO") return upper;
    return u"DESCRICAO"_s;
}

// Codes whose decimal text starts with `digits`: the code itself and the
// ranges of the longer codes that begin with it, as long as they fit in 32 bits.
QList<std::pair<qint64, qint64>> codeRanges(const QString& digits) {
    QList<std::pair<qint64, qint64>> ranges;
    bool ok = false;
    const qint64 prefix = digits.toLongLong(&ok);
    // A sign, a leading zero or text that is no number gives no range, since no positive code is
    // written that way.
    if (!ok || digits.isEmpty() || digits.front() == u'0' || !digits.front().isDigit()) return ranges;
    // "21" gives 21-21, 210-219, 2100-2199 and so on up to 2100000000-2147483647, where the upper
    // end is cut to the 32-bit limit; the next low would pass that limit and ends the loop.
    for (qint64 low = prefix, span = 1; low <= std::numeric_limits<qint32>::max(); low *= 10, span *= 10)
        ranges.append({low, std::min<qint64>(low + span - 1, std::numeric_limits<qint32>::max())});
    return ranges;
}

}  // namespace

ProductList::ProductList(Dataset& list, QString orderField) : list_(list), orderField_(checkedOrderField(orderField)) {}

void ProductList::openAll() {
    single_ = false;
    list_.close();
    list_.setSql(u"select * from produtos order by "_s + orderField_.toLower());
    list_.open();
}

void ProductList::openOne(int code) {
    single_ = true;
    list_.close();
    list_.setSql(u"select * from produtos where pro_codigo = :pro"_s);
    list_.setParam(u"pro"_s, code);
    list_.open();
}

void ProductList::reopenOrderedBy(const QString& orderField) {
    orderField_ = checkedOrderField(orderField);
    openAll();
}

void ProductList::reorderBy(const QString& orderField) {
    orderField_ = checkedOrderField(orderField);
    // One row needs no sorting; the new field is still kept for the next openAll.
    if (single_) return;
    list_.setOrder({orderField_, u"PRO_CODIGO"_s});
}

std::optional<qint64> ProductList::firstMatch(SearchField field, const QString& typed) const {
    Params params;
    QString where;
    switch (field) {
    case SearchField::Description:
        where = u"descricao starting with :t"_s;
        params.insert(u"T"_s, typed);
        break;
    case SearchField::Barcode:
        where = u"pro_codbarras starting with :t"_s;
        params.insert(u"T"_s, typed);
        break;
    case SearchField::Code: {
        QStringList ranges;
        const auto bounds = codeRanges(typed);
        for (qsizetype i = 0; i < bounds.size(); ++i) {
            ranges << u"pro_codigo between :l%1 and :h%1"_s.arg(i);
            params.insert(u"L%1"_s.arg(i), bounds[i].first);
            params.insert(u"H%1"_s.arg(i), bounds[i].second);
        }
        // With no range the where clause would be empty and the statement invalid, so the answer
        // is given without asking the database.
        if (ranges.isEmpty()) return std::nullopt;
        where = ranges.join(u" or "_s);
        break;
    }
    }
    // Ordered by the one field, so the database walks its index instead of sorting.
    const QVariant code = list_.connection()->value(
        u"select first 1 pro_codigo from produtos where %1 order by %2"_s.arg(where, orderField_), params);
    if (!code.isValid() || code.isNull()) return std::nullopt;
    return code.toLongLong();
}

bool ProductList::search(SearchField field, const QString& typed) {
    if (!list_.isActive() || typed.isEmpty()) return false;
    const std::optional<qint64> code = firstMatch(field, typed);
    return code && moveToCode(*code);
}

bool ProductList::moveToCode(qint64 code) {
    if (!list_.isActive() || list_.isEmpty()) return false;
    // In code order the code is its own order value, which spares the second query.
    if (orderField_ == u"PRO_CODIGO") return moveTo(code, code);
    const QVariant orderValue = list_.connection()->value(
        u"select %1 from produtos where pro_codigo = :c"_s.arg(orderField_), {{u"C"_s, code}});
    if (!orderValue.isValid()) return false;
    return moveTo(code, orderValue);
}

bool ProductList::moveTo(qint64 code, const QVariant& orderValue) {
    // The list of one product has no order to search in.
    if (single_) return list_.locate(u"PRO_CODIGO"_s, code);
    const int before = list_.currentRow();
    if (list_.findNearest(orderValue)) {
        for (int step = 0; step < MostRowsWithOneValue && !list_.eof(); ++step) {
            // Products sharing a description or price lie side by side, so the code decides which
            // row is the right one. A 32-bit code is exact as a double, so == is reliable here.
            if (list_.fieldByName(u"PRO_CODIGO"_s).asDouble() == double(code)) return true;
            list_.next();
        }
    }
    // The jump and the steps have moved the list, so a failed search has to put the old row back.
    if (before >= 0) list_.setCurrentRow(before);
    return false;
}
