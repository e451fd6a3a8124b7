#pragma once
// The weighing counter's order prints that do not go through a report form:
// which print a closed sale gets, the 32-column ticket of roll printers and
// the full-page text order of dot-matrix printers.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <vector>

class TextReport;

enum class CounterPrint { A4, Receipt, Ticket, TextOrder };

// EMP_TIPOPEDIDO 2 is the A4 preview whatever the printer; "LX" roll
// printers take the ticket; 3 the receipt report; the rest the text order.
CounterPrint counterPrintFor(int tipoPedido, const QString& bobinaM);

struct OrderPrintData {
    QString fantasia, telefone;  // the company's
    QString descricao, endereco, bairro;  // the company's
    int pedido = 0;  // the order number drawn by the closing; 0 for a quote
    int numero = 0;  // the document's
    QDate data;
    int cliente = 1;
    QString nome, clienteTelefone;
    QString cpf, clienteEndereco, clienteBairro, cidade, vendedor;
    struct Item {
        int codigo = 0;
        QString descricao;
        Currency quantidade, unitario, total, desconto;
    };
    std::vector<Item> items;
    Currency desconto, recebido, troco;
    QString mensagem, mensagem1;
    struct Instalment {
        QDate vencimento;
        Currency valor;
    };
    std::vector<Instalment> instalments;
    QString observacoes;  // ORC_PEDOBS
    bool twoColumns = true;  // PEDIDO2COLUNAS "N"
    QString formaPagamento;  // FPG_DESCRICAO of the sale's form
    QString numeroEndereco;  // the company's EMP_NUMERO
    bool onAccount = false;  // the payment form's FPG_CREDITO "N"
};

// umavia: the ticket, from line 1, in `report` (17 characters per inch).
void umavia(TextReport& report, const OrderPrintData& ticket);

// impedido1: the full-page order, from line 1, on continuous paper.
void impedido1(TextReport& report, const OrderPrintData& order);

// impedido3: two copies on half sheets (lines 1 and 26 of a page); a copy
// that outgrows its half goes on in the next one under a new header.
void impedido3(TextReport& report, const OrderPrintData& order);
