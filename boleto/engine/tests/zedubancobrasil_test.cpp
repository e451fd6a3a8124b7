// Banco do Brasil: nosso número size and composition, check digit, bar code
// and printed fields. The bar codes of the two worked examples were composed
// by hand field by field (bank 001, currency 9, factor, amount in centavos,
// free field) and their check digits computed as in zedubancoclass_test.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/zedubancobrasil.h"
#include "boleto/engine/zeduboleto.h"
#include "platform/text/currency.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct BancoBrasil : ::testing::Test {
    TZEDuBoleto boleto;
    TZEDuBancoBrasil& bb() { return static_cast<TZEDuBancoBrasil&>(boleto.Banco().BancoClass()); }

    TZEDuTitulo& titulo(const QString& convenio, const QString& carteira, const QString& nossoNumero) {
        boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
        boleto.Cedente().Convenio = convenio;
        boleto.Cedente().SetAgencia(u"0042"_s);
        boleto.Cedente().SetConta(u"000000012345"_s);
        TZEDuTitulo& t = boleto.AdicionarTitulo();
        t.SetCarteira(carteira);
        t.SetNossoNumero(nossoNumero);
        t.SetVencimento(QDate(2026, 1, 15));  // factor 1327
        t.SetValorDocumento(Currency(150));
        return t;
    }
};

QString mensagemDe(const std::function<void()>& f) {
    try {
        f();
    } catch (const BoletoError& e) {
        return e.message();
    }
    return {};
}

TEST_F(BancoBrasil, SevenDigitConvenioExample) {
    TZEDuTitulo& t = titulo(u"1234567"_s, u"17"_s, u"123"_s);
    EXPECT_EQ(t.NossoNumero(), u"0000000123");
    EXPECT_EQ(bb().MontarNossoNumeroCompleto(t), u"12345670000000123");
    EXPECT_EQ(bb().MontarCampoNossoNumero(t), u"12345670000000123");  // no check digit
    // Free field 000000 1234567 0000000123 17; check digit 1 (sum 417, remainder 10).
    const QString barCode = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(barCode, u"00191132700000150000000001234567000000012317");
    EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(barCode, t),
              u"00190.00009 01234.567004 00000.123174 1 13270000015000");
}

TEST_F(BancoBrasil, FourDigitConvenioExample) {
    TZEDuTitulo& t = titulo(u"1234"_s, u"18"_s, u"2"_s);
    EXPECT_EQ(t.NossoNumero(), u"0000002");
    // 1 2 3 4 0 0 0 0 0 0 2 with weights 9..2 from the right: 18 + 8 + 27 + 16 + 7 = 76,
    // 76 mod 11 = 10 -> "X".
    EXPECT_EQ(bb().CalcularDigitoNossoNumero(t), u"X");
    EXPECT_EQ(bb().MontarCampoNossoNumero(t), u"12340000002-X");
    // Free field 12340000002 0042 00012345 18; check digit 7 (sum 411, remainder 4).
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), u"00197132700000150001234000000200420001234518");
}

TEST_F(BancoBrasil, SixDigitConvenio) {
    // Carteira 17: convênio and a 5-digit sequence; 1 2 3 4 5 6 0 0 1 2 3 weighs
    // 27+16+7+24+15+8+27+16+7 = 147, remainder 4.
    TZEDuTitulo& t = titulo(u"123456"_s, u"17"_s, u"123"_s);
    EXPECT_EQ(t.NossoNumero(), u"00123");
    EXPECT_EQ(bb().MontarCampoNossoNumero(t), u"12345600123-4");
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).mid(19), u"1234560012300420001234517");
    // Carteira 18 with 11 or more digits: the free 17-digit number, "21" at the end.
    TZEDuTitulo& livre = titulo(u"123456"_s, u"18"_s, u"12345678901"_s);
    EXPECT_EQ(livre.NossoNumero(), u"00000012345678901");
    EXPECT_EQ(bb().MontarCampoNossoNumero(livre), u"00000012345678901");
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(livre).mid(19), u"1234560000001234567890121");
}

TEST_F(BancoBrasil, SixDigitConvenioWithOtherCarteiraKeepsFiveDigits) {
    // A longer number would not fit the 5 digits after the convênio: refused, not cut.
    TZEDuTitulo& t = titulo(u"123456"_s, u"11"_s, u"99"_s);
    EXPECT_EQ(t.NossoNumero(), u"00099");
    EXPECT_EQ(bb().MontarNossoNumeroCompleto(t), u"12345600099");
    EXPECT_EQ(mensagemDe([&] { t.SetNossoNumero(u"123456"_s); }), u"Tamanho Máximo do Nosso Número é: 5");
    EXPECT_EQ(t.NossoNumero(), u"00099");
}

