// The document totals, copied from the model as they are: nothing is summed.
#include "nfe/model/nfew.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

// ICMSTot is written for every document, while GerarISSQNtot and GerarRetTrib return without
// output when they hold no positive amount. Each group is opened by name and closed by the same
// name with a leading slash, so an early return is allowed only before the opening call; otherwise
// the tags would no longer nest.
void TNFeW::GerarTotal() {
    Gerador.EscreverGrupo(u"total"_s, u"W01"_s);
    GerarICMSTot();
    GerarISSQNtot();
    GerarRetTrib();
    Gerador.EscreverGrupo(u"/total"_s);
}

// The calls follow the ascending W ids because the NF-e schema fixes the order of the elements.
// Version-dependent fields are therefore slotted in between the common ones, not appended at the
// end. The group has no emptiness test, so a document with all totals at zero still passes through
// here.
void TNFeW::GerarICMSTot() {
    const TICMSTot& t = NFe.total.ICMSTot;
    // The two flags are tested independently. When v310 holds and v400 does not, W04a to W04g are
    // written but W04h, W06a, W06b and W12a are left out.
    const bool v310 = desde(3.10), v400 = desde(4.00);
    // Four fields share this text and two share the next one, so a description alone does not
    // identify a field; the id and the tag do.
    const QString descICMS = u"Valor do ICMS"_s;
    const QString descFCPST = u"Valor do FCP retido por Substituição Tributária"_s;
    Gerador.EscreverGrupo(u"ICMSTot"_s, u"W02"_s);
    EscreverValor(u"W03"_s, u"vBC"_s, t.vBC, u"Valor da BC do ICMS"_s);
    EscreverValor(u"W04"_s, u"vICMS"_s, t.vICMS, descICMS);
    if (v310) {
        EscreverValor(u"W04a"_s, u"vICMSDeson"_s, t.vICMSDeson, u"Valor do ICMS Desoneração"_s);
        // The explicit 0 at the end sets these fields apart from the neighbours that rely on the
        // default argument. Keep it when moving or copying a call.
        EscreverValor(u"W04c"_s, u"vFCPUFDest"_s, t.vFCPUFDest, descICMS, 0);
        EscreverValor(u"W04e"_s, u"vICMSUFDest"_s, t.vICMSUFDest, descICMS, 0);
        EscreverValor(u"W04g"_s, u"vICMSUFRemet"_s, t.vICMSUFRemet, descICMS, 0);
    }
    if (v400)
        EscreverValor(u"W04h"_s, u"vFCP"_s, t.vFCP, u"Valor do ICMS relativo ao Fundo de Combate à Pobreza (FCP)"_s);
    EscreverValor(u"W05"_s, u"vBCST"_s, t.vBCST, u"Valor da BC do ICMS ST"_s);
    EscreverValor(u"W06"_s, u"vST"_s, t.vST, u"Valor TOTAL Icms substituição Tributária"_s);
    if (v400) {
        EscreverValor(u"W06a"_s, u"vFCPST"_s, t.vFCPST, descFCPST);
        EscreverValor(u"W06b"_s, u"vFCPSTRet"_s, t.vFCPSTRet, descFCPST);
    }
    EscreverValor(u"W07"_s, u"vProd"_s, t.vProd, u"Valor Total Bruto dos Produtos ou Serviços"_s);
    EscreverValor(u"W08"_s, u"vFrete"_s, t.vFrete, u"Valor Total do Frete"_s);
    EscreverValor(u"W09"_s, u"vSeg"_s, t.vSeg, u"Valor Total do Seguro"_s);
    EscreverValor(u"W10"_s, u"vDesc"_s, t.vDesc, u"Valor do desconto"_s);
    EscreverValor(u"W11"_s, u"vII"_s, t.vII, u"Valor do Imposto de Importação"_s);
    EscreverValor(u"W12"_s, u"vIPI"_s, t.vIPI, u"Valor do Imposto sobre Produtos Industrializados"_s);
    // Returned IPI has its own version gate here because its place is between vIPI and vPIS;
    // moving it into the v400 block above would put it out of order.
    if (v400) EscreverValor(u"W12a"_s, u"vIPIDevol"_s, t.vIPIDevol, u"Valor do IPI Devolvido"_s);
    EscreverValor(u"W13"_s, u"vPIS"_s, t.vPIS, u"Valor do PIS"_s);
    EscreverValor(u"W14"_s, u"vCOFINS"_s, t.vCOFINS, u"Valor do COFINS"_s);
    EscreverValor(u"W15"_s, u"vOutro"_s, t.vOutro, u"Outras Despesas Acessórias"_s);
    EscreverValor(u"W16"_s, u"vNF"_s, t.vNF, u"Valor Total do DF-e"_s);
    EscreverValor(u"W16a"_s, u"vTotTrib"_s, t.vTotTrib, u"Valor Aproximado Total de Tributos"_s, 0);
    Gerador.EscreverGrupo(u"/ICMSTot"_s);
}

