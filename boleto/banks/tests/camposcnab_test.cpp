// The fields of the bank files' fixed-width records.

#include "boleto/banks/camposcnab.h"

#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The field widths 1 + 6 + 5 + 3 + 3 + 5 + 6 + 6 fill the 35 columns exactly, as finished()
// requires.
TEST(CamposCnab, FieldFormsAndUpperCasingOfPlainLettersOnly) {
    const QString r = asciiUpper(FixedWidthRecord(35)
                                     .append(u"x")
                                     .text(TextoDeCampo(u"ação"), 6)
                                     .rightText(TextoDeCampo(u"abc"), 5)
                                     .text(TextoDeCampo(u"cortado"), 3)
                                     .append(CodigoNoCampo(u"7", 3, u"Código"_s))
                                     .append(DigitosNoCampo(42, 5, u"Número"_s))
                                     .append(DataNoCampo(QDate(2026, 1, 5)))
                                     .append(DataNoCampo(QDate()))
                                     .finished());
    // Upper-casing leaves ç and ã alone. The four blanks are two after "ação" and two before
    // "abc"; "cortado" is cut to three letters, and the null date becomes six zeros.
    EXPECT_EQ(r, u"XAçãO    ABCCOR00700042050126000000"_s);
}

TEST(CamposCnab, ControlCharactersAndWideCharactersTakeOnePlaceEach) {
    // A line break would split the record; an emoji is two UTF-16 units but
    // one byte ("?") in the file.
    EXPECT_EQ(TextoDeCampo(u"a\r\nb\tc\u0085"), u"a  b c "_s);
    EXPECT_EQ(TextoDeCampo(u"x\U0001F600y"), u"x?y"_s);
    // Each emoji counts as one column once replaced, so two of them leave two blanks to pad.
    EXPECT_EQ(FixedWidthRecord(4).text(TextoDeCampo(u"\U0001F600\U0001F600"), 4).finished(), u"??  "_s);
}

TEST(CamposCnab, NumbersThatDoNotFitAreRefusedAndWidthIsChecked) {
    // 100 needs three digits; cutting it to two would write a different number.
    EXPECT_THROW(DigitosNoCampo(100, 2, u"N"_s), std::exception);
    EXPECT_THROW(DigitosNoCampo(-1, 2, u"N"_s), std::exception);
    EXPECT_THROW(CodigoNoCampo(u"123", 2, u"C"_s), std::exception);
    EXPECT_EQ(DigitosNoCampo(99, 2, u"N"_s), u"99"_s);
    // Two of the three columns are filled, so finishing must throw.
    EXPECT_THROW(FixedWidthRecord(3).blanks(2).finished(), std::logic_error);
}

}  // namespace
