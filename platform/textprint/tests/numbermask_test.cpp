/*
 * Checks a table of masks and values against the text formatByMask should give. Masks write a
 * point for decimals and a comma for thousands, while values and results use the Brazilian comma
 * and point.
 */
#include "platform/textprint/numbermask.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NumberMask, FormatsLikeTheMaskAsks) {
    struct Case {
        const char* mask;
        const char* value;
        const char* expected;
    };
    // In "#.##" the zero before the comma is dropped, yet 0,5 still fills both decimals and gives
    // ,50.
    const Case cases[] = {
        {"###,##0.00", "1234,567", "1.234,57"},
        {"###,##0.00", "0", "0,00"},
        {"###,##0.00", "-1234567,5", "-1.234.567,50"},
        {"##0.000", "2,0005", "2,001"},  // half away from zero
        {"##0.00", "-0,004", "0,00"},
        {"#####", "1234,5", "1235"},
        {"#,##0", "1234567", "1.234.567"},
        {"000000", "42", "000042"},
        {"#.##", "0,5", ",50"},
        {"R$ #,##0.00", "10", "R$ 10,00"},
        {"#,##0.00%", "12,5", "12,50%"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(formatByMask(QString::fromUtf8(c.mask), *Currency::parse(QString::fromUtf8(c.value))),
                  QString::fromUtf8(c.expected))
            << c.mask << " " << c.value;
}
