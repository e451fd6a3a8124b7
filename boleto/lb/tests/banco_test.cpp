/*
 * Checks the bank code object and the defaults of a new title, without going into the rules of
 * single banks. The first tests follow a code from SetCodigo through its check digit, name and
 * logo; the last ones show how a title reacts to a code that no bank class serves and to the empty
 * code. Expected failures are compared by their full message through failureOf.
 */
#include "boleto/lb/banco.h"
#include "boleto/lb/lberror.h"
#include "boleto/lb/tests/lbfailure.h"
#include "boleto/lb/titulo.h"
#include "boleto/lb/tests/printers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Short codes are zero-filled and long ones keep their last three digits, so "12345" is stored as
// "345". A code of zeros only is stored as empty, the same as no code.
TEST(TLBanco, SetCodigoFitsThreeDigitsAndKeepsZeroAsEmpty) {
    const struct {
        const char16_t* value;
        const char16_t* stored;
    } cases[] = {
        {u"1", u"001"}, {u" 341 ", u"341"}, {u"12345", u"345"}, {u"", u""},
        {u"0", u""},    {u"000", u""},      {u"748", u"748"},
    };
    for (const auto& c : cases) {
        TLBanco banco;
        banco.SetCodigo(QString::fromUtf16(c.value));
        EXPECT_EQ(banco.Codigo(), QString::fromUtf16(c.stored)) << QString::fromUtf16(c.value).toStdString();
    }
}

// The digit is 11 less the remainder: 237 gives 7*2 + 3*3 + 2*4 = 31, remainder 9, digit 2. By the
// same sum 748 gives 56, remainder 1, which for 104 means "0"; its "X" is a rule of its own.
TEST(TLBanco, DigitoIsModulo11OfTheNumberAndXForSicredi) {
    // Weights 2, 3, 4 from the right, e.g. 104: 4*2 + 0 + 1*4 = 12, r 1 gives 0.
    const struct {
        const char16_t* codigo;
        const char16_t* digito;
    } cases[] = {
        {u"001", u"9"}, {u"033", u"7"}, {u"104", u"0"}, {u"237", u"2"}, {u"341", u"7"},
        {u"399", u"9"}, {u"756", u"0"}, {u"748", u"X"}, {u"", u""},
    };
    for (const auto& c : cases) {
        TLBanco banco;
        banco.SetCodigo(QString::fromUtf16(c.codigo));
        EXPECT_EQ(banco.Digito(), QString::fromUtf16(c.digito)) << QString::fromUtf16(c.codigo).toStdString();
    }
}

TEST(TLBanco, NomeComesFromTheBankClassAndSetsItsLogo) {
    const struct {
        const char16_t* codigo;
        const char16_t* nome;
        int imagem;
    } cases[] = {
        {u"", u"", 0},
        {u"001", u"BANCO DO BRASIL", 0},
        {u"033", u"BANESPA", 12},
        {u"104", u"Caixa Econ. Federal", 4},
        {u"237", u"BRADESCO", 6},
        {u"275", u"Banco Real S.A.", 8},
        {u"341", u"Banco Itaú S.A.", 10},
        {u"356", u"Banco Real ABN AMRO", 8},
        {u"399", u"HSBC", 14},
        {u"409", u"UNIBANCO", 15},
        {u"748", u"BANSICREDI", 19},
        {u"756", u"BANCOOB", 18},
    };
    for (const auto& c : cases) {
        // A new object for each case, because the logo survives a change of code and could hide a
        // missing one.
        TLBanco banco;
        banco.SetCodigo(QString::fromUtf16(c.codigo));
        // Nome must be called before ImagemBanco is read, since it is the call that sets the logo.
        EXPECT_EQ(banco.Nome(), QString::fromUtf16(c.nome));
        EXPECT_EQ(banco.ImagemBanco(), c.imagem) << QString::fromUtf16(c.codigo).toStdString();
    }
}

TEST(TLBanco, AnUnknownBankFailsAndKeepsTheLastLogo) {
    TLBanco banco;
    banco.SetCodigo(u"237"_s);
    // Called only for its effect of setting logo 6; the name itself is not needed.
    banco.Nome();
    banco.SetCodigo(u"999"_s);
    EXPECT_EQ(failureOf([&] { banco.Nome(); }), u"O banco 999 não está disponível");
    // Still the logo of 237: the failed lookup threw without changing it.
    EXPECT_EQ(banco.ImagemBanco(), 6);
}

TEST(TLBTitulo, StartsWithTheEngineDefaults) {
    const TLBTitulo titulo;
    EXPECT_EQ(titulo.BoletoLayout, blPadrao);
    EXPECT_TRUE(titulo.PrintDialog);
    EXPECT_EQ(titulo.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(titulo.LocalPagamento, u"PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO");
    EXPECT_EQ(titulo.AceiteDocumento, adNao);
    EXPECT_EQ(titulo.EspecieDocumento, edDuplicataMercantil);
    EXPECT_EQ(titulo.EmissaoBoleto, ebClienteEmite);
    EXPECT_EQ(titulo.LayoutNN, lnN11);
    EXPECT_EQ(titulo.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_TRUE(titulo.DataVencimento.isNull());
    EXPECT_TRUE(titulo.ValorDocumento.isZero());
    EXPECT_TRUE(titulo.Instrucoes.isEmpty());
    EXPECT_EQ(TLBTitulo::Versao(), u"1.1.5");
    // Counts fixed by the stored ordinals.
    EXPECT_EQ(int(edWarrant), 30);
    // Inserting or reordering enumerators shifts these ordinals, which would change the meaning of
    // values already stored.
    EXPECT_EQ(int(toRetornoOutrasOcorrencias), 70);
}

TEST(TLBTitulo, AnUnknownBankFailsEveryBankOperation) {
    TLBTitulo titulo;
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(u"999"_s);
    // Worded differently from the failure of TLBanco::Nome, because here the title's bank rules
    // are looked up, not the name.
    const QString message = u"Os boletos para o banco 999 não estão disponíveis"_s;
    EXPECT_EQ(failureOf([&] { titulo.DigitoNossoNumero(); }), message);
    EXPECT_EQ(failureOf([&] { titulo.CodigoBarra(); }), message);
    EXPECT_EQ(failureOf([&] { titulo.FormatarBoleto(); }), message);
}

TEST(TLBTitulo, AnEmptyBankCodeIsServedByTheGenericLayout) {
    TLBTitulo titulo;
    // "000" is stored as empty, yet the bar code writes the bank as three zeros again.
    titulo.Cedente.ContaBancaria.Banco.SetCodigo(u"000"_s);
    titulo.Carteira = u"109"_s;
    titulo.NossoNumero = u"12345678"_s;
    titulo.Cedente.ContaBancaria.CodigoAgencia = u"0123"_s;
    titulo.Cedente.ContaBancaria.NumeroConta = u"45678"_s;
    EXPECT_EQ(titulo.DigitoNossoNumero(), u"7");
    // Bank "000" followed by the currency digit 9. The title has no due date or amount, so the
    // rest of the code is left out of the comparison.
    EXPECT_TRUE(titulo.CodigoBarra().Codigo.startsWith(u"0009"));
}

}  // namespace
