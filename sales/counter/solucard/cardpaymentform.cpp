/*
 * Loads a card payment form from FORMAPG with its keys revealed, and writes the daily key back
 * protected. Both loaders share one column list and firstRow, and differ only in their condition.
 * The loaded object remembers whether its integrator key was stored protected, which decides what
 * storeDailyKey writes.
 */
#include "sales/counter/solucard/cardpaymentform.h"

#include "platform/db/connection.h"
#include "platform/settings/protectedstore.h"

using namespace Qt::StringLiterals;

namespace {

// firstRow reads these columns by position, so the two must change together.
constexpr auto selectForms =
    "select FPG_CODIGO, COD_OPERADORA, COD_ESTABELECIMENTO, COD_INTEGRADOR, CHAVE_DIARIA, DATA_CHAVE from FORMAPG ";

std::optional<CardPaymentForm> firstRow(const ResultSet& rows, const ProtectedStore& store) {
    if (rows.rows.isEmpty()) return std::nullopt;
    const QVariantList& row = rows.rows.first();
    CardPaymentForm form;
    form.FPG_CODIGO = row[0].toInt();
    form.op.codOperadora = row[1].toInt();
    form.op.codigoEstabelecimento = row[2].toInt();
    const QString integrator = row[3].toString();
    form.op.chaveIntegrador = store.reveal(integrator);
    // An empty key counts as protected, so storeDailyKey does not write one for it.
    form.integratorKeyProtected = integrator.isEmpty() || ProtectedStore::isProtected(integrator);
    form.chaveDiaria = store.reveal(row[4].toString());
    form.DATA_CHAVE = row[5].toDateTime().date();
    return form;
}

}  // namespace

std::optional<CardPaymentForm> CardPaymentForm::load(Connection& db, int formCode, const ProtectedStore& store) {
    return firstRow(db.query(QLatin1String(selectForms) + u"where FPG_CODIGO = :fpg"_s, {{u"fpg"_s, formCode}}), store);
}

// "rows 1" after the ordering leaves the lowest FPG_CODIGO of the operator.
std::optional<CardPaymentForm> CardPaymentForm::firstOfOperator(Connection& db, int operatorCode,
                                                                const ProtectedStore& store) {
    return firstRow(db.query(QLatin1String(selectForms) + u"where COD_OPERADORA = :op order by FPG_CODIGO rows 1"_s,
                             {{u"op"_s, operatorCode}}),
                    store);
}

void CardPaymentForm::storeDailyKey(Connection& db, const QString& plainKey, QDate day, ProtectedStore& store) {
    Params params{{u"fpg"_s, FPG_CODIGO},
                  {u"chave"_s, plainKey.isEmpty() ? QString() : store.protect(plainKey)},
                  {u"data"_s, day.startOfDay()}};
    QString sql = u"update FORMAPG set CHAVE_DIARIA = :chave, DATA_CHAVE = :data"_s;
    // The column and its parameter are added together, so a key already protected is not
    // rewritten.
    if (!integratorKeyProtected) {
        sql += u", COD_INTEGRADOR = :integrador"_s;
        params.insert(u"integrador"_s, store.protect(op.chaveIntegrador));
    }
    db.execute(sql + u" where FPG_CODIGO = :fpg"_s, params);
    // The fields change only after the update, so an execute that throws leaves them as loaded.
    chaveDiaria = plainKey;
    DATA_CHAVE = day;
    integratorKeyProtected = true;
}
