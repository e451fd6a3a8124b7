/*
 * Checks the calculations behind the counter sale without a database: reading typed numbers,
 * coding costs, limits on discounts and items, and the instalment plan. For the plan,
 * instalmentBaseDate picks the starting day, instalmentDueDates spreads the months,
 * instalmentInterest gives the rate, and balcao1Instalments combines dates and values into rows.
 */
#include "platform/testing/amounts.h"
#include "sales/orders/balcao1instalments.h"
#include "sales/orders/balcao1rules.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the order of the rows, so a due date can be checked by the position of its instalment.
std::vector<QDate> dueDatesOf(const std::vector<Instalment>& rows) {
    std::vector<QDate> out;
    for (const Instalment& row : rows) out.push_back(row.vencimento);
    return out;
}

}  // namespace

TEST(Balcao1Rules, TypedNumbersCountAsZeroWhenEmptyOrNotNumbers) {
    EXPECT_EQ(typedAmount(u""_s), Currency());
    EXPECT_EQ(typedAmount(u"abc"_s), Currency());
    // A point is accepted as the decimal mark, and a negative amount keeps its sign.
    EXPECT_EQ(typedAmount(u"1.5"_s), money("1,5"));
    EXPECT_EQ(typedAmount(u"-1"_s), Currency(-1));
    EXPECT_EQ(typedCount(u" 3 "_s), 3);
    EXPECT_EQ(typedCount(u"x"_s), 0);
}

TEST(Balcao1Rules, CostInCodeReplacesDigitsByTheFormulasLetters) {
    // The cost is coded in cents, which is why no comma appears: 10,25 becomes 1025. Digit 1 takes
    // the first letter and 0 the tenth, giving A, J, B, E. Likewise 12,345 is 1234,5 cents, and
    // the part below a cent follows the comma.
    EXPECT_EQ(codedCost(money("10,25"), u"ABCDEFGHIJ"_s), u"AJBE"_s);
    // Trailing zeros go; a fourth decimal stays after the comma.
    EXPECT_EQ(codedCost(money("12,345"), u"ABCDEFGHIJ"_s), u"ABCD,E"_s);
    // The default formula has a blank for 8; a short formula removes digits.
    EXPECT_EQ(codedCost(money("0,81"), u"FORMULA INVALIDA"_s), u" F"_s);
    // Digit 9 has no letter in a formula of two and disappears, leaving just the "A" for 1.
    EXPECT_EQ(codedCost(money("0,91"), u"AB"_s), u"A"_s);
    EXPECT_EQ(codedCost(Currency(), u"ABCDEFGHIJ"_s), QString());
}

TEST(Balcao1Rules, CpfOrCnpjCountDigitsWithoutPunctuation) {
    // Eleven digits make a CPF and fourteen a CNPJ, and either one is enough. The refused values
    // have nine and twelve.
    EXPECT_TRUE(hasCpfOrCnpj(u"123.456.789-09"_s, {}));
    EXPECT_TRUE(hasCpfOrCnpj({}, u"12.345.678/0001-95"_s));
    EXPECT_FALSE(hasCpfOrCnpj(u"123.456.789"_s, u"12.345.678/0001"_s));
    EXPECT_FALSE(hasCpfOrCnpj({}, {}));
}

TEST(Balcao1Rules, DiscountAboveTheMaximumNeedsTheSupervisor) {
    const Currency max(10);
    // 20,00 of 200,00 is exactly the maximum of 10 %, which is still allowed. 20,01 is 10,005 %,
    // rounded to 10,01 and so above it.
    EXPECT_FALSE(discountNeedsSupervisor(discountPercent(money("20,00"), Currency(200)), max));
    EXPECT_TRUE(discountNeedsSupervisor(discountPercent(money("20,01"), Currency(200)), max));
    // Compared as "Desc.%" shows it: 10,004 % is 10,00 %.
    EXPECT_FALSE(discountNeedsSupervisor(discountPercent(money("100,04"), Currency(1000)), max));
    // A total of zero gives a discount of 0 %, with no division by it.
    EXPECT_EQ(discountPercent(Currency(5), Currency()), Currency());
    EXPECT_FALSE(discountNeedsSupervisor(discountPercent(Currency(200), Currency(200)), Currency(100)));
}

TEST(Balcao1Rules, ItemLimitAndStockRule) {
    // The limit counts as reached once the second argument is greater than the setting, not when
    // it equals it. An empty setting means no limit.
    EXPECT_FALSE(itemLimitReached(u"3"_s, 3));  // the fourth item
    EXPECT_TRUE(itemLimitReached(u"3"_s, 4));  // the fifth
    EXPECT_FALSE(itemLimitReached(u""_s, 99));
    EXPECT_TRUE(itemLimitReached(u"002.168.0.1"_s, 3));
    // Either condition is enough to refuse: the value "compa_calha", in whatever case the other
    // setting is, or the setting "N". The last line has neither.
    EXPECT_TRUE(refusesWithoutStock(u"compa_calha"_s, u"S"_s));
    EXPECT_TRUE(refusesWithoutStock(u"COMPA"_s, u"N"_s));
    EXPECT_FALSE(refusesWithoutStock(u"COMPA"_s, u"S"_s));
}

