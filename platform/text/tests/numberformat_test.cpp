/*
 * Checks formatFloat against a table of masks, amounts and expected texts, all in Brazilian
 * notation. One loop runs the table, and a failing row prints its mask and value without stopping
 * the rows after it.
 */
#include "platform/text/numberformat.h"

#include "platform/text/currency.h"

#include <gtest/gtest.h>

namespace {

// Dereferences the parse result unchecked, so a text in the table has to be a valid amount.
Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

TEST(FormatFloatTest, MasksInUse) {
    struct Case {
        const char* mask;
        const char* value;
        const char* expected;
    };
    // Placeholders set a minimum, not a limit, for whole digits. In the decimals a # shows a digit
    // only when it is needed: "0.00#" gives 1,50 for 1,5 but 1,505 for 1,505.
    const Case cases[] = {
        {"#,##0.00", "1234,5", "1.234,50"},
        {"#,##0.00", "0", "0,00"},
        {"#,##0.00", "-1234567,891", "-1.234.567,89"},
        {"#,###,##0.00", "1234567,8", "1.234.567,80"},
        {"###,##0.00", "999", "999,00"},
        {"##0.00", "12345,678", "12345,68"},  // more digits than placeholders
        {"##0.00", "0,005", "0,01"},  // half away from zero
        {"##0.00", "-0,005", "-0,01"},
        {"##0.00", "-0,004", "0,00"},  // no sign on a zero result
        {"0.000", "1,5", "1,500"},
        {"####0.0000", "3,14159", "3,1416"},
        {"###0.000", "-2", "-2,000"},
        {"000000", "42", "000042"},
        {"###000", "42", "042"},
        {"00", "7", "07"},
        {"##00", "123", "123"},
        {"000", "1234", "1234"},
        {",0.000", "12345,6", "12.345,600"},
        {"0.00#", "1,5", "1,50"},
        {"0.00#", "1,505", "1,505"},
        {"#.##", "0", ""},
        {"#.##", "0,5", ",5"},
        {"\"R$ \"#,##0.00", "10", "R$ 10,00"},
        {"0.00 %", "12,5", "12,50 %"},
        {"0.000000", "1,25", "1,250000"},
        {".00", "12,5", "12,50"},
        {"", "12,5", "12,5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatFloat(QString::fromLatin1(c.mask), money(c.value)), QString::fromLatin1(c.expected))
            << c.mask << " " << c.value;
}

}  // namespace
