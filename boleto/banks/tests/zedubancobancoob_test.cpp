// SICOOB boleto rules: identity and widths, nosso-número check digit, bar
// code, digitable line and printed fields, checked against values worked out
// by hand (weighted sums in the comments).

#include "boleto/banks/tests/bancoobfixture.h"
#include "boleto/banks/zedubancobancoob.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(BancoobTest, SelectorCreatesSicoobWithItsWidths) {
    TZEDuBanco& banco = boleto.Banco();
    ASSERT_NE(dynamic_cast<TZEDuBancoob*>(&banco.BancoClass()), nullptr);
    EXPECT_EQ(banco.Numero(), 756);
    EXPECT_EQ(banco.Digito(), 0);
    EXPECT_EQ(banco.Nome(), u"SICOOB"_s);
    EXPECT_EQ(banco.LayoutVersaoArquivo(), 81);
    EXPECT_EQ(banco.LayoutVersaoLote(), 40);
    EXPECT_EQ(banco.CasasDecimaisMoraJuros(), 2);
    EXPECT_EQ(banco.CodigosMoraAceitos(), u"012"_s);
    EXPECT_EQ(banco.LocalPagamento(), u"Pagar preferencialmente nas agências do SICOOB"_s);
    // Widths as the engine's setters apply them.
    EXPECT_EQ(cedente().Agencia(), u"4321"_s);
    EXPECT_EQ(cedente().Conta(), u"000000123456"_s);
    TZEDuTitulo& t = boleto.AdicionarTitulo();
    t.SetCarteira(u"01"_s);
    EXPECT_EQ(t.Carteira(), u"1"_s);
    t.SetNossoNumero(u"77"_s);
    EXPECT_EQ(t.NossoNumero(), u"0000077"_s);
    EXPECT_EQ(mensagemDe([&] { t.SetNossoNumero(u"12345678"_s); }), u"Tamanho Máximo do Nosso Número é: 7"_s);
}

struct CasoDigito {
    const char* agencia;
    const char* codigo;
    const char* nossoNumero;
    const char* digito;
};

TEST_F(BancoobTest, NossoNumeroCheckDigit) {
    // Digit string agency(4) + client code(10) + nosso número(7), weights
    // 3197... from the left; digit 11 - (sum mod 11), 0 for remainders 0 and 1.
    const CasoDigito casos[] = {
        {"4321", "12345", "77", "9"},  // 432100000123450000077: sum 167, r 2
        {"0001", "1", "1", "0"},  // 7 + 1 + 3 = 11, r 0
        {"0001", "1", "5", "0"},  // 7 + 1 + 15 = 23, r 1
        {"0001", "1", "2", "8"},  // 7 + 1 + 6 = 14, r 3
        {"3069", "1234567", "1234567", "3"},  // 126 + 112 + 144 = 382, r 8
    };
    for (const CasoDigito& caso : casos) {
        cedente().SetAgencia(QString::fromLatin1(caso.agencia));
        cedente().CodigoCedente = QString::fromLatin1(caso.codigo);
        TZEDuTitulo& t = novoTitulo();
        t.SetNossoNumero(QString::fromLatin1(caso.nossoNumero));
        EXPECT_EQ(boleto.Banco().BancoClass().CalcularDigitoNossoNumero(t), QString::fromLatin1(caso.digito))
            << caso.agencia << "/" << caso.codigo << "/" << caso.nossoNumero;
    }
}

TEST_F(BancoobTest, PrintedNossoNumeroAndPayeeCode) {
    const TZEDuTitulo& t = novoTitulo();
    EXPECT_EQ(boleto.Banco().MontarCampoNossoNumero(t), u"0000077-9"_s);
    EXPECT_EQ(boleto.Banco().MontarCampoCodigoCedente(t), u"4321/1234-5"_s);
    EXPECT_EQ(boleto.Banco().MontarCampoCarteira(t), u"1"_s);
}

TEST_F(BancoobTest, WorkedBarCodeAndDigitableLine) {
    const TZEDuTitulo& t = novoTitulo();
    // 756 9 [dv] 1381 0000015070 | 1 4321 01 0012345 00000779 001; the 43
    // digits without position 5 weigh 602 (2..9 from the right), r 8, dv 3.
    const QString codigo = boleto.Banco().MontarCodigoBarras(t);
    EXPECT_EQ(codigo, u"75693138100000150701432101001234500000779001"_s);
    EXPECT_EQ(codigo.mid(19), u"1432101001234500000779001"_s);
    // Fields 7569 1.4321 | 01001 23450 | 00007 79001 with their modulo-10
    // digits 2, 7 and 7 (from the base rule), then dv and factor + value.
    EXPECT_EQ(boleto.Banco().MontarLinhaDigitavel(codigo, t),
              u"75691.43212 01001.234507 00007.790017 3 13810000015070"_s);
}

