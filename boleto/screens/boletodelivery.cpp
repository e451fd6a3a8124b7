#include "boleto/screens/boletodelivery.h"

#include "boleto/engine/remittancefile.h"
#include "boleto/screens/boletonumbering.h"
#include "boleto/screens/storedboleto.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

qint64 markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file) {
    return updateEachBoleto(db, ids,
                            u"update boleto set bol_envio = :envio, bol_arquivo = :arquivo where id_boleto = :id "
                            "and bol_envio is null and bol_status = 'E'"_s,
                            {{u"envio"_s, when}, {u"arquivo"_s, file.isEmpty() ? QVariant() : QVariant(file)}});
}

namespace {

// Whether a run stored boletos, or write-off requests, as sent in the file.
bool storedIn(Connection& db, int empresa, const QDateTime& run, const QString& file) {
    return db.value(
                 u"select count(*) from boleto where emp_codigo = :emp and ((bol_inicio = :run and "
                 "bol_arquivo = :arquivo and bol_envio is not null) or (bol_baixarem = :run and "
                 "bol_baixaarq = :arquivo))"_s,
                 {{u"emp"_s, empresa}, {u"run"_s, run}, {u"arquivo"_s, file}})
               .toInt() > 0;
}

bool namedByABoleto(Connection& db, int empresa, const QString& file) {
    return db.value(
                 u"select count(*) from boleto where emp_codigo = :emp and "
                 "(bol_arquivo = :arquivo or bol_baixaarq = :arquivo)"_s,
                 {{u"emp"_s, empresa}, {u"arquivo"_s, file}})
               .toInt() > 0;
}

// Every run writing a file holds its configuration row, whose number it
// moved, until it stores the file or gives it up: none of the company's rows
// held, none of its runs is writing now.
bool noRunWriting(Connection& db, int empresa) {
    TransactionGuard transaction(db);
    try {
        db.query(u"select empresa from confboleto where empresa = :emp with lock"_s, {{u"emp"_s, empresa}});
    } catch (const DatabaseError& e) {
        if (e.reason() == DatabaseError::Reason::LockConflict) return false;
        throw;
    }
    return true;  // the transaction gives the rows back unchanged
}

}  // namespace

QStringList putStoppedRemittancesInPlace(Connection& db, const QString& remittanceBase) {
    QStringList left;
    const ResultSet companies = db.query(u"select distinct empresa from confboleto"_s);
    for (const QVariantList& company : companies.rows) {
        const int empresa = company.at(0).toInt();
        const QDir folder(remittanceFolder(remittanceBase, empresa));
        QStringList dead;
        for (const QString& waiting : folder.entryList({u"CB*.pendente"_s}, QDir::Files, QDir::Name)) {
            const std::optional<PendingRemittance> file = pendingRemittanceOf(waiting);
            if (!file) continue;
            if (storedIn(db, empresa, file->runMark, file->fileName))
                putRemittanceInPlace(folder.filePath(file->fileName), file->suffix);
            else dead << waiting;
        }
        // A file cut off while it was being written whole, under a name of
        // its own beside the waiting one: its run stored nothing.
        dead << folder.entryList({u"CB*.pendente.*"_s}, QDir::Files, QDir::Name);
        // No remittance file is empty: an empty one only held a name.
        for (const QFileInfo& held : folder.entryInfoList({u"CB*.TXT"_s}, QDir::Files, QDir::Name))
            if (held.size() == 0 && !namedByABoleto(db, empresa, held.fileName())) dead << held.fileName();
        if (dead.isEmpty() || !noRunWriting(db, empresa)) continue;
        // A run that starts now claims other names: these are left alone by it.
        for (const QString& name : dead)
            if (!QFile::remove(folder.filePath(name))) left << QDir::toNativeSeparators(folder.filePath(name));
    }
    return left;
}

QList<UnsentBoleto> unsentBoletos(Connection& db) {
    const ResultSet result = db.query(
        u"select b.id_boleto, c.cli_nome, b.emp_codigo, b.bol_inicio from boleto b "
        "left join cliente c on c.cli_codigo = b.bol_codigo "
        "where b.id_boleto > 0 and b.ctr_lcto <> 0 and b.bol_status = 'E' and b.bol_envio is null "
        "order by b.id_boleto"_s);
    QList<UnsentBoleto> unsent;
    for (const QVariantList& row : result.rows)
        unsent.append(
            {row.at(0).toLongLong(), row.at(1).toString().trimmed(), row.at(2).toInt(), row.at(3).toDateTime()});
    return unsent;
}

QString unsentBoletosNotice(const QList<UnsentBoleto>& unsent, const QStringList& leftFiles) {
    QStringList notice;
    if (!unsent.isEmpty()) {
        QStringList named;
        for (const UnsentBoleto& boleto : unsent) named << u"%1 (%2)"_s.arg(boleto.id).arg(boleto.customer);
        notice << u"Boletos emitidos que não foram para arquivo de remessa nem impressos: %1.\n"
                  "Na lista eles aparecem marcados \"N\": marque e emita de novo para substituí-los."_s.arg(
                      namedFew(named));
    }
    if (!leftFiles.isEmpty())
        notice << u"Arquivo de remessa de um envio interrompido, que não deve ir ao banco: %1."_s.arg(
            leftFiles.join(u", "_s));
    return notice.join(u'\n');
}

QString namedFew(const QStringList& names) {
    constexpr int Named = 6;
    QStringList shown = names.mid(0, Named);
    if (names.size() > Named) shown << u"e mais %1"_s.arg(names.size() - Named);
    return shown.join(u", "_s);
}
