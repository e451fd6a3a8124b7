// Reading the items: each det element is cut out of the document and read on
// its own, with its product and the product's detail groups.
#include "nfe/model/nfer.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

namespace {

// Gives the reader back the whole document however the item step ends.
class DocumentoRestaurado {
public:
    // Keeps its own copy of the document, taken before LerDet starts replacing Leitor.Arquivo with
    // single items.
    explicit DocumentoRestaurado(TLeitor& leitor) : leitor_(leitor), documento_(leitor.Arquivo) {}
    // Runs on early returns and on exceptions alike, so the readers that follow, such as LerTotal,
    // search the full document and not the last item.
    ~DocumentoRestaurado() { leitor_.Arquivo = documento_; }
    // A copied guard would restore the document a second time, at a moment nobody expects.
    DocumentoRestaurado(const DocumentoRestaurado&) = delete;
    DocumentoRestaurado& operator=(const DocumentoRestaurado&) = delete;
    const QString& documento() const { return documento_; }

private:
    TLeitor& leitor_;
    const QString documento_;
};

}  // namespace

// Walks the text between the first det and total, cutting out one element per turn. Each cut
// becomes Leitor.Arquivo while its item is read, which keeps a lookup from reaching into a
// neighbouring item.
void TNFeR::LerDet() {
    // Cleared before the first return, so a document without items leaves an empty list and not
    // that of an earlier read.
    NFe.det.Clear();
    const DocumentoRestaurado restaurar(Leitor);
    const QString& documento = restaurar.documento();
    const QString marca = u"<det nItem="_s;
    const QString fimItem = u"</det>"_s;
    const qsizetype inicio = documento.indexOf(marca);
    if (inicio < 0) return;
    // Searched from the first item onward; the cut ends there so that later text cannot be taken
    // for an item. If total is absent, -1 makes mid take everything to the end.
    const qsizetype total = documento.indexOf(u"<total"_s, inicio);
    QString itens = documento.mid(inicio, total < 0 ? -1 : total - inicio);
    // Line breaks inside an item's texts go too.
    itens.remove(u"\r\n"_s);

    qsizetype posicao = 0;
    // The first search starts at 0, later ones at posicao, just past the previous closing tag.
    for (qsizetype p = itens.indexOf(marca); p >= 0; p = itens.indexOf(marca, posicao)) {
        const qsizetype fim = itens.indexOf(fimItem, p);
        if (fim < 0) break;
        // The length includes the closing tag: for <det nItem="1">X</det>, p is 0 and fim is 16,
        // so 16 + 6 - 0 = 22 characters are taken and posicao becomes 22.
        const QString atual = itens.mid(p, fim + fimItem.size() - p);
        posicao = fim + fimItem.size();

        // The number must be a whole number in the document's quotes; the item
        // itself is numbered by its place in the document.
        const qsizetype abre = marca.size();
        // abre is the index of the opening quote, since marca ends at the equals sign. With
        // nItem="1", abre is 11 and fecha 13, and the number is the 13 - 11 - 1 = 1 character from
        // index 12. A different quote, or no closing one, gives -1.
        const qsizetype fecha = atual.size() > abre && atual[abre] == Aspas ? atual.indexOf(Aspas, abre + 1) : -1;
        if (fecha < 0) throw ConversionError(u"'%1' não é um número de item válido"_s.arg(atual.left(abre + 12)));
        // Called for its exception alone; the parsed number is discarded.
        inteiroEstrito(atual.mid(abre + 1, fecha - abre - 1), u"nItem"_s);

        Leitor.Arquivo = atual;
        // Makes det the current group, which LerItem relies on for its first read. No index is
        // needed because Arquivo now holds this one item.
        Grupo(1, u"det"_s);
        TDetCollectionItem& item = NFe.det.Add();
        // Add has already run, so Count is 1 for the first item. An exception inside LerItem
        // leaves this item in the list, partly filled.
        item.prod.nItem = int(NFe.det.Count());
        LerItem(item);
    }
}

