// Product specifics inside prod: new vehicles, medicines, fire-arms and fuels.
#include "nfe/model/nfew.h"

#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
// Label for the alerts about too many medicines or fire-arms in one product.
const QString DescItem = u"Numero do item"_s;
// The product code for which the LPG percentages are written; it is compared with cProdANP.
constexpr int ProdutoGLP = 210203001;
}  // namespace

// The chassis number decides whether the product is a vehicle: if it is blank, nothing is written.
// Once the group is open its fields are mandatory, and a length minimum of 0 marks those that may
// be present with no content.
void TNFeW::GerarDetProdVeicProd(const TProd& prod) {
    const TveicProd& v = prod.veicProd;
    if (v.chassi.trimmed().isEmpty()) return;
    const bool v200 = desde(2.00);
    Gerador.EscreverGrupo(u"veicProd"_s, u"J01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J02"_s, u"tpOp"_s, 1, 1, 1, TipoOperacaoToStr(v.tpOp), u"Tipo da operação"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J03"_s, u"chassi"_s, 17, 17, 1, v.chassi, u"Número do chassi"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J04"_s, u"cCor"_s, 4, 4, 1, v.cCor, u"Cor do Veículo"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J05"_s, u"xCor"_s, 1, 40, 1, v.xCor, u"Descrição da Cor"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J06"_s, u"pot"_s, 1, 4, 1, v.pot, u"Potência Motor"_s);
    // Same ID and value in both layouts, but the tag was renamed in 2.00: CM3 became cilin. CMT
    // further down follows the same pattern, having been CMKG.
    Gerador.EscreverCampo(T::tcTexto, u"J07"_s, v200 ? u"cilin"_s : u"CM3"_s, 4, 4, 1, v.cilin, u"Cilindradas"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J08"_s, u"pesoL"_s, 0, 9, 1, v.pesoL, u"Peso Líquido (em kg)"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J09"_s, u"pesoB"_s, 0, 9, 1, v.pesoB, u"Peso Bruto (em kg)"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J10"_s, u"nSerie"_s, 0, 9, 1, v.nSerie, u"Número de série"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J11"_s, u"tpComb"_s, 2, 2, 1, v.tpComb, u"Tipo de combustível"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J12"_s, u"nMotor"_s, 0, 21, 1, v.nMotor, u"Número de Motor"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J13"_s, v200 ? u"CMT"_s : u"CMKG"_s, 9, 9, 1, v.CMT,
                          u"Capacidade Máxima de Tração"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J14"_s, u"dist"_s, 0, 4, 1, v.dist, u"Distância entre os eixos"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"J16"_s, u"anoMod"_s, 0, 4, 1, std::int64_t(v.anoMod),
                          u"Ano do Modelo de Fabricação"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"J17"_s, u"anoFab"_s, 0, 4, 1, std::int64_t(v.anoFab), u"Ano de Fabricação"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J18"_s, u"tpPint"_s, 0, 1, 1, v.tpPint, u"Tipo de Pintura"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"J19"_s, u"tpVeic"_s, 0, 2, 1, std::int64_t(v.tpVeic), u"Tipo de Veículo"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"J20"_s, u"espVeic"_s, 0, 1, 1, std::int64_t(v.espVeic),
                          u"Espécie de veículo"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J21"_s, u"VIN"_s, 0, 1, 1, v.VIN, u"Condição do VIN"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J22"_s, u"condVeic"_s, 0, 1, 1, CondicaoVeiculoToStr(v.condVeic),
                          u"Condições do Veículo"_s);
    Gerador.EscreverCampo(T::tcTexto, u"J23"_s, u"cMod"_s, 0, 6, 1, v.cMod, u"Modelo do Veículo"_s);
    // Colour code, seating and restriction came with layout 2.00. In an older layout they are not
    // written, even when filled.
    if (v200) {
        Gerador.EscreverCampo(T::tcTexto, u"J24"_s, u"cCorDENATRAN"_s, 0, 2, 1, v.cCorDENATRAN,
                              u"Código da Cor DENATRAN"_s);
        Gerador.EscreverCampo(T::tcInteiro, u"J25"_s, u"lota"_s, 1, 3, 1, std::int64_t(v.lota),
                              u"Indicador de lotação"_s);
        Gerador.EscreverCampo(T::tcInteiro, u"J26"_s, u"tpRest"_s, 1, 1, 1, std::int64_t(v.tpRest), u"Restrição"_s);
    }
    Gerador.EscreverGrupo(u"/veicProd"_s);
}

