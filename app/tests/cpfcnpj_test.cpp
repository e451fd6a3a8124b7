#include "app/cpfcnpj.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char16_t* text;
    bool cpf;
    bool cnpj;
};

TEST(CpfCnpj, ValidatesDigitsOnly) {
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

}  // namespace