void TNFeR::LerItem(TDetCollectionItem& item) {
    // Has to come before the Grupo calls below, which move the current group away from det to one
    // of its children.
    item.infAdProd = Texto(u"infAdProd"_s);
    // Without prod or imposto the item keeps its empty fields; their inner
    // groups are not looked for elsewhere.
    if (Grupo(2, u"prod"_s)) LerProd(item.prod);
    if (Grupo(2, u"imposto"_s)) LerImposto(item);
    if (Grupo(2, u"impostoDevol"_s)) LerImpostoDevol(item);
}

// Reads the product's own fields first, while prod is still the current group; the level 3
// extractions further down replace it, and a plain field read after them would be searched in the
// wrong group.
void TNFeR::LerProd(TProd& prod) {
    prod.cProd = Texto(u"cProd"_s);
    prod.cEAN = Texto(u"cEAN"_s);
    prod.xProd = Texto(u"xProd"_s);
    prod.NCM = Texto(u"NCM"_s);
    prod.CEST = Texto(u"CEST"_s);
    prod.EXTIPI = Texto(u"EXTIPI"_s);
    prod.uCom = Texto(u"uCom"_s);
    prod.cEANTrib = Texto(u"cEANTrib"_s);
    prod.uTrib = Texto(u"uTrib"_s);
    prod.xPed = Texto(u"xPed"_s);
    prod.nItemPed = Texto(u"nItemPed"_s);
    prod.nRECOPI = Texto(u"nRECOPI"_s);
    prod.nFCI = Texto(u"nFCI"_s);
    // Before 4.00 these fields are not looked for, and indEscala keeps its esNenhum default.
    if (desde(4.00)) {
        prod.indEscala = Codigo(StrToIndEscala, u"indEscala"_s);
        prod.CNPJFab = Texto(u"CNPJFab"_s);
        prod.cBenef = Texto(u"cBenef"_s);
    }
    // Keeping just the digits turns a code written as 5.102 into 5102.
    prod.SetCFOP(Digitos(u"CFOP"_s));
    prod.qCom = Valor(u"qCom"_s);
    prod.vUnCom = Decimal(u"vUnCom"_s);
    prod.vProd = Valor(u"vProd"_s);
    prod.qTrib = Valor(u"qTrib"_s);
    prod.vUnTrib = Decimal(u"vUnTrib"_s);
    prod.vFrete = Valor(u"vFrete"_s);
    prod.vSeg = Valor(u"vSeg"_s);
    prod.vDesc = Valor(u"vDesc"_s);
    prod.vOutro = Valor(u"vOutro"_s);
    prod.indTot = Codigo(StrToIndTot, u"indTot"_s);

    prod.NVE.Clear();
    // NVE is a repeated leaf and not a container: the i-th element is extracted as a group, then
    // its text is read under the same tag.
    for (int i = 1; Grupo(3, u"NVE"_s, i); ++i) prod.NVE.Add().NVE = Texto(u"NVE"_s);
    LerDI(prod);
    LerDetExport(prod);
    LerRastro(prod);
    LerVeicProd(prod);
    LerMed(prod);
    LerArma(prod);
    LerComb(prod);
}

void TNFeR::LerDI(TProd& prod) {
    prod.DI.Clear();
    for (int i = 1; Grupo(3, u"DI"_s, i); ++i) {
        TDICollectionItem& di = prod.DI.Add();
        di.nDI = Texto(u"nDI"_s);
        di.xLocDesemb = Texto(u"xLocDesemb"_s);
        di.UFDesemb = Texto(u"UFDesemb"_s);
        di.UFTerceiro = Texto(u"UFTerceiro"_s);
        di.cExportador = Texto(u"cExportador"_s);
        di.dDI = Data(u"dDI"_s);
        di.dDesemb = Data(u"dDesemb"_s);
        bool ok = false;
        // The detour through an integer drops leading zeros, so 01 reaches the converter as "1".
        // ok is not examined, so the converter's answer stands for unknown codes too.
        di.tpViaTransp = StrToTipoViaTransp(ok, QString::number(Inteiro(u"tpViaTransp"_s)));
        di.tpIntermedio = StrToTipoIntermedio(ok, QString::number(Inteiro(u"tpIntermedio"_s)));
        di.vAFRMM = Valor(u"vAFRMM"_s);
        // Read before the loop below, which makes an adi the current group. The list di.adi needs
        // no Clear because di was just added.
        di.CNPJ = Leitor.LerCNPJouCPF();
        for (int j = 1; Grupo(4, u"adi"_s, j); ++j) {
            TAdiCollectionItem& adi = di.adi.Add();
            adi.nAdicao = Inteiro(u"nAdicao"_s);
            adi.nSeqAdic = Inteiro(u"nSeqAdic"_s);
            adi.cFabricante = Texto(u"cFabricante"_s);
            adi.vDescDI = Valor(u"vDescDI"_s);
            adi.nDraw = Texto(u"nDraw"_s);
        }
    }
}

