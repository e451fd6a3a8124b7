/*
 * Splits an amount of the whole document over its items and checks where the odd cent goes. The
 * first two tests call the spread functions on items held in memory; the last runs RateioNota on
 * order 100 in the database and reads items and totals back by SQL. In all of them three items
 * share the amount, and 10.00 over three leaves one cent after 3.33 each.
 */
#include "nfe/screens/rateio.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

namespace {

std::vector<ItemRateio> tresItens() {
    std::vector<ItemRateio> itens(3);
    for (ItemRateio& i : itens) i.total = Currency(10);
    return itens;
}

}  // namespace

TEST(Rateio, ODescontoQueSobraVaiParaOPrimeiroItem) {
    auto itens = tresItens();
    // Each item weighs 10 of 30, so its part rounds to 3.33; the three make 9.99 and the missing
    // 0.01 is added to the first.
    RateiaDesconto(itens, Currency(10), Currency(30), {});
    // In cents, as the note carries them: the three parts add up to 10.00.
    EXPECT_EQ(itens[0].desconto, plainAmount("3.34"));
    EXPECT_EQ(itens[1].desconto, plainAmount("3.33"));
    EXPECT_EQ(itens[2].desconto, plainAmount("3.33"));
}

TEST(Rateio, FreteEOutrasQueSobramVaoParaOUltimoItemEZeroZeraTodos) {
    auto itens = tresItens();
    // Set beforehand so that a spread of zero has something to overwrite: skipping the work for a
    // zero amount would leave the 5 in place.
    for (ItemRateio& i : itens) i.outras = Currency(5);
    RateiaFrete(itens, Currency(10), Currency(30));
    EXPECT_EQ(itens[0].frete, plainAmount("3.33"));
    EXPECT_EQ(itens[1].frete, plainAmount("3.33"));
    EXPECT_EQ(itens[2].frete, plainAmount("3.34"));
    RateiaOutras(itens, Currency(), Currency(30));
    for (const ItemRateio& i : itens) EXPECT_EQ(i.outras, Currency());
}

class RateioNotaTeste : public EmissaoFixture {};

// The freight spread is part of each item's ICMS base, at the rate the item holds.
TEST_F(RateioNotaTeste, OFreteDoDocumentoVaiAosItensAsBasesEAosTotais) {
    RateioNota(*db, 1, 100).Frete(Currency(10));
    EXPECT_EQ(dinheiro("select sum(ite_frete) from itensorca where orc_numero = 100"), Currency(10));
    EXPECT_EQ(dinheiro("select ite_frete from itensorca where orc_numero = 100 and ite_item = 3"),
              *Currency::parsePlain(u"3.34"));
    EXPECT_EQ(dinheiro("select onf_valorfrete from orcamento where orc_numero = 100"), Currency(10));
    // Goods of 30 plus the freight of 10.
    EXPECT_EQ(dinheiro("select onf_total from orcamento where orc_numero = 100"), Currency(40));
    EXPECT_EQ(dinheiro("select ite_baseicms from itensorca where orc_numero = 100 and ite_item = 3"),
              plainAmount("13.34"));
    // 18% of 13.34 is 2.4012, stored as 2.40. Over the whole order, 18% of 40 gives the 7.20
    // checked below.
    EXPECT_EQ(dinheiro("select ite_icms from itensorca where orc_numero = 100 and ite_item = 3"), plainAmount("2.4"));
    EXPECT_EQ(dinheiro("select onf_baseicms from orcamento where orc_numero = 100"), Currency(40));
    EXPECT_EQ(dinheiro("select onf_icms from orcamento where orc_numero = 100"), plainAmount("7.2"));
}
