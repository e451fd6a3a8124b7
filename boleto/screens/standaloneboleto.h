#pragma once
// A stand-alone boleto: a BOLETO row of no receivable, printed at once on
// its bank's engine, numbered on its account's sequence as every boleto of
// the account. It is stored before it prints, so no customer holds a boleto
// the database does not know, and it is printed again, never doubled, when
// its print was cut off.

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

// Stores the new boleto of the request, with the next nosso número of its
// account and its payer's cities, once its engine lays it out: a boleto the
// bank would refuse is not stored and takes no number. Answers it as its
// engine gets it.
BoletoToPrint storeStandAlone(Connection& db, BoletoEngines& engines, const StandAloneRequest& request);

// The live stand-alone boleto stored for the same charge (company, customer,
// value, due date, bank and portfolio), the latest; nothing when none.
std::optional<StoredBoleto> sameStandAlone(Connection& db, const StandAloneRequest& request);
// The question before a second boleto of that charge is made.
QString sameStandAloneQuestion(const StoredBoleto& stored);
