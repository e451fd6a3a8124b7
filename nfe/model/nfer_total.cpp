// Reading the totals, transport, billing and payment groups.
#include "nfe/model/nfer.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

void TNFeR::LerTotal() {
    // The inner groups are independent: any of them may be missing, and its struct then keeps its
    // values. vBC, vPIS and vCOFINS occur in both ICMSTot and ISSQNtot, so the reads must follow
    // their own Grupo call.
    if (!Grupo(1, u"total"_s)) return;
    TTotal& total = NFe.total;
    if (Grupo(2, u"ICMSTot"_s)) {
        // Same table technique as in LerICMS, here over TICMSTot members. The tag must match the
        // XML exactly, as a misspelt one would read as empty without any error here.
        struct Campo {
            QStringView tag;
            Currency TICMSTot::*membro;
        };
        static constexpr Campo valores[] = {
            {u"vBC", &TICMSTot::vBC},
            {u"vICMS", &TICMSTot::vICMS},
            {u"vICMSDeson", &TICMSTot::vICMSDeson},
            {u"vFCPUFDest", &TICMSTot::vFCPUFDest},
            {u"vICMSUFDest", &TICMSTot::vICMSUFDest},
            {u"vICMSUFRemet", &TICMSTot::vICMSUFRemet},
            {u"vFCP", &TICMSTot::vFCP},
            {u"vBCST", &TICMSTot::vBCST},
            {u"vST", &TICMSTot::vST},
            {u"vFCPST", &TICMSTot::vFCPST},
            {u"vFCPSTRet", &TICMSTot::vFCPSTRet},
            {u"vProd", &TICMSTot::vProd},
            {u"vFrete", &TICMSTot::vFrete},
            {u"vSeg", &TICMSTot::vSeg},
            {u"vDesc", &TICMSTot::vDesc},
            {u"vII", &TICMSTot::vII},
            {u"vIPI", &TICMSTot::vIPI},
            {u"vIPIDevol", &TICMSTot::vIPIDevol},
            {u"vPIS", &TICMSTot::vPIS},
            {u"vCOFINS", &TICMSTot::vCOFINS},
            {u"vOutro", &TICMSTot::vOutro},
            {u"vNF", &TICMSTot::vNF},
            {u"vTotTrib", &TICMSTot::vTotTrib},
        };
        // The row of vNF, for example, runs total.ICMSTot.vNF = Valor("vNF").
        for (const Campo& c : valores) total.ICMSTot.*c.membro = Valor(c.tag.toString());
    }
    if (Grupo(2, u"ISSQNtot"_s)) {
        TISSQNtot& iss = total.ISSQNtot;
        iss.vServ = Valor(u"vServ"_s);
        iss.vBC = Valor(u"vBC"_s);
        iss.vISS = Valor(u"vISS"_s);
        iss.vPIS = Valor(u"vPIS"_s);
        iss.vCOFINS = Valor(u"vCOFINS"_s);
        // Older layouts stop after vCOFINS. For them dCompet, the deductions and cRegTrib are not
        // read and keep their previous values.
        if (desde(3.00)) {
            iss.dCompet = Data(u"dCompet"_s);
            iss.vDeducao = Valor(u"vDeducao"_s);
            iss.vOutro = Valor(u"vOutro"_s);
            iss.vDescIncond = Valor(u"vDescIncond"_s);
            iss.vDescCond = Valor(u"vDescCond"_s);
            iss.vISSRet = Valor(u"vISSRet"_s);
            iss.cRegTrib = Codigo(StrToRegTribISSQN, u"cRegTrib"_s);
        }
    }
    if (Grupo(2, u"retTrib"_s)) {
        TretTrib& r = total.retTrib;
        r.vRetPIS = Valor(u"vRetPIS"_s);
        r.vRetCOFINS = Valor(u"vRetCOFINS"_s);
        r.vRetCSLL = Valor(u"vRetCSLL"_s);
        r.vBCIRRF = Valor(u"vBCIRRF"_s);
        r.vIRRF = Valor(u"vIRRF"_s);
        r.vBCRetPrev = Valor(u"vBCRetPrev"_s);
        r.vRetPrev = Valor(u"vRetPrev"_s);
    }
}

