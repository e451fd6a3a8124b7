#pragma once
// A closed order or a saved quote of the quote screens as their prints read
// it: the company, the document with its client, salesperson and payment
// form, the items, the instalments typed and, after an order, the order's
// receivables as they stand.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class Connection;

struct QuotePrintData {
    // The company (EMPRESA).
    QString descricao, fantasia, empEndereco, empBairro, empTelefone, empFax, empNumero, mensagem, mensagem1, loja;
    int numero = 0;  // the document number
    int pedido = 0;  // the order number; 0 for a quote
    QDate data;  // ORC_DATA
    int cliente = 1;
    QString nome, endereco, endNumero, bairro, telefone, cidade;  // ORC_*, the document's city
    QString clienteEndNumero, cgc, cpf;  // CLIENTE
    QString vendedor;  // FUN_NOME
    QString formaPagamento, credito;  // FPG_DESCRICAO, FPG_CREDITO
    Currency desconto, frete;  // ORC_DESCONTO, ONF_VALORFRETE
    int nota = 0;  // ONF_NOTA
    QString observacoes;  // ORC_PEDOBS
    struct Item {
        int codigo = 0;
        QString descricao, aplicacao;
        Currency quantidade, unitario, total, altura, acrescimo;
    };
    std::vector<Item> items;
    struct Instalment {
        int ordem = 0;
        QDate vencimento;
        Currency valor;
    };
    std::vector<Instalment> instalments;  // PAGAMENTO
    struct Receivable {
        int ordem = 0;  // 0: the down payment
        int lcto = 0;
        QString titular;
        QDate data, vencimento;
        Currency debito;
    };
    std::vector<Receivable> receivables;  // RECEBER of an order, by CTR_ORDEM

    bool isOrder() const { return pedido > 0; }
};

// The document `numero` of company `empresa`; `pedido` is the order number
// the closing gave it (0 for a quote).
QuotePrintData readQuotePrintData(Connection& db, int empresa, int numero, int pedido);

// dd/MM/yyyy, as the prints show dates.
QString printDate(const QDate& date);
// `value` in `digits` digits with leading zeros.
QString zeroPadded(qint64 value, int digits);
