/*
 * Computes the costs, taxes, quantities and prices of a receipt line, and maps its CFOP and bar
 * code. The functions keep no state, except that QuantityConversion remembers its last result.
 * Intermediate values are rounded through r4(), so regrouping a formula can change the last
 * decimal.
 */
#include "purchasing/receiptcalc.h"

using namespace Qt::StringLiterals;

namespace {
Currency r4(Currency value) { return value.rounded(4); }
}  // namespace

Currency landedUnitCost(const LandedCostInput& line) {
    // A line of 200 in a base of 1000 has a share of 0.2; freight of 50 over 10 units then adds 1
    // per unit.
    const Currency share = r4(line.lineTotal / line.base);
    const Currency freight = r4((line.freight + line.otherExpenses) * share / line.quantity);
    const Currency ipi = r4(line.ipi / line.quantity);
    const Currency st = r4(line.substitutionIcms / line.quantity);
    const Currency discount = r4(line.discount / line.quantity);
    return r4(line.unitCost + freight + ipi + st - discount);
}

OutgoingCfop outgoingCfop(const QString& typed) {
    const QString prefix = typed.left(2);
    if (prefix == u"54" || prefix == u"64") return {u"5405"_s, u"500"_s};
    return {u"5102"_s, u"102"_s};
}

Currency percentOf(Currency rate, Currency total) { return r4(rate * total / 100); }

Substitution substitution(Currency lineTotal, Currency ipi, Currency iva, Currency rate, Currency ownIcms,
                          bool priceList) {
    Substitution result;
    result.base = priceList ? iva : r4((ipi + lineTotal) / 100 * iva + lineTotal);
    result.icms = r4(result.base / 100 * rate - ownIcms);
    return result;
}

Currency convertedQuantity(Currency typed, Currency factor, const QString& op, Currency cut) {
    Currency quantity = typed;
    if (factor > Currency(0)) quantity = op == u"/" ? quantity / factor : quantity * factor;
    if (cut > Currency(0)) quantity = quantity / cut;
    return r4(quantity);
}

Currency QuantityConversion::leave(Currency shown, Currency factor, const QString& op, Currency cut) {
    // With factor 12, a typed 5 becomes 60; leaving the edit again with 60 returns 60, not 720.
    if (converted_ && *converted_ == shown) return shown;
    converted_ = convertedQuantity(shown, factor, op, cut);
    return *converted_;
}

Currency raisedTermPrice(Currency storedTermPrice, Currency storedCashPrice, Currency newCashPrice) {
    // A cash price going from 10 to 11 is a rise of 10 percent, so a term price of 12 becomes
    // 13.2.
    const Currency rise = r4((newCashPrice / storedCashPrice - Currency(1)) * 100);
    return r4(storedTermPrice + storedTermPrice / 100 * rise);
}

Currency simplifiedMargin(Currency price, Currency lineCost, Currency productCost) {
    const Currency divisor = lineCost > Currency(0) ? lineCost : productCost;
    if (productCost <= Currency(0) || divisor <= Currency(0)) return Currency(100);
    return r4((price - divisor) * 100 / divisor);
}

Currency weightedAverageCost(Currency averageBefore, Currency stockBefore, Currency cost, Currency received) {
    const Currency stockAfter = stockBefore + received;
    // 10 units at 4 plus 5 at 7 average 5. `received` can be negative, hence the test on the stock
    // after.
    if (stockBefore <= Currency(0) || stockAfter <= Currency(0)) return cost;
    return r4((averageBefore * stockBefore + cost * received) / stockAfter);
}

QString barcodeFromInvoice(const QString& invoiceBarcode) {
    const QString trimmed = invoiceBarcode.trimmed();
    // Only one zero is dropped; any other code is returned as given, outer spaces included.
    if (trimmed.size() > 13 && trimmed.startsWith(u'0')) return trimmed.mid(1);
    return invoiceBarcode;
}
