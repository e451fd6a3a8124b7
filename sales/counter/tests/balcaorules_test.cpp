/*
 * Pins down the counter's rules as plain functions, with no database or window. The tests cover
 * how a typed code is classified, when typing opens the lookup, the amounts of an item, wholesale
 * and promotion conditions, and whether a customer may buy. Most rules are tables of cases run in
 * a loop, where each failure prints the text or name of its row. Amounts built with units() are in
 * ten-thousandths, so 5'1225 is 5.1225.
 */
#include "platform/testing/amounts.h"
#include "sales/counter/codetext.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/itemamounts.h"
#include "sales/counter/itemcode.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CodeSearchPlan, OneTableOverTheSearchOrderAndTheStoreType) {
    struct Case {
        const char16_t *text, *satReferen, *tipoLoja;
        CodeSearchKind kind;
        int productCode;
        std::int64_t amount;  // ten-thousandths
        const char16_t* searched;
    };
    using K = CodeSearchKind;
    // In the labels with a five-digit code, digits 3 to 7 are the product and 8 to 12 the amount.
    // 1100123015009 gives product 00123 and 01500 cents, or 15.00; 0000123012509 gives 01250
    // grams, or 1.2500. The store type matters too: the same thirteen digits are a price label for
    // LOJA and a bar code for COME. SATREFEREN "S" makes the text a reference and "B" a bar code,
    // even for 12345, which "N" takes as a product code.
    const Case cases[] = {
        // Price label: "2", code 0123, "0", total 001250 in cents, check digit.
        {u"2012300012506", u"N", u"LOJA", K::PriceLabel, 123, 12'5000, u"2012300012506"},
        {u"2012300012506", u"N", u"COME", K::BarCodeThenCode, 0, 0, u"2012300012506"},
        // A five-digit code with a value in cents, and one with a weight in grams.
        {u"1100123015009", u"N", u"LOJA", K::ValueLabel, 123, 15'0000, u"1100123015009"},
        {u"0000123012509", u"N", u"LOJA", K::WeightLabel, 123, 1'2500, u"0000123012509"},
        {u"0A00123012509", u"N", u"LOJA", K::WeightLabel, 123, 1'2500, u"0A00123012509"},
        {u"12345", u"N", u"LOJA", K::ProductCode, 12345, 0, u"12345"},
        {u"7891234", u"N", u"LOJA", K::BarCodeThenCode, 7891234, 0, u"7891234"},
        {u"7891234567895", u"N", u"LOJA", K::BarCodeThenCode, 0, 0, u"7891234567895"},
        {u"-REF 9 ", u"N", u"LOJA", K::Reference, 0, 0, u"REF 9"},
        {u" REF9 ", u"S", u"LOJA", K::Reference, 0, 0, u"REF9"},
        {u"12345", u"B", u"LOJA", K::BarCode, 0, 0, u"12345"},
        {u"", u"N", u"LOJA", K::ProductCode, 0, 0, u""},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const CodeSearch search =
            planCodeSearch(text, QString::fromUtf16(c.satReferen), QString::fromUtf16(c.tipoLoja));
        EXPECT_EQ(search.kind, c.kind) << text.toStdString();
        // A 0 in the table leaves the product code unchecked, so those rows make no claim about
        // it.
        if (c.productCode) EXPECT_EQ(search.productCode, c.productCode) << text.toStdString();
        EXPECT_EQ(search.labelAmount, units(c.amount)) << text.toStdString();
        EXPECT_EQ(search.text, QString::fromUtf16(c.searched)) << text.toStdString();
    }
}

// The prefix 1110 is tried at full label length and at seven digits. The fallback to the product
// code is there for seven digits and gone at eight.
TEST(CodeSearchPlan, CodesBeginning1110AreNeverWeightLabelsAndShortBarCodesFallBackToTheCode) {
    for (const QString text : {u"1110000000017"_s, u"1110123"_s})
        EXPECT_NE(planCodeSearch(text, u"N"_s, u"LOJA"_s).kind, CodeSearchKind::WeightLabel) << text.toStdString();
    EXPECT_TRUE(planCodeSearch(u"7891234"_s, u"N"_s, u"LOJA"_s).codeFallback);
    EXPECT_FALSE(planCodeSearch(u"78912345"_s, u"N"_s, u"LOJA"_s).codeFallback);
}

TEST(CodeFieldText, WhatOpensTheLookupWhileTyping) {
    struct Case {
        const char16_t* text;
        bool opens;
    };
    const Case cases[] = {
        {u"ARRO", true},   {u"ARR", false},  // four letters open it, three do not
        {u"0ABC", true},   {u"1ABC", false},  // a code starting 1 to 9 never does
        {u"-ARRO", false}, {u"0012", false}, {u"00,5", false}, {u"    ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(looksLikeDescription(QString::fromUtf16(c.text)), c.opens)
            << QString::fromUtf16(c.text).toStdString();
    // Empty text counts as numeric, so callers must test for emptiness themselves. The decimal
    // comma is accepted, the point is not.
    EXPECT_TRUE(ApenasNumeros(u""));
    EXPECT_TRUE(ApenasNumeros(u"12,5"));
    EXPECT_FALSE(ApenasNumeros(u"12.5"));
    // Points, slashes, hyphens and backslashes are all dropped.
    EXPECT_EQ(TiraPontos(u"12.345.678/0001-95"), u"12345678000195"_s);
    EXPECT_EQ(TiraPontos(u"a\\b"), u"ab"_s);
}

// Worked through: 10 less 1 leaves 9, a discount of 10%. The 20% reduction makes the tax base
// 7.20, and 18% of that is 1.2960. The 10% IPI is taken on the full 9, giving 0.90. Cost is 2 x
// 3.3333 = 6.6666, and the salesperson's 5% of 9 is 0.45, used here while the product's own
// commission is zero.
TEST(ItemAmounts, DiscountTaxesCostListPriceAndCommission) {
    ItemPosting item;
    item.grossTotal = 10;
    item.discount = 1;
    item.quantity = 2;
    item.listPrice = units(5'1225);
    item.product = {Currency(20), Currency(18), Currency(10), units(3'3333), Currency()};
    item.salespersonRate = 5;
    const ItemAmounts amounts = itemAmounts(item);
    EXPECT_EQ(amounts.perdesc, Currency(10));
    EXPECT_EQ(amounts.total, Currency(9));
    EXPECT_EQ(amounts.baseIcms, units(7'2000));
    EXPECT_EQ(amounts.icms, units(1'2960));
    EXPECT_EQ(amounts.ipi, units(9000));
    EXPECT_EQ(amounts.totCusto, units(6'6666));
    EXPECT_EQ(amounts.totV, units(10'2400));  // 10,245 goes to the even cent
    EXPECT_EQ(amounts.commission, units(4500));

    // A zero rate clears the tax base as well as the tax. A negative product commission means none
    // at all, even though the salesperson's 5% is still set.
    item.product.aliquota = 0;
    item.product.comissao = -3;
    const ItemAmounts untaxed = itemAmounts(item);
    EXPECT_EQ(untaxed.icms, Currency());
    EXPECT_EQ(untaxed.baseIcms, Currency());
    EXPECT_EQ(untaxed.commission, Currency());

    item.grossTotal = 0;  // a discount on nothing has no percentage
    EXPECT_EQ(itemAmounts(item).perdesc, Currency());
}

TEST(ItemAmounts, WholesaleAndPromotion) {
    // Type "R" gets the wholesale price from a single unit, whatever the minimum quantity.
    EXPECT_TRUE(wholesaleApplies(u"R"_s, 0, 1));
    EXPECT_FALSE(wholesaleApplies(u"N"_s, 0, 100));  // ACIMADE 0 means never
    // 6.5 counts as 6 whole units and reaches the minimum of 6, while 5.9999 counts as 5 and falls
    // short.
    EXPECT_TRUE(wholesaleApplies(u"N"_s, 6, units(6'5000)));
    EXPECT_FALSE(wholesaleApplies(u"N"_s, 6, units(5'9999)));  // whole units only

    const Promotion unlimited{Currency(35), Currency(), Currency(), Currency(50)};
    EXPECT_TRUE(promotionApplies(unlimited));
    EXPECT_FALSE(promotionCountsSold(unlimited));
    // The third value is the quantity on offer and the fourth the quantity sold. With 9 of 10 sold
    // the promotion still applies, at 10 of 10 it stops, and a quantity of zero sets no limit, so
    // 50 sold doesn't matter above.
    const Promotion limited{Currency(35), Currency(), Currency(10), Currency(9)};
    EXPECT_TRUE(promotionApplies(limited));
    EXPECT_TRUE(promotionCountsSold(limited));
    EXPECT_FALSE(promotionApplies({Currency(35), Currency(), Currency(10), Currency(10)}));
    // The promotion price itself is zero here, so the 30 beside it doesn't make it apply.
    EXPECT_FALSE(promotionApplies({Currency(), Currency(30), Currency(), Currency()}));
}

TEST(CustomerCheck, LimitBlockOverdueAndRelease) {
    // A fixed day keeps the release cases independent of the clock.
    const QDate today(2026, 12, 15);
    struct Case {
        const char* what;
        CustomerStanding customer;
        int selected, vencidos;
        CustomerRefusal refusal;
        bool endRelease, reachesDocument;
    };
    CustomerStanding plain;
    CustomerStanding overLimit;
    overLimit.limite = 100;
    overLimit.saldo = 101;
    // Copied from overLimit, so it keeps the limit of 100; with a balance of 50 it is within it,
    // though blocked and overdue.
    CustomerStanding limitedAndBlocked = overLimit;
    limitedAndBlocked.saldo = 50;
    limitedAndBlocked.blocked = true;
    limitedAndBlocked.hasOverdue = true;
    CustomerStanding blocked;
    blocked.blocked = true;
    CustomerStanding overdue;
    overdue.hasOverdue = true;
    CustomerStanding released = overdue;
    released.libera = 1;
    released.liberacao = today;
    CustomerStanding releaseEnded = released;
    releaseEnded.liberacao = today.addDays(-1);
    // The 18000 rows have the overdue check off, and reachesDocument is true only there and only
    // without a refusal. The limit is still enforced with that value. A customer who has a limit
    // and is within it passes even when blocked and overdue. A release holds through its last day;
    // one day later the overdue refusal returns and endRelease is set.
    const Case cases[] = {
        {"plain, check off", plain, 5, 18000, CustomerRefusal::None, false, true},
        {"plain, check on", plain, 5, 30, CustomerRefusal::None, false, false},
        {"over the limit", overLimit, 5, 18000, CustomerRefusal::OverLimit, false, false},
        {"a limit skips the other checks", limitedAndBlocked, 5, 30, CustomerRefusal::None, false, false},
        {"blocked", blocked, 5, 30, CustomerRefusal::Blocked, false, false},
        {"blocked but picked nobody", blocked, 0, 18000, CustomerRefusal::None, false, true},
        {"overdue", overdue, 5, 30, CustomerRefusal::Overdue, false, false},
        {"released until today", released, 5, 30, CustomerRefusal::None, false, false},
        {"release until yesterday ended", releaseEnded, 5, 30, CustomerRefusal::Overdue, true, false},
    };
    for (const Case& c : cases) {
        const CustomerCheck check = checkCustomer(c.customer, c.selected, c.vencidos, today);
        EXPECT_EQ(check.refusal, c.refusal) << c.what;
        EXPECT_EQ(check.endRelease, c.endRelease) << c.what;
        EXPECT_EQ(check.reachesDocument, c.reachesDocument) << c.what;
    }
}

}  // namespace
