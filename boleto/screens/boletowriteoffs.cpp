/*
 * Follows the write-offs a bank still has to be asked for, from the pending list to the stamp of
 * the file that asks. A row is pending while BOL_BAIXA is set and BOL_BAIXAARQ is empty; both
 * lists and the stamping update use that condition, so a stamped row drops out of the next list.
 * The notices only word the lists they are given.
 */
#include "boleto/screens/boletowriteoffs.h"

#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/confboleto.h"
#include "platform/db/connection.h"

using namespace Qt::StringLiterals;

namespace {

// A range on BOL_BAIXA, which its index serves, where "is not null" would
// read every boleto ever issued.
const QString PendingWriteOff = u"where b.bol_baixa >= :since and b.bol_baixaarq is null "_s;
// A null BOL_BAIXA fails the >= comparison, so unmarked boletos stay out without a null test. A
// mark earlier than this date would be missed.
const QDateTime Since(QDate(2000, 1, 1), QTime(0, 0));

// Gives entries such as "57 (NAME)" to namedFew; the name is trimmed so that no blanks stand
// before the bracket.
QString numbered(const QList<StoredBoleto>& boletos) {
    QStringList named;
    for (const StoredBoleto& b : boletos) named << u"%1 (%2)"_s.arg(b.ID_BOLETO).arg(b.CLI_NOME.trimmed());
    return namedFew(named);
}

}  // namespace

// The configuration's values are cut to the stored widths before comparing: a carteira "17-019" is
// looked for as "17-01", the text the boleto row holds.
QList<StoredBoleto> pendingWriteOffs(Connection& db, const ConfBoleto& conf) {
    // BOL_BANCO and BOL_CARTEIRA keep the first 3 and 5 characters, blank-filled.
    return storedBoletos(db,
                         PendingWriteOff +
                             u"and b.emp_codigo = :emp and trim(b.bol_banco) = :banco and "
                             "trim(b.bol_carteira) = :carteira order by b.bol_baixa, b.id_boleto"_s,
                         {{u"since"_s, Since},
                          {u"emp"_s, conf.EMPRESA},
                          {u"banco"_s, conf.BANCO.left(3).trimmed()},
                          {u"carteira"_s, conf.CARTEIRA.left(5).trimmed()}});
}

QList<StoredBoleto> pendingWriteOffs(Connection& db) {
    return storedBoletos(db, PendingWriteOff + u"order by b.bol_baixa, b.id_boleto"_s, {{u"since"_s, Since}});
}

// The update repeats the pending condition, so a request stamped by another run since the list was
// read keeps that run's file and mark. The answer can therefore be lower than the number of ids.
qint64 markWriteOffsSent(Connection& db, const QList<qint64>& ids, const QString& file, const QDateTime& runMark) {
    return updateEachBoleto(db, ids,
                            u"update boleto set bol_baixaarq = :arquivo, bol_baixarem = :run where id_boleto = :id "
                            "and bol_baixa is not null and bol_baixaarq is null"_s,
                            {{u"arquivo"_s, file}, {u"run"_s, runMark}});
}

QString pendingWriteOffsNotice(const QList<StoredBoleto>& writeOffs) {
    if (writeOffs.isEmpty()) return {};
    return u"Boletos registrados no banco que não valem mais (substituídos, cancelados ou de contas pagas ou "
           "excluídas): %1.\nO pedido de baixa de cada um vai no próximo arquivo de remessa do seu "
           "banco e carteira."_s.arg(numbered(writeOffs));
}

QString writeOffsAskedNotice(const QList<StoredBoleto>& writeOffs) {
    if (writeOffs.isEmpty()) return {};
    return u"Pedidos de baixa no arquivo: %1."_s.arg(numbered(writeOffs));
}

// The status test makes a second call harmless and keeps a replaced boleto from turning into a
// cancelled one. No transaction is opened here, so a caller with more to write must bring its own.
void cancelBoleto(Connection& db, qint64 id) {
    db.execute(u"update boleto set bol_status = :cancelled where id_boleto = :id and bol_status = :live"_s,
               {{u"cancelled"_s, CancelledBoleto}, {u"id"_s, id}, {u"live"_s, LiveBoleto}});
}
