#include "platform/testing/amounts.h"
#include "sales/counter/counterrules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(CounterRules, ArredondaIgnoresEveryPlaceAfterTheThirdAndSendsAHalfToTheEvenCent) {
    struct Case {
        std::int64_t value, expected;  // ten-thousandths
    };
    const Case cases[] = {
        {12'3450, 12'3400},  // a third place of exactly 5 goes to the even cent
        {12'3550, 12'3600}, {12'3459, 12'3400},  // the fourth place is cut first, so this is still a half
        {12'3460, 12'3500}, {12'3449, 12'3400}, {-12'3450, -12'3400}, {-12'3460, -12'3500}, {0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Arredonda(units(c.value), 2), units(c.expected)) << c.value;
}

TEST(CounterRules, SaleStartPrefixOfScannedCodes) {
    struct Case {
        const char16_t *code, *expected;
    };
    const Case cases[] = {
        {u"  001117891234567  ", u"1117891234567"},
        {u"01117891234567", u"1117891234567"},
        {u"0011178912345678901", u"1117891234567"},  // at most 13 characters are kept
        {u"0001117891234", u"0001117891234"},  // three zeros are no prefix
        {u"7891234567890", u"7891234567890"},
        {u"00112", u"00112"},
        {u"", u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stripSaleStartPrefix(QString::fromUtf16(c.code)), QString::fromUtf16(c.expected))
            << QString::fromUtf16(c.code).toStdString();
}

}  // namespace

namespace {

TEST(CounterRules, QuantityStepAddsThePendingQuantityOrOneUnit) {
    struct Case {
        int row, pending, expected;
    };
    const Case cases[] = {{0, 0, 1}, {2, 0, 3}, {0, 3, 3}, {2, 3, 5}, {-1, 0, 1}, {-1, -2, -2}, {0, -2, -2}};
    for (const Case& c : cases)
        EXPECT_EQ(quantityStep(c.row, c.pending), Currency(c.expected)) << c.row << " " << c.pending;
}

TEST(CounterRules, CommissionTakesThePaymentFormThenTheSalespersonThenTheProduct) {
    struct Case {
        int form, salesperson, product, expected;  // rates in %, commission on 200
    };
    const Case cases[] = {
        {5, 3, 0, 10},  // the payment form's rate first
        {0, 3, 0, 6},  // else the salesperson's
        {5, 3, 1, 2},  // a product's own rate wins
        {0, 3, -4, 0},  // a negative commission is stored as 0
        {0, 0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(itemCommission(200, c.form, c.salesperson, c.product), Currency(c.expected)) << c.product;
}

}  // namespace
