#include "masterdata/quickproduct.h"

#include "app/nextcode.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QStringList>

using namespace Qt::StringLiterals;

std::optional<MissingProductData> missingNameOrGroup(const Dataset& products) {
    if (products.fieldByName(u"DESCRICAO"_s).asString().trimmed().isEmpty())
        return MissingProductData{u"DESCRICAO"_s, u"O nome do produto deve ser digitado!"_s};
    if (products.fieldByName(u"GRU_CODIGO"_s).asInteger() == 0)
        return MissingProductData{u"GRU_CODIGO"_s, u"O grupo é uma informação obrigatória!"_s};
    return std::nullopt;
}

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
