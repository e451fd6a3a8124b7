#include "nfe/model/impostosdoitem.h"

#include "nfe/model/nfe.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// How an item's bases were found, as its ICMS declares them: the value of
// the operation, reduced by the product's reduction where the item pays
// ICMS; the substitution by the margin, or by the product's list price per
// unit, which is neither a margin nor reduced.
TEST(ImpostosDoItem, TheReductionAndTheMethodOfEachBase) {
    const struct {
        const char* nome;
        const char* strib;
        int alicms;
        const char* reducao;
        bool pauta;
        const char *pRedBC, *pMVAST, *pRedBCST;
        TdfDeterminacaoBaseIcmsST modBCST;
    } casos[] = {
        {"CST 20 reduced", "020", 18, "33.33", false, "33.33", "0", "0", TdfDeterminacaoBaseIcmsST::dbisPrecoTabelado},
        {"a reduction of 100 is none", "020", 18, "100", false, "0", "0", "0",
         TdfDeterminacaoBaseIcmsST::dbisPrecoTabelado},
        {"no ICMS, no reduction", "020", 0, "33.33", false, "0", "0", "0",
         TdfDeterminacaoBaseIcmsST::dbisPrecoTabelado},
        {"CST 70 by the margin", "070", 18, "10", false, "10", "40", "5",
         TdfDeterminacaoBaseIcmsST::dbisMargemValorAgregado},
        {"CST 10 by a list price", "010", 18, "0", true, "0", "0", "0", TdfDeterminacaoBaseIcmsST::dbisPauta},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ImpostosGuardados item;
        item.strib = QString::fromLatin1(caso.strib);
        item.alicms = Currency(caso.alicms);
        item.baseicms = item.icms = Currency(caso.alicms);
        item.reducao = *Currency::parsePlain(QString::fromLatin1(caso.reducao));
        item.pauta = caso.pauta;
        item.baseicmssub = Currency(140);
        item.icmssub = item.aliqicmssub = Currency(18);
        item.mvast = caso.pauta ? *Currency::parsePlain(u"12.5") : Currency(40);
        item.reducst = Currency(5);
        TImposto imposto;
        TProd prod;
        prod.vProd = Currency(100);
        PreencherImpostos(imposto, prod, item, {}, false);
        const TICMS& icms = imposto.ICMS;
        EXPECT_EQ(icms.modBC, TdfDeterminacaoBaseIcms::dbiValorOperacao);
        EXPECT_EQ(icms.pRedBC, *Currency::parsePlain(QString::fromLatin1(caso.pRedBC)));
        EXPECT_EQ(icms.modBCST, caso.modBCST);
        EXPECT_EQ(icms.pMVAST, *Currency::parsePlain(QString::fromLatin1(caso.pMVAST)));
        EXPECT_EQ(icms.pRedBCST, *Currency::parsePlain(QString::fromLatin1(caso.pRedBCST)));
    }
}

}  // namespace
