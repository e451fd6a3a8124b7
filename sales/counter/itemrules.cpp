/*
 * Tells whether an item takes the second price and computes the amounts it is posted with, the
 * discount first, since total, taxes and commission all rest on what it leaves.
 */
#include "sales/counter/itemrules.h"

#include "sales/counter/counterrules.h"

using namespace Qt::StringLiterals;

namespace {

Currency percentOf(Currency value, Currency percent) { return value * percent / 100; }

}  // namespace

bool takesSecondPrice(Currency quantity, int secondPriceFrom, const QString& clientKind) {
    return (secondPriceFrom >= 1 && quantity.whole() >= secondPriceFrom) || clientKind == u"R";
}

ItemPostingValues itemPostingValues(const ItemPostingInput& item) {
    ItemPostingValues v;
    Currency amount = item.amount;
    if (item.discount > Currency()) {
        // A discount on an item of no amount has no percentage.
        if (!amount.isZero()) v.discountPercent = item.discount * 100 / amount;
        amount -= item.discount;
    }
    v.total = amount;
    // A total of 200.00 with a reduction of 40 gives a base of 120.00; a rate of 10 then makes the
    // tax 12.00.
    v.icmsBase = percentOf(v.total, Currency(100) - item.reduction);
    v.icms = percentOf(v.icmsBase, item.icmsRate);
    // An item that yields no ICMS is posted without a base as well.
    if (v.icms.isZero()) v.icmsBase = {};
    v.ipi = percentOf(v.total, item.ipiRate);
    v.totalCost = item.quantity * item.cost;
    v.listTotal = Arredonda(item.quantity * item.listPrice, 2);
    v.commission =
        itemCommission(v.total, item.paymentFormCommission, item.salespersonCommission, item.productCommission);
    return v;
}
