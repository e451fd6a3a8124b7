#pragma once
// The payment rows (ORCAPG) and instalments (PAGAMENTO) of a counter
// document in the database, as the payment and instalment panels and the
// closing read and write them.

#include "platform/text/currency.h"
#include "sales/counter/instalmentschedule.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Connection;

// The payment lines and instalments with money a recalled order was closed
// with: they stay as they are (money received is never deleted), and the
// sale records and plans only what comes after them. None for any other sale.
struct KeptPayments {
    int lastPayment = -1;  // highest OPG_ORDEM kept, -1 when none
    int lastInstalment = -1;  // highest PAG_ORDEM kept, -1 when none
    Currency amount;  // what the kept lines paid of the sale (OPG_REAL)
    bool isEmpty() const { return lastPayment < 0 && lastInstalment < 0; }
};

// The payment form's terms by its code (an empty form when there is none).
PaymentFormTerms paymentFormTerms(Connection& db, int code);

// Whether the document has payment rows (ORCAPG) after the kept ones.
bool hasPaymentRows(Connection& db, int number, const KeptPayments& kept = {});

// Inserts the ORCAPG row of an amount received with `form`: OPG_REAL is the
// part that pays `restante`; the order follows the document's highest.
// Answers the order.
int recordPayment(Connection& db, int number, const PaymentFormTerms& form, Currency typed, Currency restante);
// Deletes the document's ORCAPG row of `order`.
void deletePayment(Connection& db, int number, int order);

// The document's payment rows after the kept ones in order, with their forms' terms.
std::vector<PaymentShare> paymentShares(Connection& db, int number, const KeptPayments& kept = {});

// The automatic plan's inputs for the document's customer and the payments
// after the kept ones, numbered after the kept instalments.
FormPlan formPlanFor(Connection& db, int number, int customer, const QDate& saleDate, const QDate& dueField,
                     const KeptPayments& kept = {});

// Writes each instalment, editing the document's row of the same order.
void writeInstalments(Connection& db, int number, const std::vector<Instalment>& rows);
// The document's instalments after the kept ones go.
void deleteInstalments(Connection& db, int number, const KeptPayments& kept = {});
// Whether the document has instalments after the kept ones.
bool hasInstalments(Connection& db, int number, const KeptPayments& kept = {});
// The document's instalments and payment rows after the kept ones go, in one transaction.
void deleteDocumentPayments(Connection& db, int number, const KeptPayments& kept = {});
// The instalments after the kept ones in forms other than `form` that no
// payment line after the kept ones is in: the plan of a payment form the
// operator left for `form` goes with it.
void dropPlansOfFormsLeft(Connection& db, int number, int form, const KeptPayments& kept = {});
// The first payment form whose instalments after the kept ones differ from
// the payment lines after the kept ones in it (OPG_REAL) by more than
// `tolerance`, with both sums; nothing when the plan follows the payments,
// or when the sale has a down payment, settled on a receivable of its own.
struct PlanApart {
    QString form;  // FPG_DESCRICAO, or the code when the form is gone
    Currency instalments, payments;
};
std::optional<PlanApart> planApartFromPayments(Connection& db, int number, Currency tolerance,
                                               const KeptPayments& kept = {});
// The plan standing after the kept instalments: its instalments (the down
// payment apart), the first of their due dates and the sum of all.
struct StandingPlan {
    int count = 0;
    QDate firstDue;
    Currency total;
};
StandingPlan standingPlan(Connection& db, int number, const KeptPayments& kept = {});
// The highest PAG_ORDEM of the document, -1 when it has none.
int lastInstalmentOrder(Connection& db, int number);
Currency instalmentsTotal(Connection& db, int number);

// The order of a down payment's payment line (ORCAPG), as of its
// instalment (PAGAMENTO): the payments recorded in the panel count from 1.
constexpr int DownPaymentOrder = 0;

// Whether the document has payment rows beside its down payment's.
bool hasPaymentsBesideDownPayment(Connection& db, int number);

// Writes the plan typed in the instalment panel in one transaction: the
// document's rows go first when nothing is left to pay or no payment is
// recorded; the plan follows the highest order left (after the down payment
// when there is one). A down payment taken in a form of its own is money
// received now: it is recorded as the sale's payment line in that form,
// replacing the one an earlier plan recorded (whose amount `plan.restante`
// counts as received), so that the cash closing counts it under that form.
// The kept payment lines and instalments stay. Answers the plan's result.
TypedPlanResult writeTypedPlan(Connection& db, int number, TypedPlan plan, const KeptPayments& kept = {});

// The form a down payment may be taken in, money received with the sale: a
// registered form paid at once (FPG_CREDITO "S") that needs no card
// authorisation (COD_OPERADORA); none otherwise, told by
// InvalidDownPaymentForm.
std::optional<PaymentFormTerms> downPaymentFormOf(Connection& db, int code);
extern const QString InvalidDownPaymentForm;

// The down payment given up: its payment line and row go, ORC_VPROPRIO is 0
// and the whole amount to pay (`amountToPay`) is financed.
void dropDownPayment(Connection& db, int number, Currency amountToPay);

// The payment condition a sale on a payment form follows (ConditionTerms).
ConditionTerms conditionOfForm(Connection& db, int formCode);
// The automatic plan's inputs for a counter that plans by conditions: every
// payment row with its form's condition, and the financed value ORC_VFINAN.
FormPlan conditionPlanFor(Connection& db, int number, const QDate& saleDate, const KeptPayments& kept = {});
