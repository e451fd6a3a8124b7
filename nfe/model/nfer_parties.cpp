// Reading the emitter, tax office, recipient, pickup and delivery places and
// the readers authorised to download the XML.
#include "nfe/model/nfer.h"

#include "nfe/model/nfe.h"

using namespace Qt::StringLiterals;

void TNFeR::LerEmit() {
    // The emitter's own fields are read before enderEmit is selected, because LerEndereco takes
    // its values from whatever group is current.
    if (!Grupo(1, u"emit"_s)) return;
    TEmit& emitente = NFe.Emit;
    emitente.CNPJCPF = Leitor.LerCNPJouCPF();
    emitente.xNome = Texto(u"xNome"_s);
    emitente.xFant = Texto(u"xFant"_s);
    emitente.IE = Texto(u"IE"_s);
    emitente.IEST = Texto(u"IEST"_s);
    emitente.IM = Texto(u"IM"_s);
    emitente.CNAE = Texto(u"CNAE"_s);
    emitente.CRT = Codigo(StrToCRT, u"CRT"_s);
    if (Grupo(2, u"enderEmit"_s)) LerEndereco(emitente.enderEmit);
}

// An address without country is in Brazil.
void TNFeR::LerEndereco(TEndereco& endereco) {
    // The caller must have just selected the address group. No group is chosen here, which lets
    // the emitter and the recipient share this method.
    endereco.xLgr = Texto(u"xLgr"_s);
    endereco.nro = Texto(u"nro"_s);
    endereco.xCpl = Texto(u"xCpl"_s);
    endereco.xBairro = Texto(u"xBairro"_s);
    endereco.cMun = Inteiro(u"cMun"_s);
    endereco.xMun = Texto(u"xMun"_s);
    endereco.UF = Texto(u"UF"_s);
    endereco.CEP = Inteiro(u"CEP"_s);
    endereco.cPais = Inteiro(u"cPais"_s);
    // An absent cPais arrives as 0 and becomes 1058. The code and the name are filled in
    // separately, so a group with cPais but no xPais still gets a name.
    if (endereco.cPais == 0) endereco.cPais = 1058;
    endereco.xPais = Texto(u"xPais"_s);
    if (endereco.xPais.isEmpty()) endereco.xPais = u"BRASIL"_s;
    endereco.fone = Texto(u"fone"_s);
}

void TNFeR::LerAvulsa() {
    if (!Grupo(1, u"avulsa"_s)) return;
    TAvulsa& a = NFe.avulsa;
    // This CNPJ has an effect beyond its group: when it is not blank, TNFeW::GerarXml builds the
    // access key with it in place of the emitter's.
    a.CNPJ = Texto(u"CNPJ"_s);
    a.xOrgao = Texto(u"xOrgao"_s);
    a.matr = Texto(u"matr"_s);
    a.xAgente = Texto(u"xAgente"_s);
    a.fone = Texto(u"fone"_s);
    a.UF = Texto(u"UF"_s);
    a.nDAR = Texto(u"nDAR"_s);
    a.dEmi = Data(u"dEmi"_s);
    a.vDAR = Valor(u"vDAR"_s);
    a.repEmi = Texto(u"repEmi"_s);
    a.dPag = Data(u"dPag"_s);
}

void TNFeR::LerDest() {
    TDest& dest = NFe.dest;
    // A note may come without a recipient, as an NFC-e for an unnamed buyer does. The indicator is
    // then set explicitly instead of keeping its earlier value.
    if (!Grupo(1, u"dest"_s)) {
        dest.indIEDest = TdfIndIEDest::inNaoContribuinte;
        return;
    }
    dest.CNPJCPF = Leitor.LerCNPJouCPF();
    // Fields tied to layout 3.00 are skipped for older notes and keep their previous value.
    if (desde(3.00)) dest.idEstrangeiro = Texto(u"idEstrangeiro"_s);
    dest.xNome = Texto(u"xNome"_s);
    if (desde(3.00)) dest.indIEDest = Codigo(StrToIndIEDest, u"indIEDest"_s);
    dest.IE = Texto(u"IE"_s);
    dest.ISUF = Texto(u"ISUF"_s);
    if (desde(3.00)) dest.IM = Texto(u"IM"_s);
    dest.email = Texto(u"email"_s);
    if (Grupo(2, u"enderDest"_s)) LerEndereco(dest.enderDest);
}

// One reader serves places that differ only in group name. Unlike LerEndereco it supplies no
// country, so an absent one stays 0 with an empty name.
void TNFeR::LerLocal(const QString& grupo, TLocal& local) {
    if (!Grupo(1, grupo)) return;
    local.CNPJCPF = Leitor.LerCNPJouCPF();
    local.xNome = Texto(u"xNome"_s);
    local.xLgr = Texto(u"xLgr"_s);
    local.nro = Texto(u"nro"_s);
    local.xCpl = Texto(u"xCpl"_s);
    local.xBairro = Texto(u"xBairro"_s);
    local.cMun = Inteiro(u"cMun"_s);
    local.xMun = Texto(u"xMun"_s);
    local.UF = Texto(u"UF"_s);
    local.CEP = Inteiro(u"CEP"_s);
    local.cPais = Inteiro(u"cPais"_s);
    local.xPais = Texto(u"xPais"_s);
    local.fone = Texto(u"fone"_s);
    local.email = Texto(u"email"_s);
    local.IE = Texto(u"IE"_s);
}

void TNFeR::LerAutXML() {
    // Emptied first so that reading into the same note twice does not double the list.
    NFe.autXML.Clear();
    for (int i = 1; Grupo(1, u"autXML"_s, i); ++i) NFe.autXML.Add().CNPJCPF = Leitor.LerCNPJouCPF();
}
