/*
 * Turns a payment condition into dated instalments. The base date and the grace days give the
 * first due date, further ones follow monthly from it, and the financed amount plus interest is
 * shared out over them. The down payment stands apart, dated today and free of interest.
 */
#include "sales/orders/balcao1instalments.h"

#include "finance/plans/instalmentplan.h"

using namespace Qt::StringLiterals;

namespace {

const QDate Year2000(2000, 1, 1);

struct DayMonth {
    int d, m, y;
    void nextMonth() {
        if (++m > 12) {
            m = 1;
            ++y;
        }
    }
    void february() {
        // With 28 days, day 35 becomes 7 March.
        const int days = y % 4 == 0 ? 29 : 28;
        if (d > days) {
            m = 3;
            d -= days;
        }
    }
};

}  // namespace

QDate instalmentBaseDate(const QDate& cliVencimento, const QString& fpgCredito, const QDate& orcData) {
    // A null date compares below Year2000, so it also falls back to orcData.
    return cliVencimento > Year2000 && fpgCredito != u"S" ? cliVencimento : orcData;
}

Currency instalmentInterest(Currency conJuros, const QString& conJcheio, int conParcelas) {
    // 2% over 3 instalments gives 6%, or 2% with "T".
    return conJcheio == u"T" ? conJuros : conJuros * conParcelas;
}

std::vector<QDate> instalmentDueDates(const QDate& base, int grace, int count) {
    DayMonth due{base.day() + grace, base.month(), base.year()};
    // Without grace the base day stays untouched. With it, 21 January plus 10 gives 31, which
    // moves to 1 February.
    if (grace >= 1) {
        if (due.d == 31) {
            due.d = 1;
            due.nextMonth();
        } else if (due.m == 2 && due.d == 29) {
            due.m = 3;
            due.d = 1;
        }
        switch (due.m) {
        case 2:
            due.february();
            break;
        case 4:
        case 6:
        case 9:
        case 11:
            if (due.d > 30) {
                due.d -= 30;
                due.nextMonth();
            }
            break;
        default:
            if (due.d > 31) {
                due.d -= 31;
                due.nextMonth();
            }
        }
        // Catches January dates carried into February: 30 January plus 30 gives 29 February, or 1
        // March in a 28-day year.
        if (due.m == 2) due.february();
    }
    const QDate first = dayOfMonth(due.y, due.m, due.d);
    std::vector<QDate> dates;
    for (int k = 0; k < count; ++k) dates.push_back(monthlyDueDate(first, k));
    return dates;
}

std::vector<Instalment> balcao1Instalments(const Balcao1Plan& plan) {
    std::vector<Instalment> rows;
    if (plan.downPayment > Currency())
        rows.push_back({0, plan.today, plan.downPayment, plan.formCode, plan.formDescription});
    // Leaves just the down payment, or nothing.
    if (plan.count < 1) return rows;
    const Currency withInterest = (plan.financed * (Currency(100) + plan.interest) / Currency(100)).rounded(4);
    const std::vector<QDate> dates = instalmentDueDates(plan.base, plan.grace, plan.count);
    const std::vector<Currency> shares = splitInstalments(withInterest, plan.count);
    for (int k = 0; k < plan.count; ++k)
        rows.push_back({k + 1, dates[size_t(k)], shares[size_t(k)], plan.formCode, plan.formDescription});
    return rows;
}
