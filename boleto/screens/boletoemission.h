#pragma once
// The emission of one issue run: every boleto of the run printed, or
// collected into the bank's remittance file and optionally printed after it,
// each with the same nosso número. The file also asks the bank to write off
// its boletos that no longer stand for a debt here.

#include "boleto/screens/boletoengines.h"

#include <QDateTime>

class Connection;

struct EmissionRequest {
    ConfBoleto conf;  // the row in use
    QDateTime runMark;
    QDate today;
    Currency jurosAoDia;
    QString mensagem1;
    QString mensagem2;
    bool remessa = false;  // "Arquivo de Remessa"
    bool imprimirAposRemessa = false;  // "Remessa com Impressão"
    QString remittanceBase;  // folder holding the remessa<cc> folders
};

struct EmissionResult {
    QString refused;  // why nothing was done
    QString remittancePath;  // the file written
    QList<StoredBoleto> writeOffs;  // asked off in it
    QString remittanceFailure;  // why the file, or its number, was not stored
    QString failure;  // the engine's message that stopped the printing
    QList<qint64> printed;  // boletos printed before it stopped
};

// Whether the row's bank can have a remittance file; the refusal otherwise.
QString remittanceRefusal(const ConfBoleto& conf);

EmissionResult emitRun(Connection& db, BoletoEngines& engines, const EmissionRequest& request);
