#include "boleto/lb/checkdigits.h"
#include "boleto/lb/formatarcampo.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

namespace {

// Expected digits worked out by hand (products and sums in the comments) and
// cross-checked with a separate short script of the same rules.
struct Modulo10Case {
    const char16_t* numero;
    const char16_t* digit;
};

TEST(Modulo10, DigitsFromTheRightWeighedTwoOneWithProductDigitsAdded) {
    const Modulo10Case cases[] = {
        {u"456", u"4"},  // 6*2=12 -> 1+2, 5*1=5, 4*2=8: 16, 10-6
        {u"123", u"0"},  // 3*2=6, 2*1=2, 1*2=2: 10, remainder 0 gives 0
        {u"", u"0"},  // nothing weighed
        {u"9", u"1"},  // 9*2=18 -> 1+8=9, 10-9
        {u"237912340", u"5"},  // digit sum of the products 35, 10-5
        {u"9000000000", u"1"},  // the 9 at weight 1: 9, 10-9
        // Itaú: agency 0123, account 45678, carteira 109, number 12345678: sum 83, 10-3.
        {u"01234567810912345678", u"7"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Modulo10(c.numero), QString::fromUtf16(c.digit)) << QString::fromUtf16(c.numero).toStdString();
}

struct Modulo11Case {
    const char16_t* numero;
    int base;
    bool resto;
    const char16_t* result;
};

TEST(Modulo11, WeightsTwoToBaseFromTheRight) {
    const Modulo11Case cases[] = {
        {u"001", 9, false, u"9"},  // 1*2 = 2, r 2, 11-2
        {u"237", 9, false, u"2"},  // 7*2+3*3+2*4 = 31, r 9, 11-9
        {u"341", 9, false, u"7"},  // 1*2+4*3+3*4 = 26, r 4
        {u"748", 9, false, u"0"},  // 8*2+4*3+7*4 = 56, r 1 gives 0
        {u"5", 9, false, u"1"},  // 10, r 10, 11-10
        {u"", 9, false, u"0"},  // nothing weighed, r 0
        {u"1111111111", 9, false, u"6"},  // weights wrap after 9: 2+..+9 + 2+3 = 49, r 5
        {u"1111111111", 7, false, u"3"},  // 2+..+7 + 2+..+5 = 41, r 8
        {u"0900000000002", 7, true, u"1"},  // 2*2 + 9*7 = 67, r 1
        {u"0900000000001", 7, true, u"10"},  // 2 + 63 = 65, r 10: two characters
        {u"0900000000007", 7, true, u"0"},  // 14 + 63 = 77, r 0
        {u"19", 9, true, u"10"},  // 9*2 + 1*3 = 21, r 10
    };
    for (const auto& c : cases)
        EXPECT_EQ(Modulo11(c.numero, c.base, c.resto), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.numero).toStdString() << " base " << c.base;
}

TEST(CheckDigits, RefuseAnythingButDigitsWithTheConversionMessage) {
    const auto message = [](auto&& call) {
        try {
            call();
        } catch (const LBError& e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(message([] { Modulo10(u"12 4"); }), u"' ' is not a valid integer value");
    EXPECT_EQ(message([] { Modulo11(u"12A", 9, false); }), u"'A' is not a valid integer value");
    EXPECT_EQ(message([] { Modulo11(u"-1", 9, false); }), u"'-' is not a valid integer value");
    EXPECT_EQ(message([] { integerValue(u"12 34"); }), u"'12 34' is not a valid integer value");
    EXPECT_EQ(message([] { integerValue(u""); }), u"'' is not a valid integer value");
    EXPECT_EQ(integerValue(u"987654322397067"), 987654322397067LL);
    EXPECT_EQ(integerValue(u"-12"), -12);
    EXPECT_EQ(integerValue(u" 0"), 0);  // leading blanks are allowed, trailing ones not
    EXPECT_EQ(message([] { integerValue(u"0 "); }), u"'0 ' is not a valid integer value");
}

struct FormatarCampoCase {
    const char16_t* texto;
    int largura;
    bool esquerda;
    char16_t fill;
    const char16_t* result;
};

TEST(FormatarCampo, UpperCasesFoldsAccentsAndFitsTheWidth) {
    const FormatarCampoCase cases[] = {
        {u"Ação", 6, true, u' ', u"ACAO  "},
        {u"12", 5, false, u'0', u"00012"},
        {u"123456", 4, false, u'0', u"3456"},  // right-aligned keeps the last characters
        {u"123456", 4, true, u'0', u"1234"},  // left-aligned keeps the first
        {u"", 3, false, u'0', u"000"},
        {u"7", 3, false, u'*', u"  7"},  // a fill that is no digit or letter becomes a blank
        {u"7", 3, false, u'x', u"XX7"},  // a letter fill is upper-cased with the rest
        {u"  \t ab \r\n", 4, true, u' ', u"AB  "},  // blanks and control characters trimmed at both ends
        {u"São João", 8, true, u' ', u"SAO JOAO"},
        {u"ÀÁÂÃÄÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜ", 24, true, u' ', u"AAAAACEEEEIIIINOOOOOUUUU"},
        {u"Åæø?ªº", 6, true, u'0', u"      "},  // other characters and '?' become blanks
        {u"a\tb", 3, true, u' ', u"A B"},  // an inner tab becomes a blank
        {u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>", 31, true, u' ', u"`~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>"},
        {u"straße", 6, true, u' ', u"STRA E"},  // ß stays one character and is blanked
        {u"abc", 0, true, u' ', u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatarCampo(c.texto, c.largura, c.esquerda, c.fill), QString::fromUtf16(c.result))
            << QString::fromUtf16(c.texto).toStdString();
}

}  // namespace
