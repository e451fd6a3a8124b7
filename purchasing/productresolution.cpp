#include "purchasing/productresolution.h"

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

std::optional<int> byCode(Connection& db, const QString& typed) {
    bool number = false;
    const int code = typed.trimmed().toInt(&number);
    return productWhere(db, u"pro_codigo = :pro"_s, number ? code : 0);
}

}  // namespace

std::optional<int> resolveReceiptProduct(Connection& db, const QString& typed, bool byReference,
                                         ExtraBarcodes extraBarcodes) {
    if (byReference) return productWhere(db, u"referencia = :pro"_s, typed.trimmed());
    if (typed.size() < 6) return byCode(db, typed);
    if (auto found = productWhere(db, u"pro_codbarras = :pro"_s, typed.trimmed())) return found;
    if (extraBarcodes == ExtraBarcodes::Ignored) return byCode(db, typed);
    const ResultSet extra =
        db.query(u"select first 1 pro_codigo from barras where pro_barras = :pro"_s, {{u"pro"_s, typed.trimmed()}});
    if (extra.rows.isEmpty()) return byCode(db, typed);
    return productWhere(db, u"pro_codigo = :pro"_s, extra.rows.first().first());
}
