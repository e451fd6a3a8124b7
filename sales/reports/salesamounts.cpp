/*
 * Splits a document's cost over its payment lines in proportion to their value, and reads the
 * texts that place a receipt in the report's sums.
 */
#include "sales/reports/salesamounts.h"

using namespace Qt::StringLiterals;

LineAmounts lineAmounts(Currency opgReal, Currency onfTotal, Currency documentCost) {
    if (opgReal.isZero()) return {onfTotal, documentCost, onfTotal - documentCost};
    Currency cost = documentCost;
    if (!onfTotal.isZero()) {
        // With 50 paid on a total of 200 the share is 25, so a cost of 80 gives 20 and a
        // difference of 30. A zero total skips the division and leaves the line the whole cost.
        const Currency share = opgReal * Currency(100) / onfTotal;
        cost = documentCost * share / Currency(100);
    }
    return {opgReal, cost, opgReal - cost};
}

Currency margin(Currency difference, Currency cost) {
    return cost.isZero() ? Currency() : difference * Currency(100) / cost;
}

bool receiptCounts(const QString& instalmentCredit) {
    const QString credit = instalmentCredit.trimmed();
    return credit.isEmpty() || credit == u"N";
}

int instalmentOf(const QString& titular) {
    const QString text = titular.trimmed();
    if (text.compare(u"ENTRADA", Qt::CaseInsensitive) == 0) return 0;
    bool ok = false;
    const int number = text.toInt(&ok);
    return ok ? number : 0;
}
