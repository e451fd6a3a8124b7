#pragma once
// The issue screen's work list: the receivables of one company in a period
// with something still owed on them, each with its mark. "T" issues the row,
// "F" leaves it, "J" tells a receivable issued and sent before (left unless
// marked again), "N" one whose boleto was issued but never sent, or was
// replaced or deleted since (issuing it replaces that boleto).

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class Connection;

struct WorkListRow {
    int EMP_CODIGO = 0;
    int CTR_LCTO = 0;
    int CLI_CODIGO = 0;
    QString CLI_NOME;
    Currency CTR_DEBITO;
    Currency CTR_CREDITO;  // paid on it so far
    Currency CTR_DESCONTO;
    QDate CTR_VENCTO;
    QString CTR_NOSSONUM;
    QString CTR_ENVIAR;
    bool listedSent = false;  // listed "J": the operator saw it issued and sent
    QString CID_NOME;
    QString CID_NOMECOB;

    // What is still owed on the entry: what its boleto asks for.
    Currency owed() const { return CTR_DEBITO - CTR_CREDITO; }
};

struct WorkListCriteria {
    int empresa = 0;
    QDate de;
    QDate ate;
    bool porDataEmissao = false;  // CTR_DATA in place of CTR_VENCTO
    std::optional<int> cliente;
};

// In customer, due date and receivable order.
QList<WorkListRow> loadWorkList(Connection& db, const WorkListCriteria& criteria);

// The receivables of one sales document with something still owed on them,
// by instalment, each marked to be issued.
QList<WorkListRow> documentWorkList(Connection& db, int empresa, int orcamento);

// The list read again (`stored`) after a run was refused: a row still as
// the operator saw it in `shown` keeps his mark; one changed since (paid,
// issued, its amount or due date) shows as stored, to be marked again.
QList<WorkListRow> withMarksKept(const QList<WorkListRow>& shown, QList<WorkListRow> stored);

inline const QString NotSentMark = QStringLiteral("N");

// The receivable's own boleto (CTR_IDBOLETO): none named (never issued, or
// issued before boletos were known to go out), live and sent, or not sent.
enum class ReceivableBoleto { None, Sent, NotSent };

// The listed mark of a receivable.
QString workListMark(const QString& ctrEnviar, const QDate& ctrEnvio, ReceivableBoleto boleto = ReceivableBoleto::None);

// Space: "T" becomes "F", anything else "T". F11 on a customer's rows: "F"
// and "N" become "T", "T" and "J" become "F".
QString toggledMark(const QString& mark);
QString customerFlippedMark(const QString& mark);
