// The record field helpers: fills cut to the first characters, accents folded.

#include "boleto/engine/fieldformat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(FieldFormat, FillsAndCuts) {
    EXPECT_EQ(ZerosAEsquerda(42, 5), u"00042");
    EXPECT_EQ(ZerosAEsquerda(123456, 4), u"1234");  // a long number loses its last digits
    EXPECT_EQ(CompletarEsquerda(u"ab", 4, u' '), u"  ab");
    EXPECT_EQ(CompletarDireita(u"ab", 4), u"ab  ");
    EXPECT_EQ(CompletarDireita(u"abcdef", 4), u"abcd");
    EXPECT_EQ(SomenteNumeros(u"12.345/6-7a"), u"1234567");
}

TEST(FieldFormat, AccentsFoldedAndControlsBlanked) {
    EXPECT_EQ(RemoverAcentos(u"ÀÉÎÕÜÇÑ àéîõüçñ ÿ ß ×÷ Øø"), u"AEIOUCN aeioucn y B x/ 00");
    EXPECT_EQ(RemoverAcentos(u"a\tb\r\n€"), u"a b\r\n ");
}

TEST(FieldFormat, Paths) {
    EXPECT_EQ(CaminhoComBarra(u" /tmp/x "), u"/tmp/x/");
    EXPECT_EQ(CaminhoComBarra(u"/tmp/x/"), u"/tmp/x/");
    EXPECT_EQ(CaminhoComBarra(u""), u"");
    EXPECT_EQ(CaminhoSemBarra(u"/tmp/x/\\ "), u"/tmp/x");
}
