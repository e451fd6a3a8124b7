// The item loop and the product group with its import, export, customs
// code and traceability sub-groups.
#include "nfe/model/nfew.h"

#include "nfe/model/dfeutil.h"
#include "nfe/model/docvalidators.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textutils.h"

#include <QStringBuilder>

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
// Walks the document's items in order and sends each to the generator as a det group: product data
// first, then taxes, the returned-goods tax and the free text. The helpers for customs codes,
// imports, exports and lots receive the same TProd and write at the point where GerarDetProd calls
// them, so the order of calls is the order of elements in the XML. Nothing is returned: text and
// alerts both go to the shared Gerador, and an alert does not interrupt the writing. Repeating
// groups are written whole, and their count is compared with the layout's limit afterwards.
const QString DescNumeroItem = u"Numero do item"_s;
// Matched exactly by alertarGTIN; another case or extra spaces would be validated as a barcode.
const QString SemGTIN = u"SEM GTIN"_s;
}  // namespace

void TNFeW::GerarDet() {
    const TDetCollection& det = NFe.det;
    for (qsizetype i = 0; i < det.Count(); ++i) {
        const TDetCollectionItem& item = det.Items(i);
        // The attribute carries the item's own nItem, while the tax methods below take the
        // zero-based position, by which GerarICMS finds the item again. A first item numbered 1
        // gives nItem="1" here but GerarImposto(0).
        Gerador.EscreverGrupo(u"det nItem=\"" % QString::number(item.prod.nItem) % u'"', u"H01"_s);
        GerarDetProd(item.prod);
        GerarImposto(int(i));
        // A zero or negative pDevol leaves the returned-goods group out altogether.
        if (item.pDevol > Currency()) GerarImpostoDevol(int(i));
        // infAdProd is a direct child of det, so the level is set to det's own id once the tax
        // groups between them are done.
        Gerador.IDNivel = u"H01"_s;
        Gerador.EscreverCampo(T::tcTexto, u"V01"_s, u"infAdProd"_s, 1, 500, 0, item.infAdProd,
                              u"Informações adicionais do Produto"_s);
        Gerador.EscreverGrupo(u"/det"_s);
    }
    // Checked after the loop, so a document with 991 items still has all of them in the XML.
    alertarMaximo(u"H02"_s, u"nItem"_s, det.Count(), 990, DescNumeroItem);
}

// An empty code and the SEM GTIN literal are both legitimate and end here; anything else goes to
// validateGtin.
void TNFeW::alertarGTIN(const QString& id, const QString& tag, const QString& gtin, const QString& descricao) {
    if (gtin.isEmpty() || gtin == SemGTIN) return;
    // The message is whatever validateGtin returns; there is no separate test of the result here.
    Gerador.RegistrarAlerta(id, tag, descricao, validateGtin(gtin));
}

// Serves both the import additions and the export groups, which differ in the id they pass. A
// blank number is accepted because nDraw is optional in both. Trimming serves the blank test
// alone: ValidaDrawback sees the text as it was given.
void TNFeW::alertarDrawback(const QString& id, const QString& nDraw, const QString& descricao) {
    if (!nDraw.trimmed().isEmpty() && !ValidaDrawback(nDraw))
        Gerador.RegistrarAlerta(id, u"nDraw"_s, descricao, ConteudoInvalido);
}

