// The rules every bank shares: due-date factor, bar-code check digit and
// digitable line. Expected values were computed by hand as the comments show.

#include "boleto/engine/zedubancoclass.h"
#include "boleto/engine/zeduboleto.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct BaseClass : ::testing::Test {
    TZEDuBoleto boleto;
    TZEDuBancoClass& banco() { return boleto.Banco().BancoClass(); }
};

struct FactorCase {
    QDate date;
    const char* factor;
};

// Days from 3 July 2000 (counted with a calendar), mod 9000, plus 1000.
const FactorCase kFactors[] = {
    {QDate(), "0000"},  // no due date
    {QDate(2000, 7, 3), "1000"},  // day 0
    {QDate(2024, 1, 15), "9596"},  // 8596 days
    {QDate(2025, 2, 21), "9999"},  // 8999 days
    {QDate(2025, 2, 22), "1000"},  // 9000 days: the factor restarts
    {QDate(2026, 1, 15), "1327"},  // 9327 days
    {QDate(1997, 10, 8), "0001"},  // -999 days
    {QDate(1997, 10, 7), "0000"},  // -1000 days
    {QDate(1990, 1, 1), "0000"},  // far before: never below 0
};

TEST_F(BaseClass, DueDateFactor) {
    for (const auto& c : kFactors)
        EXPECT_EQ(banco().CalcularFatorVencimento(c.date), QString::fromLatin1(c.factor))
            << c.date.toString().toStdString();
}

struct BarCodeCase {
    const char* barCode;  // 44 digits; position 5 is the expected check digit
    const char* line;
};

// Check digit: modulo 11 of the other 43 digits, weights 2..9 from the right,
// 11 - remainder (remainder 0 or 1 gives 1). Fields of the line: modulo 10,
// weights 2,1 from the right, two-digit products summed digit by digit.
const BarCodeCase kBarCodes[] = {
    // Sum 417, remainder 10 -> 1. Field sums 11, 26, 16 -> digits 9, 4, 4.
    {"00191132700000150000000001234567000000012317", "00190.00009 01234.567004 00000.123174 1 13270000015000"},
    // Sum 411, remainder 4 -> 7. Field sums 25, 12, 23 -> digits 5, 8, 7.
    {"00197132700000150001234000000200420001234518", "00191.23405 00000.200428 00012.345187 7 13270000015000"},
    // Sum 602, remainder 8 -> 3. Field sums give 2, 7, 7 (the cooperative bank's worked example).
    {"75693138100000150701432101001234500000779001", "75691.43212 01001.234507 00007.790017 3 13810000015070"},
    // Sum 617, remainder 1 -> check digit 1.
    {"75691138100000150751432101001234500000779001", "75691.43212 01001.234507 00007.790017 1 13810000015075"},
};

TEST_F(BaseClass, BarCodeCheckDigitAndDigitableLine) {
    TZEDuTitulo& titulo = boleto.AdicionarTitulo();
    for (const auto& c : kBarCodes) {
        const QString barCode = QString::fromLatin1(c.barCode);
        const QString semDigito = barCode.left(4) + barCode.mid(5);
        EXPECT_EQ(banco().CalcularDigitoCodigoBarras(semDigito), barCode.mid(4, 1)) << c.barCode;
        EXPECT_EQ(banco().MontarLinhaDigitavel(barCode, titulo), QString::fromLatin1(c.line)) << c.barCode;
        EXPECT_EQ(banco().MontarLinhaDigitavel(barCode, titulo).size(), 54);
    }
}

TEST_F(BaseClass, DigitableLineAlwaysWritesCurrencyNine) {
    TZEDuTitulo& titulo = boleto.AdicionarTitulo();
    // Position 4 holds 5; field 1 is still built as 001 9 + positions 20-24.
    const QString line = banco().MontarLinhaDigitavel(u"00151132700000150000000001234567000000012317"_s, titulo);
    EXPECT_TRUE(line.startsWith(u"00190.00009 ")) << line.toStdString();
}

TEST_F(BaseClass, NoBankDefaults) {
    TZEDuTitulo& titulo = boleto.AdicionarTitulo();
    titulo.SetCarteira(u"SR"_s);
    EXPECT_EQ(banco().LocalPagamentoPadrao(), u"Pagar preferencialmente nas agências do Não definido");
    EXPECT_EQ(banco().MontarCampoCarteira(titulo), u"SR");
    EXPECT_EQ(banco().TipoDescontoToCodigo(7), u"7");
    EXPECT_EQ(banco().TipoDescontoToCodigo(8), u"0");
    EXPECT_EQ(banco().TipoDescontoToCodigo(-1), u"0");
    EXPECT_EQ(banco().CalcularTamanhoMaximoNossoNum(u"1"_s, u"1"_s, u""_s), 10);
}

TEST(CalcDigito, WeightsRunBothWays) {
    TZEDuCalcDigito calc;
    // 1 2 3 4 with weights 2,3,4,5 from the right: 8+9+8+5 = 30; 30 mod 11 = 8 -> 3.
    calc.Documento = u"1234"_s;
    calc.CalcularDigito();
    EXPECT_EQ(calc.Soma, 30);
    EXPECT_EQ(calc.DigitoCalculado, 3);
    // Weights 9 down to 2, then 9 again: the ninth digit from the right gets 9.
    calc.PesoInicial = 9;
    calc.PesoFinal = 2;
    calc.Documento = u"100000000"_s;
    calc.CalcularDigito();
    EXPECT_EQ(calc.Soma, 9);
    // Modulo 10 doubles 7 to 14, counted 1 + 4 = 5; a letter counts as 0.
    calc.Reiniciar();
    calc.Formula = TZEDuFormulaDigito::Modulo10;
    calc.PesoInicial = 1;
    calc.PesoFinal = 2;
    calc.PesoAtual = 2;
    calc.Documento = u"A7"_s;
    calc.CalcularDigito();
    EXPECT_EQ(calc.Soma, 5);
    EXPECT_EQ(calc.DigitoCalculado, 5);
}

}  // namespace
