#pragma once
// A stand-alone boleto: a BOLETO row of no receivable, printed at once by
// the LB engine whatever the bank. It is stored before it prints, so no
// customer holds a boleto the database does not know.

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

// What the LB title gets for it: a nosso número of its own, the next value
// of the boleto generator, so that no two boletos share one.
BoletoToPrint standAloneToPrint(Connection& db, const StandAloneRequest& request);
// Stores the row of the boleto about to print, with its number.
void recordStandAlone(Connection& db, const StandAloneRequest& request, const BoletoToPrint& print);