// Writes one med per entry. Layout 4.00 identifies the medicine by its ANVISA code, where older
// ones describe the batch with its quantity and dates, so batch data in the model is ignored from
// 4.00 on. The maximum price closes the group in both.
void TNFeW::GerarDetProdMed(const TProd& prod) {
    const bool v400 = desde(4.00);
    for (qsizetype i = 0; i < prod.med.Count(); ++i) {
        const TmedCollectionItem& m = prod.med.Items(i);
        Gerador.EscreverGrupo(u"med"_s, u"K01"_s);
        if (v400) {
            const QString desc = u"Código de Produto da ANVISA"_s;
            Gerador.EscreverCampo(T::tcTexto, u"K01a"_s, u"cProdANVISA"_s, 6, 13, 1, m.cProdANVISA, desc);
            // ISENTO has six characters itself, which is why the minimum length is 6. This check
            // catches another six-character value, such as "123456", that the length limits alone
            // let through.
            if (m.cProdANVISA.size() == 6 && m.cProdANVISA != u"ISENTO"_s)
                Gerador.RegistrarAlerta(u"K01a"_s, u"cProdANVISA"_s, desc, u"Valor inválido."_s);
            Gerador.EscreverCampo(T::tcTexto, u"K01b"_s, u"xMotivoIsencao"_s, 1, 255, 0, m.xMotivoIsencao, desc);
        } else {
            Gerador.EscreverCampo(T::tcTexto, u"K02"_s, u"nLote"_s, 1, 20, 1, m.nLote,
                                  u"Número do Lote do medicamento"_s);
            Gerador.EscreverCampo(T::tcDec3, u"K03"_s, u"qLote"_s, 0, 11, 1, m.qLote,
                                  u"Quantidade de produto no Lote do medicamento"_s);
            Gerador.EscreverCampo(T::tcData, u"K04"_s, u"dFab"_s, 10, 10, 1, m.dFab, u"Data de fabricação"_s);
            Gerador.EscreverCampo(T::tcData, u"K05"_s, u"dVal"_s, 10, 10, 1, m.dVal, u"Data de validade"_s);
        }
        Gerador.EscreverCampo(T::tcDec2, u"K06"_s, u"vPMC"_s, 0, 15, 1, m.vPMC, u"Preço Máximo ao Consumidor"_s);
        Gerador.EscreverGrupo(u"/med"_s);
    }
    // Layout 4.00 allows one med per product, older ones 500. Surplus entries are reported but
    // have already been written.
    alertarMaximo(u"K01"_s, u"med"_s, prod.med.Count(), v400 ? 1 : 500, DescItem);
}

// Writes one arma per entry, its four fields mandatory. An empty list leaves no trace, so it can
// be called for a product that is not a weapon.
void TNFeW::GerarDetProdArma(const TProd& prod) {
    for (qsizetype i = 0; i < prod.arma.Count(); ++i) {
        const TarmaCollectionItem& a = prod.arma.Items(i);
        Gerador.EscreverGrupo(u"arma"_s, u"L01"_s);
        Gerador.EscreverCampo(T::tcTexto, u"L02"_s, u"tpArma"_s, 1, 1, 1, TipoArmaToStr(a.tpArma),
                              u"Indicador do tipo de arma de fogo"_s);
        Gerador.EscreverCampo(T::tcTexto, u"L03"_s, u"nSerie"_s, 1, 15, 1, a.nSerie, u"Número de série"_s);
        Gerador.EscreverCampo(T::tcTexto, u"L04"_s, u"nCano"_s, 1, 15, 1, a.nCano, u"Numero de série do cano"_s);
        Gerador.EscreverCampo(T::tcTexto, u"L05"_s, u"descr"_s, 1, 256, 1, a.descr, u"Descrição completa"_s);
        Gerador.EscreverGrupo(u"/arma"_s);
    }
    alertarMaximo(u"L01"_s, u"arma"_s, prod.arma.Count(), 500, DescItem);
}

