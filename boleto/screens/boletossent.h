#pragma once
// The boletos that went out in a period, each with its state at the bank, and
// what the boletos-sent screen does with one: delete it, cancel one the bank
// registered (asked off), issue one again.

#include "boleto/screens/boletoengines.h"

#include <QList>

class Connection;

// Every company's boletos with BO_DATA in the period that went out (in a
// remittance file or printed), and those still live that never did, which
// can be printed or deleted here; by run and name. One replaced or cancelled
// before it went out never reached anyone and is not listed.
QList<StoredBoleto> boletosSent(Connection& db, const QDate& de, const QDate& ate);

// What became of the boleto: "Não enviado", "Impresso", the remittance file
// that registered it, or replaced or cancelled with its write-off at the bank.
QString boletoSituation(const StoredBoleto& boleto);
// Whether it is out and live: what the list's total counts.
bool outAndLive(const StoredBoleto& boleto);

// Why the row cannot be deleted or issued again; empty when it can.
QString sentBoletoRefusal(const StoredBoleto& boleto);
// Why it cannot be issued again: as above, or no longer live.
QString reissueRefusal(const StoredBoleto& boleto);
// Why it cannot be deleted: as above, or one the bank registered, no longer
// live, which stays on record with its write-off.
QString deleteRefusal(const StoredBoleto& boleto);

// "Excluir", on the boleto as stored now: one the bank registered and still
// holds live is kept, cancelled and asked off; any other is deleted.
struct Deletion {
    bool cancelled = false;
    QString refusal;  // nothing was done
};
Deletion deleteSentBoleto(Connection& db, qint64 id);

// The boleto issued again as first printed: its configuration, payee and
// nosso número. Nothing when no configuration of its company, bank and
// portfolio is left.
std::optional<BoletoToPrint> reissue(Connection& db, const StoredBoleto& boleto);
