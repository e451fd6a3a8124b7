// Transport: freight modality, carrier, retained ICMS, vehicles and volumes.
#include "nfe/model/nfew.h"

#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
// These labels are shared by the vehicle and trailer groups, and the UF label by the carrier as
// well, so the written field and its alert carry the same text.
const QString DescSiglaUF = u"Sigla da UF"_s;
const QString DescPlaca = u"Placa do Veículo"_s;
const QString DescRNTC = u"Registro Nacional de Transportador de Carga (ANTT)"_s;

// Text made of spaces counts as empty, so it does not open an optional group. The value itself is
// not changed: callers still write the original string.
bool vazio(const QString& texto) { return texto.trimmed().isEmpty(); }
}  // namespace

// The freight modality is written for every document. The carrier, retention and vehicle methods
// decide for themselves whether they have anything to write, and the trailer and volume methods
// write one group per item. The call order is the element order of the schema, which is why wagon
// and ferry sit between trailers and volumes.
void TNFeW::GerarTransp() {
    const TTransp& t = NFe.transp;
    Gerador.EscreverGrupo(u"transp"_s, u"X01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"X02"_s, u"modFrete"_s, 1, 1, 1, ModFreteToStr(t.modFrete),
                          u"Modalidade do Frete"_s);
    GerarTransporta();
    GerarRetTransp();
    GerarVeicTransp();
    GerarReboque();
    Gerador.EscreverCampo(T::tcTexto, u"X25a"_s, u"vagao"_s, 1, 20, 0, t.vagao, u"Identificação do vagão"_s);
    Gerador.EscreverCampo(T::tcTexto, u"X25b"_s, u"balsa"_s, 1, 20, 0, t.balsa, u"Identificação da balsa"_s);
    GerarVol();
    Gerador.EscreverGrupo(u"/transp"_s);
}

void TNFeW::GerarTransporta() {
    const TTransporta& t = NFe.transp.transporta;
    // One filled field is enough to write the carrier; a lone xMun, for example, opens the group.
    if (vazio(t.CNPJCPF) && vazio(t.xNome) && vazio(t.IE) && vazio(t.xEnder) && vazio(t.xMun) && vazio(t.UF)) return;
    Gerador.EscreverGrupo(u"transporta"_s, u"X03"_s);
    // A carrier may be known by name only. Skipping the call then leaves out both the X04 and the
    // X05 variant of the identification.
    if (!vazio(t.CNPJCPF)) Gerador.EscreverCampoCNPJCPF(u"X04"_s, u"X05"_s, t.CNPJCPF, true, true);
    Gerador.EscreverCampo(T::tcTexto, u"X06"_s, u"xNome"_s, 1, 60, 0, t.xNome, u"Razão Social ou Nome"_s);
    const QString descIE = u"Inscrição Estadual"_s;
    // The literal ISENTO has to bypass digitsOnly, which would strip it to nothing. Surrounding
    // spaces are ignored in the comparison but case is not, so "isento" takes the digits branch.
    if (t.IE.trimmed() != u"ISENTO"_s) {
        Gerador.EscreverCampo(T::tcTexto, u"X07"_s, u"IE"_s, 2, 14, 0, digitsOnly(t.IE), descIE);
        // The check runs after the field was written and only records an alert; it does not hold
        // back the output. It applies when the option is on and depends on the state, because the
        // UF is passed along with the registration.
        if (Opcoes.ValidarInscricoes() && !t.IE.isEmpty() && !ValidarIE(t.IE, t.UF))
            Gerador.RegistrarAlerta(u"X07"_s, u"IE"_s, descIE, ConteudoInvalido);
    } else {
        Gerador.EscreverCampo(T::tcTexto, u"X07"_s, u"IE"_s, 2, 14, 0, t.IE, descIE);
    }
    Gerador.EscreverCampo(T::tcTexto, u"X08"_s, u"xEnder"_s, 1, 60, 0, t.xEnder, u"Endereço Completo"_s);
    Gerador.EscreverCampo(T::tcTexto, u"X09"_s, u"xMun"_s, 1, 60, 0, t.xMun, u"Nome do Município"_s);
    // The state is optional for a carrier, so a blank one is neither written nor checked. Vehicles
    // and trailers differ: there the UF is checked whenever the group is written.
    if (!vazio(t.UF)) {
        Gerador.EscreverCampo(T::tcTexto, u"X10"_s, u"UF"_s, 1, 2, 0, t.UF, DescSiglaUF);
        if (!ValidarUF(t.UF)) Gerador.RegistrarAlerta(u"X10"_s, u"UF"_s, DescSiglaUF, ConteudoInvalido);
    }
    Gerador.EscreverGrupo(u"/transporta"_s);
}

