#pragma once
// "&Pedido" of the quote screens as database work: one transaction writes
// the order number, the header's closing fields, the payment lines, the
// receivables (GeraReceber) and the stock write-off; a failure anywhere
// leaves the quote, its payment lines and receivables as they were.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/orders/quotevariant.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <vector>

class Connection;

// The cash-register shift stamped on the order.
struct QuoteShift {
    QVariant codigo, data, terminal, turno;  // CAX_CODIGO, CAX_DATA, CAX_TERMINAL, CAX_TURNO
};

// An instalment as the document lists it.
struct ListedInstalment {
    Instalment row;
    int documento = 0;  // PAG_DOCUMENTO
};

struct QuoteClosingInput {
    QuoteVariant variant = QuoteVariant::Reseller;
    int company = 1, number = 0;  // the document's EMP_CODIGO and ORC_NUMERO
    int formaPagamento = 0;  // FormaPagamentoAtual
    bool keepAddress = false;  // EnderecoDoPedido 1: the order's own address stays
    QuoteShift shift;
    // The operator's answer when the document has receivables already: false
    // keeps them and writes none; true replaces them, unless money was
    // received on them (PaidReceivablesRefusal, nothing written).
    bool replaceReceivables = true;
    // Written first when the document has no instalments.
    std::vector<Instalment> planWhenNone;
    bool updatesBalance = true;  // gNaoAtualizaSaldo other than "S"
    QDate today;
    // The form the down payment (order 0) was received in, on the furniture
    // screen, whose instalments carry no form; 0: the document's.
    int downPaymentForm = 0;
};

struct QuoteClosingResult {
    int pedido = 0;
    std::vector<int> entries;  // CTR_LCTO of the receivables written, in order
    bool stockMoved = false;
    QStringList dueDateLines;  // the "Vencimento NN" lines of the invoice text
};

// Receivables the document has already.
int existingReceivables(Connection& db, int company, int number);

// "Vencimento 01 - 10/02/2027 - 33,33"...: only for fewer than 4 instalments
// on a company with EMP_MODELONOTA 1, and not for a single instalment due
// today; instalments of no value are skipped.
QStringList dueDateLines(const std::vector<ListedInstalment>& instalments, int modeloNota, const QDate& today);

// The closing, in one transaction on `db`, which must be the data module's
// main connection (the stock write-off joins its transaction). Throws
// (CancelledDocumentRefusal for a document given up); then nothing of it is
// written.
QuoteClosingResult closeQuoteOrder(Connection& db, const QuoteClosingInput& input);

// The document's payment lines (ORCAPG), what the cash closing counts as the
// sale: those it had go, then one per instalment under its own form, else
// under `form` (the down payment under `downPaymentForm` when given).
void writePaymentLines(Connection& db, int company, int number, int form,
                       const std::vector<ListedInstalment>& instalments, int downPaymentForm = 0);

// The document's instalments in due-date order.
std::vector<ListedInstalment> readInstalments(Connection& db, int company, int number);
std::vector<Instalment> plannedRows(const std::vector<ListedInstalment>& listed);

// GeraParcelas' rows written: a row with the same order is overwritten.
void writeInstalments(Connection& db, int company, int number, const std::vector<Instalment>& rows);
