/*
 * Computes the amounts of a sale line with Currency arithmetic, keeping no state and running no
 * query itself. Percentages go through percentOf(), so they share its rounding. The furniture
 * functions take the size, the fitting and the commission rates as plain values, which leaves the
 * caller to read and store them.
 */
#include "sales/orders/linepricing.h"

using namespace Qt::StringLiterals;

namespace {

// Products of four-decimal values come rounded to four decimals.
Currency percentOf(Currency value, Currency percent) { return value * percent / Currency(100); }

}  // namespace

QString lastPricesSql() {
    // The condition on o.cli_codigo drops lines with no matching quote, despite the left join. The
    // quote number settles the order within one day.
    return u"select first 8 o.orc_data, i.ite_unitario from itensorca i "
           "left join orcamento o on o.emp_codigo = i.emp_codigo and i.orc_numero = o.orc_numero "
           "where o.cli_codigo = :cli and i.pro_codigo = :pro order by orc_data desc, o.orc_numero desc"_s;
}

LineAmounts priceLine(Currency quantity, Currency unitPrice, const ProductTaxes& taxes) {
    LineAmounts line;
    // Money is kept to the cent it is shown and charged.
    line.total = (quantity * unitPrice).rounded(2, Rounding::HalfUp);
    // A total of 100.00 with a reduction of 10 and a rate of 18 gives a base of 90 and ICMS of
    // 16.20. IPI is taken on the full total, not on this reduced base.
    line.baseIcms = percentOf(line.total, Currency(100) - taxes.reducao);
    line.icms = percentOf(line.baseIcms, taxes.aliquota);
    if (line.icms.isZero()) line.baseIcms = Currency();
    line.ipi = percentOf(line.total, taxes.ipi);
    return line;
}

Currency priceForSize(Currency preco, Currency size) { return size > Currency() ? preco * size : preco; }

Currency fittingValue(Currency unitPrice, Currency percent) { return percentOf(unitPrice, percent); }

QString fittedDescription(const QString& description) { return description.trimmed() + u" APARELHADO"_s; }

Currency furnitureLineCost(Currency custo, Currency size, Currency quantity, Currency previousCost,
                           Currency fittingPercent) {
    // With custo 10, size 2 and quantity 3 the cost is 60; a previous cost of 50 at 10 percent
    // adds 5, giving 65.
    const Currency cost = size > Currency() ? custo * size * quantity : quantity * custo;
    return cost + percentOf(previousCost, fittingPercent);
}

Currency lineCommission(Currency total, Currency formRate, Currency sellerRate, bool groupEarnsNone) {
    if (groupEarnsNone) return Currency();
    return percentOf(total, formRate > Currency() ? formRate : sellerRate);
}
