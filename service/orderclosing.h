#pragma once
// Closing a service order into a sales document ("&Fechar OS"), in one
// transaction: the order (total, delivery date, closed state, and a quote's
// parts out of stock), its document (ORCAMENTO, "O", "5102") with one
// ITENSORCA row per item, and the order's receivables (one, or the instalment
// plan agreed before the closing). An order closed before keeps its document,
// whose header and items are replaced; receivables already paid, in part or
// whole, are kept and the new ones cover the rest.
// A failure leaves everything as it was.

#include "app/receivedmoney.h"
#include "finance/payables.h"
#include "finance/plans/instalmentplan.h"
#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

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
    Currency owed;  // the total less what receivables already paid carry
};

// What closing the order now would leave owed: its total (the items less
// `discount`, never below 0) less the debits of its receivables already paid.
// Throws PaidReceivablesRefusal when those carry more than the total.
Currency owedOnClosing(Connection& db, int order, Currency discount);

// Throws CancelledDocumentRefusal when the sale of an earlier closing of the
// order was cancelled since: it is never closed again.
void refuseCancelledSale(Connection& db, int order);

// The cash shift that takes the money of a closing: the terminal's current
// one, as at the counters.
struct ClosingTill {
    int terminal = 0;
    std::optional<ShiftStamp> shift;  // none: the terminal has no shift
};

// Closes the order, in the caller's transaction when there is one.
// Receivables not paid yet are deleted; throws PaidReceivablesRefusal,
// writing nothing, when the paid ones carry more than the new total. What is
// owed becomes the instalment plan agreed for it when there is one, else one
// receivable due today plus the form's days (settled at once when the form
// is "S") with the document's payment line; a form that takes no money
// (formTakesMoney) writes the payment line alone, plan or not. The document and the
// receivables written take the till's shift. Throws CancelledDocumentRefusal,
// writing nothing, when the order's sale was cancelled, and
// UnknownCustomerRefusal when its customer is not registered.
ClosedDocument closeServiceOrder(Connection& db, int order, const QDate& delivered, const PaymentForm& form,
                                 const QList<PlanRow>& plan = {}, const ClosingTill& till = {});
