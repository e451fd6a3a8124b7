#pragma once
// Whether an issued boleto went out: written into a remittance file or
// printed (BOL_ENVIO, and the file in BOL_ARQUIVO). A boleto issued by a run
// that stopped before its file or its print is stored but not sent; the
// issue screen names it, and issuing its receivable again replaces it
// (BOL_STATUS "S").

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class Connection;

inline const QString ReplacedBoleto = QStringLiteral("S");

// Stamps the boletos sent now; `file`: the remittance file they are in.
// Answers how many were stamped: one sent before, or replaced, is not.
qint64 markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file = {});

// The files of runs that stored their boletos as sent in them and stopped
// before putting them in place, in the companies' remittance folders (under
// `remittanceBase`): put in place now. A waiting file whose run stored
// nothing stays where the bank never takes it.
void putStoppedRemittancesInPlace(Connection& db, const QString& remittanceBase);

// A boleto of a receivable issued, still live, that never went out.
struct UnsentBoleto {
    qint64 id = 0;
    QString customer;
    int company = 0;
    QDateTime runMark;
};
QList<UnsentBoleto> unsentBoletos(Connection& db);

// The names a run that stopped after writing its file and before storing it
// left held (empty files) in the companies' remittance folders (under
// `remittanceBase`): written since the first unsent boleto's run of the
// company and named by no boleto. Their boletos read as not sent and are
// issued again.
QStringList leftRemittanceFiles(Connection& db, const QString& remittanceBase, const QList<UnsentBoleto>& unsent);

// What the issue screen tells of them; empty when there are none.
QString unsentBoletosNotice(const QList<UnsentBoleto>& unsent, const QStringList& leftFiles);
