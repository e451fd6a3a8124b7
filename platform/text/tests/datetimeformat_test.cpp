/*
 * Runs formatDateTime() over Delphi-style patterns, mainly against one fixed moment, and checks
 * how a bare date and formatLongTime() come out.
 */
#include "platform/text/datetimeformat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FormatDateTimeTest, PatternsInUse) {
    // Single-digit parts and 56 milliseconds make missing zero padding visible: "d" gives 5, "dd"
    // gives 05 and "zzz" gives 056. The day is a Tuesday.
    const QDateTime moment(QDate(2024, 3, 5), QTime(9, 7, 4, 56));
    struct Case {
        const char* pattern;
        const char* expected;
    };
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"d/m/yy", "5/3/24"},
        {"ddmmyy", "050324"},
        {"yyyymm", "202403"},
        {"yyyymmddhhnnss", "20240305090704"},
        {"hhnnsszzz", "090704056"},
        {"hh:nn", "09:07"},
        {"dd/mm/yy hh:mm:ss", "05/03/24 09:07:04"},  // m after an hour is minutes
        {"dd/mm/yy hh:nn:ss:zzz", "05/03/24 09:07:04:056"},
        {"dd/mm hh:nn:ss:zzz", "05/03 09:07:04:056"},
        {"HH:MM", "09:07"},
        {"ddd dddd mmm mmmm", "Ter Terça Mar Março"},
        {"dddd, d 'de' mmmm 'de' yyyy", "Terça, 5 de Março de 2024"},
        {"dddddd", "Terça, 5 de Março de 2024"},
        {"ddddd", "05/03/2024"},
        {"\"Data:\" c", "Data: 05/03/2024 09:07:04"},
        {"t / tt", "09:07 / 09:07:04"},
    };
    // The expected texts hold accented letters and so are read as UTF-8; the patterns are plain
    // ASCII.
    for (const Case& c : cases)
        EXPECT_EQ(formatDateTime(QString::fromLatin1(c.pattern), moment), QString::fromUtf8(c.expected)) << c.pattern;
}

// At midnight "c" leaves the time out, while an explicit "hh:nn" still prints 00:00.
TEST(FormatDateTimeTest, MidnightAndDateOnly) {
    EXPECT_EQ(formatDateTime(u"c", QDate(2019, 11, 3)), u"03/11/2019"_s);
    EXPECT_EQ(formatDateTime(u"dd/mm/yyyy hh:nn", QDate(2019, 11, 3)), u"03/11/2019 00:00"_s);
    EXPECT_EQ(formatLongTime(QTime(23, 5, 9)), u"23:05:09"_s);
}

}  // namespace
