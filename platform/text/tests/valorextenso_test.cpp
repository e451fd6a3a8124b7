/*
 * Pins down the Portuguese wording of amounts, first through ValorExtenso with whole amounts, then
 * through ExtensoCentena with single groups of three digits. The second test narrows a failure of
 * the first, because ValorExtenso builds its text from those groups.
 */
#include "platform/text/currency.h"
#include "platform/text/valorextenso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(ValorExtensoTest, WritesAmountsInWords) {
    struct Case {
        const char* amount;
        const char* words;
    };
    // The rows cover the joints between groups: 1100,00 takes E before its last group, 1234,56
    // takes a comma there because centavos follow, and 1000000,00 takes DE before REAIS while
    // 1500000,00 does not. The row of 922337203685477,58 fills all five groups at once.
    const Case cases[] = {
        {"1234,56", "UM MIL, DUZENTOS E TRINTA E QUATRO REAIS E CINQUENTA E SEIS CENTAVOS"},
        {"1100,00", "UM MIL E CEM REAIS"},
        {"101,00", "CENTO E UM REAIS"},
        {"100,00", "CEM REAIS"},
        {"1,00", "UM REAL"},
        {"0,01", "UM CENTAVO"},
        {"0,50", "CINQUENTA CENTAVOS"},
        {"0", "ZERO"},
        {"1000000,00", "UM MILHAO DE REAIS"},
        {"2000000000,00", "DOIS BILHOES DE REAIS"},
        {"1000000000,00", "UM BILHAO DE REAIS"},
        {"1500000,00", "UM MILHAO, QUINHENTOS MIL REAIS"},
        {"1000,00", "UM MIL REAIS"},
        {"10,00", "DEZ REAIS"},
        {"17,00", "DEZESSETE REAIS"},
        {"999,99", "NOVECENTOS E NOVENTA E NOVE REAIS E NOVENTA E NOVE CENTAVOS"},
        {"1000000000000,00", "UM TRILHAO DE REAIS"},
        {"2500000000000,50", "DOIS TRILHOES, QUINHENTOS BILHOES DE REAIS E CINQUENTA CENTAVOS"},
        {"922337203685477,58",
         "NOVECENTOS E VINTE E DOIS TRILHOES, TREZENTOS E TRINTA E SETE BILHOES, DUZENTOS E "
         "TRES MILHOES, SEISCENTOS E OITENTA E CINCO MIL, QUATROCENTOS E SETENTA E SETE REAIS "
         "E CINQUENTA E OITO CENTAVOS"},
        {"1000001,00", "UM MILHAO E UM REAIS"},
        {"-1,00", "UM REAL"},
        {"-250,00", "DUZENTOS E CINQUENTA REAIS"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValorExtenso(*Currency::parse(QString::fromLatin1(c.amount))), QString::fromLatin1(c.words))
            << c.amount;
}

// An empty result for 000 is part of the contract, as ValorExtenso skips a group by it.
TEST(ValorExtensoTest, HundredsTensAndUnits) {
    EXPECT_EQ(ExtensoCentena(u"000"_s), QString());
    EXPECT_EQ(ExtensoCentena(u"100"_s), u"CEM"_s);
    EXPECT_EQ(ExtensoCentena(u"110"_s), u"CENTO E DEZ"_s);
    EXPECT_EQ(ExtensoCentena(u"014"_s), u"QUATORZE"_s);
    EXPECT_EQ(ExtensoCentena(u"020"_s), u"VINTE"_s);
    EXPECT_EQ(ExtensoCentena(u"305"_s), u"TREZENTOS E CINCO"_s);
}

}  // namespace
