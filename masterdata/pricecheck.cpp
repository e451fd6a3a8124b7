/*
 * Finds a product by trying one kind of key after another, reopening the same dataset for each
 * lookup on PRODUTOS. The dataset is left on the last lookup made, so after a failure it is open
 * and empty.
 */
#include "masterdata/pricecheck.h"

#include "masterdata/typedsearch.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

// A text longer than any product column is looked up as "", found nowhere.
bool listWhere(Dataset& products, const QString& condition, const QVariant& value) {
    products.close();
    // The column name is pasted into the SQL and must come from the code; only the value is bound.
    products.setSql(u"select * from PRODUTOS where %1 = %2"_s.arg(
        condition, value.typeId() == QMetaType::QString ? wideTextParam(u"valor"_s) : u":valor"_s));
    products.setParam(u"valor"_s, value);
    products.open();
    return !products.isEmpty();
}

QString withoutTrailingBlanks(QString text) {
    while (text.endsWith(u' ')) text.chop(1);
    return text;
}

}  // namespace

bool listProduct(Dataset& products, const QString& code) {
    // Text that gives no product code is looked up as 0, so the dataset is still reopened.
    return listWhere(products, u"PRO_CODIGO"_s, typedProductCode(code).value_or(0));
}

bool runPriceCheck(Dataset& products, const QString& typed) {
    if (!fitsProductColumns(typed)) return listProduct(products, {});
    if (typed.startsWith(u'-')) return listWhere(products, u"REFERENCIA"_s, withoutTrailingBlanks(typed.mid(1)));
    if (listWhere(products, u"PRO_CODBARRAS"_s, typed)) return true;
    const QVariant extra = products.connection()->value(
        u"select PRO_CODIGO from BARRAS where PRO_BARRAS = "_s + wideTextParam(u"barras"_s),
        {{u"barras"_s, typed.trimmed()}});
    // A match in BARRAS settles the search: the typed text is not tried as a product code
    // afterwards, even if this lookup finds nothing.
    if (!extra.isNull()) return listWhere(products, u"PRO_CODIGO"_s, extra);
    return listProduct(products, typed);
}