void TNFeR::LerDetExport(TProd& prod) {
    prod.detExport.Clear();
    for (int i = 1; Grupo(3, u"detExport"_s, i); ++i) {
        TdetExportCollectionItem& exportacao = prod.detExport.Add();
        exportacao.nDraw = Texto(u"nDraw"_s);
        // nDraw lies directly in detExport and is read above; these three lie one level deeper and
        // are read only if exportInd exists.
        if (Grupo(4, u"exportInd"_s)) {
            exportacao.nRE = Texto(u"nRE"_s);
            exportacao.chNFe = Texto(u"chNFe"_s);
            exportacao.qExport = Valor(u"qExport"_s);
        }
    }
}

void TNFeR::LerRastro(TProd& prod) {
    prod.rastro.Clear();
    for (int i = 1; Grupo(3, u"rastro"_s, i); ++i) {
        TRastroCollectionItem& r = prod.rastro.Add();
        r.nLote = Texto(u"nLote"_s);
        r.cAgreg = Texto(u"cAgreg"_s);
        r.qLote = Valor(u"qLote"_s);
        // Data keeps the date part alone, so manufacture and expiry carry no time of day.
        r.dFab = Data(u"dFab"_s);
        r.dVal = Data(u"dVal"_s);
    }
}

void TNFeR::LerVeicProd(TProd& prod) {
    // A single group, so there is no loop and no Clear; without it the new item's vehicle fields
    // stay at their defaults.
    if (!Grupo(3, u"veicProd"_s)) return;
    TveicProd& v = prod.veicProd;
    v.tpOp = Codigo(StrToTipoOperacao, u"tpOp"_s);
    v.condVeic = Codigo(StrToCondicaoVeiculo, u"condVeic"_s);
    v.anoMod = Inteiro(u"anoMod"_s);
    v.anoFab = Inteiro(u"anoFab"_s);
    v.tpVeic = Inteiro(u"tpVeic"_s);
    v.espVeic = Inteiro(u"espVeic"_s);
    v.lota = Inteiro(u"lota"_s);
    v.tpRest = Inteiro(u"tpRest"_s);
    v.chassi = Texto(u"chassi"_s);
    v.cCor = Texto(u"cCor"_s);
    v.xCor = Texto(u"xCor"_s);
    v.pot = Texto(u"pot"_s);
    v.cilin = Texto(u"cilin"_s);
    v.pesoL = Texto(u"pesoL"_s);
    v.pesoB = Texto(u"pesoB"_s);
    v.nSerie = Texto(u"nSerie"_s);
    v.tpComb = Texto(u"tpComb"_s);
    v.nMotor = Texto(u"nMotor"_s);
    v.CMT = Texto(u"CMT"_s);
    v.dist = Texto(u"dist"_s);
    v.tpPint = Texto(u"tpPint"_s);
    v.VIN = Texto(u"VIN"_s);
    v.cMod = Texto(u"cMod"_s);
    v.cCorDENATRAN = Texto(u"cCorDENATRAN"_s);
}

