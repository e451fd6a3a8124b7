#pragma once
// The header of a document on the invoice emission screen: a new header
// when the company is chosen, the recipient (customer or supplier by the
// CFOP's type) copied into it, and the checks made on the way.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class Connection;
class DocumentRow;

// Draws the next document number (generator orcamento_id), stores the new
// ORCAMENTO row and the company's EMP_ORCAMENTO; answers the number. The
// document is dated `hoje`, the computer's day as every sale; its exit is
// proposed for `saida`, the state's day, as the note's other times.
int CriaCabecalho(Connection& db, const DocumentRow& empresa, QDate hoje, QDate saida);

// A document made on the emission screen and given up before it was saved
// (no order or invoice number, no receivable) is not kept: its header, items,
// instalments, payment line and references go, so nothing is left to invoice.
void DescartaDocumentoNaoSalvo(Connection& db, int empresa, int orcamento);

// CFO_TIPO "S" and "R" name a customer; any other a supplier.
bool DestinatarioCliente(const QString& cfoTipo);

// The customer at or over a positive credit limit is stopped.
bool SaldoInsuficiente(Currency limite, Currency saldo);

// ONF_CLICNPJ and ONF_CLIINSCR: the CPF when the CNPJ has fewer than 12 digits.
QVariantMap DocumentoDestinatario(const QString& cgc, const QString& cpf, const QString& inscricao);

struct Destinatario {
    bool encontrado = false;
    QVariantMap cabecalho;  // header columns copied from the register
    QString ibge;  // CID_IBGE of the recipient's city
    QString estadoCidade;  // CID_ESTADO
    bool saldoAberto = false;  // a customer from code 2 on
    Currency limite, saldo;
    int formaPagamento = 0;  // FPG_FORMAPG of the customer
    int vendedor = 0;  // FUN_CODIGO of the customer
    QDate vencimento;  // CLI_VENCIMENTO
};

Destinatario LeDestinatario(Connection& db, int codigo, bool cliente);

// The CFOP the document takes for the recipient: the counterpart for another
// state when the CFOP names one, else unchanged.
QString CfopDoDestinatario(const QString& cfop, const QString& contraUf, bool interestadual);
