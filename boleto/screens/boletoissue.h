#pragma once
// One run of the issue screen: the BOLETO rows of the marked receivables and
// the receivables' marks, written in one transaction. The boletos are then
// printed or remitted from what this answers.

#include "boleto/screens/confboleto.h"
#include "boleto/screens/worklist.h"

#include <QDateTime>

struct IssueOptions {
    ConfBoleto conf;  // the row in use
    QDateTime runMark;  // BOL_INICIO of every row of the run
    QDate today;
    bool somar = false;  // one boleto per customer, due on `vencimento`
    QDate vencimento;
    Currency jurosAoDia;  // percent per day, as typed
    QString mensagem1;
    QString mensagem2;
    // A sales document's boletos: each names its receivable's manual order
    // number, else its note (BOL_NDOC).
    bool vendas = false;
};

// A BOLETO row as written.
struct IssuedBoleto {
    qint64 ID_BOLETO = 0;
    int BOL_BOLETO = 0;  // the nosso número, of the account's sequence
    int BOL_CODIGO = 0;
    Currency BOL_VALOR;
    Currency BOL_DESCONTO;
    QDate BOL_VENCTO;
    int EMP_CODIGO = 0;
    int CTR_LCTO = 0;
    QString CID_NOME;
    QString CID_NOMECOB;
    QString BOL_NDOC;
};

// Writes the run for the rows marked "T", in list order; the boletos come
// back in ascending number, not yet sent, numbered on the account's
// sequence. A receivable issued again has its earlier boleto replaced.
// Nothing is written when anything fails.
QList<IssuedBoleto> issueBoletos(Connection& db, const QList<WorkListRow>& rows, const IssueOptions& options);
