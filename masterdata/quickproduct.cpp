#include "masterdata/quickproduct.h"

#include "app/nextcode.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

int postQuickProduct(Dataset& products) {
    Field& code = products.fieldByName(u"PRO_CODIGO"_s);
    if (products.state() != Dataset::State::Insert || code.asInteger() != 0) {
        products.post();
        return code.asInteger();
    }
    return insertWithNextCode(*products.connection(), {u"PRODUTOS"_s, u"PRO_CODIGO"_s, {}, {}},
                              [&](Connection&, int next) {
                                  code.setValue(next);
                                  products.post();
                              });
}

QString handedBackText(const Dataset& products) {
    if (gPesqProd == u"R") return products.fieldByName(u"REFERENCIA"_s).asString();
    return QString::number(products.fieldByName(u"PRO_CODIGO"_s).asInteger());
}

QStringList productBrands(Connection& db) {
    QStringList brands;
    for (const QVariantList& row : db.query(u"select distinct marca from produtos order by marca"_s).rows)
        if (!row.at(0).isNull()) brands << row.at(0).toString();
    return brands;
}
