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
};

// A company's rows, in key order.
QList<ConfBoleto> confBoletosOf(Connection& db, int empresa);
// The row a stored boleto was issued with.
std::optional<ConfBoleto> confBoletoOfBoleto(Connection& db, int empresa, const QString& banco,
                                             const QString& carteira);
// Moves the row's NUMARQ on by one in one statement and answers the new
// number; two terminals never get the same.
int advanceFileNumber(Connection& db, const ConfBoleto& row);
