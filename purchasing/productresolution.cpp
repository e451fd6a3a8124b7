/*
 * Resolves typed text to a product code by running lookups in turn until one finds a row. The
 * final answer comes from a row of produtos, and a miss is an empty optional rather than an error.
 */
#include "purchasing/productresolution.h"

#include "masterdata/typedsearch.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<int> productWhere(Connection& db, const QString& condition, const QVariant& value) {
    const ResultSet found =
        db.query(u"select first 1 pro_codigo from produtos where "_s + condition, {{u"pro"_s, value}});
    if (found.rows.isEmpty()) return std::nullopt;
    return int(valueconversion::toInt64(found.rows.first().first()));
}

// Text that gives no product code is searched as 0.
std::optional<int> byCode(Connection& db, const QString& typed) {
    return productWhere(db, u"pro_codigo = :pro"_s, typedProductCode(typed).value_or(0));
}

// Bar codes and references bound wide: a code longer than its column is not found.
std::optional<int> byText(Connection& db, const QString& column, const QString& typed) {
    return productWhere(db, column + u" = "_s + wideTextParam(u"pro"_s), typed.trimmed());
}

}  // namespace

std::optional<int> resolveReceiptProduct(Connection& db, const QString& typed, bool byReference,
                                         ExtraBarcodes extraBarcodes) {
    if (!fitsProductColumns(typed.trimmed())) return std::nullopt;
    if (byReference) return byText(db, u"referencia"_s, typed);
    // "12345" is tried only as a product code, while "123456" becomes one only after the bar code
    // searches miss.
    if (typed.size() < 6) return byCode(db, typed);
    if (auto found = byText(db, u"pro_codbarras"_s, typed)) return found;
    if (extraBarcodes == ExtraBarcodes::Ignored) return byCode(db, typed);
    const ResultSet extra = db.query(u"select first 1 pro_codigo from barras where pro_barras = "_s +
                                         wideTextParam(u"pro"_s),
                                     {{u"pro"_s, typed.trimmed()}});
    if (extra.rows.isEmpty()) return byCode(db, typed);
    // The product is looked up again, so an extra bar code whose product is gone gives none
    // instead of a dead code.
    return productWhere(db, u"pro_codigo = :pro"_s, extra.rows.first().first());
}
