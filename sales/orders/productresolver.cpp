/*
 * Turns what was typed in a quote line into a product code, and picks the price to propose for it.
 * resolveProduct() tries reference, barcode, product code and extra barcodes in an order set by
 * the policy and by compraRef, and stops at the first match. An empty result means that no product
 * was found.
 */
#include "sales/orders/productresolver.h"

#include "platform/db/connection.h"
#include "platform/db/sqlvalue.h"
#include "platform/db/valueconversion.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<int> firstProduct(Connection& db, const QString& sql, const QVariant& code) {
    const ResultSet rows = db.query(sql, {{u"pro"_s, code}});
    if (rows.rows.isEmpty()) return std::nullopt;
    return int(valueconversion::toInt64(rows.rows[0][0]));
}

std::optional<int> byCode(Connection& db, const QuotePolicy& policy, const QString& code) {
    bool numeric = false;
    // "007" is read as 7. A number too large for int fails to convert and is treated like text.
    const int value = code.toInt(&numeric);
    // The furniture screen reads a text that is no number as product 0.
    if (!numeric && policy.variant == QuoteVariant::Reseller) return std::nullopt;
    return firstProduct(db, u"select pro_codigo from produtos where pro_codigo = :pro"_s, numeric ? value : 0);
}

}  // namespace

std::optional<int> resolveProduct(Connection& db, const QuotePolicy& policy, const QString& text,
                                  const QString& compraRef) {
    const QString code = text.trimmed();
    if (code.isEmpty()) return std::nullopt;
    const bool byReference = compraRef == u"S";
    std::optional<int> found;
    if (byReference) found = firstProduct(db, u"select pro_codigo from produtos where referencia = :pro"_s, code);
    // With barcodeAbove at 6, a 13-character text is sought as a barcode and a 4-character one as
    // a product code. The two exclude each other, and a short text that fails as a reference is
    // not tried as a code.
    if (!found && text.size() > policy.barcodeAbove) {
        found = firstProduct(db, u"select pro_codigo from produtos where pro_codbarras = :pro"_s, code);
    } else if (!byReference) {
        found = byCode(db, policy, code);
    }
    if (!found && policy.searchesExtraBarcodes && code.size() > policy.barcodeAbove) {
        // The owner is looked up again in produtos, so an extra barcode left without its product
        // finds nothing.
        if (const auto barcodeOwner =
                firstProduct(db, u"select pro_codigo from barras where pro_barras = :pro order by pro_barras"_s, code))
            found = firstProduct(db, u"select pro_codigo from produtos where pro_codigo = :pro"_s, *barcodeOwner);
    }
    return found;
}

// With preco 100 and prprazo 110, "V" proposes 100 and other values 110; a prprazo of 0 proposes
// 100 in both cases.
Currency proposedPrice(Currency preco, Currency prprazo, const QString& fpgPreco) {
    if (fpgPreco != u"V" && prprazo > Currency()) return prprazo;
    return preco;
}
