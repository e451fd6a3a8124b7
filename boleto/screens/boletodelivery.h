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

inline const QString LiveBoleto = QStringLiteral("E");
inline const QString ReplacedBoleto = QStringLiteral("S");
inline const QString CancelledBoleto = QStringLiteral("C");

// Stamps the boletos sent now; `file`: the remittance file they are in.
// Answers how many were stamped: one sent before, or replaced, is not.
qint64 markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file = {});

// The files of runs that stopped before their end, in the companies'
// remittance folders (under `remittanceBase`). One whose run stored its
// boletos (or write-offs) as sent in it is put in place. One whose run
// stored nothing never goes to the bank: when no run of its company is
// writing a file now, it and the empty file that held its name are removed.
// Answers the names left behind that could not be removed.
QStringList putStoppedRemittancesInPlace(Connection& db, const QString& remittanceBase);

// A boleto of a receivable issued, still live, that never went out.
struct UnsentBoleto {
    qint64 id = 0;
    QString customer;
    int company = 0;
    QDateTime runMark;
};
QList<UnsentBoleto> unsentBoletos(Connection& db);

// What the issue screen tells of them and of the files a stopped run left
// that could not be removed; empty when there is nothing to tell.
QString unsentBoletosNotice(const QList<UnsentBoleto>& unsent, const QStringList& leftFiles);
// The first names of a list, and how many more.
QString namedFew(const QStringList& names);
