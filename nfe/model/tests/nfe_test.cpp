// Built also under AddressSanitizer (nfe_model_asan_tests): the whole tree
// is created, filled and destroyed with no leak and no double free.
#include "nfe/model/nfe.h"

#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Pins the values a note holds before a caller fills it. GetVersaoStr builds its text from the
// current versao, so 2 gives versao="2.00" and the later assignment of 4 gives versao="4.00".
TEST(TNFe, FreshDocumentDefaults) {
    TNFe nfe;
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), u"versao=\"2.00\""_s);
    EXPECT_DOUBLE_EQ(nfe.infNFe.GetVersao(), 2);
    nfe.infNFe.versao = 4;
    EXPECT_EQ(nfe.infNFe.GetVersaoStr(), u"versao=\"4.00\""_s);
    EXPECT_EQ(nfe.Emit.enderEmit.cPais, 1058);
    EXPECT_EQ(nfe.Emit.enderEmit.xPais, u"BRASIL"_s);
    EXPECT_EQ(nfe.dest.enderDest.cPais, 1058);
    EXPECT_EQ(nfe.dest.enderDest.xPais, u"BRASIL"_s);
    EXPECT_EQ(nfe.Emit.CRT, TdfCRT::crtRegimeNormal);
    // The pickup place starts with country 0, while the issuer and recipient addresses start with
    // 1058 and BRASIL. The reader tests expect the same split for groups that leave the country
    // out.
    EXPECT_EQ(nfe.retirada.cPais, 0);
    EXPECT_TRUE(nfe.pag.vTroco.isZero());
    // Add appends an entry and returns a reference to it, so its defaults can be read in the same
    // expression.
    EXPECT_EQ(nfe.pag.Add().indPag, TdfIndicadorPagamento::ipNenhum);
    EXPECT_EQ(nfe.det.Add().prod.indEscala, TdfIndicadorEscala::esNenhum);
    EXPECT_FALSE(nfe.ide.dEmi.isValid());
}

TEST(TNFe, CollectionsCheckTheirIndex) {
    TNFe nfe;
    EXPECT_EQ(nfe.det.Count(), 0);
    // Valid indexes run from 0 to Count() - 1. An empty list refuses 0, and with two items both 2
    // and -1 throw std::out_of_range.
    EXPECT_THROW(nfe.det.Items(0), std::out_of_range);
    nfe.det.Add().prod.cProd = u"A"_s;
    nfe.det.Add().prod.cProd = u"B"_s;
    EXPECT_EQ(nfe.det.Count(), 2);
    EXPECT_EQ(nfe.det.Items(1).prod.cProd, u"B"_s);
    EXPECT_THROW(nfe.det.Items(2), std::out_of_range);
    EXPECT_THROW(nfe.det.Items(-1), std::out_of_range);
}

TEST(TNFe, FullTreeIsBuiltAndFreed) {
    auto nfe = std::make_unique<TNFe>();
    nfe->infNFe.versao = 4;
    nfe->ide.natOp = u"VENDA"_s;
    nfe->ide.NFref.Add().refNFe = u"35260312345678000195550010000001231123456782"_s;
    nfe->autXML.Add().CNPJCPF = u"11222333000181"_s;
    for (int i = 1; i <= 50; ++i) {
        // nItem counts from 1 while Items counts from 0, so Items(49) below is the item numbered
        // 50. Each pass fills the nested lists through this reference, with three adi entries
        // under one DI.
        TDetCollectionItem& item = nfe->det.Add();
        item.prod.nItem = i;
        item.prod.SetCFOP(u"5.102"_s);
        // The parse result is dereferenced without a check, so the literal must be one that
        // Decimal10 accepts.
        item.prod.vUnCom = *Decimal10::parse(u"12.3456789012");
        item.prod.qCom = Currency(3);
        TDICollectionItem& di = item.prod.DI.Add();
        di.nDI = u"2612345678"_s;
        for (int a = 1; a <= 3; ++a) di.adi.Add().nAdicao = a;
        item.prod.NVE.Add().NVE = u"AB1234"_s;
        item.prod.detExport.Add().nRE = u"261234567001"_s;
        item.prod.rastro.Add().nLote = u"L1"_s;
        item.prod.med.Add().cProdANVISA = u"123"_s;
        item.prod.arma.Add().nSerie = u"X"_s;
        item.imposto.ICMS.CST = TdfCSTIcms::cst00;
        item.imposto.ICMS.vBC = Currency(10);
    }
    for (int v = 0; v < 3; ++v) {
        TVolCollectionItem& vol = nfe->transp.vol.Add();
        vol.qVol = v;
        for (int l = 0; l < 4; ++l) vol.lacres.Add().nLacre = QString::number(l);
    }
    nfe->transp.reboque.Add().placa = u"ABC1234"_s;
    // Padding to three digits makes the twelfth entry, at index 11, read 012.
    for (int d = 1; d <= 12; ++d) nfe->cobr.dup.Add().nDup = QString::number(d).rightJustified(3, u'0');
    nfe->pag.Add().tPag = TdfFormaPagamento::fpCartaoCredito;
    nfe->pag.Add().tPag = TdfFormaPagamento::fpDinheiro;
    nfe->pag.vTroco = Currency(5);
    nfe->infAdic.obsCont.Add().xCampo = u"c"_s;
    nfe->infAdic.obsFisco.Add().xCampo = u"f"_s;
    nfe->infAdic.procRef.Add().nProc = u"p"_s;
    nfe->cana.forDia.Add().dia = 1;
    nfe->cana.deduc.Add().xDed = u"d"_s;
    nfe->Signature.URI = u"#NFe1"_s;
    nfe->Signature.GerarXML();
    nfe->procNFe.nProt = u"1"_s;

    EXPECT_EQ(nfe->det.Count(), 50);
    EXPECT_EQ(nfe->det.Items(49).prod.DI.Items(0).adi.Count(), 3);
    EXPECT_EQ(nfe->transp.vol.Items(2).lacres.Count(), 4);
    EXPECT_EQ(nfe->cobr.dup.Items(11).nDup, u"012"_s);
    EXPECT_EQ(nfe->pag.Count(), 2);
    nfe.reset();  // AddressSanitizer reports any leak or double free at exit
}

}  // namespace
