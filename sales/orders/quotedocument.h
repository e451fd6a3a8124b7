#pragma once
// The sales document of the quote screens as plain rules on the database:
// creating a new quote, dropping one abandoned before a client was named,
// and what recalling an earlier document does (reopen, reverse, refuse).

#include "sales/orders/quotevariant.h"

#include <QString>
#include <QVariant>

#include <optional>

class Connection;

// Takes the next document number from `orcamento_id`, records it as the
// company's last quote and writes the quote header (kind "O", no order, no
// invoice, the company's CFOP and document model), dated and timed now.
// Answers the number.
int createQuoteHeader(Connection& db, int company);

// Deletes the header and its lines when it is still a quote without a client
// name. The caller vouches that its screen made it and never saved it.
// Answers whether anything went.
bool deleteAbandonedQuote(Connection& db, int company, int number);

// Deletes a quote made on the screen and left unsaved, whole: its header,
// lines and payment rows, whatever was typed into it. An order is kept.
// Answers whether anything went.
bool discardNewQuote(Connection& db, int company, int number);

// Header facts a recall decides on.
struct RecalledHeader {
    QVariant pedido;  // ORC_PEDIDO, may be null
    int ordNumero = 0;  // ORD_NUMERO
    QString tipo;  // ORC_TIPO
    int client = 0;  // CLI_CODIGO
    int formaPg = 0;  // ORC_FORMAPG

    bool isOrder() const { return pedido.toInt() > 0; }
    // A quote reopens unasked; a service-order document with a null order
    // number goes through the question like an order.
    bool reopensUnasked(const QuotePolicy& policy) const;
    bool isServiceOrderQuote() const { return ordNumero >= 1 && pedido.toInt() == 0; }
};

std::optional<RecalledHeader> readRecalledHeader(Connection& db, int company, int number);

// Whether the document may be worked on towards its closing: a document
// given up (cancelled) may not, and the operator is told since when.
bool documentMayBeClosed(Connection& db, int company, int number);

// Whether the user may change a recalled document: an order not paid with a
// conditional form ("C") needs a privileged user where the policy says so.
bool mayChangeDocument(const QuotePolicy& policy, const RecalledHeader& header, const QString& fpgCredito,
                       bool privileged);

// The confirmation asked before an order is reversed.
QString reversalQuestion(const QuotePolicy& policy, const RecalledHeader& header);

// Whether the order reversed takes the finance company (`gExtReceb` other
// than "N", or the reseller screen's walk-in client).
struct ReversalDecision {
    bool setsFinanceCompany = false;
};
ReversalDecision decideReversal(const QuotePolicy& policy, const QString& extReceb, int client);

// Reverses an order in one transaction: its stock comes back (unless its kind
// is "A"), its receivables go, it becomes a quote again and, when given,
// takes the finance company. The balances of its clients are recomputed. A
// failure leaves everything as it was; any money received on the order, the
// down payment or cash its closing took included, refuses it
// (PaidReceivablesRefusal): a quote again it would leave its shift's cash
// closing, and closed again its payment lines and receivables are written
// anew. So does a cancelled order (CancelledDocumentRefusal).
void reverseOrder(Connection& db, int company, int number, const QString& tipo,
                  const std::optional<QVariant>& financeCompany);

// Numbers the lines 1..n in their order; a line of a product still in the
// register takes its fixed complement and its CFOP (reseller: the product's
// when the line has none; furniture: the group's, else the header's).
void renumberLines(Connection& db, const QuotePolicy& policy, int company, int number);
