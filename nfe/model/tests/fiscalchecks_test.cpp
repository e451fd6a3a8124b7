#include "nfe/model/fiscalchecks.h"
#include "nfe/model/tests/qtprinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString ChaveExemplo = u"35260312345678000195550010000001231123456782"_s;

TEST(StateCodes, ConvertBothWays) {
    EXPECT_EQ(CUFtoUF(35), u"SP");
    EXPECT_EQ(CUFtoUF(90), u"DF");
    EXPECT_EQ(CUFtoUF(91), u"DF");
    EXPECT_EQ(CUFtoUF(99), u"");
    EXPECT_EQ(UFtoCUF(u"SP"), 35);
    EXPECT_EQ(UFtoCUF(u"sp"), 0);
    EXPECT_EQ(UFtoCUF(u"EX"), 0);
    EXPECT_EQ(UFtoCUF(u"XX"), 0);
    EXPECT_TRUE(ValidarCodigoUF(91));
    EXPECT_FALSE(ValidarCodigoUF(10));
    EXPECT_TRUE(ValidarUF(u"EX"));
    EXPECT_FALSE(ValidarUF(u"sp"));
}

TEST(AccessKey, ValidationTable) {
    struct Case {
        QString chave;
        bool valida;
    };
    const Case cases[] = {
        {ChaveExemplo, true},
        {"3526 0312 3456 7800 0195 5500 1000 0001 2311 2345 6782", true},  // blanks are ignored
        {"35260312345678000195550010000001231123456783", false},  // wrong check digit
        {ChaveExemplo.left(43), false},
        {ChaveExemplo + "0", false},
        {"", false},
        // series 920 carries a CPF in positions 10-20, so 7-20 is no CNPJ
        {"35260300011144477735559200000001231123456782", true},
        {"35261312345678000195550010000001231123456785", false},  // month 13
        {"99260312345678000195550010000001231123456780", false},  // unknown state
    };
    for (const Case& c : cases) EXPECT_EQ(ValidarChave(c.chave), c.valida) << c.chave.toStdString();
}

TEST(AccessKey, CheckDigitAndFields) {
    int digito = -1;
    EXPECT_TRUE(GerarDigitoChaveAcesso(ChaveExemplo.left(43), digito));
    EXPECT_EQ(digito, 2);
    EXPECT_FALSE(GerarDigitoChaveAcesso(ChaveExemplo.left(42), digito));
    // Only the last digit set (weight 2): remainders 0 and 1 must give 0.
    for (int d = 0; d <= 9; ++d) {
        const QString chave = u"0000000000000000000000000000000000000000001"_s.replace(42, 1, QChar(u'0' + d));
        GerarDigitoChaveAcesso(chave, digito);
        const int resto = d * 2 % 11;
        EXPECT_EQ(digito, resto < 2 ? 0 : 11 - resto);
    }
    EXPECT_EQ(ExtrairModeloChaveAcesso(ChaveExemplo), u"55");
    EXPECT_EQ(ExtrairModeloChaveAcesso(ChaveExemplo.left(43)), u"");
    EXPECT_EQ(ExtrairUFChaveAcesso(ChaveExemplo), 35);
    EXPECT_EQ(ExtrairSerieChaveAcesso(ChaveExemplo), 1);
    EXPECT_EQ(ExtrairCodigoChaveAcesso(ChaveExemplo), 12345678);
    EXPECT_EQ(ExtrairTipoEmissaoChaveAcesso(ChaveExemplo), 1);
    EXPECT_EQ(ExtrairDigitoChaveAcesso(ChaveExemplo), 2);
}

TEST(FiscalChecks, YearMonthCountryAndServices) {
    EXPECT_FALSE(ValidarAAMM(u"1913"));
    EXPECT_FALSE(ValidarAAMM(u"1900"));
    EXPECT_TRUE(ValidarAAMM(u"1912"));
    EXPECT_FALSE(ValidarAAMM(u"19a2"));
    EXPECT_FALSE(ValidarAAMM(u"191"));
    EXPECT_EQ(ValidarCodigoPais(1058), 1);
    EXPECT_EQ(ValidarCodigoPais(1504), 1);
    EXPECT_EQ(ValidarCodigoPais(9999), -1);
    EXPECT_EQ(ValidarCodigoPais(1066), 0);  // 1*4+0*3+6*2 = 16, r 5, digit 6 = 11-5
    EXPECT_EQ(ValidarCodigoPais(10), -1);  // 0010: 11 - r is 9, not 0
    EXPECT_TRUE(ValidarCListServ(101));
    EXPECT_FALSE(ValidarCListServ(714));
    EXPECT_TRUE(ValidarCListServ(1401));
}

TEST(FiscalChecks, Municipalities) {
    EXPECT_TRUE(ValidarMunicipio(9999999));
    EXPECT_TRUE(ValidarMunicipio(2201919));
    EXPECT_FALSE(ValidarMunicipio(2201918));  // listed prefix, other code
    EXPECT_TRUE(ValidarMunicipio(3550308));  // São Paulo
    for (int ultimo = 0; ultimo <= 9; ++ultimo)
        if (ultimo != 8) {
            EXPECT_FALSE(ValidarMunicipio(3550300 + ultimo)) << ultimo;
        }
    EXPECT_FALSE(ValidarMunicipio(3500001));
    EXPECT_FALSE(ValidarMunicipio(355030));
    EXPECT_FALSE(ValidarMunicipio(1050308));
}

TEST(FiscalChecks, RegistrationsAndCodes) {
    EXPECT_TRUE(ValidarCNPJ(u"12.345.678/0001-95"));
    EXPECT_FALSE(ValidarCPF(u"12345678901"));
    EXPECT_TRUE(ValidarIE(u"110.042.490.114", u"SP"));
    EXPECT_TRUE(ValidarISUF(u"10.0000.10-5"));
    EXPECT_FALSE(ValidarISUF(u"10.0000.10-8"));
    EXPECT_FALSE(ValidarISUF(u"1234"));
    EXPECT_TRUE(ValidarModRefNF(2, 4.00));
    EXPECT_FALSE(ValidarModRefNF(2, 3.10));
    EXPECT_TRUE(ValidarModRefNF(1, 3.10));
    EXPECT_FALSE(ValidarCodigoDFe(12345678, 5));
    EXPECT_FALSE(ValidarCodigoDFe(77, 77));
    EXPECT_FALSE(ValidarCodigoDFe(1234567, 5));
    EXPECT_TRUE(ValidarCodigoDFe(87654321, 1));
}

}  // namespace
