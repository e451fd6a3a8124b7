#include "boleto/screens/boletodelivery.h"

#include "boleto/engine/remittancefile.h"
#include "boleto/screens/boletonumbering.h"
#include "platform/db/connection.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>

using namespace Qt::StringLiterals;

qint64 markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file) {
    qint64 stamped = 0;
    for (qint64 id : ids)
        stamped += db.execute(
            u"update boleto set bol_envio = :envio, bol_arquivo = :arquivo where id_boleto = :id "
            "and bol_envio is null and bol_status = 'E'"_s,
            {{u"envio"_s, when}, {u"arquivo"_s, file.isEmpty() ? QVariant() : QVariant(file)}, {u"id"_s, id}});
    return stamped;
}

void putStoppedRemittancesInPlace(Connection& db, const QString& remittanceBase) {
    const ResultSet companies = db.query(u"select distinct empresa from confboleto"_s);
    for (const QVariantList& company : companies.rows) {
        const int empresa = company.at(0).toInt();
        const QDir folder(remittanceFolder(remittanceBase, empresa));
        for (const QString& waiting : folder.entryList({u"CB*.pendente"_s}, QDir::Files, QDir::Name)) {
            const std::optional<PendingRemittance> file = pendingRemittanceOf(waiting);
            if (!file) continue;
            const bool stored =
                db.value(u"select count(*) from boleto where emp_codigo = :emp and bol_inicio = :run "
                         "and bol_arquivo = :arquivo and bol_envio is not null"_s,
                         {{u"emp"_s, empresa}, {u"run"_s, file->runMark}, {u"arquivo"_s, file->fileName}})
                    .toInt() > 0;
            if (stored) putRemittanceInPlace(folder.filePath(file->fileName), file->suffix);
        }
    }
}

QList<UnsentBoleto> unsentBoletos(Connection& db) {
    const ResultSet result = db.query(
        u"select b.id_boleto, c.cli_nome, b.emp_codigo, b.bol_inicio from boleto b "
        "left join cliente c on c.cli_codigo = b.bol_codigo "
        "where b.id_boleto > 0 and b.bol_status = 'E' and b.bol_envio is null order by b.id_boleto"_s);
    QList<UnsentBoleto> unsent;
    for (const QVariantList& row : result.rows)
        unsent.append(
            {row.at(0).toLongLong(), row.at(1).toString().trimmed(), row.at(2).toInt(), row.at(3).toDateTime()});
    return unsent;
}

QStringList leftRemittanceFiles(Connection& db, const QString& remittanceBase, const QList<UnsentBoleto>& unsent) {
    QMap<int, QDateTime> firstRun;
    for (const UnsentBoleto& boleto : unsent)
        if (!firstRun.contains(boleto.company) || boleto.runMark < firstRun.value(boleto.company))
            firstRun.insert(boleto.company, boleto.runMark);
    QStringList left;
    for (auto company = firstRun.cbegin(); company != firstRun.cend(); ++company) {
        const QDir folder(remittanceFolder(remittanceBase, company.key()));
        for (const QFileInfo& file : folder.entryInfoList({u"CB*.TXT"_s}, QDir::Files, QDir::Name)) {
            if (file.lastModified() < company.value()) continue;
            const bool named =
                db.value(u"select count(*) from boleto where emp_codigo = :emp and bol_arquivo = :arquivo"_s,
                         {{u"emp"_s, company.key()}, {u"arquivo"_s, file.fileName()}})
                    .toInt() > 0;
            if (!named) left << QDir::toNativeSeparators(file.filePath());
        }
    }
    return left;
}

QString unsentBoletosNotice(const QList<UnsentBoleto>& unsent, const QStringList& leftFiles) {
    if (unsent.isEmpty()) return {};
    constexpr int Named = 6;
    QStringList named;
    for (const UnsentBoleto& boleto : unsent.mid(0, Named)) named << u"%1 (%2)"_s.arg(boleto.id).arg(boleto.customer);
    if (unsent.size() > Named) named << u"e mais %1"_s.arg(unsent.size() - Named);
    QString notice =
        u"Boletos emitidos que não foram para arquivo de remessa nem impressos: %1.\n"
        "Na lista eles aparecem marcados \"N\": marque e emita de novo para substituí-los."_s.arg(named.join(u", "_s));
    if (!leftFiles.isEmpty())
        notice += u"\nArquivo de remessa de um envio interrompido, que não deve ir ao banco: %1."_s.arg(
            leftFiles.join(u", "_s));
    return notice;
}