void TNFeW::GerarRetTransp() {
    const TretTransp& r = NFe.transp.retTransp;
    const Currency zero;
    // A CFOP or a municipality code opens the group even when all four numeric values are zero.
    // Once it is open, every field below is passed to the generator, including those still at
    // zero.
    if (!(r.vServ > zero || r.vBCRet > zero || r.pICMSRet > zero || r.vICMSRet > zero || !vazio(r.CFOP) ||
          r.cMunFG > 0))
        return;
    Gerador.EscreverGrupo(u"retTransp"_s, u"X11"_s);
    EscreverValor(u"X12"_s, u"vServ"_s, r.vServ,
                  u"Valor total dos Serviços sob não incidência ou não Tributados pelo ICMS  / Valor do Serviço"_s);
    EscreverValor(u"X13"_s, u"vBCRet"_s, r.vBCRet, u"BC da Retenção do ICMS"_s);
    Gerador.EscreverCampo(T::tcDec2, u"X14"_s, u"pICMSRet"_s, 1, 5, 1, r.pICMSRet, u"Alíquota da Retenção"_s);
    EscreverValor(u"X15"_s, u"vICMSRet"_s, r.vICMSRet, u"Valor do ICMS Retido"_s);
    // Punctuation is removed so that a CFOP typed as 5.102 becomes 5102 and fits the fixed width
    // of four.
    Gerador.EscreverCampo(T::tcDigitos, u"X16"_s, u"CFOP"_s, 4, 4, 1, digitsOnly(r.CFOP), u"CFOP"_s);
    const QString descMun = u"Código do Município FG"_s;
    // The numeric code is turned into text without padding: 3550308 gives exactly the seven
    // characters demanded here, while a smaller number gives fewer.
    Gerador.EscreverCampo(T::tcTexto, u"X17"_s, u"cMunFG"_s, 7, 7, 1, QString::number(r.cMunFG), descMun);
    if (!ValidarMunicipio(r.cMunFG)) Gerador.RegistrarAlerta(u"X17"_s, u"cMunFG"_s, descMun, ConteudoInvalido);
    Gerador.EscreverGrupo(u"/retTransp"_s);
}

void TNFeW::GerarVeicTransp() {
    const TveicTransp& v = NFe.transp.veicTransp;
    // Any one of plate, state or RNTC is enough to write the vehicle, and the plate and state are
    // then passed as required fields even if blank.
    if (vazio(v.placa) && vazio(v.UF) && vazio(v.RNTC)) return;
    Gerador.EscreverGrupo(u"veicTransp"_s, u"X18"_s);
    Gerador.EscreverCampo(T::tcTexto, u"X19"_s, u"placa"_s, 6, 7, 1, v.placa, DescPlaca);
    Gerador.EscreverCampo(T::tcTexto, u"X20"_s, u"UF"_s, 2, 2, 1, v.UF, DescSiglaUF);
    if (!ValidarUF(v.UF)) Gerador.RegistrarAlerta(u"X20"_s, u"UF"_s, DescSiglaUF, ConteudoInvalido);
    Gerador.EscreverCampo(T::tcTexto, u"X21"_s, u"RNTC"_s, 1, 20, 0, v.RNTC, DescRNTC);
    Gerador.EscreverGrupo(u"/veicTransp"_s);
}