void TNFeR::LerMed(TProd& prod) {
    prod.med.Clear();
    // Numbered from 1 within prod; the first number without a med ends the loop, so the list keeps
    // document order.
    for (int i = 1; Grupo(3, u"med"_s, i); ++i) {
        TmedCollectionItem& m = prod.med.Add();
        m.cProdANVISA = Texto(u"cProdANVISA"_s);
        m.xMotivoIsencao = Texto(u"xMotivoIsencao"_s);
        m.nLote = Texto(u"nLote"_s);
        m.qLote = Valor(u"qLote"_s);
        m.vPMC = Valor(u"vPMC"_s);
        m.dFab = Data(u"dFab"_s);
        m.dVal = Data(u"dVal"_s);
    }
}

void TNFeR::LerArma(TProd& prod) {
    prod.arma.Clear();
    for (int i = 1; Grupo(3, u"arma"_s, i); ++i) {
        TarmaCollectionItem& a = prod.arma.Add();
        a.tpArma = Codigo(StrToTipoArma, u"tpArma"_s);
        a.nSerie = Texto(u"nSerie"_s);
        a.nCano = Texto(u"nCano"_s);
        a.descr = Texto(u"descr"_s);
    }
}

void TNFeR::LerComb(TProd& prod) {
    // Without comb the method leaves at once, so the level 4 lookups below are never tried for a
    // product that has no fuel group.
    if (!Grupo(3, u"comb"_s)) return;
    TComb& c = prod.comb;
    c.cProdANP = Inteiro(u"cProdANP"_s);
    c.pMixGN = Valor(u"pMixGN"_s);
    c.pGLP = Valor(u"pGLP"_s);
    c.pGNn = Valor(u"pGNn"_s);
    c.pGNi = Valor(u"pGNi"_s);
    c.vPart = Valor(u"vPart"_s);
    c.qTemp = Valor(u"qTemp"_s);
    c.descANP = Texto(u"descANP"_s);
    c.CODIF = Digitos(u"CODIF"_s);
    // The first UFCons of the group is the fuel's; ICMSCons may carry its own.
    c.UFcons = Texto(u"UFCons"_s);
    // A starting value for the consumption state; it survives when ICMSCons is absent.
    c.ICMSCons.UFcons = c.UFcons;
    // Each level 4 group is tested on its own, so a missing one leaves its struct untouched and
    // does not stop the ones after it.
    if (Grupo(4, u"CIDE"_s)) {
        c.CIDE.qBCProd = Valor(u"qBCProd"_s);
        c.CIDE.vAliqProd = Valor(u"vAliqProd"_s);
        c.CIDE.vCIDE = Valor(u"vCIDE"_s);
    }
    if (Grupo(4, u"encerrante"_s)) {
        c.encerrante.nBico = Inteiro(u"nBico"_s);
        c.encerrante.nBomba = Inteiro(u"nBomba"_s);
        c.encerrante.nTanque = Inteiro(u"nTanque"_s);
        c.encerrante.vEncIni = Valor(u"vEncIni"_s);
        c.encerrante.vEncFin = Valor(u"vEncFin"_s);
    }
    // These amounts belong to the fuel group and go to ICMSComb; the item's own ICMS is stored
    // separately in TImposto.
    if (Grupo(4, u"ICMSComb"_s)) {
        c.ICMSComb.vBCICMS = Valor(u"vBCICMS"_s);
        c.ICMSComb.vICMS = Valor(u"vICMS"_s);
        c.ICMSComb.vBCICMSST = Valor(u"vBCICMSST"_s);
        c.ICMSComb.vICMSST = Valor(u"vICMSST"_s);
    }
    if (Grupo(4, u"ICMSInter"_s)) {
        c.ICMSInter.vBCICMSSTDest = Valor(u"vBCICMSSTDest"_s);
        c.ICMSInter.vICMSSTDest = Valor(u"vICMSSTDest"_s);
    }
    if (Grupo(4, u"ICMSCons"_s)) {
        c.ICMSCons.vBCICMSSTCons = Valor(u"vBCICMSSTCons"_s);
        c.ICMSCons.vICMSSTCons = Valor(u"vICMSSTCons"_s);
        // Now read inside ICMSCons, so this replaces the copy made above: with SP in comb and RJ
        // here, c.UFcons stays SP and ICMSCons.UFcons becomes RJ.
        c.ICMSCons.UFcons = Texto(u"UFCons"_s);
    }
}
