/*
 * Pairs each price or cost box present in `edits` with its column's current value and lets
 * typedAmountsAccepted judge them together; absent boxes are skipped.
 */
#include "masterdata/productprices.h"

#include "app/typedamountfield.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

bool productPricesAccepted(const Dataset& products, const QHash<QString, QWidget*>& edits) {
    QList<TypedAmountField> shown;
    for (const QString& column : {u"PRECO"_s, u"PRPRAZO"_s, u"TAB2PRECO"_s, u"CUSTO"_s, u"ULTCUSTO"_s})
        if (QWidget* edit = edits.value(column)) shown.append({edit, products.fieldByName(column).asCurrency()});
    return typedAmountsAccepted(shown);
}
