#pragma once
// The boletos sent in a period, and the ones the boletos-sent screen can
// delete or issue again: those of a receivable run (with an ID_BOLETO).

#include "boleto/screens/boletoengines.h"

#include <QList>

class Connection;

struct SentBoleto {
    StoredBoleto boleto;
    QString CLI_NOME;
};

// Every company's boletos with BO_DATA in the period, by run and name.
QList<SentBoleto> boletosSent(Connection& db, const QDate& de, const QDate& ate);

// Why the row cannot be deleted or issued again; empty when it can.
QString sentBoletoRefusal(const StoredBoleto& boleto);
// Why it cannot be issued again: as above, or replaced by a later boleto.
QString reissueRefusal(const StoredBoleto& boleto);
void deleteSentBoleto(Connection& db, const StoredBoleto& boleto);

// The boleto issued again as first printed: its configuration, payee and
// nosso número. Nothing when no configuration of its company, bank and
// portfolio is left.
std::optional<BoletoToPrint> reissue(Connection& db, const StoredBoleto& boleto);
