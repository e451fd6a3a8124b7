#pragma once
// The rows of an instalment plan: an optional down payment and N monthly
// instalments with simple interest (R per cent per instalment times N, on
// each one). Amounts are whole cents, the last instalment taking what the
// division left over. The service-order plan and the renegotiation plan
// differ only in the terms below.

#include "platform/text/currency.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

// One row of a plan, as the plan screens show and edit it.
struct PlanRow {
    int company = 0;
    int document = 0;  // ORC_NUMERO
    int client = 0;
    QDate entryDate;  // CTR_DATA
    QDate due;
    QDate paid;  // invalid while unpaid
    Currency debit;
    Currency credit;
    Currency balance;
    QVariant cheque;  // CTR_CHEQUE
    QString description;  // CTR_TITULAR1 (service order) or the origin, CTR_BANCO (renegotiation)
    QString invoice;  // shown only; never written
    QVariant paymentForm;  // FPG_CODIGO (service order only): the form it is owed on, or was received with
    // The form the sale gave an instalment received with another one (its
    // payment line); none: its paymentForm.
    QVariant saleForm;
    bool downPayment = false;  // taken with the sale: its payment line counts it in the cash closing
};

struct PlanTerms {
    Currency total;
    int count = 1;  // 0 is taken as 1
    Currency ratePercent;  // per instalment
    QDate firstDue;
    Currency downPayment;
    QVariant downPaymentForm;
};

// Who the rows belong to and how they are received.
struct PlanOwner {
    int company = 0;
    int document = 0;
    int client = 0;
    QDate entryDate;
    QVariant instalmentForm;
    bool receivedAtOnce = false;  // a payment form that credits at once (FPG_CREDITO "S")
    // An instalment due today is received today, as the down payment is:
    // with the down payment's form, its own form when that credits at once.
    bool dueTodayReceived = false;
};

// The cents of each of `count` instalments of `amount` at `ratePercent`.
QList<Currency> planAmounts(Currency amount, int count, Currency ratePercent);

// The day `day` of a month, or the month's last day when it has fewer days;
// `month` may run past December or below January into the years around.
QDate dayOfMonth(int year, int month, int day);

// The due date `months` months after `first`: on the first date's day, or on
// the month's last day when the month has fewer days. Counted from the first
// date, so a short month never moves the due dates after it. Every monthly
// plan (counters, quotes, finance plans) takes its dates from here.
QDate monthlyDueDate(QDate first, int months);

// Due dates month after month on the first date's day; February never goes
// past the 28th, and a day the month lacks becomes its last day.
QList<QDate> planDueDates(QDate first, int count);

// The down payment row (when there is one) and the instalments. What is
// received is received by today: an instalment due later is not dated ahead.
QList<PlanRow> calculatePlan(const PlanTerms& terms, const PlanOwner& owner, QDate today);

// Whether a row is received without the form it is received with: an
// instalment due today on a form on account, with no down payment form.
bool receivedWithoutForm(const PlanRow& row);

// The running balance of every row from the first, after a row was added or
// changed by hand: previous balance + credit − debit.
void rebalance(QList<PlanRow>& rows);
