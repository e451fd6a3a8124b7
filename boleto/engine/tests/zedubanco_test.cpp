// Bank selection: each choice builds a fresh layout object, so values written
// into the previous one are gone.

#include "boleto/engine/boletoerror.h"
#include "boleto/engine/tests/testbank.h"
#include "boleto/engine/zeduboleto.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Exercises the bank selector that a TZEDuBoleto owns: the identity it reports, the values it
// drops on a change of bank and the payment text it derives from the bank's name. The fixture
// works through a reference to that selector, and SetUp registers the test layout because two of
// the tests switch to cobBancoob.
struct Selector : ::testing::Test {
    TZEDuBoleto boleto;
    // Binds to a member of boleto, so boleto has to stay declared above it.
    TZEDuBanco& banco = boleto.Banco();
    void SetUp() override { registerTestBank(); }
};

TEST_F(Selector, IdentityFollowsTheSelectedBank) {
    EXPECT_EQ(banco.TipoCobranca(), TZEDuTipoCobranca::cobNenhum);
    EXPECT_EQ(banco.Numero(), 0);
    EXPECT_EQ(banco.Nome(), u"Não definido");
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(banco.Numero(), 1);
    EXPECT_EQ(banco.Digito(), 9);
    EXPECT_EQ(banco.Nome(), u"Banco do Brasil");
    EXPECT_EQ(banco.GetTamanhoAgencia(), 4);
    EXPECT_EQ(banco.GetTamanhoCarteira(), 2);
    EXPECT_EQ(banco.GetTamanhoConta(), 12);
    EXPECT_EQ(banco.CodigosMoraAceitos(), u"123");
    EXPECT_EQ(banco.CasasDecimaisMoraJuros(), 2);
}

TEST_F(Selector, ReselectingRestoresTheBankOwnValues) {
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
    banco.SetTamanhoMaximoNossoNum(9);
    banco.SetLayoutVersaoArquivo(99);
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);  // same value: nothing changes
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 9);
    // Leaving for another bank and coming back builds a new TestBank. The 9 written above gives
    // way to the constructor's 7, and the file layout version returns to 0.
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
    EXPECT_EQ(banco.TamanhoMaximoNossoNum(), 7);
    EXPECT_EQ(banco.LayoutVersaoArquivo(), 0);
}

TEST_F(Selector, PaymentPlaceFollowsTheBankUntilChanged) {
    EXPECT_EQ(banco.LocalPagamento(), u"Pagar preferencialmente nas agências do Não definido");
    // The text was already read once for the undefined bank, so a value kept from that read would
    // show the wrong name here.
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoDoBrasil);
    EXPECT_EQ(banco.LocalPagamento(), u"Pagar preferencialmente nas agências do Banco do Brasil");
    // A title created now carries the cached text.
    EXPECT_EQ(boleto.AdicionarTitulo().LocalPagamento, u"Pagar preferencialmente nas agências do Banco do Brasil");
    banco.SetTipoCobranca(TZEDuTipoCobranca::cobBancoob);
    EXPECT_EQ(banco.LocalPagamento(), u"Pagar preferencialmente nas agências do SICOOB");
}

TEST(SelectorOwner, MissingOwnerIsRefused) {
    try {
        TZEDuBanco banco(nullptr);
        // Reached only when the constructor returns normally; without it a missing exception would
        // pass unnoticed.
        FAIL() << "no exception";
    } catch (const BoletoError& e) {
        EXPECT_EQ(e.message(), u"Aowner deve ser do tipo TZEDuBoleto");
    }
}

}  // namespace