// Writes the fuel data of a product; a code of 0 or less means it is not a fuel. The layout
// decides twice: first between the description with LPG shares and the gas percentage, then which
// subgroups follow and in what order.
void TNFeW::GerarDetProdComb(const TProd& prod) {
    const TComb& c = prod.comb;
    if (c.cProdANP <= 0) return;
    Gerador.EscreverGrupo(u"comb"_s, u"L01"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"L102"_s, u"cProdANP"_s, 9, 9, 1, std::int64_t(c.cProdANP),
                          u"Código do produto ANP"_s);
    if (desde(4.00)) {
        Gerador.EscreverCampo(T::tcTexto, u"LA03"_s, u"descANP"_s, 2, 95, 1, c.descANP,
                              u"Descrição do produto conforme ANP"_s);
        // The shares make sense for LPG alone, so for another product code they are left out, even
        // when filled.
        if (c.cProdANP == ProdutoGLP) {
            // A whole hundred is written with two places, any other share with four.
            const auto percentual = [this](const QString& id, const QString& tag, Currency valor, const QString& desc) {
                // Besides the decimal places, the test settles whether the field is mandatory:
                // 33.3333 is written as mandatory with four places, and so is a share of 0, while
                // an exact 100 is passed as optional with two.
                const bool cem = valor == Currency(100);
                Gerador.EscreverCampo(cem ? T::tcDec2 : T::tcDec4, id, tag, 1, 7, cem ? 0 : 1, valor, desc);
            };
            percentual(u"LA03a"_s, u"pGLP"_s, c.pGLP, u"Percentual do GLP derivado do petróleo no produto GLP"_s);
            percentual(u"LA03b"_s, u"pGNn"_s, c.pGNn,
                       u"Percentual de Gás Natural Nacional – GLGNn para o produto GLP"_s);
            percentual(u"LA03c"_s, u"pGNi"_s, c.pGNi,
                       u"Percentual de Gás Natural Importado – GLGNi para o produto GLP"_s);
            Gerador.EscreverCampo(T::tcDec2, u"LA03d"_s, u"vPart"_s, 1, 15, 0, c.vPart, u"Valor de partida"_s);
        }
    } else {
        // Before 4.00 a single optional percentage of natural gas takes the place of the
        // description and the shares.
        Gerador.EscreverCampo(T::tcDec4, u"L102a"_s, u"pMixGN"_s, 0, 6, 0, c.pMixGN, u"Percentual de Gás Natural"_s);
    }
    // Once it is known not to be blank, the authorisation code is passed as mandatory, so its
    // content is checked. The quantity at ambient temperature below works the same way, with zero
    // standing for not given.
    if (!c.CODIF.trimmed().isEmpty())
        Gerador.EscreverCampo(T::tcDigitos, u"L103"_s, u"CODIF"_s, 0, 21, 1, c.CODIF,
                              u"Código de autorização / registro do CODIF"_s);
    if (!c.qTemp.isZero())
        Gerador.EscreverCampo(T::tcDec4, u"L104"_s, u"qTemp"_s, 1, 16, 1, c.qTemp,
                              u"Quantidade de combustível faturada à temperatura ambiente."_s);
    const Currency zero;
    // True when one of the eight ICMS amounts is positive. UFcons is not part of it: the state
    // alone does not bring in the old ICMS groups.
    const bool icmsDoCombustivel = c.ICMSComb.vBCICMS > zero || c.ICMSComb.vICMS > zero ||
                                   c.ICMSComb.vBCICMSST > zero || c.ICMSComb.vICMSST > zero ||
                                   c.ICMSInter.vBCICMSSTDest > zero || c.ICMSInter.vICMSSTDest > zero ||
                                   c.ICMSCons.vBCICMSSTCons > zero || c.ICMSCons.vICMSSTCons > zero;
    // From 2.00 on, or without ICMS amounts, the state of consumption comes before CIDE and the
    // pump reading may follow. The older layout with amounts puts CIDE first, then the ICMS
    // groups, where the state sits inside ICMSCons. In layout 1.10 with just a vICMSSTDest of 5,
    // the result is ICMSComb with zeros and then ICMSInter.
    if (desde(2.00) || !icmsDoCombustivel) {
        GerarUFCons(c.UFcons);
        GerarDetProdCombCIDE(prod);
        // The nozzle number tells whether there is a pump reading; 0 means none.
        if (c.encerrante.nBico > 0) GerarDetProdCombEncerrante(prod);
    } else {
        GerarDetProdCombCIDE(prod);
        GerarDetProdCombICMS(prod);
    }
    Gerador.EscreverGrupo(u"/comb"_s);
}

