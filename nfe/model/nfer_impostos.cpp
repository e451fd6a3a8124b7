// Reading the taxes of an item. Each tax is read from its own group: group
// names match exactly (ICMS is not ICMS00, PIS is not PISST).
#include "nfe/model/nfer.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

// Fills one item's taxes in two ways: it reads the total and the ICMSUFDest and II groups here,
// and hands the other taxes to their own readers. vTotTrib has to be read first, while the reader
// still stands on the group the caller selected, because each Grupo call that follows moves it to
// a narrower one.
void TNFeR::LerImposto(TDetCollectionItem& item) {
    item.imposto.vTotTrib = Valor(u"vTotTrib"_s);
    LerICMS(item);
    // An absent group leaves its struct untouched. Nothing is reset here, so values already held
    // by the item would survive the read.
    if (Grupo(3, u"ICMSUFDest"_s)) {
        TICMSUFDest& d = item.imposto.ICMSUFDest;
        d.vBCUFDest = Valor(u"vBCUFDest"_s);
        d.vBCFCPUFDest = Valor(u"vBCFCPUFDest"_s);
        d.pFCPUFDest = Valor(u"pFCPUFDest"_s);
        d.pICMSUFDest = Valor(u"pICMSUFDest"_s);
        d.pICMSInter = Valor(u"pICMSInter"_s);
        d.pICMSInterPart = Valor(u"pICMSInterPart"_s);
        d.vFCPUFDest = Valor(u"vFCPUFDest"_s);
        d.vICMSUFDest = Valor(u"vICMSUFDest"_s);
        d.vICMSUFRemet = Valor(u"vICMSUFRemet"_s);
    }
    LerIPI(item);
    // The tag vBC also occurs in the ICMS, IPI, PIS, COFINS and ISSQN groups. The value belongs to
    // II only because this group was selected just before.
    if (Grupo(3, u"II"_s)) {
        TII& ii = item.imposto.II;
        ii.vBC = Valor(u"vBC"_s);
        ii.vDespAdu = Valor(u"vDespAdu"_s);
        ii.vII = Valor(u"vII"_s);
        ii.vIOF = Valor(u"vIOF"_s);
    }
    LerContribuicoes(item);
    LerISSQN(item);
}

