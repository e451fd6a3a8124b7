/*
 * Turns the amounts and terms of a sale into dated instalment rows, keeping no state between
 * calls. There are two paths: GeraParcelas works from one typed plan with monthly dates,
 * ParcelasPorForma from a list of payments, each with its own terms. Both split amounts with
 * splitInstalments, where the last share absorbs the rounding so that the sum stays exact, and
 * both number their instalments on from the plan's firstOrder. Order 0 is kept for the down
 * payment, which cutToWholeUnits skips. spreadInstalmentChange uses the same split to bring an
 * edited plan back to its total.
 */
#include "sales/counter/instalmentschedule.h"

#include "finance/plans/instalmentplan.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Days of a month as the instalment rules count them: February has 29 in
// every year divisible by 4.
int daysInMonth(int year, int month) {
    if (month == 2) return year % 4 == 0 ? 29 : 28;
    return QDate(year, month, 1).daysInMonth();
}

int wholeNumberOr(const QString& text, int otherwise) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : otherwise;
}

// The window's due date when `base` lies in it.
std::optional<QDate> windowDue(const QDate& base, const BillingWindow& window) {
    const int year = base.year(), month = base.month();
    QDate start = dayOfMonth(year, month, window.firstDay);
    const QDate end = dayOfMonth(year, month, window.lastDay);
    // A window such as 25 to 5 opens in the month before: for a base of 3 May it runs from 25
    // April to 5 May.
    if (window.firstDay > window.lastDay) start = dayOfMonth(year, month - 1, window.firstDay);
    if (base < start || base > end) return std::nullopt;
    const QDate due = dayOfMonth(year, month, window.dueDay);
    // The due day has to fall after the window closes. Window 1 to 10 due on 15 gives 15 May for a
    // base of 5 May; window 11 to 20 due on 5 gives 5 June for 15 May.
    return due > end ? due : dayOfMonth(year, month + 1, window.dueDay);
}

}  // namespace

QDate VencimentoInicial(const QDate& base, const BillingWindow& window1, const BillingWindow& window2,
                        const QString& fpgCredito, const QDate& current) {
    QDate due = current;
    std::optional<QDate> matched;
    if (window1.inUse()) matched = windowDue(base, window1);
    else due = base;
    // The second window counts only when the first did not match. One unused window is enough to
    // make the base date the fallback instead of `current`.
    if (!matched) {
        if (window2.inUse()) matched = windowDue(base, window2);
        else due = base;
    }
    if (matched) due = *matched;
    return fpgCredito == u"N" ? due : base;
}

QDate instalmentDueDate(const QDate& first, int index, const QDate& previous, int difDia) {
    if (index == 0) return first;
    // Monthly dates count from `first`, not from `previous`, so a 31 cut short by February comes
    // back as 31 in March.
    if (difDia == 0 || difDia == 30 || difDia == 31) return monthlyDueDate(first, index);
    int year = previous.year(), month = previous.month(), day = previous.day() + difDia;
    // With 10 days, 25 December gives day 35, which becomes 5 January of the next year.
    if (day > 30) {
        day -= 30;
        ++month;
    }
    if (month > 12) {
        month = 1;
        ++year;
    }
    const int length = daysInMonth(year, month);
    if (day <= length) {
        const QDate same(year, month, day);
        // Only 29 February of a century year such as 2100 is invalid here, because daysInMonth
        // grants it 29 days; it becomes 1 March.
        return same.isValid() ? same : QDate(year, 3, 1);
    }
    // 15 February 2025 plus 15 days is day 30, two more than the month has, so it falls on 2
    // March.
    return dayOfMonth(year, month + 1, day - length);
}

std::vector<Currency> splitInstalments(Currency amount, int count) {
    // Guards the division below and back(), which needs at least one element.
    if (count <= 0) return {};
    const Currency each = (amount / count).rounded(2);
    std::vector<Currency> shares(size_t(count), each);
    // 100,00 in 3 gives 33,33 twice and 33,34 last; 200,00 in 3 gives 66,67 twice and 66,66 last.
    shares.back() = amount - each * (count - 1);
    return shares;
}

const QString NothingToSplit =
    u"Não há valor a parcelar: o que esta venda tem a pagar já está recebido ou parcelado. Nenhuma parcela foi "
    "gerada."_s;

