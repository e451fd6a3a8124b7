/*
 * Pins down the pure calculations behind a sale's item lines: when the second price applies, which
 * amounts an item posts, and which marks are stripped from a text. Each test passes plain values
 * and compares exact amounts, with no database. An item starts with its fields at their defaults,
 * so a test sets just the figures its case depends on.
 */
#include "platform/testing/amounts.h"
#include "sales/counter/itemrules.h"
#include "sales/counter/tirapontuacao.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ItemRules, TheSecondPriceFromItsQuantityOrForResellers) {
    EXPECT_FALSE(takesSecondPrice(cents(990), 10, u"F"_s));
    EXPECT_TRUE(takesSecondPrice(Currency(10), 10, u"F"_s));
    EXPECT_TRUE(takesSecondPrice(Currency(1), 0, u"R"_s));
    EXPECT_FALSE(takesSecondPrice(Currency(500), 0, {}));  // below 1: never
}

TEST(ItemRules, PostingValues) {
    ItemPostingInput item;
    item.quantity = cents(150);
    item.amount = Currency(15);
    item.discount = Currency(1);
    item.listPrice = Currency(10);
    item.cost = Currency(4);
    ItemPostingValues v = itemPostingValues(item);
    EXPECT_EQ(v.total, Currency(14));
    // 1 off 15 is 6.6667 %, kept to four decimals.
    EXPECT_EQ(v.discountPercent, Currency::fromScaled(66667, 4));
    EXPECT_EQ(v.totalCost, Currency(6));
    EXPECT_EQ(v.listTotal, Currency(15));

    ItemPostingInput taxed;
    taxed.quantity = Currency(1);
    taxed.amount = Currency(100);
    taxed.reduction = Currency(40);
    taxed.icmsRate = Currency(18);
    taxed.ipiRate = Currency(5);
    v = itemPostingValues(taxed);
    EXPECT_FALSE(v.discountPercent.has_value());
    EXPECT_EQ(v.icmsBase, Currency(60));
    EXPECT_EQ(v.icms, cents(1080));
    // IPI is taken on the full 100; on the reduced base of 60 it would be 3.
    EXPECT_EQ(v.ipi, Currency(5));
    // Without an ICMS rate the base is zero too, though amount and reduction are unchanged.
    taxed.icmsRate = {};
    EXPECT_EQ(itemPostingValues(taxed).icmsBase, Currency());

    const struct {
        Currency paymentForm, salesperson, product, commission;
    } commissions[] = {
        {Currency(5), Currency(2), Currency(3), Currency(3)},  // the product's beats the payment form's
        {Currency(5), Currency(2), {}, Currency(5)},
        {{}, Currency(2), {}, Currency(2)},
        {{}, {}, Currency(-4), {}},  // never negative
    };
    // The product's rate goes first, then the payment form's, then the salesperson's; an unset one
    // passes the choice on.
    for (const auto& c : commissions) {
        taxed.paymentFormCommission = c.paymentForm;
        taxed.salespersonCommission = c.salesperson;
        taxed.productCommission = c.product;
        EXPECT_EQ(itemPostingValues(taxed).commission, c.commission);
    }
}

TEST(ItemRules, TheListTotalIsCutThenRoundedToCents) {
    ItemPostingInput item;
    item.quantity = Currency::fromScaled(1235, 3);  // 1,235 kg
    item.listPrice = Currency::fromScaled(1095, 2);  // at 10,95: 13,52325
    EXPECT_EQ(itemPostingValues(item).listTotal, cents(1352));
}

TEST(WeighingText, TiraPontuacaoDropsPointsDashesAndSlashes) {
    EXPECT_EQ(TiraPontuacao(u"123.456.789-09"_s), u"12345678909"_s);
    EXPECT_EQ(TiraPontuacao(u"12.345.678/0001-95"_s), u"12345678000195"_s);
    // The escaped pair in the source is one backslash, which goes; colon, comma and spaces stay.
    EXPECT_EQ(TiraPontuacao(u"15/12/2026 C:\\x, y"_s), u"15122026 C:x, y"_s);
}

}  // namespace