// Used by both layouts, directly under comb or inside ICMSCons. The state is mandatory, so an
// empty one is handed to the generator and the validator as well.
void TNFeW::GerarUFCons(const QString& UF) {
    const QString desc = u"Sigla da UF de consumo"_s;
    Gerador.EscreverCampo(T::tcTexto, u"L120"_s, u"UFCons"_s, 2, 2, 1, UF, desc);
    if (!ValidarUF(UF)) Gerador.RegistrarAlerta(u"L120"_s, u"UFCons"_s, desc, u"Conteúdo inválido"_s);
}

// One positive value among base, rate and amount opens the group, and then the three are
// mandatory: with a vCIDE of 10 alone, the other two go out as zero.
void TNFeW::GerarDetProdCombCIDE(const TProd& prod) {
    const TCIDE& c = prod.comb.CIDE;
    const Currency zero;
    if (!(c.qBCProd > zero || c.vAliqProd > zero || c.vCIDE > zero)) return;
    Gerador.EscreverGrupo(u"CIDE"_s, u"L105"_s);
    Gerador.EscreverCampo(T::tcDec4, u"L106"_s, u"qBCProd"_s, 1, 16, 1, c.qBCProd, u"BC da CIDE"_s);
    Gerador.EscreverCampo(T::tcDec4, u"L107"_s, u"vAliqProd"_s, 1, 15, 1, c.vAliqProd,
                          u"Valor da alíquota (em reais)"_s);
    Gerador.EscreverCampo(T::tcDec2, u"L108"_s, u"vCIDE"_s, 1, 15, 1, c.vCIDE, u"Valor da CIDE"_s);
    Gerador.EscreverGrupo(u"/CIDE"_s);
}

// Has no guard of its own; the caller tests nBico first. The pump is the one optional field, while
// nozzle, tank and both readings are mandatory. The readings are written with three places and are
// not compared with each other.
void TNFeW::GerarDetProdCombEncerrante(const TProd& prod) {
    const Tencerrante& e = prod.comb.encerrante;
    Gerador.EscreverGrupo(u"encerrante"_s, u"LA11"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"LA12"_s, u"nBico"_s, 1, 3, 1, std::int64_t(e.nBico),
                          u"Número de identificação do bico"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"LA13"_s, u"nBomba"_s, 1, 3, 0, std::int64_t(e.nBomba),
                          u"Número de identificação da bomba"_s);
    Gerador.EscreverCampo(T::tcInteiro, u"LA14"_s, u"nTanque"_s, 1, 3, 1, std::int64_t(e.nTanque),
                          u"Número de identificação do tanque"_s);
    Gerador.EscreverCampo(T::tcDec3, u"LA15"_s, u"vEncIni"_s, 1, 15, 1, e.vEncIni,
                          u"Valor do Encerrante no início do abastecimento"_s);
    Gerador.EscreverCampo(T::tcDec3, u"LA16"_s, u"vEncFin"_s, 1, 15, 1, e.vEncFin,
                          u"Valor do Encerrante no final do abastecimento"_s);
    Gerador.EscreverGrupo(u"/encerrante"_s);
}