TypedPlanResult GeraParcelas(const TypedPlan& plan) {
    TypedPlanResult result;
    result.restante = plan.restante - plan.downPayment;
    const int grace = wholeNumberOr(plan.graceDays, 0);
    result.baseDate = plan.saleDate.addDays(grace);
    QDate due = plan.firstDue;
    // With a grace period, a first due date on the 31st or on 29 February moves to the 1st of the
    // next month, and the later instalments follow that day.
    if (grace > 0 && due.isValid()) {
        if (due.day() == 31) due = due.addDays(1);
        else if (due.month() == 2 && due.day() == 29) due = QDate(due.year(), 3, 1);
    }
    // Written before the check for an amount to split, so a plan can come back with this row
    // alone.
    if (plan.downPayment > Currency()) {
        const PaymentFormTerms& taken = plan.downPaymentTaken ? plan.downPaymentForm : plan.form;
        result.rows.push_back({0, plan.saleDate, plan.downPayment, taken.code, taken.description});
    }
    Currency base = result.restante > Currency() ? result.restante : plan.financed;
    if (!plan.interestPercent.isZero()) base = (base * (Currency(100) + plan.interestPercent) / 100).rounded(2);
    const int count = wholeNumberOr(plan.count, 0);
    if (!(base > Currency())) {
        result.nothingToSplit = count > 0;
        return result;
    }
    // A typed instalment value is taken as it is: the rows then come to count times that value,
    // whatever `base` is.
    const std::vector<Currency> shares = plan.instalmentValue.isZero()
                                             ? splitInstalments(base, count)
                                             : std::vector<Currency>(size_t(std::max(count, 0)), plan.instalmentValue);
    int order = plan.firstOrder;
    for (size_t i = 0; i < shares.size(); ++i)
        result.rows.push_back({order++, monthlyDueDate(due, int(i)), shares[i], plan.form.code, plan.form.description});
    if (plan.wholeUnits) cutToWholeUnits(result.rows);
    return result;
}

std::vector<Instalment> ParcelasPorForma(const FormPlan& plan) {
    std::vector<Instalment> rows;
    QDate dueField = plan.dueField;
    int order = plan.firstOrder;
    const bool billingDate = plan.billingDate > QDate(2000, 1, 1);
    const auto write = [&](const PaymentFormTerms& form, QDate first, const std::vector<Currency>& shares,
                           int difDia) {
        QDate due = first;
        for (size_t i = 0; i < shares.size(); ++i) {
            // `due` keeps the computed date even when the billing date is written in its place,
            // since the next instalment is spaced from it.
            due = instalmentDueDate(first, int(i), due, difDia);
            const QDate written = billingDate && form.credito == u"N" ? plan.billingDate : due;
            rows.push_back({order++, written, shares[i], form.code, form.description});
        }
    };
    for (size_t i = 0; i < plan.payments.size(); ++i) {
        const PaymentShare& payment = plan.payments[i];
        const PaymentFormTerms& form = payment.form;
        // Conditions pair with payments by position; a payment beyond the end of the list follows
        // its form's own terms.
        if (i < plan.conditions.size()) {
            const ConditionTerms& condition = plan.conditions[i];
            std::vector<Currency> shares;
            if (condition.financeira > 0)
                shares.assign(size_t(std::max(condition.parcelas, 0)), (condition.fator * plan.financed).rounded(2));
            else
                shares = splitInstalments((payment.real * (Currency(100) + condition.planInterest()) / 100).rounded(2),
                                          condition.parcelas);
            write(form, plan.saleDate.addDays(condition.dia), shares, condition.difDia);
            continue;
        }
        const QDate base = plan.saleDate.addDays(form.dia);
        // With keepsDueField, the date found for one payment is what the next one falls back on,
        // so the order of the payments matters.
        dueField = VencimentoInicial(base, plan.window1, plan.window2, form.credito,
                                     plan.spacing.keepsDueField ? dueField : base);
        write(form, dueField, splitInstalments(payment.real, std::max(form.parcelas, 1)), plan.spacing.difDia);
    }
    return rows;
}

void cutToWholeUnits(std::vector<Instalment>& rows) {
    Currency before, after;
    Instalment* last = nullptr;
    for (Instalment& row : rows) {
        if (row.ordem == 0) continue;
        before += row.valor;
        row.valor = Currency::fromUnits(row.valor.whole() * Currency::Scale);
        after += row.valor;
        last = &row;
    }
    // Without instalments there is no row to take the difference; a down payment stays whole.
    if (!last) return;
    Currency difference = before - after;
    // Three instalments of 33,33 are cut to 33 each and leave 0,99; taken as 1, it makes the last
    // one 34 and the plan 100.
    if (difference > Currency::fromUnits(9000) && difference < Currency::fromUnits(10100)) difference = Currency(1);
    last->valor += difference;
}

Currency SomaParcelas(const std::vector<Instalment>& rows) {
    Currency total;
    for (const Instalment& row : rows) total += row.valor;
    return total;
}

std::optional<std::vector<Currency>> spreadInstalmentChange(std::vector<Currency> values, size_t changed,
                                                            Currency total) {
    Currency sum;
    for (Currency value : values) sum += value;
    const Currency difference = total - sum;
    if (difference.isZero()) return values;
    if (changed >= values.size()) return std::nullopt;
    const bool last = changed + 1 == values.size();
    // In 100, 130, 100, 100 with the second changed and a total of 400, the last two take -15 each
    // and become 85. Had the last one changed, all those before it would share the difference.
    const size_t first = last ? 0 : changed + 1, end = last ? changed : values.size();
    if (first == end) return std::nullopt;
    const std::vector<Currency> shares = splitInstalments(difference, int(end - first));
    for (size_t i = first; i < end; ++i) {
        values[i] += shares[i - first];
        if (!(values[i] > Currency())) return std::nullopt;
    }
    return values;
}
