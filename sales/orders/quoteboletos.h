#pragma once
// The boletos of an order closed on the resellers' quote screen: one per
// receivable still owed (the down payment received at the closing gets
// none), numbered by the boleto configuration of the order's payment form
// (its company, BANCO, CARTEIRA and CONVENIO), printed on pre-printed forms
// or as titles of the LB boleto engine.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

class Connection;
class TextReport;
class TLBTitulo;

struct QuoteBoletos {
    // CONFBOLETO; all empty when the payment form has no configuration.
    struct Config {
        bool found = false;
        QString banco, agencia, digAgencia, conta, digConta, convenio, codCedente, digCodCedente, carteira, impressora,
            visualizar;
    } config;
    QString descricao, cgc, mensagem1, mensagem2;  // the company
    struct Payer {
        QString nome, cgc, cpf, endereco, bairro, cep, cidade, estado;  // billing data of the client
    } payer;
    struct Receivable {
        int ordem = 0, lcto = 0;
        QString numeroDocumento, nossoNumero;
        QDate vencimento;
        Currency owed;  // CTR_DEBITO less what was paid on it: what the boleto asks for
    };
    QList<Receivable> receivables;  // still owed, by CTR_ORDEM
};

// The order's receivables still owed with the nosso número each is to get.
QuoteBoletos readQuoteBoletos(Connection& db, int empresa, int numero);

// Why the boletos cannot be printed: the payer has no CEP, and the bank
// refuses such a title. Empty when they can.
QString boletosRefusal(const QuoteBoletos& boletos);

// Writes each receivable's nosso número and CTR_ENVIO := `today`.
void storeBoletoNumbers(Connection& db, int empresa, const QuoteBoletos& boletos, const QDate& today);

// The pre-printed forms: a page per receivable, 32 lines at 8 per inch.
TextReport boletosOnForms(const QuoteBoletos& boletos, const QDate& today);

// The title of one receivable for the LB engine.
void fillTitle(TLBTitulo& title, const QuoteBoletos& boletos, const QuoteBoletos::Receivable& r, const QDate& today);
