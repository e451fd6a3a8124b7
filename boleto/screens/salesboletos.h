#pragma once
// The boletos of a sales document's receivables, printed when its note is
// saved or its order closed. They are issued as a run of the issue screen
// issues them (a BOLETO row each, numbered on the account's own sequence,
// the receivable's earlier boleto replaced) and handed to the bank's engine
// as every other boleto of the account: each prints and codes what the
// bank's remittance file registers. A receivable whose live boleto still
// asks what it owes, due the same day, on the same account, keeps it and
// gets it printed again.

#include "boleto/screens/boletoengines.h"

#include <QDateTime>
#include <QHash>

#include <optional>

class Connection;

// The account a sales document's boletos are issued on: the company's
// configuration row of the bank, carteira and convênio of the document's
// payment form.
struct DocumentAccount {
    std::optional<ConfBoleto> conf;
    QString missing;  // why there is none
};
DocumentAccount documentAccount(Connection& db, int empresa, int orcamento);

struct SalesBoletosRequest {
    ConfBoleto conf;  // the payment form's account
    int empresa = 0;
    int orcamento = 0;  // the document
    QDateTime runMark;  // BOL_INICIO of the boletos it issues
};

// Why the bank would refuse the document's boletos (payers of the address
// they print without CEP or UF, by name); empty when it takes them.
QString salesBoletosRefusal(Connection& db, int empresa, int orcamento);

// A boleto for each receivable of the document still owed, by instalment,
// as its engine gets them: the new ones issued in one transaction, with the
// company's two boleto messages as instructions.
QList<BoletoToPrint> issueSalesBoletos(Connection& db, const SalesBoletosRequest& request);

// Each boleto's nosso número as its bank prints it, by its receivable
// (CTR_LCTO): what the pre-printed forms show.
QHash<int, QString> printedNossoNumeros(BoletoEngines& engines, const QList<BoletoToPrint>& boletos);

// Stamps the boletos printed: gone out, printed (no remittance file).
void markSalesBoletosPrinted(Connection& db, const QList<BoletoToPrint>& boletos);

// Issues the document's boletos and prints them on the laser printer, all
// in one job of their engine. Answers the failure that stopped it; empty
// when printed, or when the print dialog was cancelled (the boletos stay
// issued, not sent, and print again the next time).
QString printSalesBoletos(Connection& db, BoletoEngines& engines, const SalesBoletosRequest& request);