// The layout fixes the sequence of the children of prod, so a new element has to be inserted at
// its place, not appended. Version 2.00 changes three things here: NCM becomes required, unit
// prices gain decimals and indTot appears.
void TNFeW::GerarDetProd(const TProd& prod) {
    const bool v200 = desde(2.00);
    Gerador.EscreverGrupo(u"prod"_s, u"I01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"I02"_s, u"cProd"_s, 1, 60, 1, prod.cProd, u"Código do produto ou serviço"_s);
    const QString descEAN = u"Código de Barra do Item"_s;
    // Minimum length 0 with occurrence 1: the element is required but its content may be empty.
    // The barcode itself is checked separately on the next line.
    Gerador.EscreverCampo(T::tcTexto, u"I03"_s, u"cEAN"_s, 0, 14, 1, prod.cEAN, descEAN);
    alertarGTIN(u"I03"_s, u"cEAN"_s, prod.cEAN, descEAN);
    // Consumer invoices in the test environment must show the fixed notice as the first product's
    // description. The test uses nItem, not the loop position, and prod.xProd itself is left
    // unchanged; items 2 onwards keep their own text.
    const bool homologacaoNFCe =
        prod.nItem == 1 && NFe.ide.mod == 65 && NFe.ide.tpAmb == TdfTipoAmbiente::taHomologacao;
    Gerador.EscreverCampo(
        T::tcTexto, u"I04"_s, u"xProd"_s, 1, 120, 1,
        homologacaoNFCe ? u"NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s : prod.xProd,
        u"Descrição do Produto ou Serviço"_s);
    Gerador.EscreverCampo(T::tcTexto, u"I05"_s, u"NCM"_s, 2, 8, v200 ? 1 : 0, prod.NCM, u"Código NCM"_s);
    GerarDetProdNVE(prod);
    GerarDetProdCEST(prod);
    Gerador.EscreverCampo(T::tcTexto, u"I06"_s, u"EXTIPI"_s, 2, 3, 0, prod.EXTIPI, u"EX_TIPI"_s);
    // Punctuation is dropped before the length check, so 5.102 becomes 5102 and fits the fixed
    // length of four.
    Gerador.EscreverCampo(T::tcDigitos, u"I08"_s, u"CFOP"_s, 4, 4, 1, digitsOnly(prod.CFOP), u"CFOP"_s);
    Gerador.EscreverCampo(T::tcTexto, u"I09"_s, u"uCom"_s, 1, 6, 1, prod.uCom, u"Unidade Comercial"_s);
    Gerador.EscreverCampo(T::tcDec4, u"I10"_s, u"qCom"_s, 0, 15, 1, prod.qCom, u"Quantidade Comercial"_s);
    // Shared by vUnCom and vUnTrib so that both unit prices keep the same precision: ten decimals
    // from 2.00, four before.
    const T tipoUnitario = v200 ? T::tcDec10 : T::tcDec4;
    Gerador.EscreverCampo(tipoUnitario, u"I10a"_s, u"vUnCom"_s, 0, 21, 1, prod.vUnCom,
                          u"Valor Unitário de Comercialização"_s);
    Gerador.EscreverCampo(T::tcDec2, u"I11"_s, u"vProd"_s, 0, 15, 1, prod.vProd,
                          u"Valor Total Bruto dos Produtos ou Serviços"_s);
    const QString descEANTrib = u"Código de Barra do Item Tributação"_s;
    Gerador.EscreverCampo(T::tcTexto, u"I12"_s, u"cEANTrib"_s, 0, 14, 1, prod.cEANTrib, descEANTrib);
    alertarGTIN(u"I12"_s, u"cEANTrib"_s, prod.cEANTrib, descEANTrib);
    Gerador.EscreverCampo(T::tcTexto, u"I13"_s, u"uTrib"_s, 1, 6, 1, prod.uTrib, u"Unidade Tributável"_s);
    Gerador.EscreverCampo(T::tcDec4, u"I14"_s, u"qTrib"_s, 0, 15, 1, prod.qTrib, u"Quantidade Tributável"_s);
    Gerador.EscreverCampo(tipoUnitario, u"I14a"_s, u"vUnTrib"_s, 0, 21, 1, prod.vUnTrib,
                          u"Valor unitário de Tributação"_s);
    Gerador.EscreverCampo(T::tcDec2, u"I15"_s, u"vFrete"_s, 0, 15, 0, prod.vFrete, u"Valor Total do Frete"_s);
    Gerador.EscreverCampo(T::tcDec2, u"I16"_s, u"vSeg"_s, 0, 15, 0, prod.vSeg, u"Valor Total do Seguro"_s);
    Gerador.EscreverCampo(T::tcDec2, u"I17"_s, u"vDesc"_s, 0, 15, 0, prod.vDesc, u"Valor do desconto"_s);
    Gerador.EscreverCampo(T::tcDec2, u"I17a"_s, u"vOutro"_s, 0, 15, 0, prod.vOutro, u"Outras Despesas Acessórias"_s);
    if (v200)
        Gerador.EscreverCampo(T::tcTexto, u"I17b"_s, u"indTot"_s, 1, 1, 1, IndTotToStr(prod.indTot),
                              u"Indicador de soma no total da NFe"_s);
    GerarDetProdDI(prod);
    GerarDetProdDetExport(prod);
    Gerador.EscreverCampo(T::tcTexto, u"I30"_s, u"xPed"_s, 1, 15, 0, prod.xPed, u"Pedido"_s);
    Gerador.EscreverCampo(T::tcTexto, u"I31"_s, u"nItemPed"_s, 6, 6, 0, digitsOnly(prod.nItemPed),
                          u"Item do Pedido de Compra da DI – adição"_s);
    Gerador.EscreverCampo(T::tcTexto, u"I70"_s, u"nFCI"_s, 36, 36, 0, prod.nFCI, u"Número de Controle da FCI"_s);
    // The version test sits here; GerarDetProdRastro has none of its own and would write the group
    // in an older layout.
    if (desde(4.00)) GerarDetProdRastro(prod);
    GerarDetProdVeicProd(prod);
    GerarDetProdMed(prod);
    GerarDetProdArma(prod);
    GerarDetProdComb(prod);
    const QString descRECOPI = u"Número do RECOPI"_s;
    Gerador.EscreverCampo(T::tcTexto, u"L109"_s, u"nRECOPI"_s, 20, 20, 0, prod.nRECOPI, descRECOPI);
    // EscreverCampo receives the length limits, while this checks the number's content. A blank
    // number means the item has no RECOPI and raises nothing here.
    if (!prod.nRECOPI.trimmed().isEmpty() && !ValidaRECOPI(prod.nRECOPI))
        Gerador.RegistrarAlerta(u"L109"_s, u"nRECOPI"_s, descRECOPI, ConteudoInvalido);
    Gerador.EscreverGrupo(u"/prod"_s);
}

// NVE repeats directly under prod with no enclosing group, so each entry is a single element.
void TNFeW::GerarDetProdNVE(const TProd& prod) {
    const QString desc = u"Nomenclatura de Valor Aduaneiro e Estatística"_s;
    for (qsizetype i = 0; i < prod.NVE.Count(); ++i) {
        const QString& nve = prod.NVE.Items(i).NVE;
        Gerador.EscreverCampo(T::tcTexto, u"I05a"_s, u"NVE"_s, 6, 6, 0, nve, desc);
        // Unlike the optional nDraw, a blank entry is not exempt: being in the list is enough for
        // it to be validated.
        if (!ValidaNVE(nve)) Gerador.RegistrarAlerta(u"I05a"_s, u"NVE"_s, desc, ConteudoInvalido);
    }
    alertarMaximo(u"I05a"_s, u"NVE"_s, prod.NVE.Count(), 8, DescNumeroItem);
}

void TNFeW::GerarDetProdCEST(const TProd& prod) {
    const QString cest = digitsOnly(prod.CEST);
    if (!desde(4.00)) {
        Gerador.EscreverCampo(T::tcTexto, u"I05w"_s, u"CEST"_s, 7, 7, 0, cest,
                              u"Código Identificador da Substituição Tributária"_s);
        return;
    }
    // The production scale and the manufacturer qualify the CEST, so they are written only along
    // with it. Digits are tested, not raw text: a CEST holding just punctuation counts as empty.
    if (!cest.isEmpty()) {
        Gerador.EscreverCampo(T::tcTexto, u"I05c"_s, u"CEST"_s, 7, 7, 1, cest,
                              u"Código Identificador da Substituição Tributária"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I05d"_s, u"indEscala"_s, 1, 1, 0, IndEscalaToStr(prod.indEscala),
                              u"Indicador de Escala de Produção"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I05e"_s, u"CNPJFab"_s, 14, 14, 0, prod.CNPJFab,
                              u"CNPJ do Fabricante da Mercadoria"_s);
    }
    // Outside the CEST condition on purpose of the layout: an item without CEST can still carry a
    // tax benefit code.
    Gerador.EscreverCampo(T::tcTexto, u"I05f"_s, u"cBenef"_s, 8, 10, 0, prod.cBenef,
                          u"Código de Benefício Fiscal na UF aplicado ao item"_s);
}

// Two nested loops: each import declaration holds its own additions, and adi must be closed before
// the next one opens and before DI closes.
void TNFeW::GerarDetProdDI(const TProd& prod) {
    const bool v300 = desde(3.00);
    for (qsizetype i = 0; i < prod.DI.Count(); ++i) {
        const TDICollectionItem& di = prod.DI.Items(i);
        Gerador.EscreverGrupo(u"DI"_s, u"I18"_s);
        const QString descDI = u"Numero do Documento de Importação DI/DSI/DA"_s;
        Gerador.EscreverCampo(T::tcTexto, u"I19"_s, u"nDI"_s, 1, 12, 1, di.nDI, descDI);
        // Two number formats are accepted; the alert is raised only when both validators reject
        // the number.
        if (!ValidaNumeroDI(di.nDI) && !ValidaDIDSI(di.nDI))
            Gerador.RegistrarAlerta(u"I19"_s, u"nDI"_s, descDI, ConteudoInvalido);
        Gerador.EscreverCampo(T::tcData, u"I20"_s, u"dDI"_s, 10, 10, 1, di.dDI, u"Data de registro da DI/DSI/DA"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I21"_s, u"xLocDesemb"_s, 1, 60, 1, di.xLocDesemb,
                              u"Local de Desembaraço"_s);
        const QString descUF = u"Sigla da UF onde ocorreu o Desembaraço Aduaneiro"_s;
        Gerador.EscreverCampo(T::tcTexto, u"I22"_s, u"UFDesemb"_s, 2, 2, 1, di.UFDesemb, descUF);
        if (!ValidarUF(di.UFDesemb)) Gerador.RegistrarAlerta(u"I22"_s, u"UFDesemb"_s, descUF, ConteudoInvalido);
        Gerador.EscreverCampo(T::tcData, u"I23"_s, u"dDesemb"_s, 10, 10, 1, di.dDesemb,
                              u"Data do Desembaraço Aduaneiro"_s);
        if (v300) {
            Gerador.EscreverCampo(T::tcTexto, u"I23a"_s, u"tpViaTransp"_s, 1, 2, 1, TipoViaTranspToStr(di.tpViaTransp),
                                  u"Via de Transporte Internacional"_s);
            // The freight surcharge AFRMM applies to sea transport, so the value is required for
            // that route and optional for the others.
            const bool maritima = di.tpViaTransp == TdfTipoViaTransporte::tvMaritima;
            Gerador.EscreverCampo(T::tcDec2, u"I23b"_s, u"vAFRMM"_s, 0, 15, maritima ? 1 : 0, di.vAFRMM,
                                  u"Valor da AFRMM"_s);
            Gerador.EscreverCampo(T::tcTexto, u"I23c"_s, u"tpIntermedio"_s, 1, 1, 1,
                                  TipoIntermedioToStr(di.tpIntermedio), u"Forma de Importação"_s);
            Gerador.EscreverCampo(T::tcTexto, u"I23d"_s, u"CNPJ"_s, 14, 14, 0, di.CNPJ, u"CNPJ(MF)"_s);
            Gerador.EscreverCampo(T::tcTexto, u"I23e"_s, u"UFTerceiro"_s, 2, 2, 0, di.UFTerceiro, u"Sigla da UF"_s);
            // An empty state is fine here because no third party need be involved, whereas
            // UFDesemb above is validated even when empty.
            if (!di.UFTerceiro.isEmpty() && !ValidarUF(di.UFTerceiro))
                Gerador.RegistrarAlerta(u"I23e"_s, u"UFTerceiro"_s, u"Sigla da UF"_s, ConteudoInvalido);
        }
        Gerador.EscreverCampo(T::tcTexto, u"I24"_s, u"cExportador"_s, 1, 60, 1, di.cExportador,
                              u"Código do exportador"_s);
        for (qsizetype j = 0; j < di.adi.Count(); ++j) {
            const TAdiCollectionItem& adi = di.adi.Items(j);
            Gerador.EscreverGrupo(u"adi"_s, u"I25"_s);
            Gerador.EscreverCampo(T::tcInteiro, u"I26"_s, u"nAdicao"_s, 1, 3, 1, std::int64_t(adi.nAdicao),
                                  u"Numero da Adição"_s);
            Gerador.EscreverCampo(T::tcInteiro, u"I27"_s, u"nSeqAdic"_s, 1, 3, 1, std::int64_t(adi.nSeqAdic),
                                  u"Numero seqüencial do item dentro da adição"_s);
            Gerador.EscreverCampo(T::tcTexto, u"I28"_s, u"cFabricante"_s, 1, 60, 1, adi.cFabricante, u"Fabricante"_s);
            Gerador.EscreverCampo(T::tcDec2, u"I29"_s, u"vDescDI"_s, 0, 15, 0, adi.vDescDI,
                                  u"Valor do desconto do item da DI – adição"_s);
            Gerador.EscreverCampo(T::tcTexto, u"I29a"_s, u"nDraw"_s, 9, 11, 0, adi.nDraw, u"Número do Drawback"_s);
            alertarDrawback(u"I29a"_s, adi.nDraw, u"Número do Drawback"_s);
            Gerador.EscreverGrupo(u"/adi"_s);
        }
        // This limit applies to each declaration, so it is checked inside the outer loop; the
        // limit on DI itself covers the whole item and comes after it.
        alertarMaximo(u"I25"_s, u"adi"_s, di.adi.Count(), 100, DescNumeroItem);
        Gerador.EscreverGrupo(u"/DI"_s);
    }
    alertarMaximo(u"I18"_s, u"DI"_s, prod.DI.Count(), 100, DescNumeroItem);
}

void TNFeW::GerarDetProdDetExport(const TProd& prod) {
    for (qsizetype i = 0; i < prod.detExport.Count(); ++i) {
        const TdetExportCollectionItem& e = prod.detExport.Items(i);
        Gerador.EscreverGrupo(u"detExport"_s, u"I50"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I51"_s, u"nDraw"_s, 9, 11, 0, e.nDraw, u"Número do Drawback"_s);
        alertarDrawback(u"I51"_s, e.nDraw, u"Número do Drawback"_s);
        // Either the export registration or the invoice key opens exportInd. Once open, nRE is
        // required and validated even if only the key was filled in. A quantity by itself does not
        // open the group, so qExport is then not written.
        if (!e.nRE.isEmpty() || !e.chNFe.isEmpty()) {
            Gerador.EscreverGrupo(u"exportInd"_s, u"I52"_s);
            const QString descRE = u"Número do Registro de Exportação"_s;
            Gerador.EscreverCampo(T::tcTexto, u"I53"_s, u"nRE"_s, 12, 12, 1, e.nRE, descRE);
            if (!ValidaRE(e.nRE)) Gerador.RegistrarAlerta(u"I53"_s, u"nRE"_s, descRE, ConteudoInvalido);
            GerarChaveReferenciada(u"I54"_s, u"chNFe"_s, e.chNFe, u"Chave de acesso das NF-e referenciadas"_s);
            Gerador.EscreverCampo(T::tcDec4, u"I55"_s, u"qExport"_s, 0, 15, 1, e.qExport, u"Qtde Exportada"_s);
            Gerador.EscreverGrupo(u"/exportInd"_s);
        }
        Gerador.EscreverGrupo(u"/detExport"_s);
    }
    alertarMaximo(u"I50"_s, u"detExport"_s, prod.detExport.Count(), 500, DescNumeroItem);
}

// Depends only on the item having lot entries, not on its being a medicine, despite the wording of
// the descriptions. Quantities go out with three decimals, and both dates are required.
void TNFeW::GerarDetProdRastro(const TProd& prod) {
    for (qsizetype i = 0; i < prod.rastro.Count(); ++i) {
        const TRastroCollectionItem& r = prod.rastro.Items(i);
        Gerador.EscreverGrupo(u"rastro"_s, u"I80"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I81"_s, u"nLote"_s, 1, 20, 1, r.nLote, u"Número do Lote do medicamento"_s);
        Gerador.EscreverCampo(T::tcDec3, u"I82"_s, u"qLote"_s, 0, 11, 1, r.qLote,
                              u"Quantidade de produto no Lote do medicamento"_s);
        Gerador.EscreverCampo(T::tcData, u"I83"_s, u"dFab"_s, 10, 10, 1, r.dFab, u"Data de fabricação"_s);
        Gerador.EscreverCampo(T::tcData, u"I84"_s, u"dVal"_s, 10, 10, 1, r.dVal, u"Data de validade"_s);
        Gerador.EscreverCampo(T::tcTexto, u"I85"_s, u"cAgreg"_s, 1, 20, 0, r.cAgreg, u"Código de Agregação"_s);
        Gerador.EscreverGrupo(u"/rastro"_s);
    }
    alertarMaximo(u"I80"_s, u"rastro"_s, prod.rastro.Count(), 500, DescNumeroItem);
}
