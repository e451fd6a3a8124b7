#pragma once
// What printing a boleto reads: the BOLETO row, the payee (EMPRESA) and the
// payer (CLIENTE with the name of its billing city).

#include "platform/text/currency.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Connection;

struct StoredBoleto {
    qint64 ID_BOLETO = 0;  // 0 for a stand-alone boleto of the old fixed number
    int BOL_BOLETO = 0;
    int BOL_CODIGO = 0;
    Currency BOL_VALOR;
    Currency BOL_DESCONTO;
    QDate BO_DATA;
    QDate BOL_VENCTO;
    int EMP_CODIGO = 0;
    QString CID_NOME;
    QString CID_NOMECOB;
    QDateTime BOL_INICIO;
    QString BOL_INS1;
    QString BOL_INS2;
    Currency BOL_MORADIA;
    QString BOL_BANCO;
    QString BOL_CARTEIRA;
    QString BOL_NDOC;
    QString BOL_STATUS;  // "E" live, "S" replaced by a later boleto, "C" cancelled
    int CTR_LCTO = 0;  // 0 for a stand-alone boleto
    QDateTime BOL_ENVIO;  // when it went out, in a file or printed
    QString BOL_ARQUIVO;  // the remittance file that registered it at the bank
    QDateTime BOL_BAIXA;  // when its write-off at the bank became due
    QString BOL_BAIXAARQ;  // the remittance file that asked for it
    QString CLI_NOME;  // the customer's, as listed

    bool live() const;
    bool standAlone() const { return CTR_LCTO == 0; }
    // Registered at the bank by a remittance file.
    bool atTheBank() const { return BOL_ENVIO.isValid() && !BOL_ARQUIVO.isEmpty(); }
    bool writeOffPending() const { return BOL_BAIXA.isValid() && BOL_BAIXAARQ.isEmpty(); }
};

// The boletos of "boleto b left join cliente c" that `whereAndOrder`
// ("where ... order by ...") selects.
QList<StoredBoleto> storedBoletos(Connection& db, const QString& whereAndOrder, const QVariantMap& params = {});

// Stores a new boleto as it is filled: live, not yet sent.
void insertBoleto(Connection& db, const StoredBoleto& boleto);

// The boletos of one run, in ascending number.
QList<StoredBoleto> boletosOfRun(Connection& db, const QDateTime& runMark);
std::optional<StoredBoleto> boletoById(Connection& db, qint64 id);

// Runs `update` (its row named by ":id") for each of `ids`, with `params`;
// the rows it changed, so a caller sees those another terminal took first.
qint64 updateEachBoleto(Connection& db, const QList<qint64>& ids, const QString& update, QVariantMap params);

struct Payee {
    QString nome;  // EMP_DESCRICAO
    QString cnpj;  // EMP_CGC
};
std::optional<Payee> payeeOf(Connection& db, int empresa);

struct Customer {
    int CLI_CODIGO = 0;
    QString CLI_NOME, CLI_CPF, CLI_CGC, CLI_ENDERECO, CLI_ENDNUMERO, CLI_BAIRRO, CLI_CEP, CLI_ESTADO;
    QString CLI_CODEND, CLI_COBBAIRRO, CLI_COBCEP, CLI_CODESTADO;
    QString cidade;  // CIDADE by CID_CODIGO
    QString cidadeCobranca;  // CIDADE by CLI_COBCID
};
std::optional<Customer> customerOf(Connection& db, int code);

// Text without ".", "-", "/" and "\" (CPF, CNPJ).
QString TiraMascara(const QString& text);

// The payer's document: the CNPJ when CLI_CGC holds one, else the CPF.
struct PayerDocument {
    QString digits;
    bool legalPerson = false;
};
PayerDocument payerDocument(const Customer& customer);

// The payer's address as the customer's register holds it now: the billing
// one, city and all, when it has a street.
struct PayerAddress {
    QString rua;  // LB: street and number in one
    QString logradouro;  // ZEDu: street
    QString numero;  // ZEDu: number
    QString bairro;
    QString cep;  // eight digits; empty when the customer has none
    QString cidade, estado;
};
PayerAddress payerAddress(const Customer& customer);

// The refusal of boletos whose payers have no UF, naming each payer once.
QString missingUfMessage(const QStringList& payers);

// Why the bank would refuse the boletos of these customers: the payers whose
// address has no CEP, and those whose address has no UF, by name; empty when
// it takes them all.
QString payerRefusal(Connection& db, const QList<int>& customers);
