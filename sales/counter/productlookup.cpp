/*
 * Runs three product searches through one helper, which reopens the caller's dataset with new SQL
 * and the single parameter pro. Input that cannot fit is sent as a null: in SQL nothing equals
 * null, so the search runs as usual and finds no row.
 */
#include "sales/counter/productlookup.h"

#include "app/productlookup.h"
#include "platform/db/dataset.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace {

bool lookUp(Dataset& produtos, const QString& sql, const QVariant& value) {
    produtos.close();
    produtos.setSql(sql);
    produtos.clearParams();
    produtos.setParam(u"pro"_s, value);
    produtos.open();
    return !produtos.isEmpty();
}

// A code no column can hold is searched as none: the dataset is left empty.
QVariant codeParameter(const QString& code) { return code.size() > ProductCodeLength ? QVariant() : QVariant(code); }

}  // namespace

bool productByCode(Dataset& produtos, qint64 code) {
    const bool fits = code >= std::numeric_limits<qint32>::min() && code <= std::numeric_limits<qint32>::max();
    return lookUp(produtos, u"select * from produtos where pro_codigo = :pro "_s, fits ? QVariant(code) : QVariant());
}

bool productByReference(Dataset& produtos, const QString& reference) {
    return lookUp(produtos, u"select * from produtos where referencia = :pro"_s, codeParameter(reference));
}

bool productByBarCode(Dataset& produtos, const QString& code) {
    // The ordering matters because first 1 keeps a single row: a product whose own bar code
    // matches sorts as 0, ahead of the 1 of a product reached through barras.
    return lookUp(produtos,
                  u"select first 1 * from produtos where pro_codbarras = :pro "
                  "or pro_codigo = (select first 1 pro_codigo from barras where pro_barras = :pro) "
                  "order by iif(pro_codbarras = :pro, 0, 1)"_s,
                  codeParameter(code));
}
