#pragma once
// The counters' order prints that do not go through a report form: which
// print a closed sale gets, the 32-column ticket of roll printers and the
// text orders of dot-matrix printers (full page, or two half sheets). The
// data is also what the receipt printer text (receipttext.h) reads.

#include "platform/text/currency.h"
#include "platform/textprint/textstyle.h"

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
    QString cgc, ie;  // the company's
    int pedido = 0;  // the order number drawn by the closing; 0 for a quote
    int numero = 0;  // the document's
    QDate data;
    QString hora;  // ORC_HORA
    int cliente = 1;
    QString nome, clienteTelefone;
    QString cpf, clienteEndereco, clienteBairro, cidade, vendedor;
    QString tipoVenda;  // the client's CLI_TIPOVENDA
    QString cnpjCpf, inscrEst;  // the header's ONF_CNPJCPF, ONF_INSCREST
    struct Item {
        int codigo = 0;
        QString descricao;
        Currency quantidade, unitario, total;
        Currency desconto{};
        QString local{};  // the product's shelf
    };
    std::vector<Item> items;
    Currency desconto, recebido, troco;
    QString mensagem, mensagem1;
    struct Payment {
        QString descricao;  // OPG_DESCRICAO
        Currency valor;  // OPG_REAL
        // A card payment authorised at the provider: FPG_AUTORIZA, FPG_CARTAO, FPG_NSU.
        QString autorizacao{}, cartao{}, nsu{};
    };
    std::vector<Payment> payments;
    struct Instalment {
        QDate vencimento;
        Currency valor;
        bool onAccount = false;  // its own payment form's FPG_CREDITO "N"
        int ordem = 0;  // PAG_ORDEM; 0 is the down payment
    };
    std::vector<Instalment> instalments;
    QString observacoes;  // ORC_PEDOBS
    bool twoColumns = true;  // PEDIDO2COLUNAS "N"
    QString formaPagamento;  // FPG_DESCRICAO of the sale's form
    QString numeroEndereco;  // the company's EMP_NUMERO
    int carencia = 0;  // the company's EMP_CARENCIA: days before fine and interest
    bool onAccount = false;  // the payment form's FPG_CREDITO "N"
};

// Where the two counters' text prints differ.
struct TextOrderLayout {
    int signatureGap = 4;  // empty lines before the ticket's "Assinatura do Cliente"
    int halfSheetDescriptionStyle = TextStyle::Bold | TextStyle::Cpi17;  // the half sheets' item descriptions
};
inline constexpr TextOrderLayout weighingLayout{};
inline constexpr TextOrderLayout defaultCounterLayout{.signatureGap = 5, .halfSheetDescriptionStyle = TextStyle::Bold};

// umavia: the ticket, from line 1, in `report` (17 characters per inch).
void umavia(TextReport& report, const OrderPrintData& ticket, const TextOrderLayout& layout = weighingLayout);

// impedido1: the full-page order, from line 1, on continuous paper.
void impedido1(TextReport& report, const OrderPrintData& order);

// impedido3: two copies on half sheets (lines 1 and 26 of a page); a copy
// that outgrows its half goes on in the next one under a new header.
void impedido3(TextReport& report, const OrderPrintData& order, const TextOrderLayout& layout = weighingLayout);
