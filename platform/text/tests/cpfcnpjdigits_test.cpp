#include "platform/text/cpfcnpjdigits.h"

#include <gtest/gtest.h>

namespace {

TEST(CpfCnpjDigitsTest, ChecksBothDigitsOfDigitOnlyNumbers) {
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
