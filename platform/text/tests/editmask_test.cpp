#include "platform/text/editmask.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(EditMaskTest, TranslatesToQtInputMasks) {
    struct Case {
        QString mask, inputMask;
    };
    const Case cases[] = {
        {u"99999-999"_s, u"00000-000;_"_s},  // optional digits are Qt's "0"
        {u"00000-000;0;_"_s, u"99999-999;_"_s},  // required digits are Qt's "9"
        {u"(99) 9999-9999"_s, u"(00) 0000-0000;_"_s},
        {u"!99/99/9999;1;_"_s, u"00/00/0000;_"_s},
        {u">LL"_s, u">AA;_"_s},
        {u"<>aAcC"_s, u"!nNxX;_"_s},
        {u"\\9 #;0;*"_s, u"\\9 #;*"_s},  // an escaped mark stays a literal
        {u"A-B"_s, u"N-\\B;_"_s},  // Qt reserves "B": escaped as a literal
        {u""_s, u""_s},
    };
    for (const Case& c : cases) EXPECT_EQ(EditMask(c.mask).inputMask(), c.inputMask) << c.mask.toStdString();
}

TEST(EditMaskTest, StoresWithOrWithoutItsLiterals) {
    const EditMask withLiterals(u"99999-999");
    const EditMask digitsOnly(u"99999-999;0;_");
    EXPECT_TRUE(withLiterals.savesLiterals());
    EXPECT_FALSE(digitsOnly.savesLiterals());
    EXPECT_EQ(withLiterals.stored(u"12345-678"), u"12345-678"_s);
    EXPECT_EQ(digitsOnly.stored(u"12345-678"), u"12345678"_s);
    EXPECT_EQ(digitsOnly.stored(u"123__-___"), u"123"_s);
    EXPECT_EQ(withLiterals.stored(u"_____-___"), QString());  // nothing typed: empty, not "-"
    EXPECT_EQ(EditMask(u"(99) 9999-9999").stored(u"(11) 2345-67__"), u"(11) 2345-67"_s);
}

TEST(EditMaskTest, LaysStoredTextIntoTheMask) {
    const EditMask cep(u"99999-999;0;_");
    EXPECT_EQ(cep.format(u"12345678"), u"12345-678"_s);
    EXPECT_EQ(cep.format(u"12345-678"), u"12345-678"_s);  // already laid out
    EXPECT_EQ(cep.format(u"123"), u"123"_s);
    EXPECT_EQ(cep.format(u"1234567890"), u"1234567890"_s);  // does not fit: as it is
    EXPECT_EQ(EditMask(u"999.999.999-99").format(u"12345678909"), u"123.456.789-09"_s);
}

}  // namespace
