/*
 * Checks the Windows-1252 conversion in both directions, with known bytes, with characters it
 * cannot hold and with all 256 byte values.
 */
#include "platform/text/windows1252.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Windows1252Test, AccentsAndSymbolsRoundTrip) {
    const QString text = u"ação € º ª Ç “aspas” – … ™ ÿ"_s;
    const QByteArray bytes = toWindows1252(text);
    EXPECT_EQ(bytes, QByteArray("a\xe7\xe3o \x80 \xba \xaa \xc7 \x93"
                                "aspas\x94 \x96 \x85 \x99 \xff"));
    EXPECT_EQ(fromWindows1252(bytes), text);
}

TEST(Windows1252Test, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    // The emoji takes two UTF-16 units but must give one question mark.
    EXPECT_EQ(toWindows1252(u"a\u4e2db\U0001F600c\u0100"_s), QByteArray("a?b?c?"));
}

TEST(Windows1252Test, EveryByteSurvivesDecodeAndEncode) {
    QByteArray all;
    // Includes the bytes the code page leaves undefined.
    for (int b = 0; b < 256; ++b) all.append(char(b));
    EXPECT_EQ(toWindows1252(fromWindows1252(all)), all);
}

}  // namespace