void TNFeW::GerarReboque() {
    const TreboqueCollection& reboques = NFe.transp.reboque;
    // The limit of five is handled by this call alone. The loop has no cap, so seven trailers
    // produce seven groups.
    alertarMaximo(u"X22"_s, u"reboque"_s, reboques.Count(), 5, u"Reboque"_s);
    for (qsizetype i = 0; i < reboques.Count(); ++i) {
        const TreboqueCollectionItem& r = reboques.Items(i);
        Gerador.EscreverGrupo(u"reboque"_s, u"X22"_s);
        Gerador.EscreverCampo(T::tcTexto, u"X23"_s, u"placa"_s, 6, 7, 1, r.placa, DescPlaca);
        Gerador.EscreverCampo(T::tcTexto, u"X24"_s, u"UF"_s, 2, 2, 1, r.UF, DescSiglaUF);
        if (!ValidarUF(r.UF)) Gerador.RegistrarAlerta(u"X24"_s, u"UF"_s, DescSiglaUF, ConteudoInvalido);
        Gerador.EscreverCampo(T::tcTexto, u"X25"_s, u"RNTC"_s, 1, 20, 0, r.RNTC, DescRNTC);
        Gerador.EscreverGrupo(u"/reboque"_s);
    }
}

void TNFeW::GerarVol() {
    const TVolCollection& volumes = NFe.transp.vol;
    for (qsizetype i = 0; i < volumes.Count(); ++i) {
        const TVolCollectionItem& v = volumes.Items(i);
        Gerador.EscreverGrupo(u"vol"_s, u"X26"_s);
        // The cast pins the argument to a 64-bit integer, whatever integer type the model uses for
        // the quantity.
        Gerador.EscreverCampo(T::tcInteiro, u"X27"_s, u"qVol"_s, 1, 15, 1, std::int64_t(v.qVol),
                              u"Quantidade de volumes transportados"_s);
        Gerador.EscreverCampo(T::tcTexto, u"X28"_s, u"esp"_s, 1, 60, 0, v.esp, u"Espécie dos volumes transportados"_s);
        Gerador.EscreverCampo(T::tcTexto, u"X29"_s, u"marca"_s, 1, 60, 0, v.marca,
                              u"Marca dos volumes transportados"_s);
        Gerador.EscreverCampo(T::tcTexto, u"X30"_s, u"nVol"_s, 1, 60, 0, v.nVol,
                              u"Numeração dos volumes transportados"_s);
        Gerador.EscreverCampo(T::tcDec3, u"X31"_s, u"pesoL"_s, 1, 15, 0, v.pesoL, u"Peso Líquido (em kg)"_s);
        Gerador.EscreverCampo(T::tcDec3, u"X32"_s, u"pesoB"_s, 1, 15, 0, v.pesoB, u"Peso Bruto (em kg)"_s);
        // Seals belong to their volume, so they must be written before the vol group is closed.
        // The index is passed on, and GerarLacres looks the volume up again.
        GerarLacres(int(i));
        Gerador.EscreverGrupo(u"/vol"_s);
    }
}

// The volume argument must be a valid zero-based index into the vol collection; it is not checked
// here. Each seal gets a lacres group of its own, so two seals give two groups with one nLacre
// each.
void TNFeW::GerarLacres(int volume) {
    const TLacresCollection& lacres = NFe.transp.vol.Items(volume).lacres;
    for (qsizetype i = 0; i < lacres.Count(); ++i) {
        Gerador.EscreverGrupo(u"lacres"_s, u"X33"_s);
        Gerador.EscreverCampo(T::tcTexto, u"X34"_s, u"nLacre"_s, 1, 60, 1, lacres.Items(i).nLacre,
                              u"Número dos Lacres"_s);
        Gerador.EscreverGrupo(u"/lacres"_s);
    }
}
