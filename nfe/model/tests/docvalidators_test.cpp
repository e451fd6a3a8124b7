/*
 * Checks the validators for CNPJ, CPF, GTIN and state registrations. They share one convention: an
 * empty string means valid, and otherwise the result is the message for the user. Tables pair a
 * valid number with a neighbour that differs in one check digit, so a validator that looked at the
 * length alone would fail.
 */
#include "nfe/model/docvalidators.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

namespace {

TEST(DocValidators, CnpjAndCpf) {
    EXPECT_EQ(validateCnpj(u"11.222.333/0001-81"), u"");
    EXPECT_EQ(validateCnpj(u"11222333000182"), u"CNPJ inválido: dígito verificador incorreto");
    EXPECT_EQ(validateCnpj(u"1122233300018"), u"CNPJ inválido: deve ter 14 dígitos");
    // Zeros satisfy the check digit sums by themselves (sum 0, digits 0), so this needs a rule of
    // its own.
    EXPECT_FALSE(validateCnpj(u"00000000000000").isEmpty());
    EXPECT_EQ(validateCpf(u"111.444.777-35"), u"");
    EXPECT_EQ(validateCpf(u"11144477734"), u"CPF inválido: dígito verificador incorreto");
    // Repeated digits also pass the arithmetic: the sums are 54 and 65, both leave 10 modulo 11,
    // and 11 - 10 gives the digit 1 twice.
    EXPECT_FALSE(validateCpf(u"11111111111").isEmpty());
    EXPECT_FALSE(validateCpf(u"").isEmpty());
}

TEST(DocValidators, GtinOfEveryLength) {
    struct Case {
        const char16_t* gtin;
        bool valid;
    };
    // Weights 3 and 1 alternate from the right, starting beside the check digit. For 9638507 the
    // sum is 86, and 4 more reach the next multiple of ten, so 96385074 is valid.
    const Case cases[] = {
        {u"96385074", true},       {u"96385075", false},  // GTIN-8
        {u"036000291452", true},   {u"036000291453", false},  // GTIN-12
        {u"7891000100103", true},  {u"7891000100104", false},  // GTIN-13
        {u"17891000100100", true}, {u"17891000100101", false},  // GTIN-14
        {u"1234567", false},       {u"78910001001a3", false},  {u"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(validateGtin(c.gtin).isEmpty(), c.valid) << QString::fromUtf16(c.gtin).toStdString();
}

// Registrations published as examples by the states, each with one wrong
// check digit beside it.
TEST(DocValidators, StateRegistrations) {
    struct Case {
        const char16_t* uf;
        const char16_t* valid;
        const char16_t* invalid;
    };
    // BA, PE, RN and SP appear twice because they accept more than one format. In the SP number
    // starting with P the check digit is the 3 before the slash, so that is the digit changed, not
    // the last one. For AM, the single 1 has weight 2, and 11 - 2 gives 9.
    const Case cases[] = {
        {u"AC", u"01.004.823/001-12", u"01.004.823/001-13"},
        {u"AL", u"240000048", u"240000049"},
        {u"AP", u"030123459", u"030123458"},
        {u"AM", u"00.000.001-9", u"00.000.001-8"},  // a sum below 11 gives 11 minus the sum
        {u"BA", u"123456-63", u"123456-64"},
        {u"BA", u"1000003-06", u"1000003-07"},
        {u"CE", u"06000001-5", u"06000001-4"},
        {u"DF", u"07.300001.001-09", u"07.300001.001-08"},
        {u"ES", u"99999999-0", u"99999999-1"},
        {u"GO", u"10.987.654-7", u"10.987.654-8"},
        {u"MA", u"12.000038-5", u"12.000038-6"},
        {u"MT", u"0013000001-9", u"0013000001-8"},
        {u"MS", u"28.311.594-7", u"28.311.594-6"},
        {u"MG", u"062.307.904/0081", u"062.307.904/0082"},
        {u"PA", u"15-999999-5", u"15-999999-4"},
        {u"PB", u"06000001-5", u"06000001-6"},
        {u"PR", u"123.45678-50", u"123.45678-51"},
        {u"PE", u"0321418-40", u"0321418-41"},
        {u"PE", u"18.1.001.0000004-9", u"18.1.001.0000004-8"},
        {u"PI", u"01234567-9", u"01234567-8"},
        {u"RJ", u"99.999.99-3", u"99.999.99-4"},
        {u"RN", u"20.040.040-1", u"20.040.040-2"},
        {u"RN", u"20.0.040.040-0", u"20.0.040.040-1"},
        {u"RS", u"224/3658792", u"224/3658793"},
        {u"RO", u"0000000062521-3", u"0000000062521-4"},
        {u"RR", u"24006628-1", u"24006628-2"},
        {u"SC", u"251.040.852", u"251.040.853"},
        {u"SP", u"110.042.490.114", u"110.042.490.115"},
        {u"SP", u"P-01100424.3/002", u"P-01100424.4/002"},
        {u"SE", u"27123456-3", u"27123456-4"},
        {u"TO", u"29010227836", u"29010227837"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(validateIe(c.valid, c.uf), u"")
            << QString::fromUtf16(c.uf).toStdString() << ' ' << QString::fromUtf16(c.valid).toStdString();
        EXPECT_FALSE(validateIe(c.invalid, c.uf).isEmpty()) << QString::fromUtf16(c.invalid).toStdString();
    }
}

TEST(DocValidators, StateRegistrationEdgeCases) {
    // The word for an exempt taxpayer is accepted in place of a number, in lower case too.
    EXPECT_EQ(validateIe(u"isento", u"SP"), u"");
    EXPECT_EQ(validateIe(u"", u"SP"), u"Inscrição Estadual não informada");
    EXPECT_EQ(validateIe(u"110042490114", u"XX"), u"UF inválida para a Inscrição Estadual: XX");
    EXPECT_FALSE(validateIe(u"110042490114", u"RJ").isEmpty());  // another state's rule
    EXPECT_FALSE(validateIe(u"11004249011A", u"SP").isEmpty());
    EXPECT_EQ(validateIe(u"110042490114", u"sp"), u"");
}

}  // namespace
