/*
 * Brings the tax values of a note's items into the shape their groups allow, then adds them up
 * into the note's totals. The code lookups turn stored texts into the CST or CSOSN, which
 * GrupoDoIcms maps to the kinds of ICMS value the item may carry; AjustarIcmsAoGrupo empties the
 * rest. SomarTotais sums whatever the items hold at that moment, so the adjustments to ICMS and
 * IPI have to come before it.
 */
#include "nfe/model/totaisnota.h"

#include "nfe/model/nfe.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

Currency duasCasas(Currency valor) { return valor.rounded(2); }

// Takes pointers so that the fields themselves are rewritten, not copies of them.
void arredondar(std::initializer_list<Currency*> valores) {
    for (Currency* valor : valores) *valor = duasCasas(*valor);
}

}  // namespace

void AjustarIpiAoValor(TIPI& ipi, Currency vProd, Currency valor, Currency aliquota) {
    ipi.vIPI = std::max(duasCasas(valor), Currency());
    ipi.pIPI = std::max(aliquota, Currency());
    ipi.vBC = ipi.vIPI > Currency() ? vProd : Currency();
    // Goods of 200.00 with an IPI of 10.00 and no rate give 10 × 100 / 200 = 5.0000. The test on
    // vProd also keeps the division away from zero.
    if (ipi.pIPI.isZero() && ipi.vIPI > Currency() && vProd > Currency())
        ipi.pIPI = (valor * Currency(100) / vProd).rounded(4);
}

// The three flags are returned in the order proprio, substituicao, retido. The regime decides
// which code counts: under crtSimplesNacional `cst` is ignored, under any other `csosn` is. A code
// without values gives three false flags.
GrupoIcms GrupoDoIcms(TdfCRT crt, TdfCSTIcms cst, TdfCSOSNIcms csosn) {
    if (crt == TdfCRT::crtSimplesNacional) {
        switch (csosn) {
        case TdfCSOSNIcms::csosn201:
        case TdfCSOSNIcms::csosn202:
        case TdfCSOSNIcms::csosn203:
            return {false, true, false};
        case TdfCSOSNIcms::csosn500:
            return {false, false, true};
        case TdfCSOSNIcms::csosn900:
            return {true, true, false};
        default:  // 101 (credit only), 102, 103, 300, 400, none
            return {};
        }
    }
    switch (cst) {
    case TdfCSTIcms::cst00:
    case TdfCSTIcms::cst20:
    case TdfCSTIcms::cst51:
        return {true, false, false};
    case TdfCSTIcms::cst10:
    case TdfCSTIcms::cst70:
    case TdfCSTIcms::cst90:
    case TdfCSTIcms::cstPart10:
    case TdfCSTIcms::cstPart90:
        return {true, true, false};
    case TdfCSTIcms::cst30:
        return {false, true, false};
    case TdfCSTIcms::cst60:
    case TdfCSTIcms::cstRep41:
    case TdfCSTIcms::cstRep60:
        return {false, false, true};
    default:  // 40, 41, 50 and the groups without values
        return {};
    }
}

TdfCSTIcms CstDaSituacao(const QString& situacao) {
    // This has to precede the table, where the first two characters "04" would give cst40.
    if (situacao.startsWith(u"041"_s)) return TdfCSTIcms::cst41;
    static const std::pair<const char16_t*, TdfCSTIcms> porDois[] = {
        {u"00", TdfCSTIcms::cst00}, {u"01", TdfCSTIcms::cst10}, {u"02", TdfCSTIcms::cst20}, {u"03", TdfCSTIcms::cst30},
        {u"04", TdfCSTIcms::cst40}, {u"06", TdfCSTIcms::cst60}, {u"07", TdfCSTIcms::cst70}, {u"09", TdfCSTIcms::cst90}};
    // "050" and "051" share their first two characters, so they are compared whole and "05" has no
    // entry in the table. The others need only two: "010" is found through "01" and gives cst10.
    const QString tres = situacao.left(3);
    if (tres == u"050"_s) return TdfCSTIcms::cst50;
    if (tres == u"051"_s) return TdfCSTIcms::cst51;
    for (const auto& [codigo, cst] : porDois)
        if (situacao.left(2) == QStringView(codigo)) return cst;
    return TdfCSTIcms::cstVazio;
}

TdfCSOSNIcms CsosnDoCodigo(const QString& codigo) {
    static const QStringList codigos{u"101"_s, u"102"_s, u"103"_s, u"201"_s, u"202"_s,
                                     u"203"_s, u"300"_s, u"400"_s, u"500"_s, u"900"_s};
    // The list decides what is a valid code, so the conversion below sees listed codes only and
    // its `ok` is not read.
    if (!codigos.contains(codigo)) return TdfCSOSNIcms::csosnVazio;
    bool ok = true;
    return StrToCSOSNIcms(ok, codigo);
}

