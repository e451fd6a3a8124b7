#pragma once
// A stand-alone boleto: a BOLETO row of no receivable, printed at once by
// the LB engine whatever the bank.

#include "boleto/screens/boletoengines.h"

#include <QDateTime>

class Connection;

struct StandAloneRequest {
    ConfBoleto conf;
    int empresa = 0;
    int cliente = 0;
    Currency valor;
    QDate vencimento;
    QString mensagem1;
    QString mensagem2;
    QDateTime runMark;
    QDate today;
};

// Stores the row.
void recordStandAlone(Connection& db, const StandAloneRequest& request);
// What the LB title gets for it.
BoletoToPrint standAloneToPrint(Connection& db, const StandAloneRequest& request);
