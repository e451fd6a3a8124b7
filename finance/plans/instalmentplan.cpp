/*
 * Turns plan terms into rows in memory, with no database access. calculatePlan puts the down
 * payment first, then asks planAmounts for the cents and planDueDates for the dates, and pairs the
 * two lists by index. Both raise a count below 1 to 1, as calculatePlan does, so the lists match
 * its loop. Balances are credit minus debit, so money still owed is negative.
 */
#include "finance/plans/instalmentplan.h"

#include <algorithm>

QList<Currency> planAmounts(Currency amount, int count, Currency ratePercent) {
    count = std::max(count, 1);
    // Interest is simple and grows with the count: 100.00 in 3 at 2 per cent carries 6 per cent,
    // so a base of 33.3333 becomes 35.3333.
    const Currency interest = (ratePercent * count).rounded(4);
    const Currency base = (amount / count).rounded(4);
    const Currency instalment = (base + (base * interest / 100).rounded(4)).rounded(4);
    // Without interest the plan collects the amount itself; with it, the
    // instalments' four-decimal sum to the cent.
    const Currency collected = interest.isZero() ? amount : (instalment * count).rounded(2);
    QList<Currency> amounts(count, instalment.rounded(2));
    // The last instalment absorbs the rounding: in that example 105.9999 is collected as 106.00,
    // giving 35.33, 35.33 and 35.34.
    amounts.back() = collected - amounts.front() * (count - 1);
    return amounts;
}

QDate dayOfMonth(int year, int month, int day) {
    // addMonths carries across years, so month 14 of 2023 is February 2024.
    const QDate first = QDate(year, 1, 1).addMonths(month - 1);
    return first.addDays(std::clamp(day, 1, first.daysInMonth()) - 1);
}

QDate monthlyDueDate(QDate first, int months) { return dayOfMonth(first.year(), first.month() + months, first.day()); }

QList<QDate> planDueDates(QDate first, int count) {
    QList<QDate> dates;
    for (int i = 0; i < std::max(count, 1); ++i) {
        const QDate due = monthlyDueDate(first, i);
        // From 31 January the dates run 28 February, 31 March, 30 April; a leap year's 29 is cut
        // here.
        dates << (due.month() == 2 && due.day() > 28 ? QDate(due.year(), 2, 28) : due);
    }
    return dates;
}

QList<PlanRow> calculatePlan(const PlanTerms& terms, const PlanOwner& owner, QDate today) {
    auto row = [&owner] {
        PlanRow r;
        r.company = owner.company;
        r.document = owner.document;
        r.client = owner.client;
        r.entryDate = owner.entryDate;
        return r;
    };
    QList<PlanRow> rows;
    if (terms.downPayment > Currency()) {
        PlanRow down = row();
        down.paymentForm = terms.downPaymentForm;
        down.due = down.paid = today;
        down.debit = down.credit = terms.downPayment;
        down.downPayment = true;
        rows << down;
    }
    const int count = std::max(terms.count, 1);
    const QList<Currency> amounts = planAmounts(terms.total - terms.downPayment, count, terms.ratePercent);
    const QList<QDate> dueDates = planDueDates(terms.firstDue, count);
    Currency balance;
    for (int i = 0; i < count; ++i) {
        PlanRow instalment = row();
        instalment.paymentForm = owner.instalmentForm;
        instalment.due = dueDates[i];
        instalment.debit = amounts[i];
        if (owner.receivedAtOnce) {
            instalment.paid = std::min(instalment.due, today);
        } else if (owner.dueTodayReceived && instalment.due == today) {
            instalment.paid = today;
            // The sale's form is saved before the next line overwrites paymentForm.
            instalment.saleForm = instalment.paymentForm;
            instalment.paymentForm = terms.downPaymentForm;
        }
        if (instalment.paid.isValid()) instalment.credit = instalment.debit;
        balance += instalment.credit - instalment.debit;
        instalment.balance = balance;
        rows << instalment;
    }
    return rows;
}

bool receivedWithoutForm(const PlanRow& row) {
    return row.paid.isValid() && !row.paymentForm.isValid();
}

void rebalance(QList<PlanRow>& rows) {
    Currency balance;
    for (PlanRow& row : rows) {
        balance += row.credit - row.debit;
        row.balance = balance;
    }
}
