#pragma once
// Whether an issued boleto went out: written into a remittance file or
// printed (BOL_ENVIO, and the file in BOL_ARQUIVO). A boleto issued by a run
// that stopped before its file or its print is stored but not sent; the
// issue screen names it, and issuing its receivable again replaces it
// (BOL_STATUS "S").

#include <QDateTime>
#include <QList>
#include <QString>

class Connection;

inline const QString ReplacedBoleto = QStringLiteral("S");

// Stamps the boletos sent now; `file`: the remittance file they are in.
void markBoletosSent(Connection& db, const QList<qint64>& ids, const QDateTime& when, const QString& file = {});

// The boletos of receivables issued and still live that never went out, in
// number order, each as "number (customer)".
QStringList unsentBoletos(Connection& db);
// What the issue screen tells of them; empty when there are none.
QString unsentBoletosNotice(const QStringList& unsent);
