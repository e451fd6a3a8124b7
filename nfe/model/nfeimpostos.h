/*
 * Gathers the taxes of one item in TImposto and joins them to the product in TDetCollectionItem,
 * the element that TNFeR::LerDet adds for each det it reads. These are plain aggregates: nothing
 * here computes a tax or checks that base, rate and value agree. A group missing from the XML
 * leaves its struct at the defaults, since the members are values and not pointers.
 */
#pragma once
// Taxes of an NF-e item and the item itself.

#include "nfe/model/colecao.h"
#include "nfe/model/nfeprod.h"
#include "nfe/model/taxcodes.h"
#include "platform/text/currency.h"

#include <QString>

// One flat struct serves all the ICMS situations, so a given item uses a part of the fields. It
// holds both CST and CSOSN without a flag saying which one applies.
struct TICMS {
    TdfOrigemMercadoria orig{};
    TdfCSTIcms CST{};
    TdfCSOSNIcms CSOSN{};
    TdfDeterminacaoBaseIcms modBC{};
    Currency pRedBC;
    Currency vBC;
    Currency pICMS;
    Currency vICMS;
    TdfDeterminacaoBaseIcmsST modBCST{};
    Currency pMVAST;
    Currency pRedBCST;
    Currency vBCST;
    Currency pICMSST;
    Currency vICMSST;
    QString UFST;
    Currency pBCOp;
    Currency vBCSTRet;
    Currency vICMSSTRet;
    TdfMotivoDesoneracaoICMS motDesICMS{};
    Currency pCredSN;
    Currency vCredICMSSN;
    Currency vBCSTDest;
    Currency vICMSSTDest;
    Currency vICMSDeson;
    Currency vICMSOp;
    Currency pDif;
    Currency vICMSDif;
    Currency vBCFCP;
    Currency pFCP;
    Currency vFCP;
    Currency vBCFCPST;
    Currency pFCPST;
    Currency vFCPST;
    Currency vBCFCPSTRet;
    Currency pFCPSTRet;
    Currency vFCPSTRet;
    Currency pST;
    Currency pRedBCEfet;
    Currency vBCEfet;
    Currency pICMSEfet;
    Currency vICMSEfet;
    Currency vICMSSubstituto;
};

// Two ways of charging share the struct: vBC with the percentage pIPI, or the quantity qUnid with
// the amount per unit vUnid.
struct TIPI {
    QString clEnq;
    QString CNPJProd;
    QString cSelo;
    int qSelo = 0;
    QString cEnq;
    TdfCstIpi CST{};
    Currency vBC;
    Currency qUnid;
    Currency vUnid;
    Currency pIPI;
    Currency vIPI;
};

struct TII {
    Currency vBC;
    Currency vDespAdu;
    Currency vII;
    Currency vIOF;
};

// vBC goes with the percentage pPIS, qBCProd with the amount per unit vAliqProd.
struct TPIS {
    TdfCstPis CST{};
    Currency vBC;
    Currency pPIS;
    Currency vPIS;
    Currency qBCProd;
    Currency vAliqProd;
};

struct TPISST {
    Currency vBC;
    Currency pPIS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vPIS;
};

struct TCOFINS {
    TdfCstCofins CST{};
    Currency vBC;
    Currency pCOFINS;
    Currency vCOFINS;
    Currency vAliqProd;
    Currency qBCProd;
};

struct TCOFINSST {
    Currency vBC;
    Currency pCOFINS;
    Currency qBCProd;
    Currency vAliqProd;
    Currency vCOFINS;
};

struct TISSQN {
    Currency vBC;
    Currency vAliq;
    Currency vISSQN;
    int cMunFG = 0;
    QString cListServ;
    TdfISSQNcSitTrib cSitTrib{};
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TdfIndISS indISS{};
    QString cServico;
    int cMun = 0;
    int cPais = 0;
    QString nProcesso;
    TdfIndIncentivo indIncentivo{};
};

struct TICMSUFDest {
    Currency vBCUFDest;
    Currency vBCFCPUFDest;
    Currency pFCPUFDest;
    Currency pICMSUFDest;
    Currency pICMSInter;
    Currency pICMSInterPart;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
};

struct TImposto {
    Currency vTotTrib;
    TICMS ICMS;
    TIPI IPI;
    TII II;
    TPIS PIS;
    TPISST PISST;
    TCOFINS COFINS;
    TCOFINSST COFINSST;
    TISSQN ISSQN;
    TICMSUFDest ICMSUFDest;
};

// LerDet adds the item before reading its contents, so an item whose det lacks prod or imposto
// still exists and still has its prod.nItem.
struct TDetCollectionItem {
    TProd prod;
    TImposto imposto;
    // The returned-goods values stand beside imposto because impostoDevol is a sibling of imposto
    // inside det; that is why its reader takes the whole item.
    Currency pDevol;
    Currency vIPIDevol;
    QString infAdProd;
};
using TDetCollection = TColecao<TDetCollectionItem>;
