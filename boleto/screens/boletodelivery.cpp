#include "boleto/screens/boletodelivery.h"

#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

void markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file) {
    for (qint64 id : ids)
        db.execute(
            u"update boleto set bol_envio = :envio, bol_arquivo = :arquivo where id_boleto = :id "
            "and bol_envio is null"_s,
            {{u"envio"_s, when}, {u"arquivo"_s, file.isEmpty() ? QVariant() : QVariant(file)}, {u"id"_s, id}});
}

QStringList unsentBoletos(Connection& db) {
    const ResultSet result = db.query(
        u"select b.id_boleto, c.cli_nome from boleto b left join cliente c on c.cli_codigo = b.bol_codigo "
        "where b.id_boleto > 0 and b.bol_status = 'E' and b.bol_envio is null order by b.id_boleto"_s);
    QStringList unsent;
    for (const QVariantList& row : result.rows)
        unsent << u"%1 (%2)"_s.arg(row.at(0).toLongLong()).arg(row.at(1).toString().trimmed());
    return unsent;
}

QString unsentBoletosNotice(const QStringList& unsent) {
    if (unsent.isEmpty()) return {};
    constexpr int Named = 6;
    QStringList named = unsent.mid(0, Named);
    if (unsent.size() > Named) named << u"e mais %1"_s.arg(unsent.size() - Named);
    return u"Boletos emitidos que não foram para arquivo de remessa nem impressos: %1.\n"
           "Na lista eles aparecem marcados \"N\": marque e emita de novo para substituí-los."_s.arg(
               named.join(u", "_s));
}
