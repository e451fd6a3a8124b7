/*
 * Turns the terms typed on the quote panel into instalment rows. quoteInstalments puts the down
 * payment first, works out a base date, lets quoteDueDates spread the dates and pairs them by
 * index with the values. Nothing is stored here; the rows are handed back to the caller.
 */
#include "sales/orders/quoteinstalments.h"

#include "finance/plans/instalmentplan.h"
#include "sales/orders/balcao1instalments.h"

using namespace Qt::StringLiterals;

namespace {

// Blank or unreadable text gives 0, which means no grace for graceDays and monthly steps for
// dayStep.
int wholeNumber(const QString& text) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : 0;
}

}  // namespace

std::optional<int> instalmentCount(const QString& typed) {
    bool ok = false;
    const int count = typed.trimmed().toInt(&ok);
    if (!ok || count < 1) return std::nullopt;
    return count;
}

std::vector<QDate> quoteDueDates(const QDate& base, int graceDays, int dayStep, int count) {
    int day = base.day(), month = base.month(), year = base.year();
    auto nextMonth = [&] {
        if (++month > 12) {
            month = 1;
            ++year;
        }
    };
    // The number of grace days is not added to the date; being above 0 only triggers this shift.
    // 31/12/2026 becomes 01/01/2027.
    if (graceDays > 0) {
        if (day == 31) {
            day = 1;
            nextMonth();
        } else if (month == 2 && day == 29) {
            month = 3;
            day = 1;
        }
    }
    const QDate first = dayOfMonth(year, month, day);
    std::vector<QDate> dates;
    for (int k = 0; k < count; ++k)
        dates.push_back(dayStep > 0 ? first.addDays(qint64(k) * dayStep) : monthlyDueDate(first, k));
    return dates;
}

bool downPaymentFits(Currency downPayment, Currency toPay) {
    return downPayment >= Currency() && downPayment <= toPay;
}

std::vector<Instalment> quoteInstalments(const QuoteInstalmentPlan& plan) {
    const bool reseller = plan.variant == QuoteVariant::Reseller;
    std::vector<Instalment> rows;
    const int formCode = reseller ? plan.form.code : 0;
    const bool downPayment = plan.downPayment > Currency();
    if (downPayment) rows.push_back({0, plan.documentDate, plan.downPayment, formCode, plan.form.description});
    // A reseller plan without a down payment continues the listed numbering: with lastOrder 3 it
    // starts at 4.
    const int first = downPayment || !reseller ? 1 : plan.lastOrder + 1;
    const int grace = wholeNumber(plan.graceDays);
    const QDate base = instalmentBaseDate(plan.billingDate, plan.form.credito, plan.firstDue);
    const std::vector<QDate> dates = quoteDueDates(base, grace, reseller ? wholeNumber(plan.dayStep) : 0, plan.count);
    std::vector<Currency> values;
    // A typed instalment is repeated for the whole count, and amount and interest are then
    // ignored.
    if (!reseller && !plan.typedInstalment.isZero()) {
        values.assign(size_t(plan.count), plan.typedInstalment.rounded(2));
    } else {
        // An amount of 100.00 at 5 percent gives 105.00, rounded before the split so that the
        // parts are cut from whole cents.
        const Currency total = (plan.amount * (Currency(100) + plan.interest) / Currency(100)).rounded(2);
        values = splitInstalments(total, plan.count);
    }
    for (int k = 0; k < plan.count; ++k)
        rows.push_back({first + k, dates[size_t(k)], values[size_t(k)], formCode, plan.form.description});
    return rows;
}
