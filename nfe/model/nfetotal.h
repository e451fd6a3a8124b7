/*
 * Carries the totals of a note as plain values, with no arithmetic of its own. TTotal joins the
 * three blocks, which TNFeR::LerTotal fills from the matching XML groups.
 */
#pragma once
// Totals of the NF-e.

#include "nfe/model/taxcodes.h"
#include "platform/text/currency.h"

#include <QDate>

// LerTotal reaches these members through a table of member pointers, so a member added here is not
// read until it gets a row there.
struct TICMSTot {
    Currency vBC;
    Currency vICMS;
    Currency vICMSDeson;
    Currency vFCPUFDest;
    Currency vICMSUFDest;
    Currency vICMSUFRemet;
    Currency vFCP;
    Currency vBCST;
    Currency vST;
    Currency vFCPST;
    Currency vFCPSTRet;
    Currency vProd;
    Currency vFrete;
    Currency vSeg;
    Currency vDesc;
    Currency vII;
    Currency vIPI;
    Currency vIPIDevol;
    Currency vPIS;
    Currency vCOFINS;
    Currency vOutro;
    Currency vNF;
    Currency vTotTrib;
};

struct TISSQNtot {
    Currency vServ;
    Currency vBC;
    Currency vISS;
    Currency vPIS;
    Currency vCOFINS;
    // Read only from layout 3.00; otherwise a new struct keeps a null date.
    QDate dCompet;
    Currency vDeducao;
    Currency vOutro;
    Currency vDescIncond;
    Currency vDescCond;
    Currency vISSRet;
    TdfRegTribISSQN cRegTrib{};
};

struct TretTrib {
    Currency vRetPIS;
    Currency vRetCOFINS;
    Currency vRetCSLL;
    Currency vBCIRRF;
    Currency vIRRF;
    Currency vBCRetPrev;
    Currency vRetPrev;
};

struct TTotal {
    TICMSTot ICMSTot;
    TISSQNtot ISSQNtot;
    TretTrib retTrib;
};
