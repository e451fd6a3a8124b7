// The parties: emitter, tax office, recipient, pickup and delivery places
// and the readers authorised to download the XML.
#include "nfe/model/nfew.h"

#include "nfe/model/conversionerror.h"
#include "nfe/model/dfeutil.h"
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textfilters.h"
#include "nfe/model/textutils.h"

using namespace Qt::StringLiterals;
using T = TdfTipoCampo;

namespace {
// Serves both as the word looked for in the model and as the text written. The comparison is
// case-sensitive, so "isento" does not match and is handled as a number, from which the digits are
// taken.
const QString Isento = u"ISENTO"_s;
const QString DescNome = u"Razão Social ou Nome"_s;
const QString DescLgr = u"Logradouro"_s;
const QString DescNro = u"Número"_s;
const QString DescCpl = u"Complemento (Endereço)"_s;
const QString DescBairro = u"Bairro"_s;
const QString DescCMun = u"Código do Município"_s;
const QString DescXMun = u"Nome do Município"_s;
const QString DescUF = u"Sigla da UF"_s;
const QString DescCEP = u"CEP"_s;
const QString DescCPais = u"Código do País"_s;
const QString DescXPais = u"Nome do País"_s;
const QString DescFone = u"Telefone"_s;
const QString DescEmail = u"Endereço de Email"_s;
const QString DescIE = u"Inscrição Estadual"_s;

// Builds a field ID from the group letter and a suffix: 'F' and "07" give "F07". This lets one
// method serve two groups whose IDs differ in the letter.
QString id(QChar letra, const char* sufixo) { return letra + QString::fromLatin1(sufixo); }
}  // namespace

// Works out the municipality code, name and state to be written, without touching the model.
// Country 1058 keeps the given values; another code replaces all three with the fixed values for
// abroad. With NormatizarMunicipios on, a missing code or name is then looked up in the
// municipality file.
TNFeW::ValoresEndereco TNFeW::DefinirMunicipioUF(int cMun, const QString& xMun, const QString& UF, int cPais) const {
    ValoresEndereco v{cMun, xMun, UF};
    if (cPais != 1058) v = {CMUN_EXTERIOR, XMUN_EXTERIOR.toString(), UF_EXTERIOR.toString()};
    if (!Opcoes.NormatizarMunicipios) return v;
    // A code of 0 is searched by name and state. The name for abroad is excluded, as it has no
    // entry to find.
    if (v.cMun == 0 && v.xMun != XMUN_EXTERIOR) {
        try {
            v.cMun = ObterCodigoMunicipio(v.xMun, v.UF, Opcoes.PathArquivoMunicipios);
        } catch (const ConversionError&) {
            // A broken file line leaves the code at 0; the municipality check reports it.
        }
    } else if (v.xMun.isEmpty() && v.cMun != CMUN_EXTERIOR) {
        v.xMun = ObterNomeMunicipio(v.UF, v.cMun, Opcoes.PathArquivoMunicipios);
    }
    return v;
}

// Trims first, so a number made of blanks reaches the adjustment as an empty string.
QString TNFeW::AjustarNro(const QString& nro) const {
    return ExecutarAjusteTagNro(Opcoes.AjustarTagNro(), nro.trimmed());
}

// The three alert helpers report a bad value and change nothing. They are called after the field
// is written, with the value actually written, so the looked-up code is checked and not the one in
// the model.
void TNFeW::alertarMunicipio(const QString& idCampo, int cMun) {
    if (!ValidarMunicipio(cMun)) Gerador.RegistrarAlerta(idCampo, u"cMun"_s, {}, ConteudoInvalido);
}

void TNFeW::alertarUF(const QString& idCampo, const QString& UF) {
    if (!ValidarUF(UF)) Gerador.RegistrarAlerta(idCampo, u"UF"_s, {}, ConteudoInvalido);
}

// A country of 0 counts as not given and raises no alert. The validator returns a number, and 1 is
// the one result taken as valid.
void TNFeW::alertarPais(const QString& idCampo, int cPais) {
    if (cPais > 0 && ValidarCodigoPais(cPais) != 1) Gerador.RegistrarAlerta(idCampo, u"cPais"_s, {}, ConteudoInvalido);
}

