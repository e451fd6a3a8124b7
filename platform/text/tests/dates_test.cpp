/*
 * Checks the dd/mm/yyyy text in both directions and the Portuguese day and month names. Parsing
 * tolerates outer blanks and single-digit days and months, but refuses other separators, signs,
 * trailing text, three-digit years and days that do not exist.
 */
#include "platform/text/dates.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ShortDateTest, FormatsAndParsesStrictly) {
    EXPECT_EQ(formatShortDate(QDate(2024, 3, 5)), u"05/03/2024"_s);
    EXPECT_EQ(formatShortDate(QDate()), QString());

    // An invalid QDate stands for a refused text.
    struct Case {
        const char* text;
        QDate expected;
    };
    const Case cases[] = {
        {"05/03/2024", QDate(2024, 3, 5)},
        {" 5/3/2024 ", QDate(2024, 3, 5)},
        {"29/02/2024", QDate(2024, 2, 29)},
        {"01/01/75", QDate(2075, 1, 1)},  // two-digit years: 1976 to 2075 around 2026
        {"01/01/76", QDate(1976, 1, 1)},
        {"31/12/00", QDate(2000, 12, 31)},
        {"29/02/2023", QDate()},  // no such day
        {"31/04/2024", QDate()},
        {"05/13/2024", QDate()},
        {"05/03/224", QDate()},
        {"05-03-2024", QDate()},
        {"05/03", QDate()},
        {"5/3/2024x", QDate()},
        {"+5/03/2024", QDate()},
        {"", QDate()},
    };
    // The reference year is passed in, so the two-digit-year cases do not depend on the day the
    // test runs.
    for (const Case& c : cases)
        EXPECT_EQ(parseShortDate(QString::fromLatin1(c.text), 2026).value_or(QDate()), c.expected) << c.text;
}

TEST(DateNamesTest, PortugueseDayAndMonthNames) {
    // Days are numbered as in Qt, Monday 1 to Sunday 7, so 2 is Terça and 6 Sábado.
    const QDate sunday(2024, 3, 3);
    EXPECT_EQ(longDayName(sunday.dayOfWeek()), u"Domingo"_s);
    EXPECT_EQ(shortDayName(sunday.dayOfWeek()), u"Dom"_s);
    EXPECT_EQ(longDayName(2), u"Terça"_s);
    EXPECT_EQ(shortDayName(6), u"Sab"_s);
    EXPECT_EQ(longDayName(6), u"Sábado"_s);
    EXPECT_EQ(longMonthName(3), u"Março"_s);
    EXPECT_EQ(shortMonthName(12), u"Dez"_s);
    // A month number out of range gives an empty name.
    EXPECT_EQ(longMonthName(13), QString());
}

}  // namespace