TEST_F(BancoBrasil, SizeTable) {
    struct Caso {
        const char16_t* convenio;
        const char16_t* carteira;
        const char16_t* nn;
        int tamanho;
    };
    const Caso casos[] = {
        {u"1", u"17", u"1", 7},        {u"1234", u"18", u"1", 7},
        {u"12345", u"17", u"1", 5},    {u"123456", u"12", u"1", 5},
        {u"123456", u"16", u"1", 5},   {u"123456", u"16", u"12345678901", 17},
        {u"1234567", u"17", u"1", 10}, {u"1234567", u"18", u"12345670000000001", 17},
    };
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    for (const auto& c : casos) {
        boleto.Cedente().Convenio = QString::fromUtf16(c.convenio);
        EXPECT_EQ(bb().CalcularTamanhoMaximoNossoNum(QString::fromUtf16(c.carteira), QString::fromUtf16(c.nn), {}),
                  c.tamanho)
            << QString::fromUtf16(c.convenio).toStdString() << " " << QString::fromUtf16(c.carteira).toStdString();
    }
}

TEST_F(BancoBrasil, SeventeenDigitsWithSevenDigitConvenioMustStartWithIt) {
    TZEDuTitulo& t = titulo(u"1234567"_s, u"18"_s, u"12345670000000001"_s);
    EXPECT_EQ(bb().MontarNossoNumeroCompleto(t), u"12345670000000001");
    EXPECT_EQ(mensagemDe([&] { t.SetNossoNumero(u"99999990000000001"_s); }),
              u"Nosso Número de 17 dígitos deve começar pelo Convênio 1234567.");
}

TEST_F(BancoBrasil, RefusesWhatWouldBeCut) {
    boleto.Banco().SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    t.SetCarteira(u"17"_s);
    EXPECT_EQ(mensagemDe([&] { t.SetNossoNumero(u"1"_s); }),
              u"Banco do Brasil requer que o Convênio do Cedente seja informado.");
    boleto.Cedente().Convenio = u"12345678"_s;
    EXPECT_EQ(mensagemDe([&] { t.SetNossoNumero(u"1"_s); }),
              u"Convênio do Banco do Brasil deve ter no máximo 7 dígitos.");
    EXPECT_EQ(t.NossoNumero(), u"");

    TZEDuTitulo& semCarteira = boleto.AdicionarTitulo();
    boleto.Cedente().Convenio = u"1234567"_s;
    EXPECT_EQ(mensagemDe([&] { semCarteira.SetNossoNumero(u"1"_s); }),
              u"Banco do Brasil requer que a carteira seja informada antes do Nosso Número.");

    // An amount of 100 million does not fit the 10 digits of the bar code.
    TZEDuTitulo& caro = titulo(u"1234567"_s, u"17"_s, u"1"_s);
    caro.SetValorDocumento(Currency(100'000'000));
    EXPECT_EQ(mensagemDe([&] { boleto.Banco().MontarCodigoBarras(caro); }),
              u"Valor do documento fora do limite do código de barras (até R$ 99.999.999,99).");
    caro.SetValorDocumento(*Currency::parse(u"99.999.999,99"));
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(caro).mid(9, 10), u"9999999999");

    // Convênio changed to 4 digits after a 10-digit number was stored: its
    // digits would not fit the 7 that follow the convênio.
    TZEDuTitulo& antigo = titulo(u"1234567"_s, u"17"_s, u"1234567890"_s);
    boleto.Cedente().Convenio = u"1234"_s;
    EXPECT_EQ(mensagemDe([&] { boleto.Banco().MontarCodigoBarras(antigo); }), u"Tamanho Máximo do Nosso Número é: 7");
}

TEST_F(BancoBrasil, PrintedPayeeCodeAndCarteira) {
    TZEDuTitulo& t = titulo(u"1234"_s, u"17"_s, u"1"_s);
    boleto.Cedente().AgenciaDigito = u"5"_s;
    boleto.Cedente().ContaDigito = u"X"_s;
    EXPECT_EQ(bb().MontarCampoCodigoCedente(t), u"0042-5/12345-X");
    EXPECT_EQ(bb().MontarCampoCarteira(t), u"17");
    boleto.Cedente().Modalidade = u"019"_s;
    EXPECT_EQ(bb().MontarCampoCarteira(t), u"17/019");
}

}  // namespace
