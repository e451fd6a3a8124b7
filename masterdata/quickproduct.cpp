/*
 * Checks, saves and reads back a product row that the caller is editing in a dataset. The two
 * checks only read the row and answer the first problem found, or nothing; saving does not run
 * them, so a caller that wants them must call them first. The text handed back is read from the
 * row's current fields, so a newly assigned code appears there only after the save.
 */
#include "masterdata/quickproduct.h"

#include "app/nextcode.h"
#include "app/settings.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"

#include <QRegularExpression>
#include <QStringList>

using namespace Qt::StringLiterals;

std::optional<MissingProductData> missingNameOrGroup(const Dataset& products) {
    if (products.fieldByName(u"DESCRICAO"_s).asString().trimmed().isEmpty())
        return MissingProductData{u"DESCRICAO"_s, u"O nome do produto deve ser digitado!"_s};
    // A group code of 0 counts as no group.
    if (products.fieldByName(u"GRU_CODIGO"_s).asInteger() == 0)
        return MissingProductData{u"GRU_CODIGO"_s, u"O grupo é uma informação obrigatória!"_s};
    return std::nullopt;
}

std::optional<MissingProductData> malformedTaxCode(const Dataset& products) {
    static const QRegularExpression threeDigits(u"^[0-9]{3}$"_s);
    const auto malformed = [&](const QString& column) {
        const QString code = products.fieldByName(column).asString().trimmed();
        // The code is trimmed first, so " 102 " passes while "00", "0102" and "1a2" are refused.
        return !code.isEmpty() && !threeDigits.match(code).hasMatch();
    };
    if (malformed(u"STRIB"_s))
        return MissingProductData{u"STRIB"_s,
                                  u"A Sit. Tributária deve ter 3 dígitos: a origem e o CST (por exemplo 000)!"_s};
    if (malformed(u"CSOSN"_s))
        return MissingProductData{u"CSOSN"_s, u"O CSOSN deve ter 3 dígitos (por exemplo 102)!"_s};
    return std::nullopt;
}

int postQuickProduct(Dataset& products) {
    Field& code = products.fieldByName(u"PRO_CODIGO"_s);
    // An edited row, or a new one whose code was typed, is posted as it stands; only a new row
    // with code 0 goes on to the numbering below.
    if (products.state() != Dataset::State::Insert || code.asInteger() != 0) {
        products.post();
        return code.asInteger();
    }
    // The code must be in the field before the post, so both happen inside the callback that
    // receives the number.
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
    // Null brands form a group of their own in the result and are dropped here; an empty but
    // non-null brand would stay in the list.
    for (const QVariantList& row : db.query(u"select distinct marca from produtos order by marca"_s).rows)
        if (!row.at(0).isNull()) brands << row.at(0).toString();
    return brands;
}
