// The note built from a document carries, for every tax situation, only
// what its ICMS group carries, and totals that are the sums of its items:
// the stand-in authority, which judges as São Paulo's does, authorises it
// at the first send.

#include "nfe/model/nfe.h"
#include "nfe/screens/tests/nfefixture.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

namespace {

class NFeTotais : public NFeFixture {
protected:
    void SetUp() override {
        NFeFixture::SetUp();
        db->execute("update empresa set emp_pis = 0.65, emp_cofins = 3 where emp_empresa = 1");
        db->execute("delete from itensorca where orc_numero = 100");
    }

    // The note of document 100 under a new number, sent; the stand-in's verdict.
    SefazJulgadora::Julgamento emitir(int numero) {
        db->execute("delete from nfe");
        db->execute("update orcamento set onf_nota = 0 where orc_numero = 100");
        const auto antes = julgadora.Julgamentos().size();
        servico()->GeraNFe(pedido(numero));
        const auto julgamentos = julgadora.Julgamentos();
        // Only what this send brought to the authority.
        for (auto j = julgamentos.rbegin(); j != julgamentos.rend() - qsizetype(antes); ++j)
            if (j->servico == SefazJulgadora::Servico::Autorizacao) return *j;
        return {};
    }

    SefazJulgadora julgadora{servidor, certificados.ac};
};

// Each tax situation of the layout on an item with discount, freight, IPI
// and substitution values, beside a plain item of the company's regime.
TEST_F(NFeTotais, EveryTaxSituationIsAuthorisedWithTotalsThatAreTheItemsSums) {
    struct Caso {
        const char* situacao;
        bool simples, proprio, substituicao, retido;
        QVariantMap outras = {};  // the item's columns as an older emission stored them
    };
    const Caso casos[] = {
        {"000", false, true, false, false, {{u"ite_baseicmssub"_s, 0}, {u"ite_icmssub"_s, -18}}},
        {"010", false, true, true, false},
        {"020", false, true, false, false},
        {"030", false, false, true, false},
        {"040", false, false, false, false},
        {"041", false, false, false, false},
        {"050", false, false, false, false},
        {"051", false, true, false, false},
        {"060", false, false, false, true},
        {"070", false, true, true, false},
        {"090", false, true, true, false},
        {"101", true, false, false, false},
        {"102", true, false, false, false},
        {"103", true, false, false, false},
        {"201", true, false, true, false},
        {"202", true, false, true, false},
        {"203", true, false, true, false},
        {"300", true, false, false, false},
        {"400", true, false, false, false},
        {"500", true, false, false, true},
        {"900", true, true, true, false},
    };
    int numero = 2000;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.situacao);
        const QString situacao = QString::fromLatin1(caso.situacao);
        db->execute("update empresa set emp_simples = :s where emp_empresa = 1", {{u"s"_s, caso.simples ? 1 : 0}});
        db->execute("delete from itensorca where orc_numero = 100");
        QVariantMap tributado{{u"ite_strib"_s, caso.simples ? u"000"_s : situacao},
                              {u"ite_csosn"_s, caso.simples ? situacao : QString()},
                              {u"ite_desconto"_s, 10},
                              {u"ite_frete"_s, 15},
                              {u"ite_baseicmssub"_s, 140},
                              {u"ite_aliqicmssub"_s, 18},
                              {u"ite_icmssub"_s, 7.2},
                              {u"ite_mvast"_s, 40},
                              {u"ite_aliqipi"_s, 10},
                              {u"ite_ipi"_s, 10}};
        for (auto it = caso.outras.begin(); it != caso.outras.end(); ++it) tributado.insert(it.key(), it.value());
        item(1, tributado);
        // A plain item: CST 00 at 12 %, or CSOSN 102 with the same rate on its product.
        item(2, {{u"ite_quantidade"_s, 5},
                 {u"ite_total"_s, 50},
                 {u"ite_baseicms"_s, 50},
                 {u"ite_alicms"_s, 12},
                 {u"ite_icms"_s, 6},
                 {u"ite_csosn"_s, caso.simples ? u"102"_s : QString()}});

        const SefazJulgadora::Julgamento julgamento = emitir(++numero);
        EXPECT_EQ(julgamento.cStat, 100) << julgamento.xMotivo.toStdString() << " " << julgamento.detalhe.toStdString()
                                         << erros.join(u" | "_s).toStdString();
        EXPECT_EQ(valor(u"select nfe_status from nfe where orc_numero = 100"_s).toString().trimmed(), u"E"_s);

        const auto emissao = servico();
        const TNFe& nfe = emissao->Montar(pedido(numero)).NFe();
        const TICMSTot& t = nfe.total.ICMSTot;
        const TICMS& icms = nfe.det.Items(0).imposto.ICMS;
        const Currency proprio = caso.proprio ? Currency(100) : Currency();
        const Currency vizinho = caso.simples ? Currency() : Currency(50);
        EXPECT_EQ(icms.vBC, proprio);
        EXPECT_EQ(t.vBC, proprio + vizinho);
        EXPECT_EQ(t.vICMS, (caso.proprio ? Currency(18) : Currency()) + (caso.simples ? Currency() : Currency(6)));
        EXPECT_EQ(t.vBCST, caso.substituicao ? Currency(140) : Currency());
        EXPECT_EQ(t.vST, caso.substituicao ? plainAmount("7.2") : Currency());
        EXPECT_EQ(icms.vICMSSTRet, caso.retido ? plainAmount("7.2") : Currency());
        EXPECT_EQ(t.vDesc, Currency(10));
        EXPECT_EQ(t.vFrete, Currency(15));
        EXPECT_EQ(t.vIPI, Currency(10));
        EXPECT_EQ(nfe.det.Items(0).imposto.IPI.vBC, Currency(100));
        // vProd − vDesc + vST + vFrete + vIPI
        EXPECT_EQ(t.vNF, Currency(150 - 10 + 15 + 10) + t.vST);
        EXPECT_EQ(nfe.pag.Items(0).vPag, t.vNF);
        // Normal regime: PIS 0.65 % and COFINS 3 % of each item's goods less its discount.
        EXPECT_EQ(t.vPIS, caso.simples ? Currency() : plainAmount("0.9"));  // 0.58 + 0.32
        EXPECT_EQ(t.vCOFINS, caso.simples ? Currency() : plainAmount("4.2"));  // 2.70 + 1.50
    }
}

}  // namespace