TEST(Balcao1Instalments, DueDatesKeepTheFirstDayOrTheMonthsLastDay) {
    // The grace days fix the first due date, and its day of the month is then kept. 10 January
    // 2024 plus 20 days is the 30th; February gives the 29th, and March goes back to the 30th
    // because each month counts from the first date, not from the one before.
    const struct {
        QDate base;
        int grace;
        std::vector<QDate> due;
    } cases[] = {
        {{2025, 1, 15}, 30, {{2025, 2, 14}, {2025, 3, 14}, {2025, 4, 14}}},
        {{2025, 1, 20}, 11, {{2025, 2, 1}}},
        {{2024, 1, 10}, 20, {{2024, 1, 30}, {2024, 2, 29}, {2024, 3, 30}}},
        {{2025, 3, 10}, 0, {{2025, 3, 10}, {2025, 4, 10}}},
        {{2025, 12, 20}, 15, {{2026, 1, 4}, {2026, 2, 4}}},
        // A day the month lacks falls on its last day; the next months return to it.
        {{2025, 1, 31}, 0, {{2025, 1, 31}, {2025, 2, 28}, {2025, 3, 31}, {2025, 4, 30}}},
        {{2028, 1, 31}, 0, {{2028, 1, 31}, {2028, 2, 29}, {2028, 3, 31}}},
        {{2025, 11, 30}, 0, {{2025, 11, 30}, {2025, 12, 30}, {2026, 1, 30}}},
        {{2025, 3, 31}, 0, {{2025, 3, 31}, {2025, 4, 30}, {2025, 5, 31}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.base.toString(Qt::ISODate).toStdString() + " +" + std::to_string(c.grace));
        // The number of instalments asked for is the length of the expected list.
        EXPECT_EQ(instalmentDueDates(c.base, c.grace, int(c.due.size())), c.due);
    }
}

TEST(Balcao1Instalments, ValuesAreWholeCentsWithTheRemainderOnTheLast) {
    // 100,00 in three parts is 33,33 each, which leaves one cent over; the last row takes it so
    // that the sum stays exact.
    Balcao1Plan plan{{2025, 1, 15}, 0, 3, Currency(100), {}, {}, 1, u"DINHEIRO"_s, {2025, 1, 15}};
    std::vector<Instalment> rows = balcao1Instalments(plan);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].valor, money("33,33"));
    EXPECT_EQ(rows[1].valor, money("33,33"));
    EXPECT_EQ(rows[2].valor, money("33,34"));
    EXPECT_EQ(rows[0].ordem, 1);
    EXPECT_EQ(rows[0].origem, u"DINHEIRO"_s);

    // CON_JCHEIO other than "T": 2 % per instalment, 3 instalments.
    plan.financed = Currency(150);
    // The rate is multiplied by the count: 2 % times 3 is 6 %, so 150,00 becomes 159,00, or 53,00
    // each. With "T" the 2 % is already the rate for the whole.
    plan.interest = instalmentInterest(Currency(2), u"N"_s, 3);
    rows = balcao1Instalments(plan);
    for (const Instalment& row : rows) EXPECT_EQ(row.valor, Currency(53));
    EXPECT_EQ(instalmentInterest(Currency(2), u"T"_s, 3), Currency(2));
    plan.financed = Currency(100);
    rows = balcao1Instalments(plan);
    EXPECT_EQ(SomaParcelas(rows), Currency(106));
    // 106,00 in three parts is 35,33 twice, with the remaining 35,34 last.
    EXPECT_EQ(rows[2].valor, money("35,34"));

    // The down payment comes first, due today.
    plan = {{2025, 1, 15}, 30, 3, Currency(150), Currency(50), {}, 2, u"PRAZO"_s, {2025, 1, 15}};
    rows = balcao1Instalments(plan);
    // The down payment is an extra row numbered 0, ahead of the instalments numbered from 1. The
    // 150,00 financed is not reduced by it, so all four rows are 50,00.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ordem, 0);
    EXPECT_EQ(rows[0].vencimento, QDate(2025, 1, 15));
    for (const Instalment& row : rows) EXPECT_EQ(row.valor, Currency(50));
    // The 30 days of grace delay the instalments but not the down payment.
    EXPECT_EQ(dueDatesOf(rows)[1], QDate(2025, 2, 14));

    // No instalments: only the down payment.
    plan.count = 0;
    EXPECT_EQ(balcao1Instalments(plan).size(), 1u);
}

TEST(Balcao1Instalments, TheCustomersDueDateServesFormsNotSettledAtOnce) {
    const QDate billing(2025, 2, 10), sale(2025, 1, 15);
    // The billing date is used for a form not settled at once ("N"). The sale date replaces it
    // when the form is settled at once, when there is no billing date, or when it is as old as the
    // one from 1999.
    EXPECT_EQ(instalmentBaseDate(billing, u"N"_s, sale), billing);
    EXPECT_EQ(instalmentBaseDate(billing, u"S"_s, sale), sale);
    EXPECT_EQ(instalmentBaseDate(QDate(1999, 12, 31), u"N"_s, sale), sale);
    EXPECT_EQ(instalmentBaseDate({}, u"N"_s, sale), sale);
}