void TNFeR::LerTransp() {
    if (!Grupo(1, u"transp"_s)) return;
    TTransp& t = NFe.transp;
    // modFrete, vagao and balsa sit directly in transp, so they are read before the first inner
    // group is selected.
    t.modFrete = Codigo(StrToModFrete, u"modFrete"_s);
    t.vagao = Texto(u"vagao"_s);
    t.balsa = Texto(u"balsa"_s);
    if (Grupo(2, u"transporta"_s)) {
        // The carrier may be a company or a person, and the one field takes whichever document is
        // present.
        t.transporta.CNPJCPF = Leitor.LerCNPJouCPF();
        t.transporta.xNome = Texto(u"xNome"_s);
        t.transporta.IE = Texto(u"IE"_s);
        t.transporta.xEnder = Texto(u"xEnder"_s);
        t.transporta.xMun = Texto(u"xMun"_s);
        t.transporta.UF = Texto(u"UF"_s);
    }
    if (Grupo(2, u"retTransp"_s)) {
        TretTransp& r = t.retTransp;
        r.vServ = Valor(u"vServ"_s);
        r.vBCRet = Valor(u"vBCRet"_s);
        r.pICMSRet = Valor(u"pICMSRet"_s);
        r.vICMSRet = Valor(u"vICMSRet"_s);
        r.CFOP = Digitos(u"CFOP"_s);
        // The element is fetched as text and then converted by inteiroEstrito, which also receives
        // the tag; LerISSQN reads a tag of the same name with Inteiro.
        r.cMunFG = inteiroEstrito(Texto(u"cMunFG"_s), u"cMunFG"_s);
    }
    if (Grupo(2, u"veicTransp"_s)) {
        t.veicTransp.placa = Texto(u"placa"_s);
        t.veicTransp.UF = Texto(u"UF"_s);
        t.veicTransp.RNTC = Texto(u"RNTC"_s);
    }
    // The lists are emptied only after transp was found, so a note without the group leaves them
    // as they were.
    t.reboque.Clear();
    for (int i = 1; Grupo(2, u"reboque"_s, i); ++i) {
        TreboqueCollectionItem& r = t.reboque.Add();
        r.placa = Texto(u"placa"_s);
        r.UF = Texto(u"UF"_s);
        r.RNTC = Texto(u"RNTC"_s);
    }
    t.vol.Clear();
    // Each pass selects the next vol at level 2, which also brings the reader back up from the
    // seals of the volume before.
    for (int i = 1; Grupo(2, u"vol"_s, i); ++i) {
        TVolCollectionItem& v = t.vol.Add();
        v.qVol = Inteiro(u"qVol"_s);
        v.esp = Texto(u"esp"_s);
        v.marca = Texto(u"marca"_s);
        v.nVol = Texto(u"nVol"_s);
        v.pesoL = Valor(u"pesoL"_s);
        v.pesoB = Valor(u"pesoB"_s);
        // The seals are searched one level down, within the current volume. This has to be the
        // last step of the pass, because it moves the reader off vol. Two volumes with 2 and 0
        // seals give lists of 2 and 0 entries, as j starts again at 1 for each.
        for (int j = 1; Grupo(3, u"lacres"_s, j); ++j) v.lacres.Add().nLacre = Texto(u"nLacre"_s);
    }
}

void TNFeR::LerCobr() {
    if (!Grupo(1, u"cobr"_s)) return;
    // fat and dup are asked for at level 1, the same level as cobr, although they lie inside it.
    // The cobr check above serves to skip the whole block when there is no billing.
    if (Grupo(1, u"fat"_s)) {
        TFat& fat = NFe.cobr.fat;
        fat.nFat = Texto(u"nFat"_s);
        fat.vOrig = Valor(u"vOrig"_s);
        fat.vDesc = Valor(u"vDesc"_s);
        fat.vLiq = Valor(u"vLiq"_s);
    }
    NFe.cobr.dup.Clear();
    for (int i = 1; Grupo(1, u"dup"_s, i); ++i) {
        TDupCollectionItem& d = NFe.cobr.dup.Add();
        d.nDup = Texto(u"nDup"_s);
        d.dVenc = Data(u"dVenc"_s);
        d.vDup = Valor(u"vDup"_s);
    }
}

// From 4.00 the payments are detPag groups inside pag, which holds the
// change; before, each payment is a pag group of its own.
void TNFeR::LerPag() {
    // Layouts before 3.00 return before Clear, so the list is not touched for them.
    if (!desde(3.00)) return;
    TpagCollection& pag = NFe.pag;
    pag.Clear();
    const bool v400 = desde(4.00);
    // The change is read while pag is selected, before the loop moves on to the payments. In older
    // layouts vTroco is not read.
    if (v400 && Grupo(1, u"pag"_s)) pag.vTroco = Valor(u"vTroco"_s);
    const QString grupo = v400 ? u"detPag"_s : u"pag"_s;
    // The chosen name makes one loop serve both layouts: a 4.00 note with one pag holding two
    // detPag gives two items, and so does a 3.10 note with two pag groups.
    for (int i = 1; Grupo(1, grupo, i); ++i) {
        TpagCollectionItem& p = pag.Add();
        p.indPag = Codigo(StrToIndpag, u"indPag"_s);
        p.tPag = Codigo(StrToFormaPagamento, u"tPag"_s);
        p.vPag = Valor(u"vPag"_s);
        // Card data is read last because it moves the reader into the inner group. A payment
        // without card, such as cash, keeps the defaults of these four fields.
        if (Grupo(2, u"card"_s)) {
            p.tpIntegra = Codigo(StrToTipoIntegracao, u"tpIntegra"_s);
            p.CNPJ = Texto(u"CNPJ"_s);
            p.tBand = Codigo(StrToBandeiraCartao, u"tBand"_s);
            p.cAut = Texto(u"cAut"_s);
        }
    }
}
