/*
 * Holds the general settings and keeps an overall SSL choice in step with its three parts:
 * cryptography, HTTP and XML signing. Choosing the overall library spreads a preset over the
 * parts, while changing one part derives the overall value back from the same table. Each part
 * setter also passes its value to the SSL object when there is one, so copying and loading go
 * through the setters instead of writing the fields. The NFe class adds its own settings and runs
 * the base version first when copying, saving and loading.
 */
#include "nfe/transmission/geralconf.h"

#include "nfe/transmission/confini.h"
#include "nfe/transmission/dfessl.h"
#include "platform/settings/inifile.h"

#include <array>

using namespace Qt::StringLiterals;

namespace {

struct PresetSSL {
    TSSLLib lib;
    TSSLCryptLib crypt;
    TSSLHttpLib http;
    TSSLXmlSignLib xmlSign;
};

// Read in both directions, so each combination of three parts must stay unique; of two equal rows
// the reverse search would always give the later one. libCustom has no row because it stands for
// any combination not listed.
constexpr std::array<PresetSSL, 5> Presets{{
    {TSSLLib::libNone, TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
    {TSSLLib::libOpenSSL, TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsXmlSec},
    {TSSLLib::libCapicom, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libCapicomVelmorSoap, TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom},
    {TSSLLib::libWinCrypt, TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
}};

const QString SecaoGeral = u"DFe"_s;

}  // namespace

TGeralConf::TGeralConf(TConfiguracoes& raiz) : TRamoConf(raiz) {}

// For libOpenSSL this sets cryOpenSSL, httpOpenSSL and xsXmlSec. A value without a row, such as
// libCustom, leaves the parts alone and changes only the overall value.
void TGeralConf::SetSSLLib(TSSLLib valor) {
    // The parts change one at a time, and a half-changed set may match no preset: going from
    // libWinCrypt to libOpenSSL, cryOpenSSL stands beside httpWinHttp for a moment. Suspending the
    // derivation keeps libCustom from appearing in between.
    derivacaoSuspensa_ = true;
    try {
        for (const PresetSSL& preset : Presets) {
            if (preset.lib != valor) continue;
            SetSSLCryptLib(preset.crypt);
            SetSSLHttpLib(preset.http);
            SetSSLXmlSignLib(preset.xmlSign);
        }
    } catch (...) {
        // Without this reset, an exception from a part setter would leave derivation off, and
        // later changes to a part would no longer update the overall value.
        derivacaoSuspensa_ = false;
        throw;
    }
    derivacaoSuspensa_ = false;
    sslLib_ = valor;
}

// The SSL object is told first, so if it throws, the field keeps its old value. The other two part
// setters follow the same order.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib valor) {
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetSSLCryptLib(valor);
    sslCryptLib_ = valor;
    DerivarSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib valor) {
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetSSLHttpLib(valor);
    sslHttpLib_ = valor;
    DerivarSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetSSLXmlSignLib(valor);
    sslXmlSignLib_ = valor;
    DerivarSSLLib();
}

void TGeralConf::DerivarSSLLib() {
    if (derivacaoSuspensa_) return;
    // Starts from libCustom and replaces it only on a full match: cryWinCrypt, httpWinHttp and
    // xsLibXml2 give libWinCrypt, but the same set with httpIndy stays libCustom.
    sslLib_ = TSSLLib::libCustom;
    for (const PresetSSL& preset : Presets)
        if (preset.crypt == sslCryptLib_ && preset.http == sslHttpLib_ && preset.xmlSign == sslXmlSignLib_)
            sslLib_ = preset.lib;
}

int TGeralConf::FormaEmissaoCodigo() const { return TpEmisToStr(FormaEmissao).toInt(); }

// A stored format is used only if it holds at least one of the placeholders; a fixed text such as
// "Erro" gives the default format, since it would show nothing of the message itself.
QString TGeralConf::FormatoAlerta() const {
    for (const auto campo : {u"%TAGNIVEL%", u"%TAG%", u"%ID%", u"%MSG%", u"%DESCRICAO%"})
        if (formatoAlerta_.contains(campo)) return formatoAlerta_;
    return FormatoAlertaPadrao;
}

void TGeralConf::Copiar(const TGeralConf& origem) {
    SetSSLCryptLib(origem.SSLCryptLib());
    SetSSLHttpLib(origem.SSLHttpLib());
    SetSSLXmlSignLib(origem.SSLXmlSignLib());
    // Comes after the parts: for a source at libCustom it matches no preset, so the parts copied
    // one by one stay as they are.
    SetSSLLib(origem.SSLLib());
    FormaEmissao = origem.FormaEmissao;
    Salvar = origem.Salvar;
    ExibirErroSchema = origem.ExibirErroSchema;
    SetFormatoAlerta(origem.FormatoAlerta());
    RetirarAcentos = origem.RetirarAcentos;
    RetirarEspacos = origem.RetirarEspacos;
    IdentarXML = origem.IdentarXML;
    ValidarDigest = origem.ValidarDigest;
}

// The overall SSL choice is not written, because loading derives it from the three parts. Those go
// to a fixed section, while the rest needs the section named by SessaoIni() and is skipped when
// that is empty.
void TGeralConf::GravarIni(IniFile& ini) const {
    ini.writeInteger(SecaoGeral, u"SSLCryptLib", static_cast<int>(sslCryptLib_));
    ini.writeInteger(SecaoGeral, u"SSLHttpLib", static_cast<int>(sslHttpLib_));
    ini.writeInteger(SecaoGeral, u"SSLXmlSignLib", static_cast<int>(sslXmlSignLib_));
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    ini.writeInteger(secao, u"FormaEmissao", static_cast<int>(FormaEmissao));
    ini.writeBool(secao, u"SalvarGer", Salvar);
    ini.writeBool(secao, u"ExibirErroSchema", ExibirErroSchema);
    // Writes the effective format, so a stored text without placeholders is saved as the default
    // one.
    ini.writeString(secao, u"FormatoAlerta", FormatoAlerta());
    ini.writeBool(secao, u"RetirarAcentos", RetirarAcentos);
    ini.writeBool(secao, u"RetirarEspacos", RetirarEspacos);
    ini.writeBool(secao, u"IdentarXML", IdentarXML);
    ini.writeBool(secao, u"ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(IniFile& ini) {
    // Going through the setters informs the SSL object and derives the overall choice again, which
    // is final after the third part is read.
    SetSSLCryptLib(LerEnum(ini, SecaoGeral, u"SSLCryptLib"_s, sslCryptLib_, TSSLCryptLib::cryWinCrypt));
    SetSSLHttpLib(LerEnum(ini, SecaoGeral, u"SSLHttpLib"_s, sslHttpLib_, TSSLHttpLib::httpIndy));
    SetSSLXmlSignLib(LerEnum(ini, SecaoGeral, u"SSLXmlSignLib"_s, sslXmlSignLib_, TSSLXmlSignLib::xsLibXml2));
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    FormaEmissao = LerEnum(ini, secao, u"FormaEmissao"_s, FormaEmissao, TdfTipoEmissao::teOffLine);
    Salvar = ini.readBool(secao, u"SalvarGer", Salvar);
    ExibirErroSchema = ini.readBool(secao, u"ExibirErroSchema", ExibirErroSchema);
    SetFormatoAlerta(ini.readString(secao, u"FormatoAlerta", FormatoAlerta()));
    RetirarAcentos = ini.readBool(secao, u"RetirarAcentos", RetirarAcentos);
    RetirarEspacos = ini.readBool(secao, u"RetirarEspacos", RetirarEspacos);
    IdentarXML = ini.readBool(secao, u"IdentarXML", IdentarXML);
    ValidarDigest = ini.readBool(secao, u"ValidarDigest", ValidarDigest);
}

TGeralConfNFe::TGeralConfNFe(TConfiguracoes& raiz) : TGeralConf(raiz) {}

// The numeric code is kept beside the enum, so the two must change together here.
void TGeralConfNFe::SetModeloDF(TdfModeloDF valor) {
    modeloDF_ = valor;
    modeloDFCodigo_ = ModeloDFToStr(valor).toInt();
}

// Brings the identifier to six digits: "1" becomes "000001", text that is not a number becomes
// "000000", and "1234567" is cut to "123456". A value equal to the stored one returns early, so an
// empty identifier set to empty again stays empty instead of turning into zeros.
void TGeralConfNFe::SetIdCSC(const QString& valor) {
    if (valor == idCSC_) return;
    bool ok = false;
    const int numero = valor.trimmed().toInt(&ok);
    idCSC_ = u"%1"_s.arg(ok ? numero : 0, 6, 10, QChar(u'0')).left(6);
}

void TGeralConfNFe::SetCSC(const QString& valor) {
    if (valor != csc_) csc_ = valor.trimmed();
}

void TGeralConfNFe::Copiar(const TGeralConf& origem) {
    TGeralConf::Copiar(origem);
    // The source may be of the base class or another branch of it; then only the shared settings
    // are copied and the NFe ones keep their values.
    const auto* nfe = dynamic_cast<const TGeralConfNFe*>(&origem);
    if (!nfe) return;
    SetModeloDF(nfe->ModeloDF());
    VersaoDF = nfe->VersaoDF;
    AtualizarXMLCancelado = nfe->AtualizarXMLCancelado;
    SetIdCSC(nfe->IdCSC());
    SetCSC(nfe->CSC());
    VersaoQRCode = nfe->VersaoQRCode;
    CamposFatObrigatorios = nfe->CamposFatObrigatorios;
    ForcarGerarTagRejeicao938 = nfe->ForcarGerarTagRejeicao938;
}

void TGeralConfNFe::GravarIni(IniFile& ini) const {
    TGeralConf::GravarIni(ini);
    const QString& secao = SessaoIni();
    // The base method returning early does not stop this one, so the empty section has to be
    // checked again.
    if (secao.isEmpty()) return;
    ini.writeInteger(secao, u"ModeloDF", static_cast<int>(modeloDF_));
    ini.writeInteger(secao, u"VersaoDF", static_cast<int>(VersaoDF));
    ini.writeBool(secao, u"AtualizarXMLCancelado", AtualizarXMLCancelado);
    ini.writeString(secao, u"IdCSC", idCSC_);
    // The CSC goes through GravarSegredo instead of a plain string write, so loading has to use
    // LerSegredo with the same section, key and folder.
    GravarSegredo(ini, secao, u"CSC"_s, csc_, PastaSegredos());
    ini.writeInteger(secao, u"VersaoQRCode", static_cast<int>(VersaoQRCode));
    ini.writeBool(secao, u"CamposFatObrigatorios", CamposFatObrigatorios);
    // The key differs from the field's name. Keys must be the same in GravarIni and LerIni, and
    // changing one loses the value in files already saved.
    ini.writeInteger(secao, u"TagNT2018005", static_cast<int>(ForcarGerarTagRejeicao938));
}

void TGeralConfNFe::LerIni(IniFile& ini) {
    TGeralConf::LerIni(ini);
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    SetModeloDF(LerEnum(ini, secao, u"ModeloDF"_s, modeloDF_, TdfModeloDF::moNFCe));
    VersaoDF = LerEnum(ini, secao, u"VersaoDF"_s, VersaoDF, TdfVersaoDF::ve400);
    AtualizarXMLCancelado = ini.readBool(secao, u"AtualizarXMLCancelado", AtualizarXMLCancelado);
    // The setter normalises what the file holds, so a hand-written "1" is loaded as "000001".
    SetIdCSC(ini.readString(secao, u"IdCSC", idCSC_));
    // Without the key the current CSC is kept instead of being replaced.
    if (ini.valueExists(secao, u"CSC"))
        SetCSC(LerSegredo(ini, secao, u"CSC"_s, PastaSegredos(), [](const QString& plano) { return plano; }));
    VersaoQRCode = LerEnum(ini, secao, u"VersaoQRCode"_s, VersaoQRCode, TdfVersaoQrCode::veqr200);
    CamposFatObrigatorios = ini.readBool(secao, u"CamposFatObrigatorios", CamposFatObrigatorios);
    ForcarGerarTagRejeicao938 =
        LerEnum(ini, secao, u"TagNT2018005"_s, ForcarGerarTagRejeicao938, TForcarGeracaoTag::fgtSempre);
}