TEST_F(BancoobTest, BarCodeVariants) {
    struct Caso {
        const char* nome;
        std::function<void(TZEDuTitulo&)> ajustar;
        const char* codigo;
    };
    const Caso casos[] = {
        // Value 150,75: weighted sum 617, r 1, so the digit is 1.
        {"valor 150,75", [](TZEDuTitulo& t) { t.SetValorDocumento(Currency::fromUnits(1'507'500)); },
         "75691138100000150751432101001234500000779001"},
        // Carteira 3 at position 20: sum 606, r 1, digit 1.
        {"carteira 3", [](TZEDuTitulo& t) { t.SetCarteira(u"3"_s); }, "75691138100000150703432101001234500000779001"},
        // Instalments 0 and below are written 001 (same code as the worked one).
        {"parcela 0", [](TZEDuTitulo& t) { t.Parcela = 0; }, "75693138100000150701432101001234500000779001"},
        {"parcela -3", [](TZEDuTitulo& t) { t.Parcela = -3; }, "75693138100000150701432101001234500000779001"},
        // Instalment 12 in 42-44: sum 607, r 2, digit 9.
        {"parcela 12", [](TZEDuTitulo& t) { t.Parcela = 12; }, "75699138100000150701432101001234500000779012"},
    };
    for (const Caso& caso : casos) {
        TZEDuTitulo& t = novoTitulo();
        caso.ajustar(t);
        EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t), QString::fromLatin1(caso.codigo)) << caso.nome;
    }
}

TEST_F(BancoobTest, BarCodeRefusesWhatItCannotHold) {
    const QString carteira = u"Carteira Inválida.\r\nUtilize \"1\" ou \"3\""_s;
    struct Caso {
        std::function<void(TZEDuTitulo&)> ajustar;
        QString mensagem;
    };
    const Caso casos[] = {
        {[](TZEDuTitulo& t) { t.SetCarteira(u"2"_s); }, carteira},
        {[](TZEDuTitulo& t) { t.SetCarteira(QString()); }, carteira},
        {[](TZEDuTitulo& t) { t.SetCarteira(u"1A"_s); }, carteira},
        // Would lose the leading digit of the 10-digit value field.
        {[](TZEDuTitulo& t) { t.SetValorDocumento(Currency(100'000'000)); },
         u"Valor do documento fora do limite do código de barras (até R$ 99.999.999,99)."_s},
        {[](TZEDuTitulo& t) { t.Parcela = 1000; }, u"Parcela fora do limite do código de barras (até 999): 1000"_s},
    };
    for (const Caso& caso : casos) {
        TZEDuTitulo& t = novoTitulo();
        caso.ajustar(t);
        EXPECT_EQ(mensagemDe([&] { boleto.Banco().MontarCodigoBarras(t); }), caso.mensagem);
    }
    // The largest values that fit.
    TZEDuTitulo& t = novoTitulo();
    t.SetValorDocumento(Currency::fromUnits(999'999'999'900));
    t.Parcela = 999;
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).mid(9, 10), u"9999999999"_s);
    EXPECT_EQ(boleto.Banco().MontarCodigoBarras(t).right(3), u"999"_s);
}

TEST_F(BancoobTest, PayeeCodesThatCheckDigitAndBarCodeWouldReadDifferentlyAreRefused) {
    const QString agencia = u"Agência inválida para o SICOOB"_s;
    const QString codigo = u"Código do cedente inválido para o SICOOB"_s;
    struct Caso {
        std::function<void(TZEDuCedente&)> ajustar;
        QString mensagem;
    };
    const Caso casos[] = {
        {[](TZEDuCedente& c) { c.SetAgencia(u"43-21"_s); }, agencia},
        {[](TZEDuCedente& c) { c.SetAgencia(u"0"_s); }, agencia},
        {[](TZEDuCedente& c) { c.SetAgencia(QString()); }, agencia},
        // First 10 characters for the check digit but first 7 for the bar code.
        {[](TZEDuCedente& c) { c.CodigoCedente = u"12345678"_s; }, codigo},
        {[](TZEDuCedente& c) { c.CodigoCedente = u" 12345"_s; }, codigo},
        {[](TZEDuCedente& c) { c.CodigoCedente = u"1234-5"_s; }, codigo},
        {[](TZEDuCedente& c) { c.CodigoCedente.clear(); }, codigo},
        {[](TZEDuCedente& c) { c.Modalidade = u"001"_s; }, u"Modalidade inválida para o SICOOB"_s},
        {[](TZEDuCedente& c) { c.Modalidade = u"A"_s; }, u"Modalidade inválida para o SICOOB"_s},
    };
    TZEDuBanco& banco = boleto.Banco();
    for (const Caso& caso : casos) {
        BancoobBoleto outro;
        caso.ajustar(outro.cedente());
        const TZEDuTitulo& t = outro.novoTitulo();
        TZEDuBanco& b = outro.boleto.Banco();
        for (const QString& m :
             {mensagemDe([&] { b.BancoClass().CalcularDigitoNossoNumero(t); }),
              mensagemDe([&] { b.MontarCodigoBarras(t); }), mensagemDe([&] { b.MontarCampoNossoNumero(t); }),
              mensagemDe([&] { b.MontarCampoCodigoCedente(t); })})
            EXPECT_TRUE(m.startsWith(caso.mensagem)) << m.toStdString();
    }
    // Leading zeros and a modality of one digit or none are fine.
    cedente().SetAgencia(u"0001"_s);
    cedente().CodigoCedente = u"0012345"_s;
    cedente().Modalidade = u" 2"_s;
    const TZEDuTitulo& t = novoTitulo();
    EXPECT_EQ(banco.MontarCodigoBarras(t).mid(19, 14), u"10001020012345"_s);
    cedente().Modalidade.clear();
    EXPECT_EQ(banco.MontarCodigoBarras(t).mid(24, 2), u"00"_s);
}

}  // namespace