void AjustarIcmsAoGrupo(TICMS& icms, TdfCRT crt) {
    // No tax of a note, nor its rate, is below zero.
    for (Currency* valor : {&icms.vBC, &icms.vICMS, &icms.vBCST, &icms.vICMSST, &icms.vBCSTRet, &icms.vICMSSTRet,
                            &icms.pICMS, &icms.pRedBC, &icms.pICMSST, &icms.pMVAST, &icms.pRedBCST})
        *valor = std::max(*valor, Currency());
    // CST and CSOSN must already be set on the item, as they choose what survives. With cst60
    // outside the Simples Nacional, for example, only vBCSTRet and vICMSSTRet keep their values.
    const GrupoIcms grupo = GrupoDoIcms(crt, icms.CST, icms.CSOSN);
    if (!grupo.proprio) icms.vBC = icms.pICMS = icms.vICMS = icms.pRedBC = Currency();
    if (!grupo.substituicao) icms.vBCST = icms.pICMSST = icms.vICMSST = icms.pMVAST = icms.pRedBCST = Currency();
    if (!grupo.retido) icms.vBCSTRet = icms.vICMSSTRet = Currency();
    // The rates are left out and keep their own decimals. vICMSDeson and the vFCP values belong to
    // no flag of the group, so they are rounded but not emptied.
    arredondar({&icms.vBC, &icms.vICMS, &icms.vBCST, &icms.vICMSST, &icms.vBCSTRet, &icms.vICMSSTRet, &icms.vICMSDeson,
                &icms.vFCP, &icms.vFCPST, &icms.vFCPSTRet});
}

void SomarTotais(TNFe& nfe) {
    TICMSTot& t = nfe.total.ICMSTot;
    // Starting from zero lets the totals be computed again after an item changes, without counting
    // anything twice.
    t.vBC = t.vICMS = t.vBCST = t.vST = t.vProd = t.vFrete = t.vSeg = t.vDesc = t.vII = t.vIPI = t.vIPIDevol = t.vPIS =
        t.vCOFINS = t.vOutro = t.vICMSDeson = t.vFCP = t.vFCPST = t.vFCPSTRet = Currency();
    for (qsizetype i = 0; i < nfe.det.Count(); ++i) {
        TDetCollectionItem& det = nfe.det.Items(i);
        TProd& prod = det.prod;
        TImposto& imposto = det.imposto;
        TICMS& icms = imposto.ICMS;
        // The rounded values are stored back in the item, so the sum matches what the item itself
        // shows. Three items of 1.004 become 1.00 each and total 3.00; summed unrounded they would
        // give 3.012, which rounds to 3.01.
        arredondar({&prod.vProd, &prod.vFrete, &prod.vSeg, &prod.vDesc, &prod.vOutro, &imposto.II.vII,
                    &imposto.IPI.vIPI, &det.vIPIDevol, &imposto.PIS.vPIS, &imposto.COFINS.vCOFINS, &icms.vBC,
                    &icms.vICMS, &icms.vBCST, &icms.vICMSST, &icms.vICMSDeson, &icms.vFCP, &icms.vFCPST,
                    &icms.vFCPSTRet});
        // indTot governs the goods value alone; the item's freight, discount and taxes are added
        // either way.
        if (prod.indTot == TdfIndicadorTotal::itSomaTotalNFe) t.vProd += prod.vProd;
        t.vFrete += prod.vFrete;
        t.vSeg += prod.vSeg;
        t.vDesc += prod.vDesc;
        t.vOutro += prod.vOutro;
        t.vII += imposto.II.vII;
        t.vIPI += imposto.IPI.vIPI;
        t.vIPIDevol += det.vIPIDevol;
        t.vPIS += imposto.PIS.vPIS;
        t.vCOFINS += imposto.COFINS.vCOFINS;
        t.vBC += icms.vBC;
        t.vICMS += icms.vICMS;
        t.vBCST += icms.vBCST;
        t.vST += icms.vICMSST;
        t.vICMSDeson += icms.vICMSDeson;
        t.vFCP += icms.vFCP;
        t.vFCPST += icms.vFCPST;
        t.vFCPSTRet += icms.vFCPSTRet;
    }
    // Goods of 100.00 with a discount of 10.00, vST of 5.00 and freight of 8.00 give 103.00.
    // vICMS, vPIS and vCOFINS are totalled above but are not added here. vServ is not summed from
    // the items, so it must be set before the call.
    t.vNF = t.vProd - t.vDesc - t.vICMSDeson + t.vST + t.vFCPST + t.vFrete + t.vSeg + t.vOutro + t.vII + t.vIPI +
            t.vIPIDevol + duasCasas(nfe.total.ISSQNtot.vServ);
}
