#pragma once
// The prints of the keyboard quote and order screen that do not go through a
// report form: which print a quote or an order gets, and the two text
// layouts (the 40-column roll and the 80-column condensed text) as lines,
// written at once to the receipt printer's port.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

enum class Balcao1Print { None, Report, Roll40, Text80 };

// EMP_TIPOORCA (quote) or EMP_TIPOPEDIDO (order): 2 the A4 report, 3 text
// (the roll for a model exactly "EPSON", else the 80-column text), any other
// value nothing.
Balcao1Print balcao1PrintFor(int tipo, const QString& bobinaM);

struct Balcao1PrintData {
    // The company.
    QString fantasia, mensagem, descricao, cgc, ie, endereco, bairro, telefone;
    int pedido = 0;  // the order number; 0 for a quote
    int numero = 0;  // ORC_NUMERO
    QDate data;  // ORC_DATA
    QString hora;  // ORC_HORA
    int cliente = 1;
    QString nome, clienteEndereco, clienteTelefone;  // ORC_NOME, ORC_ENDERECO, ORC_TELEFONE
    QString vendedor, formaPagamento;
    struct Item {
        int codigo = 0;
        QString descricao, referencia;
        Currency quantidade, unitario, total;
    };
    std::vector<Item> items;
    Currency desconto;
    struct Payment {
        QString descricao;
        Currency real;
    };
    std::vector<Payment> payments;  // ORCAPG
    Currency recebido, troco;  // this order's received amount and change
    QString observacoes;  // ORC_PEDOBS
    struct Instalment {
        QDate vencimento;
        Currency valor;
        bool onAccount = false;  // its form's FPG_CREDITO "N"
    };
    std::vector<Instalment> instalments;
    QDate today;
    int avanco = 7;  // AVANCOVEN
    QString compraRef = QStringLiteral("N");  // COMPRAREF
};

QStringList ImprimeBobina40(const Balcao1PrintData& data);
QStringList ImprimeTexto80(const Balcao1PrintData& data);

// The lines as one text with CR LF line ends, written at once to `port`
// (a port name of the settings or a file). Throws std::runtime_error when
// the port fails.
void writeTextPrint(const QString& port, const QStringList& lines);
