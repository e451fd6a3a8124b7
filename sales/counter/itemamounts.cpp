/*
 * Works out what an item row is charged and what is stored with it, from plain values alone: which
 * price rule holds, then the discount, taxes, cost and commission, the taxes and commission being
 * taken on the total after discount.
 */
#include "sales/counter/itemamounts.h"

#include "sales/counter/counterrules.h"

using namespace Qt::StringLiterals;

bool wholesaleApplies(const QString& cliTipo, Currency acimade, Currency quantity) {
    if (cliTipo == u"R") return true;
    // Only whole units count: with `acimade` 3, a quantity of 2,9 is still 2 and misses the
    // wholesale price.
    return acimade > Currency() && Currency(int(quantity.whole())) >= acimade;
}

bool promotionApplies(const Promotion& promotion) {
    return promotion.precoV > Currency() && (promotion.qtde.isZero() || promotion.vendidos < promotion.qtde);
}

bool promotionCountsSold(const Promotion& promotion) {
    return promotion.precoV > Currency() && promotion.qtde > promotion.vendidos;
}

ItemAmounts itemAmounts(const ItemPosting& item) {
    ItemAmounts amounts;
    amounts.perdesc = item.percent;
    // A discount amount replaces the typed percentage, which by itself never lowers the total.
    if (item.discount > Currency())
        amounts.perdesc = item.grossTotal.isZero() ? Currency() : item.discount * 100 / item.grossTotal;
    amounts.total = item.grossTotal - item.discount;
    amounts.icms = amounts.total * (100 - item.product.reducao) / 100 * item.product.aliquota / 100;
    // The base is written only when there is tax.
    amounts.baseIcms = amounts.icms.isZero() ? Currency() : amounts.total * (100 - item.product.reducao) / 100;
    amounts.ipi = amounts.total * item.product.ipi / 100;
    amounts.totCusto = item.quantity * item.product.custo;
    amounts.totV = item.listPrice * item.quantity;
    if (item.roundsListTotal) amounts.totV = Arredonda(amounts.totV, 2);
    amounts.commission =
        itemCommission(amounts.total, item.paymentFormRate, item.salespersonRate, item.product.comissao);
    return amounts;
}