void TNFeW::GerarISSQNtot() {
    const TISSQNtot& t = NFe.total.ISSQNtot;
    // Default-constructed on purpose: the comparisons below depend on this value being zero.
    const Currency zero;
    // Five amounts decide whether the group exists, and one positive amount is enough. The
    // deductions, discounts and vISSRet do not open it by themselves: with vServ, vBC, vISS, vPIS
    // and vCOFINS at zero and vISSRet at 5.00, nothing is written. Negative amounts do not count
    // either.
    if (!(t.vServ > zero || t.vBC > zero || t.vISS > zero || t.vPIS > zero || t.vCOFINS > zero)) return;
    Gerador.EscreverGrupo(u"ISSQNtot"_s, u"W17"_s);
    EscreverValor(u"W18"_s, u"vServ"_s, t.vServ,
                  u"Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"_s, 0);
    EscreverValor(u"W19"_s, u"vBC"_s, t.vBC, u"Valor da BC do ICMS"_s, 0);
    EscreverValor(u"W20"_s, u"vISS"_s, t.vISS, u"Valor do Imposto sobre Serviço"_s, 0);
    EscreverValor(u"W21"_s, u"vPIS"_s, t.vPIS, u"Valor do PIS"_s, 0);
    EscreverValor(u"W22"_s, u"vCOFINS"_s, t.vCOFINS, u"Valor do COFINS"_s, 0);
    if (desde(3.10)) {
        // The date is passed with 1 where the amounts around it pass 0, so it is not handled like
        // those fields once the group is open.
        Gerador.EscreverCampo(T::tcData, u"W22a"_s, u"dCompet"_s, 10, 10, 1, t.dCompet,
                              u"Data da Prestação do Serviço"_s);
        EscreverValor(u"W22b"_s, u"vDeducao"_s, t.vDeducao, u"Valor da Dedução"_s, 0);
        EscreverValor(u"W22c"_s, u"vOutro"_s, t.vOutro, u"Valor Outras Deduções"_s, 0);
        EscreverValor(u"W22d"_s, u"vDescIncond"_s, t.vDescIncond, u"Valor Desconto Incondicionado"_s, 0);
        EscreverValor(u"W22e"_s, u"vDescCond"_s, t.vDescCond, u"Valor Desconto Condicionado"_s, 0);
        EscreverValor(u"W22f"_s, u"vISSRet"_s, t.vISSRet, u"Valor Retenção ISS"_s, 0);
        // rtNenhum stands for having no special regime, so the tag is left out instead of being
        // written with a converted code.
        if (t.cRegTrib != TdfRegTribISSQN::rtNenhum)
            Gerador.EscreverCampo(T::tcTexto, u"W22g"_s, u"cRegTrib"_s, 1, 1, 0, RegTribISSQNToStr(t.cRegTrib),
                                  u"Código do Regime Especial de Tributação"_s);
    }
    Gerador.EscreverGrupo(u"/ISSQNtot"_s);
}

void TNFeW::GerarRetTrib() {
    const TretTrib& r = NFe.total.retTrib;
    const Currency zero;
    // Unlike the ISSQN test, this one covers all seven amounts the group can contain, so a single
    // positive value, even just a calculation base, is enough to write it. A new field in this
    // group needs a term here too, or it is lost when it is the only one filled.
    if (!(r.vRetPIS > zero || r.vRetCOFINS > zero || r.vRetCSLL > zero || r.vBCIRRF > zero || r.vIRRF > zero ||
          r.vBCRetPrev > zero || r.vRetPrev > zero))
        return;
    Gerador.EscreverGrupo(u"retTrib"_s, u"W23"_s);
    EscreverValor(u"W24"_s, u"vRetPIS"_s, r.vRetPIS, u"Valor Retido do PIS"_s, 0);
    EscreverValor(u"W25"_s, u"vRetCOFINS"_s, r.vRetCOFINS, u"Valor Retido do COFINS"_s, 0);
    EscreverValor(u"W26"_s, u"vRetCSLL"_s, r.vRetCSLL, u"Valor Retido da CONTRIBUIÇÃO SOCIAL SOBRE O LUCRO LÍQUIDO"_s,
                  0);
    EscreverValor(u"W27"_s, u"vBCIRRF"_s, r.vBCIRRF, u"Base de Cálculo do IRRF"_s, 0);
    EscreverValor(u"W28"_s, u"vIRRF"_s, r.vIRRF, u"Valor do Imposto de Renda Retido na Fonte"_s, 0);
    EscreverValor(u"W29"_s, u"vBCRetPrev"_s, r.vBCRetPrev, u"Base de Cálculo da Retenção da Previdência Social"_s, 0);
    EscreverValor(u"W30"_s, u"vRetPrev"_s, r.vRetPrev, u"Valor da Retenção da Previdência Social"_s, 0);
    Gerador.EscreverGrupo(u"/retTrib"_s);
}
