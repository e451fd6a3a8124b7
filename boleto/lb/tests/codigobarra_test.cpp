#include "boleto/lb/fatorvencimento.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/titulo.h"

#include <QImage>
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(FatorVencimento, DaysSinceTheBaseDateWrappingAfter9999) {
    const struct {
        QDate date;
        const char16_t* factor;
    } cases[] = {
        {QDate(1997, 10, 7), u"0000"},  {QDate(2000, 7, 3), u"1000"},  // 1000 days after 07/10/1997
        {QDate(2025, 2, 21), u"9999"},  {QDate(2025, 2, 22), u"1000"},  // day 10000 starts again at 1000
        {QDate(2025, 2, 23), u"1001"},  {QDate(2026, 1, 15), u"1327"},  // 10327 days: (10327 - 1000) mod 9000 + 1000
        {QDate(2049, 10, 13), u"9999"},  // 18999 days: the second wrap
        {QDate(2049, 10, 14), u"1000"}, {QDate(), u"0000"},  // no due date
    };
    for (const auto& c : cases)
        EXPECT_EQ(FatorVencimento(c.date), QString::fromUtf16(c.factor)) << c.date.toString().toStdString();
}

TEST(FatorVencimento, ADateBeforeTheBaseDateHasNoFactor) {
    EXPECT_EQ(failureOf([] { FatorVencimento(QDate(1997, 10, 6)); }),
              u"A data de vencimento 06/10/1997 é anterior a 07/10/1997 e não tem fator de vencimento.");
}

// Bradesco, agency 1234, carteira 09, account 1234567, due 15/01/2026, R$ 1.234,56.
TLBTitulo bradescoTitulo(const QString& nossoNumero) {
    TLBTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(u"237"_s);
    titulo.Cedente.ContaBancaria.CodigoAgencia = u"1234"_s;
    titulo.Cedente.ContaBancaria.NumeroConta = u"1234567"_s;
    titulo.Carteira = u"09"_s;
    titulo.NossoNumero = nossoNumero;
    titulo.DataVencimento = QDate(2026, 1, 15);
    titulo.ValorDocumento = *Currency::parse(u"1.234,56");
    return titulo;
}

TEST(CodigoBarra, BankCurrencyCheckDigitFactorValueAndFreeField) {
    // 237 9 [dv] 1327 0000123456 1234 09 00000000002 1234567 0: the 43 digits without
    // the check digit weigh 547 with weights 2..9 from the right; 547 mod 11 = 8, 11 - 8 = 3.
    const TRLCobCodBar codigo = bradescoTitulo(u"2"_s).CodigoBarra();
    EXPECT_EQ(codigo.Codigo, u"23793132700001234561234090000000000212345670");
    // Field 1 237912340 has the digit sum 35 -> 5; field 2 9000000000 -> 1; field 3 0212345670 -> 5.
    EXPECT_EQ(codigo.LinhaDigitavel(), u"23791.23405 90000.000001 02123.456705 3 13270000123456");
    EXPECT_EQ(codigo.LinhaDigitavel().size(), 54);
}

TEST(CodigoBarra, ACheckDigitOfZeroIsPrintedAsOne) {
    // Number 52: the 43 digits weigh 562, 562 mod 11 = 1, which modulo 11 gives as 0.
    EXPECT_EQ(bradescoTitulo(u"52"_s).CodigoBarra().Codigo, u"23791132700001234561234090000000005212345670");
}

TEST(CodigoBarra, ValueInWholeCentsWithinTenDigits) {
    const struct {
        const char16_t* valor;
        const char16_t* digits;
    } cases[] = {
        {u"0", u"0000000000"},
        {u"1,005", u"0000000100"},  // half a cent rounds to even, as the printed amount does
        {u"1,015", u"0000000102"},
        {u"99.999.999,99", u"9999999999"},
    };
    for (const auto& c : cases) {
        TLBTitulo titulo = bradescoTitulo(u"2"_s);
        titulo.ValorDocumento = *Currency::parse(c.valor);
        EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(9, 10), QString::fromUtf16(c.digits));
    }
}

