#include "platform/text/accents.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(Accents, FoldedByEitherTableWithLineBreaksKeptAndOtherCharactersBlanked) {
    struct Case {
        const char16_t* text;
        const char16_t* decomposition;
        const char16_t* windows1252;
    };
    const Case cases[] = {
        {u"São João, açúcar ÑANDÚ", u"Sao Joao, acucar NANDU", u"Sao Joao, acucar NANDU"},
        {u"ÀÉÎÕÜÇÑ àéîõüçñ ÿ", u"AEIOUCN aeioucn y", u"AEIOUCN aeioucn y"},
        {u"a\r\nb\tc\x08", u"a\r\nb c\x08", u"a\r\nb c\x08"},
        {u"º ª €", u"     ", u"     "},
        // Letters without a decomposition have look-alikes in the banks' table only.
        {u"Æ ß × ÷ Ø ø Þ ð", u"               ", u"A B x / 0 0 b o"},
        // Beyond Windows-1252 only the decomposition knows the letters.
        {u"ŜĀ", u"SA", u"  "},
        // A character outside the Basic Multilingual Plane: one code point, two units.
        {u"x😀y", u"x y", u"x  y"},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(foldAccents(text, AccentFolding::Decomposition), QString::fromUtf16(c.decomposition))
            << text.toStdString();
        EXPECT_EQ(foldAccents(text, AccentFolding::Windows1252), QString::fromUtf16(c.windows1252))
            << text.toStdString();
    }
}

TEST(Accents, CounterTableTouchesOnlyItsTwentyEightLetters) {
    EXPECT_EQ(RetiraAcentos(u"àâêôûãõáéíóúçü ÀÂÊÔÛÃÕÁÉÍÓÚÇÜ"), u"aaeouaoaeioucu AAEOUAOAEIOUCU"_s);
    // Letters outside the table, signs and line breaks stay.
    EXPECT_EQ(RetiraAcentos(u"è Ñ ì ª º\r\nR$ 1,50"), u"è Ñ ì ª º\r\nR$ 1,50"_s);
    EXPECT_EQ(RetiraAcentos(u""), QString());
}

}  // namespace
