#pragma once
// Closing a service order into a sales document ("&Fechar OS"). Two steps,
// each one transaction: first the order (total, delivery date, closed state,
// and a quote's parts out of stock), its document (ORCAMENTO, "O", "5102")
// and one ITENSORCA row per item; then, unless the instalment plan wrote
// them, the single receivable with its payment line. A failure leaves its
// step undone and the order can be closed again.

#include "platform/text/currency.h"

#include <QDate>
#include <QString>

class Connection;

struct PaymentForm {
    int code = 0;
    QString description;
    int days = 0;  // FPG_DIA
    QString credit;  // FPG_CREDITO: "S" received at once, "N" owed
};

// The payment form `code`, or the first one when `code` names none.
PaymentForm paymentFormFor(Connection& db, int code);

struct ClosedDocument {
    int company = 0;
    int number = 0;  // ORC_NUMERO
    Currency total;
};

// Step one. Answers the order's document.
ClosedDocument closeServiceOrder(Connection& db, int order, const QDate& delivered, const PaymentForm& form);

// LancaRecebimento: step two, on the shared receivables dataset (whose
// connection it runs on): the order's receivables are replaced by one for the
// whole total, due today plus the form's days, settled at once when the form
// is "S"; the document's payment lines by one.
void LancaRecebimento(int order, const ClosedDocument& document, const PaymentForm& form, const QDate& today);