TEST(CodigoBarra, AValueOfAHundredMillionIsRefusedNotCut) {
    TLBTitulo titulo = bradescoTitulo(u"2"_s);
    titulo.ValorDocumento = *Currency::parse(u"100.000.000,00");
    EXPECT_EQ(failureOf([&] { titulo.CodigoBarra(); }),
              u"O valor do documento (R$ 100.000.000,00) não cabe no código de barras: o máximo é R$ 99.999.999,99.");
    titulo.ValorDocumento = *Currency::parse(u"-1,00");
    EXPECT_EQ(failureOf([&] { titulo.CodigoBarra(); }), u"'-' is not a valid integer value");
}

TEST(CodigoBarra, NoDueDateGivesFactorZero) {
    TLBTitulo titulo = bradescoTitulo(u"2"_s);
    titulo.DataVencimento = QDate();
    EXPECT_EQ(titulo.CodigoBarra().Codigo.mid(5, 4), u"0000");
}

TEST(PadraoBarras, InterleavesBarsAndSpacesBetweenStartAndStop) {
    TRLCobCodBar codigo;
    // 1 = 10001 (bars), 2 = 01001 (spaces): 1 0 0 1 0 0 0 0 1 1.
    codigo.Codigo = u"12"_s;
    EXPECT_EQ(codigo.PadraoBarras(),
              u"0000"
              u"1001000011"
              u"100");
    // An odd count gets a leading 0 (00110) as the bars of the first pair.
    codigo.Codigo = u"1"_s;
    EXPECT_EQ(codigo.PadraoBarras(),
              u"0000"
              u"0100101001"
              u"100");
    codigo.Codigo = u"12A4"_s;
    EXPECT_EQ(codigo.PadraoBarras(), u"Erro");
    EXPECT_TRUE(codigo.Imagem().isNull());
}

TEST(PadraoBarras, ABoletoCodeHas227ModulesAndA405PixelPicture) {
    const TRLCobCodBar codigo = bradescoTitulo(u"2"_s).CodigoBarra();
    const QString pattern = codigo.PadraoBarras();
    EXPECT_EQ(pattern.size(), 4 + 22 * 10 + 3);
    EXPECT_EQ(pattern.count(u'1'), 44 * 2 + 1);  // two wide modules per digit and one in the stop
    const QImage image = codigo.Imagem();
    EXPECT_EQ(image.width(), 405);
    EXPECT_EQ(image.height(), 50);
    // Start: bar, space, bar, space of one pixel each; then the first pair's wide bar.
    EXPECT_EQ(image.pixelColor(0, 25), Qt::black);
    EXPECT_EQ(image.pixelColor(1, 25), Qt::white);
    EXPECT_EQ(image.pixelColor(2, 49), Qt::black);
    EXPECT_EQ(image.pixelColor(3, 0), Qt::white);
    // Pair "23": 2 = 01001 bars, 3 = 11000 spaces -> narrow bar, wide space at x 5..7.
    EXPECT_EQ(image.pixelColor(4, 25), Qt::black);
    EXPECT_EQ(image.pixelColor(5, 25), Qt::white);
    EXPECT_EQ(image.pixelColor(7, 25), Qt::white);
    // Stop: wide bar, narrow space, narrow bar.
    EXPECT_EQ(image.pixelColor(400, 25), Qt::black);
    EXPECT_EQ(image.pixelColor(403, 25), Qt::white);
    EXPECT_EQ(image.pixelColor(404, 25), Qt::black);
}

TEST(LinhaDigitavel, ANonDigitInACheckedFieldFails) {
    TRLCobCodBar codigo;
    codigo.Codigo = u"2379313270000123456123409000000000021234567 "_s;
    EXPECT_EQ(failureOf([&] { codigo.LinhaDigitavel(); }), u"' ' is not a valid integer value");
}

}  // namespace
