#pragma once
// A stand-alone boleto: a BOLETO row of no receivable, printed at once by
// the LB engine whatever the bank. It is stored before it prints, so no
// customer holds a boleto the database does not know, and it is printed
// again, never doubled, when its print was cut off.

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

// The new boleto of the request, not yet stored (insertBoleto stores it), as
// the LB title gets it: a nosso número of its own, the next value of the
// boleto generator, so that no two boletos share one, and its payer's cities.
BoletoToPrint newStandAlone(Connection& db, const StandAloneRequest& request);

// The live stand-alone boleto stored for the same charge (company, customer,
// value, due date, bank and portfolio), the latest; nothing when none.
std::optional<StoredBoleto> sameStandAlone(Connection& db, const StandAloneRequest& request);
// The question before a second boleto of that charge is made.
QString sameStandAloneQuestion(const StoredBoleto& stored);
