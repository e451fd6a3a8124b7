// Reading the closing groups of the note (additional information, export,
// purchase, sugar cane, technical responsible), its signature, the NFC-e
// supplement and the authorisation protocol of an nfeProc.
#include "nfe/model/nfer.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

void TNFeR::LerInfAdic() {
    // Returning here also skips the Clear calls, so the lists are emptied only when the group
    // exists.
    if (!Grupo(1, u"infAdic"_s)) return;
    TInfAdic& info = NFe.infAdic;
    // Both texts belong directly to infAdic and are read before the loops move the reader to inner
    // groups.
    info.infAdFisco = Texto(u"infAdFisco"_s);
    info.infCpl = Texto(u"infCpl"_s);
    info.obsCont.Clear();
    // Occurrences count from 1 and the loop stops at the first one not found. With two obsCont
    // groups, i = 1 and i = 2 add items and i = 3 ends it; with none, the list stays empty.
    for (int i = 1; Grupo(2, u"obsCont"_s, i); ++i) {
        TobsContCollectionItem& obs = info.obsCont.Add();
        // xCampo is an attribute of the group's opening tag, so it goes through LerAtributo, while
        // xTexto is a child element.
        obs.xCampo = Leitor.LerAtributo(u"xCampo"_s);
        obs.xTexto = Texto(u"xTexto"_s);
    }
    info.obsFisco.Clear();
    for (int i = 1; Grupo(2, u"obsFisco"_s, i); ++i) {
        TobsFiscoCollectionItem& obs = info.obsFisco.Add();
        obs.xCampo = Leitor.LerAtributo(u"xCampo"_s);
        obs.xTexto = Texto(u"xTexto"_s);
    }
    info.procRef.Clear();
    for (int i = 1; Grupo(2, u"procRef"_s, i); ++i) {
        TprocRefCollectionItem& ref = info.procRef.Add();
        ref.nProc = Texto(u"nProc"_s);
        ref.indProc = Codigo(StrToIndProc, u"indProc"_s);
    }
}

void TNFeR::LerExporta() {
    if (!Grupo(1, u"exporta"_s)) return;
    TExporta& e = NFe.exporta;
    e.UFEmbarq = Texto(u"UFEmbarq"_s);
    e.xLocEmbarq = Texto(u"xLocEmbarq"_s);
    e.UFSaidaPais = Texto(u"UFSaidaPais"_s);
    e.xLocExporta = Texto(u"xLocExporta"_s);
    e.xLocDespacho = Texto(u"xLocDespacho"_s);
}

void TNFeR::LerCompra() {
    if (!Grupo(1, u"compra"_s)) return;
    NFe.compra.xNEmp = Texto(u"xNEmp"_s);
    NFe.compra.xPed = Texto(u"xPed"_s);
    NFe.compra.xCont = Texto(u"xCont"_s);
}

void TNFeR::LerCana() {
    if (!Grupo(1, u"cana"_s)) return;
    TCana& cana = NFe.cana;
    cana.safra = Texto(u"safra"_s);
    cana.ref = Texto(u"ref"_s);
    // The three totals are read with Decimal, while the money amounts and the daily quantities use
    // Valor. Each reader has to match the type of the member it fills.
    cana.qTotMes = Decimal(u"qTotMes"_s);
    cana.qTotAnt = Decimal(u"qTotAnt"_s);
    cana.qTotGer = Decimal(u"qTotGer"_s);
    cana.vFor = Valor(u"vFor"_s);
    cana.vTotDed = Valor(u"vTotDed"_s);
    cana.vLiqFor = Valor(u"vLiqFor"_s);
    cana.forDia.Clear();
    for (int i = 1; Grupo(2, u"forDia"_s, i); ++i) {
        TForDiaCollectionItem& dia = cana.forDia.Add();
        // The day is an attribute, so Inteiro, which looks up an element, cannot fetch it; its
        // text is converted separately.
        dia.dia = inteiroEstrito(Leitor.LerAtributo(u"dia"_s), u"dia"_s);
        dia.qtde = Valor(u"qtde"_s);
    }
    cana.deduc.Clear();
    for (int i = 1; Grupo(2, u"deduc"_s, i); ++i) {
        TDeducCollectionItem& d = cana.deduc.Add();
        d.xDed = Texto(u"xDed"_s);
        d.vDed = Valor(u"vDed"_s);
    }
}

void TNFeR::LerInfRespTec() {
    if (!Grupo(1, u"infRespTec"_s)) return;
    TinfRespTec& r = NFe.infRespTec;
    r.CNPJ = Texto(u"CNPJ"_s);
    r.xContato = Texto(u"xContato"_s);
    r.email = Texto(u"email"_s);
    r.fone = Texto(u"fone"_s);
}

// In an nfeProc the note's signature comes before the protocol: the first
// elements of the document are the note's.
void TNFeR::LerAssinatura() {
    // Widens the reader from the last selected group to the whole document, since Signature lies
    // outside infNFe. The wider scope stays in force after the return, so a later reader has to
    // select its own group first.
    Leitor.Grupo = Leitor.Arquivo;
    TSignature& s = NFe.Signature;
    // The search text carries the element name and the equals sign, which ties the lookup to the
    // URI of Reference.
    s.URI = Leitor.LerAtributo(u"Reference URI="_s);
    s.DigestValue = Texto(u"DigestValue"_s);
    s.SignatureValue = Texto(u"SignatureValue"_s);
    s.X509Certificate = Texto(u"X509Certificate"_s);
}

void TNFeR::LerInfNFeSupl() {
    if (!Grupo(1, u"infNFeSupl"_s)) return;
    // A CDATA section around the address is already plain text here.
    NFe.infNFeSupl.qrCode = Texto(u"qrCode"_s);
    NFe.infNFeSupl.urlChave = Texto(u"urlChave"_s);
}

// Without a protNFe group procNFe is left alone. The nProt read here matters later: when it is not
// empty, TNFeW::GerarXml wraps the note in nfeProc and writes the protocol again.
void TNFeR::LerProtNFe() {
    if (!Grupo(1, u"protNFe"_s)) return;
    TProcNFe& p = NFe.procNFe;
    p.tpAmb = Codigo(StrToTpAmb, u"tpAmb"_s);
    p.verAplic = Texto(u"verAplic"_s);
    p.chNFe = Texto(u"chNFe"_s);
    p.nProt = Texto(u"nProt"_s);
    p.digVal = Texto(u"digVal"_s);
    p.xMotivo = Texto(u"xMotivo"_s);
    p.xMsg = Texto(u"xMsg"_s);
    // The time zone is not carried over as text: on writing, textoProtocolo works the offset out
    // again from the note's state.
    p.dhRecbto = DataHora(u"dhRecbto"_s);
    p.cStat = Inteiro(u"cStat"_s);
    p.cMsg = Inteiro(u"cMsg"_s);
}