// The ICMS group holds one variant; every element is read from the group and
// those the variant lacks read as empty.
void TNFeR::LerICMS(TDetCollectionItem& item) {
    if (!Grupo(3, u"ICMS"_s)) return;
    TICMS& icms = item.imposto.ICMS;
    // Codigo takes the converter and the tag together, so each enumerated field is read in one
    // step. The converter has to be the one for the field's own type.
    icms.orig = Codigo(StrToOrig, u"orig"_s);
    icms.CST = Codigo(StrToCSTICMS, u"CST"_s);
    bool ok = false;
    // CSOSN takes a detour through a number, so the converter sees it without leading zeros: an
    // element holding 0102 reaches it as 102.
    icms.CSOSN = StrToCSOSNIcms(ok, QString::number(Inteiro(u"CSOSN"_s)));
    icms.modBC = Codigo(StrToModBC, u"modBC"_s);
    icms.modBCST = Codigo(StrToModBCST, u"modBCST"_s);
    icms.motDesICMS = Codigo(StrToMotDesICMS, u"motDesICMS"_s);
    icms.UFST = Texto(u"UFST"_s);
    // Pairs a tag with a pointer to the TICMS member it fills. A new Currency value needs its
    // member in the struct and one row in the table below.
    struct Campo {
        QStringView tag;
        Currency TICMS::*membro;
    };
    // The views point at string literals, which live as long as the program, so the static table
    // never refers to released text.
    static constexpr Campo valores[] = {
        {u"pRedBC", &TICMS::pRedBC},
        {u"vBC", &TICMS::vBC},
        {u"pICMS", &TICMS::pICMS},
        {u"vICMSOp", &TICMS::vICMSOp},
        {u"pDif", &TICMS::pDif},
        {u"vICMSDif", &TICMS::vICMSDif},
        {u"vICMS", &TICMS::vICMS},
        {u"vBCFCP", &TICMS::vBCFCP},
        {u"pFCP", &TICMS::pFCP},
        {u"vFCP", &TICMS::vFCP},
        {u"pMVAST", &TICMS::pMVAST},
        {u"pRedBCST", &TICMS::pRedBCST},
        {u"vBCST", &TICMS::vBCST},
        {u"pICMSST", &TICMS::pICMSST},
        {u"vICMSST", &TICMS::vICMSST},
        {u"vBCFCPST", &TICMS::vBCFCPST},
        {u"pFCPST", &TICMS::pFCPST},
        {u"vFCPST", &TICMS::vFCPST},
        {u"pBCOp", &TICMS::pBCOp},
        {u"vBCSTRet", &TICMS::vBCSTRet},
        {u"vICMSSTRet", &TICMS::vICMSSTRet},
        {u"vICMSDeson", &TICMS::vICMSDeson},
        {u"vBCFCPSTRet", &TICMS::vBCFCPSTRet},
        {u"pFCPSTRet", &TICMS::pFCPSTRet},
        {u"vFCPSTRet", &TICMS::vFCPSTRet},
        {u"pST", &TICMS::pST},
        {u"pCredSN", &TICMS::pCredSN},
        {u"vCredICMSSN", &TICMS::vCredICMSSN},
        {u"vBCSTDest", &TICMS::vBCSTDest},
        {u"vICMSSTDest", &TICMS::vICMSSTDest},
        {u"pRedBCEfet", &TICMS::pRedBCEfet},
        {u"vBCEfet", &TICMS::vBCEfet},
        {u"pICMSEfet", &TICMS::pICMSEfet},
        {u"vICMSEfet", &TICMS::vICMSEfet},
        {u"vICMSSubstituto", &TICMS::vICMSSubstituto},
    };
    // For the row of vBC this runs icms.vBC = Valor("vBC"). The dot binds tighter than the
    // member-pointer operator, so c.membro is resolved first and no parentheses are needed.
    for (const Campo& c : valores) icms.*c.membro = Valor(c.tag.toString());

    // The partition and the retained-elsewhere groups share their CST with
    // the plain variants; the inner group tells them apart.
    using C = TdfCSTIcms;
    // Runs after the other reads because Grupo moves the reader into the inner group, and because
    // it corrects the CST read above. With ICMSPart present, code 10 becomes cstPart10 and 90
    // becomes cstPart90; with ICMSST, 41 becomes cstRep41 and 60 becomes cstRep60. Other codes
    // stay as read, and ICMSST is looked for only when ICMSPart is not found.
    if (Grupo(4, u"ICMSPart"_s)) {
        if (icms.CST == C::cst10) icms.CST = C::cstPart10;
        else if (icms.CST == C::cst90) icms.CST = C::cstPart90;
    } else if (Grupo(4, u"ICMSST"_s)) {
        if (icms.CST == C::cst41) icms.CST = C::cstRep41;
        else if (icms.CST == C::cst60) icms.CST = C::cstRep60;
    }
}

void TNFeR::LerIPI(TDetCollectionItem& item) {
    // Without the group the item's IPI stays as it was, and the default code chosen below is not
    // applied either.
    if (!Grupo(3, u"IPI"_s)) return;
    TIPI& ipi = item.imposto.IPI;
    ipi.clEnq = Texto(u"clEnq"_s);
    ipi.CNPJProd = Texto(u"CNPJProd"_s);
    ipi.cSelo = Texto(u"cSelo"_s);
    ipi.cEnq = Texto(u"cEnq"_s);
    ipi.qSelo = Inteiro(u"qSelo"_s);
    // A group without its code: the untaxed code of the note's direction.
    ipi.CST = NFe.ide.tpNF == TdfTipoNFe::tnEntrada ? TdfCstIpi::ipi03 : TdfCstIpi::ipi53;
    if (Grupo(3, u"IPITrib"_s)) {
        ipi.CST = Codigo(StrToCSTIPI, u"CST"_s);
        ipi.vBC = Valor(u"vBC"_s);
        ipi.qUnid = Valor(u"qUnid"_s);
        ipi.vUnid = Valor(u"vUnid"_s);
        ipi.pIPI = Valor(u"pIPI"_s);
        ipi.vIPI = Valor(u"vIPI"_s);
    }
    // Only the code is taken from IPINT. It is read last, so its CST would win over one from
    // IPITrib if both were present.
    if (Grupo(3, u"IPINT"_s)) ipi.CST = Codigo(StrToCSTIPI, u"CST"_s);
}

