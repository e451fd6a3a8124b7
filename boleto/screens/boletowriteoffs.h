#pragma once
// Boletos the bank holds live that no longer stand for a debt here: replaced
// by a later boleto, cancelled, or their receivable paid here (in whole or
// in part), deleted or taken back. Each is asked off in the next remittance
// file of its bank and portfolio (a write-off request), and is named to the
// operator until then. The database marks them as the debt ends, whatever
// screen ends it.

#include "boleto/screens/storedboleto.h"

#include <QDateTime>
#include <QList>

class Connection;
struct ConfBoleto;

// The write-offs still to ask of the bank and portfolio of `conf`, oldest first.
QList<StoredBoleto> pendingWriteOffs(Connection& db, const ConfBoleto& conf);
// Every company's, oldest first.
QList<StoredBoleto> pendingWriteOffs(Connection& db);

// Stamps the requests written into `file` by the run `runMark`. Answers how
// many were stamped: one another run asked for meanwhile is not.
qint64 markWriteOffsSent(Connection& db, const QList<qint64>& ids, const QString& file, const QDateTime& runMark);

// What the issue screen tells of them; empty when there are none.
QString pendingWriteOffsNotice(const QList<StoredBoleto>& writeOffs);
// What the success of a file says of the write-offs it asked for; empty for none.
QString writeOffsAskedNotice(const QList<StoredBoleto>& writeOffs);

// The boleto no longer stands for its debt: cancelled, and asked off when
// the bank registered it. One no longer live stays as it is.
void cancelBoleto(Connection& db, qint64 id);
