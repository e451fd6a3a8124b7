#pragma once
// One boleto configuration row (CONFBOLETO): the payee's bank, portfolio,
// agreement, agency and account, the printer, preview choice and counters.

#include <QList>
#include <QString>

#include <optional>

class Connection;

struct ConfBoleto {
    int EMPRESA = 0;
    QString BANCO;
    QString CARTEIRA;
    QString CONVENIO;
    QString AGENCIA;
    QString DIGAGENCIA;
    QString CONTA;
    QString DIGCONTA;
    QString CODCEDENTE;
    QString DIGITOCODCED;
    QString IMPRESSORA;
    QString VISUALIZAR;
    int SEQUENCIA = 0;
    int NUMARQ = 0;

    // "BANCO - CARTEIRA", as the "Carteira" boxes show a row.
    QString chave() const;
    // The payee's code as the bank layouts print, code and file it. SICOOB's
    // client code ends in its check digit: the "D" typed apart is that digit.
    QString codigoCedente() const;
    // The collection modality: one for every boleto of the account, printed
    // in the bar code as the remittance file registers it. SICOOB's is
    // "01", registered simple collection; Banco do Brasil's is the variation
    // of the carteira ("17-19": 19).
    QString modalidade() const;
};

// A company's rows, in key order.
QList<ConfBoleto> confBoletosOf(Connection& db, int empresa);
// The row a stored boleto was issued with.
std::optional<ConfBoleto> confBoletoOfBoleto(Connection& db, int empresa, const QString& banco,
                                             const QString& carteira);
// Why the row cannot be stored (a SICOOB client code that with its "D" is
// not 1 to 7 digits, a "Nosso Número" behind the numbers the account
// issued); empty when it can.
QString confBoletoRefusal(Connection& db, const ConfBoleto& row);
// The highest nosso número issued on the account of the row (its company,
// bank and carteira); 0 for none.
int lastNossoNumeroIssued(Connection& db, const ConfBoleto& row);
// Takes the next `count` nosso números of the row's account and answers the
// first: SEQUENCIA is the last one issued, moved on in the caller's
// transaction, so a run that is refused or given up takes none, and a run of
// another terminal at the same time waits for this one or is refused.
int takeNossoNumeros(Connection& db, const ConfBoleto& row, int count);
// Moves the row's NUMARQ on by one in one statement and answers the new
// number; two terminals never get the same.
int advanceFileNumber(Connection& db, const ConfBoleto& row);