// Reads PIS and COFINS with their ST counterparts. The four groups share tags such as vBC, qBCProd
// and vAliqProd, so each run of reads must stay right behind the Grupo call that selects its
// group.
void TNFeR::LerContribuicoes(TDetCollectionItem& item) {
    TImposto& imp = item.imposto;
    if (Grupo(3, u"PIS"_s)) {
        // The variant inside PIS is not looked up by name. Percentage fields (vBC, pPIS) and
        // quantity fields (qBCProd, vAliqProd) are all asked for, and those missing from the XML
        // read as empty.
        imp.PIS.CST = Codigo(StrToCSTPIS, u"CST"_s);
        imp.PIS.vBC = Valor(u"vBC"_s);
        imp.PIS.pPIS = Valor(u"pPIS"_s);
        imp.PIS.vPIS = Valor(u"vPIS"_s);
        imp.PIS.qBCProd = Valor(u"qBCProd"_s);
        imp.PIS.vAliqProd = Valor(u"vAliqProd"_s);
    }
    // The ST group is read without a CST, unlike PIS itself.
    if (Grupo(3, u"PISST"_s)) {
        imp.PISST.vBC = Valor(u"vBC"_s);
        imp.PISST.pPIS = Valor(u"pPIS"_s);
        imp.PISST.qBCProd = Valor(u"qBCProd"_s);
        imp.PISST.vAliqProd = Valor(u"vAliqProd"_s);
        imp.PISST.vPIS = Valor(u"vPIS"_s);
    }
    if (Grupo(3, u"COFINS"_s)) {
        imp.COFINS.CST = Codigo(StrToCSTCOFINS, u"CST"_s);
        imp.COFINS.vBC = Valor(u"vBC"_s);
        imp.COFINS.pCOFINS = Valor(u"pCOFINS"_s);
        imp.COFINS.qBCProd = Valor(u"qBCProd"_s);
        imp.COFINS.vAliqProd = Valor(u"vAliqProd"_s);
        imp.COFINS.vCOFINS = Valor(u"vCOFINS"_s);
    }
    if (Grupo(3, u"COFINSST"_s)) {
        imp.COFINSST.vBC = Valor(u"vBC"_s);
        imp.COFINSST.pCOFINS = Valor(u"pCOFINS"_s);
        imp.COFINSST.qBCProd = Valor(u"qBCProd"_s);
        imp.COFINSST.vAliqProd = Valor(u"vAliqProd"_s);
        imp.COFINSST.vCOFINS = Valor(u"vCOFINS"_s);
    }
}

// Called for each item, whether or not ICMS was found; an item without the group is left
// unchanged.
void TNFeR::LerISSQN(TDetCollectionItem& item) {
    if (!Grupo(3, u"ISSQN"_s)) return;
    TISSQN& iss = item.imposto.ISSQN;
    iss.vBC = Valor(u"vBC"_s);
    iss.vAliq = Valor(u"vAliq"_s);
    iss.vISSQN = Valor(u"vISSQN"_s);
    iss.vDeducao = Valor(u"vDeducao"_s);
    iss.vOutro = Valor(u"vOutro"_s);
    iss.vDescIncond = Valor(u"vDescIncond"_s);
    iss.vDescCond = Valor(u"vDescCond"_s);
    iss.vISSRet = Valor(u"vISSRet"_s);
    iss.cMunFG = Inteiro(u"cMunFG"_s);
    iss.cMun = Inteiro(u"cMun"_s);
    iss.cPais = Inteiro(u"cPais"_s);
    // Kept as text because a service list code such as 14.01 is an identifier, and a numeric read
    // would lose its form.
    iss.cListServ = Texto(u"cListServ"_s);
    iss.cServico = Texto(u"cServico"_s);
    iss.nProcesso = Texto(u"nProcesso"_s);
    iss.cSitTrib = Codigo(StrToISSQNcSitTrib, u"cSitTrib"_s);
    iss.indISS = Codigo(StrToIndISS, u"indISS"_s);
    iss.indIncentivo = Codigo(StrToIndIncentivo, u"indIncentivo"_s);
}

// The caller must already have selected the group that holds pDevol. LerIPI also asks for IPI at
// level 3, so it is the enclosing group that decides which of the two is found. pDevol comes first
// because Grupo then moves the reader into IPI.
void TNFeR::LerImpostoDevol(TDetCollectionItem& item) {
    item.pDevol = Valor(u"pDevol"_s);
    if (Grupo(3, u"IPI"_s)) item.vIPIDevol = Valor(u"vIPIDevol"_s);
}