// Writes the emitter in the schema's order, with its address nested between the trade name and the
// state registration.
void TNFeW::GerarEmit() {
    const TEmit& emitente = NFe.Emit;
    Gerador.EscreverGrupo(u"emit"_s, u"C01"_s);
    Gerador.EscreverCampoCNPJCPF(u"C02"_s, u"C02a"_s, emitente.CNPJCPF);
    Gerador.EscreverCampo(T::tcTexto, u"C03"_s, u"xNome"_s, 2, 60, 1, emitente.xNome, DescNome);
    Gerador.EscreverCampo(T::tcTexto, u"C04"_s, u"xFant"_s, 1, 60, 0, emitente.xFant, u"Nome de Fantasia"_s);
    GerarEnderEmit();
    // The nested address group has its own ID, so the level is set back to that of emit before the
    // remaining fields are written.
    Gerador.IDNivel = u"C01"_s;
    // The word ISENTO is kept, while anything else is reduced to its digits: "12.345-6" goes out
    // as "123456".
    const QString ie = emitente.IE.trimmed() == Isento ? Isento : digitsOnly(emitente.IE);
    Gerador.EscreverCampo(T::tcTexto, u"C17"_s, u"IE"_s, 0, 14, 1, ie, DescIE);
    // Validation is optional and is skipped for a note issued by the tax office itself. It uses
    // the registration as typed, checked against the state derived from the note's cUF and not the
    // one in the address.
    if (Opcoes.ValidarInscricoes() && NFe.ide.procEmi != TdfProcessoEmissao::peAvulsaFisco) {
        if (emitente.IE.isEmpty()) Gerador.RegistrarAlerta(u"C17"_s, u"IE"_s, DescIE, NenhumValor);
        else if (!ValidarIE(emitente.IE, CUFtoUF(NFe.ide.cUF)))
            Gerador.RegistrarAlerta(u"C17"_s, u"IE"_s, DescIE, ConteudoInvalido);
    }
    Gerador.EscreverCampo(T::tcTexto, u"C18"_s, u"IEST"_s, 2, 14, 0, emitente.IEST,
                          u"Inscrição Estadual do Substituto tributário"_s);
    Gerador.EscreverCampo(T::tcTexto, u"C19"_s, u"IM"_s, 1, 15, 0, emitente.IM, u"Inscrição Municipal"_s);
    // The activity code accompanies the municipal registration: without IM, a filled CNAE is not
    // written.
    if (!emitente.IM.isEmpty())
        Gerador.EscreverCampo(T::tcTexto, u"C20"_s, u"CNAE"_s, 7, 7, 0, emitente.CNAE,
                              u"Classificação Nacional de Atividades Econômicas"_s);
    if (desde(2.00))
        Gerador.EscreverCampo(T::tcTexto, u"C21"_s, u"CRT"_s, 1, 1, 1, CRTToStr(emitente.CRT),
                              u"Código de Regime Tributário"_s);
    Gerador.EscreverGrupo(u"/emit"_s);
}

void TNFeW::GerarEnderEmit() {
    const TenderEmit& e = NFe.Emit.enderEmit;
    // The country is passed as the constant 1058, so the emitter's address is not replaced by the
    // values for abroad.
    const ValoresEndereco v = DefinirMunicipioUF(e.cMun, e.xMun, e.UF, 1058);
    Gerador.EscreverGrupo(u"enderEmit"_s, u"C05"_s);
    Gerador.EscreverCampo(T::tcTexto, u"C06"_s, u"xLgr"_s, 2, 60, 1, e.xLgr, DescLgr);
    Gerador.EscreverCampo(T::tcTexto, u"C07"_s, u"nro"_s, 1, 60, 1, AjustarNro(e.nro), DescNro);
    Gerador.EscreverCampo(T::tcTexto, u"C08"_s, u"xCpl"_s, 1, 60, 0, e.xCpl, DescCpl);
    Gerador.EscreverCampo(T::tcTexto, u"C09"_s, u"xBairro"_s, 2, 60, 1, e.xBairro, DescBairro);
    Gerador.EscreverCampo(T::tcInteiro, u"C10"_s, u"cMun"_s, 1, 7, 1, std::int64_t(v.cMun), DescCMun);
    alertarMunicipio(u"C10"_s, v.cMun);
    Gerador.EscreverCampo(T::tcTexto, u"C11"_s, u"xMun"_s, 2, 60, 1, v.xMun, DescXMun);
    Gerador.EscreverCampo(T::tcTexto, u"C12"_s, u"UF"_s, 2, 2, 1, v.UF, DescUF);
    alertarUF(u"C12"_s, v.UF);
    Gerador.EscreverCampo(T::tcInteiro, u"C13"_s, u"CEP"_s, 8, 8, 1, std::int64_t(e.CEP), DescCEP);
    Gerador.EscreverCampo(T::tcInteiro, u"C14"_s, u"cPais"_s, 4, 4, 0, std::int64_t(1058), DescCPais);
    Gerador.EscreverCampo(T::tcTexto, u"C15"_s, u"xPais"_s, 1, 60, 0, e.xPais, DescXPais);
    Gerador.EscreverCampo(T::tcTexto, u"C16"_s, u"fone"_s, 6, 14, 0, digitsOnly(e.fone), DescFone);
    Gerador.EscreverGrupo(u"/enderEmit"_s);
}

