#include "platform/text/cpfcnpj.h"

#include <gtest/gtest.h>

namespace {

TEST(CpfCnpj, ValidatesTheDigitsOfTheText) {
    struct Case {
        const char16_t* text;
        bool cpf;
        bool cnpj;
    };
    const Case cases[] = {
        {u"529.982.247-25", true, false},
        {u"52998224725", true, false},
        {u" 529 982 247 25 ", true, false},
        {u"529.982.247-24", false, false},  // wrong check digit
        {u"529.982.347-25", false, false},  // one base digit changed
        {u"111.111.111-11", false, false},  // equal digits pass the check but are refused
        {u"00000000000", false, false},
        {u"11.222.333/0001-81", false, true},
        {u"11222333000181", false, true},
        {u"11.222.333/0001-18", false, false},  // check digits swapped
        {u"00.000.000/0000-00", false, false},
        {u"11111111111111", false, false},  // repeated digits fail the check
        {u"123.456.789-09", true, false},  // first remainder 1 gives check digit 0
        {u"100.000.006-04", true, false},  // first remainder 0 gives check digit 0
        {u"", false, false},
        {u"abc.def", false, false},
        {u"529982247251", false, false},  // 12 digits: valid CPF followed by a digit
        {u"1122233300018", false, false},  // 13 digits
    };
    for (const auto& c : cases) {
        const auto text = QStringView(c.text);
        EXPECT_EQ(ValidaCPF(text), c.cpf) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(ValidaCNPJ(text), c.cnpj) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(ValidaCPFCNPJ(text), c.cpf || c.cnpj) << QString::fromUtf16(c.text).toStdString();
    }
}

TEST(CpfCnpj, ChecksBothDigitsOfDigitOnlyNumbers) {
    struct Case {
        const char16_t* digits;
        bool cpf, cnpj;
    };
    const Case cases[] = {
        {u"52998224725", true, false},
        {u"52998224715", false, false},  // first digit wrong
        {u"52998224724", false, false},  // second digit wrong
        {u"11144477735", true, false},
        {u"00000000000", true, false},  // digits hold; refusing repeats is the caller's rule
        {u"11222333000181", false, true},
        {u"11222333000182", false, false},
        {u"11222333000191", false, false},
        {u"529.982.247-25", false, false},  // punctuation is the caller's to strip
        {u"5299822472", false, false},
        {u"", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cpfCheckDigitsMatch(c.digits), c.cpf) << QStringView(c.digits).toString().toStdString();
        EXPECT_EQ(cnpjCheckDigitsMatch(c.digits), c.cnpj) << QStringView(c.digits).toString().toStdString();
    }
}

}  // namespace
