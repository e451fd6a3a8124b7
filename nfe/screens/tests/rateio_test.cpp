#include "nfe/screens/rateio.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

namespace {

std::vector<ItemRateio> tresItens() {
    std::vector<ItemRateio> itens(3);
    for (ItemRateio& i : itens) {
        i.total = Currency(10);
        i.alicms = Currency(18);
        i.baseicms = Currency(10);
        i.icms = plainAmount("1.8");
        i.reducao = Currency();
        i.grupo = {true, true, false};  // CST 10: its own ICMS and substitution
    }
    return itens;
}

}  // namespace

TEST(Rateio, ODescontoQueSobraVaiParaOPrimeiroItem) {
    auto itens = tresItens();
    RateiaDesconto(itens, Currency(10), Currency(30), {});
    // In cents, as the note carries them: the three parts add up to 10.00.
    EXPECT_EQ(itens[0].desconto, plainAmount("3.34"));
    EXPECT_EQ(itens[1].desconto, plainAmount("3.33"));
    EXPECT_EQ(itens[2].desconto, plainAmount("3.33"));
}

TEST(Rateio, OFreteQueSobraVaiParaOUltimoItemEASubstituicaoSeRefaz) {
    ContextoRateio ctx;
    ctx.mva = Currency(40);
    ctx.aliqInterna = Currency(18);
    ctx.aliqSubst = Currency(12);
    auto itens = tresItens();
    itens[1].cfoFrete = true;
    itens[1].baseicmssub = Currency(99);
    RateiaFrete(itens, Currency(10), Currency(30), ctx);
    EXPECT_EQ(itens[0].frete, plainAmount("3.33"));
    EXPECT_EQ(itens[2].frete, plainAmount("3.34"));
    EXPECT_EQ(itens[0].baseicmssub, Currency(14));  // 10 × 1.4
    EXPECT_EQ(itens[0].icmssub, plainAmount("1.32"));  // 14 × 18% − 10 × 12%
    EXPECT_EQ(itens[1].baseicmssub, Currency(99));  // CFO_FRETE "S" keeps it
    EXPECT_EQ(itens[2].baseicmssub, plainAmount("18.676"));  // (10 + 3.34) × 1.4
}

// Freight spread over an item without substitution gives it none; a
// substitution tax that would come out negative is none either.
TEST(Rateio, SubstituicaoSoDeQuemATemENuncaNegativa) {
    ContextoRateio ctx;
    ctx.mva = Currency(40);
    ctx.aliqInterna = Currency(18);
    ctx.aliqSubst = Currency(18);
    auto itens = tresItens();
    itens[0].grupo = {true, false, false};  // CST 00
    itens[1].grupo = {false, false, false};  // CSOSN 102
    itens[2].baseicmssub = Currency(5);
    ctx.mva = Currency(-50);  // a base below the item's own ICMS base
    RateiaFrete(itens, Currency(15), Currency(30), ctx);
    for (const ItemRateio& i : itens) {
        EXPECT_EQ(i.icmssub, Currency());
        EXPECT_EQ(i.baseicmssub, Currency());
    }
    ctx.naBase = true;
    RateiaOutras(itens, Currency(3), Currency(30), ctx);
    EXPECT_EQ(itens[1].baseicms, Currency());  // CSOSN 102 carries no ICMS of its own
    EXPECT_EQ(itens[1].icms, Currency());
    EXPECT_EQ(itens[0].icms, plainAmount("1.98"));
}

TEST(Rateio, FreteZeroZeraOsFretesERefazASubstituicaoSemEle) {
    ContextoRateio ctx;
    ctx.mva = Currency(40);
    ctx.aliqInterna = Currency(12);
    ctx.aliqSubst = plainAmount("16.8");
    auto itens = tresItens();
    for (ItemRateio& i : itens) i.frete = Currency(5);
    RateiaFrete(itens, Currency(), Currency(30), ctx);
    for (const ItemRateio& i : itens) {
        EXPECT_EQ(i.frete, Currency());
        // 14 × 12% − 10 × 16.8% is exactly 0: the base goes with it.
        EXPECT_EQ(i.icmssub, Currency());
        EXPECT_EQ(i.baseicmssub, Currency());
    }
}

TEST(Rateio, OutrasNaBaseSoTocamItensComIcms) {
    ContextoRateio ctx;
    ctx.naBase = true;
    auto itens = tresItens();
    itens[1].alicms = Currency();
    itens[1].baseicms = Currency(7);
    itens[1].icms = Currency(1);
    itens[2].reducao = Currency(100);  // no reduction at all
    RateiaOutras(itens, Currency(3), Currency(30), ctx);
    EXPECT_EQ(itens[0].outras, Currency(1));
    EXPECT_EQ(itens[0].baseicms, Currency(11));
    EXPECT_EQ(itens[0].icms, plainAmount("1.98"));
    EXPECT_EQ(itens[1].baseicms, Currency(7));
    EXPECT_EQ(itens[1].icms, Currency(1));
    EXPECT_EQ(itens[2].baseicms, Currency(11));
}

TEST(Rateio, FatoresDoProduto) {
    ItemRateio item;
    item.alicms = Currency(18);
    item.reducao = plainAmount("33.33");
    EXPECT_EQ(FatoresProduto(item, Currency()), plainAmount("66.67"));
    item.reducao = Currency(100);
    EXPECT_EQ(FatoresProduto(item, Currency()), Currency(100));
    item.reducao.reset();
    EXPECT_EQ(FatoresProduto(item, Currency(55)), Currency(55));  // product gone: unchanged
    item.reducao = Currency();
    item.alicms = Currency();
    EXPECT_EQ(FatoresProduto(item, Currency(55)), Currency());
}

class RateioNotaTeste : public EmissaoFixture {};

TEST_F(RateioNotaTeste, OFreteDoDocumentoVaiAosItensEAosTotais) {
    RateioNota(*db, 1, 100).Frete(Currency(10), {});
    EXPECT_EQ(dinheiro("select sum(ite_frete) from itensorca where orc_numero = 100"), Currency(10));
    EXPECT_EQ(dinheiro("select ite_frete from itensorca where orc_numero = 100 and ite_item = 3"),
              *Currency::parsePlain(u"3.34"));
    EXPECT_EQ(dinheiro("select onf_valorfrete from orcamento where orc_numero = 100"), Currency(10));
    EXPECT_EQ(dinheiro("select onf_total from orcamento where orc_numero = 100"), Currency(40));
    EXPECT_EQ(dinheiro("select onf_baseicms from orcamento where orc_numero = 100"), Currency(30));
}