// The group exists when the office's CNPJ is not blank; other filled fields do not open it.
void TNFeW::GerarAvulsa() {
    const TAvulsa& a = NFe.avulsa;
    if (a.CNPJ.trimmed().isEmpty()) return;
    Gerador.EscreverGrupo(u"avulsa"_s, u"D01"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D02"_s, u"CNPJ"_s, 14, 14, 1, a.CNPJ, u"CNPJ(MF)"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D03"_s, u"xOrgao"_s, 1, 60, 1, a.xOrgao, u"Orgão emitente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D04"_s, u"matr"_s, 1, 60, 1, a.matr, u"Matrícula do agente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D05"_s, u"xAgente"_s, 1, 60, 1, a.xAgente, u"Nome do agente"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D06"_s, u"fone"_s, 6, 14, 0, digitsOnly(a.fone), DescFone);
    Gerador.EscreverCampo(T::tcTexto, u"D07"_s, u"UF"_s, 2, 2, 1, a.UF, DescUF);
    alertarUF(u"D07"_s, a.UF);
    Gerador.EscreverCampo(T::tcTexto, u"D08"_s, u"nDAR"_s, 1, 60, 0, a.nDAR,
                          u"Número do Documento Arrecadação de Receita"_s);
    Gerador.EscreverCampo(T::tcData, u"D09"_s, u"dEmi"_s, 10, 10, 0, a.dEmi, u"Data de emissão"_s);
    Gerador.EscreverCampo(T::tcDec2, u"D10"_s, u"vDAR"_s, 1, 15, 0, a.vDAR,
                          u"Valor total constante no Documento de arrecadação de Receita"_s);
    Gerador.EscreverCampo(T::tcTexto, u"D11"_s, u"repEmi"_s, 1, 60, 1, a.repEmi, u"Repartição Fiscal emitente"_s);
    Gerador.EscreverCampo(T::tcData, u"D12"_s, u"dPag"_s, 10, 10, 0, a.dPag,
                          u"Data de pagamento do Documento de Arrecadação"_s);
    Gerador.EscreverGrupo(u"/avulsa"_s);
}

void TNFeW::GerarDest() {
    // Not const, unlike the other parties: for layouts before 3.10 this method changes indIEDest
    // in the model.
    TDest& dest = NFe.dest;
    const bool modelo55 = NFe.ide.mod == 55;
    const int cPais = dest.enderDest.cPais;
    Gerador.EscreverGrupo(u"dest"_s, u"E01"_s);
    // From layout 3.00 on, a foreign document or a country other than 0 and 1058 marks a foreign
    // recipient. The field is mandatory with a minimum length of 0, so a foreigner without a
    // document still gets the element. Country 0 without a document goes on to CNPJ or CPF,
    // mandatory in model 55.
    if (desde(3.00) && (!dest.idEstrangeiro.isEmpty() || (cPais != 0 && cPais != 1058)))
        Gerador.EscreverCampo(T::tcTexto, u"E03a"_s, u"idEstrangeiro"_s, 0, 20, 1, dest.idEstrangeiro,
                              u"Documento de Identificação do Estrangeiro"_s);
    else Gerador.EscreverCampoCNPJCPF(u"E02"_s, u"E03"_s, dest.CNPJCPF, modelo55);
    // In the test environment the recipient's real name is replaced by this fixed text, whatever
    // the model holds.
    const QString nome = NFe.ide.tpAmb == TdfTipoAmbiente::taHomologacao
                             ? u"NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL"_s
                             : dest.xNome;
    Gerador.EscreverCampo(T::tcTexto, u"E04"_s, u"xNome"_s, 2, 60, modelo55 ? 1 : 0, nome, DescNome);
    QString ufDest;
    // Model 55 needs the address; other models write it when there is a street. The call returns
    // the state after normalisation, which the registration checks below rely on, so it has to
    // come first. Without an address ufDest stays empty.
    if (modelo55 || !dest.enderDest.xLgr.isEmpty()) ufDest = GerarEnderDest();
    Gerador.IDNivel = u"E01"_s;
    // Older layouts have no indicator field. The recipient is set to contributor in the model, so
    // the change outlasts this call.
    if (!Versao310OuMais) dest.indIEDest = TdfIndIEDest::inContribuinte;
    else
        Gerador.EscreverCampo(T::tcTexto, u"E16a"_s, u"indIEDest"_s, 1, 1, 1, IndIEDestToStr(dest.indIEDest),
                              u"Indicador da IE do Destinatário"_s);
    // From layout 3.10 on the IE goes with a contributor (indIEDest 1) only,
    // and only as digits: the schema refuses "ISENTO" or an empty one.
    if (Versao310OuMais) {
        if (dest.indIEDest == TdfIndIEDest::inContribuinte && !digitsOnly(dest.IE).isEmpty()) {
            Gerador.EscreverCampo(T::tcTexto, u"E17"_s, u"IE"_s, 0, 14, 1, digitsOnly(dest.IE), DescIE);
            if (Opcoes.ValidarInscricoes() && !ValidarIE(dest.IE, ufDest))
                Gerador.RegistrarAlerta(u"E17"_s, u"IE"_s, DescIE, ConteudoInvalido);
        }
    } else if (dest.indIEDest != TdfIndIEDest::inIsento && (!dest.IE.isEmpty() || !desde(3.00))) {
        if (dest.IE.isEmpty()) Gerador.EscreverCampo(T::tcTexto, u"E17"_s, u"IE"_s, 0, 14, 1, QString(), DescIE);
        else if (dest.IE == Isento) Gerador.EscreverCampo(T::tcTexto, u"E17"_s, u"IE"_s, 0, 14, 1, dest.IE, DescIE);
        else if (!(dest.IE.trimmed().isEmpty() && NFe.ide.mod == 65))
            Gerador.EscreverCampo(T::tcTexto, u"E17"_s, u"IE"_s, 0, 14, 1, digitsOnly(dest.IE), DescIE);
        // Empty and ISENTO are legitimate here and have no check digits to test, so neither is
        // validated.
        if (Opcoes.ValidarInscricoes() && !dest.IE.isEmpty() && dest.IE != Isento && !ValidarIE(dest.IE, ufDest))
            Gerador.RegistrarAlerta(u"E17"_s, u"IE"_s, DescIE, ConteudoInvalido);
    }
    const QString descIsuf = u"Inscrição na SUFRAMA"_s;
    Gerador.EscreverCampo(T::tcTexto, u"E18"_s, u"ISUF"_s, 8, 9, 0, dest.ISUF, descIsuf);
    if (Opcoes.ValidarInscricoes() && !dest.ISUF.isEmpty() && !ValidarISUF(dest.ISUF))
        Gerador.RegistrarAlerta(u"E18"_s, u"ISUF"_s, descIsuf, ConteudoInvalido);
    Gerador.EscreverCampo(T::tcTexto, u"E18a"_s, u"IM"_s, 1, 15, 0, dest.IM, u"Inscrição Municipal"_s);
    Gerador.EscreverCampo(T::tcTexto, u"E19"_s, u"email"_s, 1, 60, 0, dest.email, DescEmail);
    Gerador.EscreverGrupo(u"/dest"_s);
}

// Writes the address with the normalised municipality and returns its state, so the caller
// validates the registration against the state in the XML. For a recipient abroad that is
// UF_EXTERIOR and not the state in the model.
QString TNFeW::GerarEnderDest() {
    const TenderDest& e = NFe.dest.enderDest;
    const ValoresEndereco v = DefinirMunicipioUF(e.cMun, e.xMun, e.UF, e.cPais);
    Gerador.EscreverGrupo(u"enderDest"_s, u"E05"_s);
    Gerador.EscreverCampo(T::tcTexto, u"E06"_s, u"xLgr"_s, 2, 60, 1, e.xLgr, DescLgr);
    Gerador.EscreverCampo(T::tcTexto, u"E07"_s, u"nro"_s, 1, 60, 1, AjustarNro(e.nro), DescNro);
    Gerador.EscreverCampo(T::tcTexto, u"E08"_s, u"xCpl"_s, 1, 60, 0, e.xCpl, DescCpl);
    Gerador.EscreverCampo(T::tcTexto, u"E09"_s, u"xBairro"_s, 1, 60, 1, e.xBairro, DescBairro);
    Gerador.EscreverCampo(T::tcInteiro, u"E10"_s, u"cMun"_s, 1, 7, 1, std::int64_t(v.cMun), DescCMun);
    alertarMunicipio(u"E10"_s, v.cMun);
    Gerador.EscreverCampo(T::tcTexto, u"E11"_s, u"xMun"_s, 2, 60, 1, v.xMun, DescXMun);
    Gerador.EscreverCampo(T::tcTexto, u"E12"_s, u"UF"_s, 2, 2, 1, v.UF, DescUF);
    alertarUF(u"E12"_s, v.UF);
    Gerador.EscreverCampo(T::tcInteiro, u"E13"_s, u"CEP"_s, 8, 8, 0, std::int64_t(e.CEP), DescCEP);
    // Country, postcode and phone are optional here. The country comes from the model, not from
    // the normalised values, which carry none.
    Gerador.EscreverCampo(T::tcInteiro, u"E14"_s, u"cPais"_s, 2, 4, 0, std::int64_t(e.cPais), DescCPais);
    alertarPais(u"E14"_s, e.cPais);
    Gerador.EscreverCampo(T::tcTexto, u"E15"_s, u"xPais"_s, 2, 60, 0, e.xPais, DescXPais);
    Gerador.EscreverCampo(T::tcTexto, u"E16"_s, u"fone"_s, 6, 14, 0, digitsOnly(e.fone), DescFone);
    Gerador.EscreverGrupo(u"/enderDest"_s);
    return v.UF;
}

// Shared by pickup (letter F) and delivery (another letter). The caller passes the municipality
// values in, already resolved; the model's own cMun, xMun and UF are not read here, so a caller
// must not leave them unresolved.
void TNFeW::GerarLocal(const TLocal& l, QChar letra, const ValoresEndereco& v) {
    const QString grupo = letra == u'F' ? u"retirada"_s : u"entrega"_s;
    Gerador.EscreverGrupo(grupo, id(letra, "01"));
    Gerador.EscreverCampoCNPJCPF(id(letra, "02"), id(letra, "02a"), l.CNPJCPF, true, false);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "02b"), u"xNome"_s, 2, 60, 0, l.xNome, DescNome);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "03"), u"xLgr"_s, 2, 60, 1, l.xLgr, DescLgr);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "04"), u"nro"_s, 1, 60, 1, AjustarNro(l.nro), DescNro);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "05"), u"xCpl"_s, 1, 60, 0, l.xCpl, DescCpl);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "06"), u"xBairro"_s, 1, 60, 1, l.xBairro, DescBairro);
    Gerador.EscreverCampo(T::tcInteiro, id(letra, "07"), u"cMun"_s, 1, 7, 1, std::int64_t(v.cMun), DescCMun);
    alertarMunicipio(id(letra, "07"), v.cMun);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "08"), u"xMun"_s, 2, 60, 1, v.xMun, DescXMun);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "09"), u"UF"_s, 2, 2, 1, v.UF, DescUF);
    alertarUF(id(letra, "09"), v.UF);
    Gerador.EscreverCampo(T::tcInteiro, id(letra, "10"), u"CEP"_s, 8, 8, 0, std::int64_t(l.CEP), DescCEP);
    Gerador.EscreverCampo(T::tcInteiro, id(letra, "11"), u"cPais"_s, 2, 4, 0, std::int64_t(l.cPais), DescCPais);
    alertarPais(id(letra, "11"), l.cPais);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "12"), u"xPais"_s, 2, 60, 0, l.xPais, DescXPais);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "13"), u"fone"_s, 6, 14, 0, digitsOnly(l.fone), DescFone);
    Gerador.EscreverCampo(T::tcTexto, id(letra, "14"), u"email"_s, 1, 60, 0, l.email, DescEmail);
    // ISENTO is written as a mandatory value. Otherwise the digits are optional with a minimum
    // length of 2, so a place without a registration needs no element.
    if (l.IE.trimmed() == Isento) Gerador.EscreverCampo(T::tcTexto, id(letra, "15"), u"IE"_s, 0, 14, 1, Isento, DescIE);
    else Gerador.EscreverCampo(T::tcTexto, id(letra, "15"), u"IE"_s, 2, 14, 0, digitsOnly(l.IE), DescIE);
    Gerador.EscreverGrupo(u'/' + grupo);
}

// Writes one autXML per reader, CNPJ or CPF. Entries beyond 10 are reported after the loop and not
// dropped.
void TNFeW::GerarAutXML() {
    const TautXMLCollection& aut = NFe.autXML;
    for (qsizetype i = 0; i < aut.Count(); ++i) {
        Gerador.EscreverGrupo(u"autXML"_s, u"G50"_s);
        Gerador.EscreverCampoCNPJCPF(u"G51"_s, u"G52"_s, aut.Items(i).CNPJCPF);
        Gerador.EscreverGrupo(u"/autXML"_s);
    }
    alertarMaximo(u"G50"_s, u"autXML"_s, aut.Count(), 10, {});
}
