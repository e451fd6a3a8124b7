#pragma once
// The documents browser's text reprints of a finished order, from the
// document as the counters' prints read it: the receipt roll (ImprimeBobina)
// written to the receipt printer's port with the paper cut and the exchange
// coupon of an order as a text of its own; the 132-column order
// (CabecalhoPedido, CorpoPedido) on a text report.

#include <QDate>
#include <QString>
#include <QStringList>

class TextReport;
struct OrderPrintData;
struct TextReportSettings;

struct ReprintSettings {
    int compacta = 0;  // COMPACTA: 0 the 40-column receipt, else 55 (56-dash rules) with that initialisation
    QString tela = QStringLiteral("TELA");  // "PGM": two-line items with the shelf, no lone instalment
    int troca = 0;  // TROCA: days of the exchange coupon; 0 none
};

// The receipt's 28 accented letters made plain, every other character kept.
QString TiraAcentos(const QString& text);

struct ReprintReceipt {
    QStringList receipt;
    QStringList coupon;  // empty for a quote or without TROCA
};

// The receipt and its coupon; `today` stands for old due dates and decides
// whether a lone instalment is listed. `document.twoColumns`: two
// instalments a line.
ReprintReceipt reprintReceipt(const OrderPrintData& document, const ReprintSettings& settings, QDate today);

// Writes the receipt to `port` (a name of [PORTAS]), then the paper cut of
// `model` ("ELGIN", "BEMATECH"), then the coupon and its cut, in one opening
// of the port. Throws std::runtime_error with the reason when the port fails.
void writeReprint(const ReprintReceipt& reprint, const QString& port, const QString& model);

// ImprimeBobina: the document current in the data module (positioned by the
// print action) to BOBINA, shaped by COMPACTA, TELA, PEDIDO2COLUNAS, TROCA
// and BOBINAM.
void ImprimeBobina();

// What the 132-column order shows of the customer besides the document.
struct ReprintCustomer {
    QString fantasia, endNumero, cep, cgc;  // CLI_FANTASIA, CLI_ENDNUMERO, CLI_CEP, CLI_CGC
    QString grupo;  // GRC_DESCRICAO of the customer's group; empty when not found
    QString pagamento;  // FPG_DESCRICAO of the document's ORC_FORMAPG
};

// The text report of the 132-column order: 66 lines, 33 for EMP_TIPOPEDIDO 1.
TextReportSettings reprintReportSettings(int tipoPedido);

// CorpoPedido: the order from line 1, a new page with its header
// (CabecalhoPedido) whenever the report's page is full.
void CorpoPedido(TextReport& report, const OrderPrintData& document, const ReprintCustomer& customer);