// Called for layouts before 2.00 when an ICMS amount is positive. ICMSComb is written without a
// test of its own, since that layout has it ahead of the other two, so its four values may be zero
// when the amounts belong to another state.
void TNFeW::GerarDetProdCombICMS(const TProd& prod) {
    const TComb& c = prod.comb;
    const Currency zero;
    Gerador.EscreverGrupo(u"ICMSComb"_s, u"L109"_s);
    Gerador.EscreverCampo(T::tcDec2, u"L110"_s, u"vBCICMS"_s, 1, 15, 1, c.ICMSComb.vBCICMS, u"BC do ICMS"_s);
    Gerador.EscreverCampo(T::tcDec2, u"L111"_s, u"vICMS"_s, 1, 15, 1, c.ICMSComb.vICMS, u"Valor do ICMS"_s);
    Gerador.EscreverCampo(T::tcDec2, u"L112"_s, u"vBCICMSST"_s, 1, 15, 1, c.ICMSComb.vBCICMSST,
                          u"BC do ICMS ST retido"_s);
    Gerador.EscreverCampo(T::tcDec2, u"L113"_s, u"vICMSST"_s, 1, 15, 1, c.ICMSComb.vICMSST,
                          u"Valor do ICMS Substituição Tributaria"_s);
    Gerador.EscreverGrupo(u"/ICMSComb"_s);
    // Written when the destination state has a base or an amount; both fields are then mandatory.
    if (c.ICMSInter.vBCICMSSTDest > zero || c.ICMSInter.vICMSSTDest > zero) {
        Gerador.EscreverGrupo(u"ICMSInter"_s, u"L114"_s);
        Gerador.EscreverCampo(T::tcDec2, u"L115"_s, u"vBCICMSSTDest"_s, 1, 15, 1, c.ICMSInter.vBCICMSSTDest,
                              u"BC do ICMS ST da UF de destino"_s);
        Gerador.EscreverCampo(T::tcDec2, u"L116"_s, u"vICMSSTDest"_s, 1, 15, 1, c.ICMSInter.vICMSSTDest,
                              u"Valor do ICMS Substituição Tributaria da UF de Destino"_s);
        Gerador.EscreverGrupo(u"/ICMSInter"_s);
    }
    // Unlike the caller's test, this one accepts the state of consumption as a reason to open the
    // group, with the two amounts at zero. That can happen when another ICMS amount led here.
    if (c.ICMSCons.vBCICMSSTCons > zero || c.ICMSCons.vICMSSTCons > zero || !c.ICMSCons.UFcons.trimmed().isEmpty()) {
        Gerador.EscreverGrupo(u"ICMSCons"_s, u"L117"_s);
        Gerador.EscreverCampo(T::tcDec2, u"L118"_s, u"vBCICMSSTCons"_s, 1, 15, 1, c.ICMSCons.vBCICMSSTCons,
                              u"Valor do ICMS ST da UF de consumo"_s);
        Gerador.EscreverCampo(T::tcDec2, u"L119"_s, u"vICMSSTCons"_s, 1, 15, 1, c.ICMSCons.vICMSSTCons,
                              u"Valor do ICMS Substituição Tributaria da UF de Consumo"_s);
        GerarUFCons(c.ICMSCons.UFcons);
        Gerador.EscreverGrupo(u"/ICMSCons"_s);
    }
}
