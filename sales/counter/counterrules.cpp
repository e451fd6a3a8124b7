/*
 * Computes the counters' rounding, code clean-up, quantities and commissions from the arguments
 * alone.
 */
#include "sales/counter/counterrules.h"

#include "app/productlookup.h"

using namespace Qt::StringLiterals;

// The cut comes first and changes results: 2.3459 to 2 decimals becomes 2.345 and then 2.34, where
// rounding directly would give 2.35.
Currency Arredonda(Currency value, int decimals) {
    return value.rounded(decimals + 1, Rounding::Truncate).rounded(decimals, Rounding::HalfEven);
}

QString stripSaleStartPrefix(const QString& code) {
    QString text = code.trimmed();
    // What is left starts with "111", so the next test only matches codes that came with a single
    // zero.
    if (text.startsWith(u"00111"_s)) text = text.mid(2, 13);
    text = text.trimmed();
    if (text.startsWith(u"0111"_s)) text = text.mid(1, 13);
    return text;
}

bool longerThanAnyProductCode(const QString& text) {
    QString code = text.trimmed();
    if (code.startsWith(u'-')) code = code.mid(1).trimmed();
    return code.size() > ProductCodeLength;
}

Currency quantityStep(Currency rowQuantity, Currency pending) {
    const Currency added = pending.isZero() ? Currency(1) : pending;
    return rowQuantity > Currency() ? rowQuantity + added : added;
}

// A total of 200 with form rate 0, salesperson 3 and product 5 pays 10; a negative total pays 0.
Currency itemCommission(Currency itemTotal, Currency paymentFormRate, Currency salespersonRate, Currency productRate) {
    Currency rate = paymentFormRate > Currency() ? paymentFormRate : salespersonRate;
    if (!productRate.isZero()) rate = productRate;
    const Currency commission = itemTotal * rate / 100;
    return commission.isNegative() ? Currency() : commission;
}
