// The fixed-width record builder of the bank files.

#include "boleto/banks/cnabregistro.h"

#include <QDate>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The same 35 columns built through chained calls: textoADireita puts the padding after the text,
// textoAEsquerda puts it before.
TEST(RegistroCnab, FieldFormsAndUpperCasingOfPlainLettersOnly) {
    const QString r = RegistroCnab(35)
                          .fixo(u"x")
                          .textoADireita(u"ação", 6)
                          .textoAEsquerda(u"abc", 5)
                          .textoADireita(u"cortado", 3)
                          .codigo(u"7", 3, u"Código"_s)
                          .numero(42, 5, u"Número"_s)
                          .data(QDate(2026, 1, 5))
                          .data(QDate())
                          .concluir();
    // The code 7 becomes 007, the number 42 becomes 00042 and 5 January 2026 becomes 050126. The
    // null date still takes its six columns, as zeros, so later fields would keep their place.
    EXPECT_EQ(r, u"XAçãO    ABCCOR00700042050126000000"_s);
}

TEST(RegistroCnab, ControlCharactersAndWideCharactersTakeOnePlaceEach) {
    // A line break would split the record; an emoji is two UTF-16 units but
    // one byte ("?") in the file.
    EXPECT_EQ(TextoDeCampo(u"a\r\nb\tc\u0085"), u"a  b c "_s);
    EXPECT_EQ(TextoDeCampo(u"x\U0001F600y"), u"x?y"_s);
    // Padding is counted after the replacement: two question marks plus two blanks make four
    // columns.
    EXPECT_EQ(RegistroCnab(4).textoADireita(u"\U0001F600\U0001F600", 4).concluir(), u"??  "_s);
}

TEST(RegistroCnab, NumbersThatDoNotFitAreRefusedAndWidthIsChecked) {
    // These throw without concluir(), so the field call itself refuses the value.
    EXPECT_THROW(RegistroCnab(2).numero(100, 2, u"N"_s), std::exception);
    EXPECT_THROW(RegistroCnab(2).numero(-1, 2, u"N"_s), std::exception);
    EXPECT_THROW(RegistroCnab(2).codigo(u"123", 2, u"C"_s), std::exception);
    EXPECT_EQ(RegistroCnab(2).numero(99, 2, u"N"_s).concluir(), u"99"_s);
    // A record left one column short must not be returned.
    EXPECT_THROW(RegistroCnab(3).brancos(2).concluir(), std::logic_error);
}

} // namespace
