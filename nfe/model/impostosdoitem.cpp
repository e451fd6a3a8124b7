#include "nfe/model/impostosdoitem.h"

#include "nfe/model/nfe.h"
#include "nfe/model/totaisnota.h"

using namespace Qt::StringLiterals;

namespace {

// The reduction of the ICMS base as the item's base was computed: the
// product's, for an item that pays ICMS; none of 0 or 100 (100 counts as no
// reduction) or beyond.
Currency reducaoDaBase(const ImpostosGuardados& item) {
    const bool reduz = item.alicms > Currency() && item.reducao > Currency() && item.reducao < Currency(100);
    return reduz ? item.reducao.rounded(4) : Currency();
}

// The item's ICMS as its group carries it: in the issuer's regime, the
// substitution of a CST 60 or CSOSN 500 item was charged before (retained).
// Its own base is the value of the operation, reduced where the product
// says; the substitution's, that value raised by the margin, or the
// product's list price per unit.
void icms(TICMS& icms, const ImpostosGuardados& item, TdfCRT crt) {
    icms.CST = CstDaSituacao(item.strib);
    icms.CSOSN = CsosnDoCodigo(item.csosn.trimmed());
    icms.modBC = TdfDeterminacaoBaseIcms::dbiValorOperacao;
    icms.pRedBC = reducaoDaBase(item);
    icms.vBC = item.baseicms;
    icms.pICMS = item.alicms.rounded(4);
    icms.vICMS = item.icms;
    const GrupoIcms grupo = GrupoDoIcms(crt, icms.CST, icms.CSOSN);
    if (grupo.retido) {
        icms.vBCSTRet = item.baseicmssub;
        icms.vICMSSTRet = item.icmssub;
    } else {
        icms.vBCST = item.baseicmssub;
        icms.vICMSST = item.icmssub;
        icms.pICMSST = item.aliqicmssub;
        if (grupo.substituicao)
            icms.modBCST =
                item.pauta ? TdfDeterminacaoBaseIcmsST::dbisPauta : TdfDeterminacaoBaseIcmsST::dbisMargemValorAgregado;
        // A list price is neither a margin nor reduced.
        icms.pMVAST = item.pauta ? Currency() : item.mvast;
        icms.pRedBCST = item.pauta ? Currency() : item.reducst;
    }
    AjustarIcmsAoGrupo(icms, crt);
}

// PIS or COFINS of a normal-regime item at the company's rate, on the
// value of its goods less its discount.
template <typename Grupo>
Currency contribuicao(Grupo& grupo, const TProd& prod, Currency aliquota) {
    grupo.vBC = (prod.vProd - prod.vDesc).rounded(2);
    return (grupo.vBC * aliquota / 100).rounded(2);
}

}  // namespace

void PreencherImpostos(TImposto& imposto, const TProd& prod, const ImpostosGuardados& item,
                       const RegimeDoEmitente& emitente, bool devolucao) {
    icms(imposto.ICMS, item, emitente.crt);
    TIPI& ipi = imposto.IPI;
    ipi.CST = TdfCstIpi::ipi99;
    ipi.cEnq = u"999"_s;
    ipi.clEnq.clear();
    ipi.CNPJProd.clear();
    ipi.cSelo.clear();
    ipi.qSelo = 0;
    ipi.vBC = ipi.qUnid = ipi.vUnid = ipi.pIPI = ipi.vIPI = Currency();
    // The rate applies to the item's total, as the emission computes it.
    if (!devolucao && (!emitente.simples || !item.ipi.isZero()))
        AjustarIpiAoValor(ipi, prod.vProd, item.ipi, item.aliqipi);
    imposto.II = TII{};
    if (!emitente.simples) {
        imposto.PIS.CST = TdfCstPis::pis01;
        imposto.PIS.pPIS = emitente.pis;
        imposto.PIS.vPIS = contribuicao(imposto.PIS, prod, imposto.PIS.pPIS);
        imposto.COFINS.CST = TdfCstCofins::cof01;
        imposto.COFINS.pCOFINS = emitente.cofins;
        imposto.COFINS.vCOFINS = contribuicao(imposto.COFINS, prod, imposto.COFINS.pCOFINS);
        return;
    }
    imposto.PIS = TPIS{};
    imposto.PIS.CST = TdfCstPis::pis99;
    imposto.PISST = TPISST{};
    imposto.COFINS = TCOFINS{};
    imposto.COFINS.CST = TdfCstCofins::cof99;
    imposto.COFINSST = TCOFINSST{};
}
