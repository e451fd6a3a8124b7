/*
 * Pins down Currency as a count of ten-thousandths: parsing, formatting, rounding modes and
 * arithmetic are compared through exact integer units. Rounding is half-even unless a mode is
 * given, so many cases sit exactly on a tie, where the modes differ.
 */
#include "platform/text/currency.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// One unit is 0,0001, so units(12345600) is 1.234,56.
Currency units(std::int64_t u) { return Currency::fromUnits(u); }

TEST(Currency, ParsesBrazilianText) {
    struct Case {
        const char16_t* text;
        std::optional<std::int64_t> units;
    };
    const Case cases[] = {
        {u"1.234,56", 12345600},
        {u"1234,56", 12345600},
        {u"-0,5", -5000},
        {u"12,3456", 123456},
        {u"99999999999,9999", 999999999999999},
        {u"  7 ", 70000},
        {u"0,00005", 0},  // half-even: 0,0000|5 -> 0
        {u"0,00015", 2},  // 0,0001|5 -> 0,0002
        {u"0,000051", 1},
        {u"", std::nullopt},
        {u"abc", std::nullopt},
        {u"1,2,3", std::nullopt},
        {u"-", std::nullopt},
        {u"1.5e3", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto parsed = Currency::parse(QStringView(c.text));
        // The assertion ends the test on a mismatch, so below it a parsed value implies an
        // expected one to dereference.
        ASSERT_EQ(parsed.has_value(), c.units.has_value()) << QString::fromUtf16(c.text).toStdString();
        if (parsed) EXPECT_EQ(parsed->units(), *c.units) << QString::fromUtf16(c.text).toStdString();
    }
    // parsePlain() takes the point as the decimal mark and refuses the Brazilian form, which
    // parse() reads.
    EXPECT_EQ(Currency::parsePlain(u"1234.5")->units(), 12345000);
    EXPECT_FALSE(Currency::parsePlain(u"1.234,5"));
}

TEST(Currency, FormatsWithGroupingAndRounding) {
    EXPECT_EQ(units(12345600).format(), "1.234,56");
    EXPECT_EQ(units(-123456789012).format(2), "-12.345.678,90");
    // 5 units are 0,0005, which vanishes at two decimals.
    EXPECT_EQ(units(5).format(2), "0,00");
    EXPECT_EQ(units(-5).format(2), "0,00");  // no "-0,00"
    EXPECT_EQ(units(123456).format(4), "12,3456");
    EXPECT_EQ(units(125000).format(0), "12");  // 12,5 half-even -> 12
    EXPECT_EQ(units(135000).format(0), "14");
    EXPECT_EQ(units(123456).toPlain(4), "12.3456");
    EXPECT_EQ(units(-5000).toPlain(2), "-0.50");
}

TEST(Currency, RoundsByMode) {
    // A tie at two decimals: half-even goes to the even 0,12, half-up to 0,13, and away from zero
    // for the negative.
    const Currency half = units(1250);  // 0,125
    EXPECT_EQ(half.rounded(2, Rounding::HalfEven), units(1200));
    EXPECT_EQ(half.rounded(2, Rounding::HalfUp), units(1300));
    EXPECT_EQ((-half).rounded(2, Rounding::HalfUp), units(-1300));
    EXPECT_EQ(units(1299).rounded(2, Rounding::Truncate), units(1200));
    EXPECT_EQ(units(1350).rounded(2), units(1400));
}

TEST(Currency, ArithmeticIsExact) {
    // As doubles, 0.1 + 0.2 differs from 0.3; as units it is 1000 + 2000 = 3000.
    EXPECT_EQ(Currency::fromDouble(0.1) + Currency::fromDouble(0.2), Currency::fromDouble(0.3));
    EXPECT_EQ(Currency::fromDouble(12.3456).units(), 123456);
    // Fifteen significant digits, about as many as a double carries reliably.
    EXPECT_EQ(Currency::fromDouble(99999999999.9999).units(), 999999999999999);
    // 15000 * 3333 / 10000 is 4999,5 units, a tie that goes to the even 5000.
    EXPECT_EQ((*Currency::parse(u"1,5") * *Currency::parse(u"0,3333")).units(), 5000);  // 0,49995 half-even -> 0,5000
    EXPECT_EQ(Currency(10) / Currency(3), units(33333));
    EXPECT_EQ(Currency(-10) / 3, units(-33333));
    EXPECT_THROW(Currency(1) / Currency(0), std::domain_error);
    // The second argument is the number of decimals in the first: 12345 with 2 is 123,45.
    EXPECT_EQ(Currency::fromScaled(12345, 2), units(1234500));
    EXPECT_EQ(Currency::fromScaled(123455, 5), units(12346));  // half-even: 1,23455 -> 1,2346
    EXPECT_EQ(Currency::fromScaled(123445, 5), units(12344));
}

}  // namespace
