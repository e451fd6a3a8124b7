/*
 * Keeps the web-service settings, moves them to and from an ini file and loads the services table
 * into Params. Connection settings go through setters that store the value and also hand it to the
 * TDFeSSL facade when there is one, so loading and copying use the setters instead of writing the
 * fields. State and proxy settings live in fixed ini sections, and the rest in the section named
 * by SessaoIni, which is skipped when that name is empty. Params is not part of the ini file.
 */
#include "nfe/transmission/webservicesconf.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/confini.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfessl.h"
#include "platform/settings/inifile.h"

#include <QFile>
#include <array>

using namespace Qt::StringLiterals;

// Q_INIT_RESOURCE cannot be used inside a namespace, so this function stands outside the unnamed
// one below. The call registers resources that a static library would otherwise leave
// unregistered.
static void iniciarRecursos() { Q_INIT_RESOURCE(servicosdfe); }

namespace {

struct EstadoIBGE {
    const char16_t* sigla;
    int codigo;
};

// No entry has code 0, which lets CodigoUF use it for an unknown state. The order here is also the
// order of SiglasUF.
constexpr std::array<EstadoIBGE, 27> Estados{{
    {u"AC", 12}, {u"AL", 27}, {u"AP", 16}, {u"AM", 13}, {u"BA", 29}, {u"CE", 23}, {u"DF", 53}, {u"ES", 32}, {u"GO", 52},
    {u"MA", 21}, {u"MT", 51}, {u"MS", 50}, {u"MG", 31}, {u"PA", 15}, {u"PB", 25}, {u"PR", 41}, {u"PE", 26}, {u"PI", 22},
    {u"RJ", 33}, {u"RN", 24}, {u"RS", 43}, {u"RO", 11}, {u"RR", 14}, {u"SC", 42}, {u"SP", 35}, {u"SE", 28}, {u"TO", 17},
}};

const QString SecaoWebServices = u"DFe"_s;
const QString SecaoProxy = u"Proxy"_s;

}  // namespace

int CodigoUF(const QString& uf) {
    for (const EstadoIBGE& estado : Estados)
        if (uf == QStringView(estado.sigla)) return estado.codigo;
    return 0;
}

// The list is built once, on the first call, and the returned reference stays valid for the rest
// of the program.
const QStringList& SiglasUF() {
    static const QStringList siglas = [] {
        QStringList lista;
        for (const EstadoIBGE& estado : Estados) lista << QString::fromUtf16(estado.sigla);
        return lista;
    }();
    return siglas;
}

TWebServicesConf::TWebServicesConf(TConfiguracoes& raiz) : TRamoConf(raiz) {}

// The abbreviation and its code change together or not at all, so the two stay in step: "RJ" sets
// 33, while "rj" or an empty text leaves the former state in place.
void TWebServicesConf::SetUF(const QString& valor) {
    const int codigo = CodigoUF(valor);
    if (codigo == 0) return;
    uf_ = valor;
    ufCodigo_ = codigo;
}

// The number comes from the text form of the environment and not from the enumerator's own value,
// which is what GravarIni stores.
int TWebServicesConf::AmbienteCodigo() const { return TpAmbToStr(Ambiente).toInt(); }

// An equal value returns before the facade is touched. Otherwise the value is stored even when
// there is no facade to pass it to. The other proxy setters, the time-out setters and SetSSLType
// follow the same pattern.
void TWebServicesConf::SetProxyHost(const QString& valor) {
    if (valor == proxyHost_) return;
    proxyHost_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ProxyHost = valor;
}

void TWebServicesConf::SetProxyPort(const QString& valor) {
    if (valor == proxyPort_) return;
    proxyPort_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ProxyPort = valor;
}

void TWebServicesConf::SetProxyUser(const QString& valor) {
    if (valor == proxyUser_) return;
    proxyUser_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ProxyUser = valor;
}

void TWebServicesConf::SetProxyPass(const QString& valor) {
    if (valor == proxyPass_) return;
    proxyPass_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ProxyPass = valor;
}

void TWebServicesConf::SetTentativas(int valor) { tentativas_ = valor < 1 ? 5 : valor; }

void TWebServicesConf::SetIntervaloTentativas(unsigned valor) { intervaloTentativas_ = std::max(valor, 1000u); }

void TWebServicesConf::SetTimeOut(int valor) {
    if (valor == timeOut_) return;
    timeOut_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->TimeOut = valor;
}

void TWebServicesConf::SetTimeOutPorThread(bool valor) {
    if (valor == timeOutPorThread_) return;
    timeOutPorThread_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->TimeOutPorThread = valor;
}

void TWebServicesConf::SetSSLType(TSSLType valor) {
    if (valor == sslType_) return;
    sslType_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->SSLType = valor;
}

// Unlike the proxy setters, this one and SetVerificarCertificadoServidor pass the value on even
// when it has not changed.
void TWebServicesConf::SetArquivoCA(const QString& valor) {
    arquivoCA_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ArquivoCA = valor;
}

void TWebServicesConf::SetVerificarCertificadoServidor(bool valor) {
    verificarCertificadoServidor_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->VerificarCertificadoServidor = valor;
}

// An unset name, a file that cannot be opened and an empty file all give an empty text, which
// CarregarParams takes as the sign to use the built-in copy.
QString TWebServicesConf::LerArquivoServicos() const {
    const QString nome = Configuracoes().Arquivos().IniServicos();
    QFile arquivo(nome);
    if (nome.isEmpty() || !arquivo.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(arquivo.readAll());
}

QString TWebServicesConf::LerRecursoServicos() const {
    iniciarRecursos();
    QFile recurso(u":/"_s + NomeArqServicos);
    // There is no further source to fall back on, so this raises. CarregarParams has not yet
    // touched Params at that point, and the former table stays.
    if (!recurso.open(QIODevice::ReadOnly)) throw EZEDuDFeException(u"Recurso não encontrado: "_s + NomeArqServicos);
    return QString::fromUtf8(recurso.readAll());
}

void TWebServicesConf::CarregarParams() {
    QString texto = LerArquivoServicos();
    if (texto.isEmpty()) texto = LerRecursoServicos();
    // Splitting at the line feed and cutting one carriage return handles both line-end styles:
    // "a\r\nb" gives "a" and "b". A text that ends in a line feed adds an empty last line.
    Params = texto.split(u'\n');
    for (QString& linha : Params)
        if (linha.endsWith(u'\r')) linha.chop(1);
}

// Going through the setters lets the values reach the facade of this object, not that of the
// source. SetUF cannot refuse here, because the source's state is either the default or one that
// SetUF accepted. The services table is copied as it stands, without reading the file again.
void TWebServicesConf::Copiar(const TWebServicesConf& origem) {
    NomeArqServicos = origem.NomeArqServicos;
    Visualizar = origem.Visualizar;
    SetUF(origem.UF());
    Ambiente = origem.Ambiente;
    SetProxyHost(origem.ProxyHost());
    SetProxyPort(origem.ProxyPort());
    SetProxyUser(origem.ProxyUser());
    SetProxyPass(origem.ProxyPass());
    AguardarConsultaRet = origem.AguardarConsultaRet;
    SetTentativas(origem.Tentativas());
    SetIntervaloTentativas(origem.IntervaloTentativas());
    AjustaAguardaConsultaRet = origem.AjustaAguardaConsultaRet;
    Salvar = origem.Salvar;
    QuebradeLinha = origem.QuebradeLinha;
    SetSSLType(origem.SSLType());
    SetArquivoCA(origem.ArquivoCA());
    SetVerificarCertificadoServidor(origem.VerificarCertificadoServidor());
    SetTimeOut(origem.TimeOut());
    SetTimeOutPorThread(origem.TimeOutPorThread());
    Params = origem.Params;
    TimeZoneConf.Assign(origem.TimeZoneConf);
}

void TWebServicesConf::GravarIni(IniFile& ini) const {
    ini.writeString(SecaoWebServices, u"UF", uf_);
    // Enumerations are stored as their integer values, here and below, so reordering their members
    // would change the meaning of saved files.
    ini.writeInteger(SecaoWebServices, u"TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
    ini.writeString(SecaoWebServices, u"TimeZone.Str", TimeZoneConf.TimeZoneStr());
    ini.writeString(SecaoProxy, u"Servidor", proxyHost_);
    ini.writeString(SecaoProxy, u"Porta", proxyPort_);
    ini.writeString(SecaoProxy, u"Usuario", proxyUser_);
    // The password takes its own way through GravarSegredo, which also gets the secrets folder;
    // LerIni must pass the same section, key and folder to find it again.
    GravarSegredo(ini, SecaoProxy, u"Senha"_s, proxyPass_, PastaSegredos());
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    ini.writeBool(secao, u"Visualizar", Visualizar);
    ini.writeInteger(secao, u"Ambiente", static_cast<int>(Ambiente));
    ini.writeInteger(secao, u"AguardarConsultaRet", static_cast<int>(AguardarConsultaRet));
    ini.writeInteger(secao, u"Tentativas", tentativas_);
    ini.writeInteger(secao, u"IntervaloTentativas", static_cast<int>(intervaloTentativas_));
    ini.writeBool(secao, u"AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    ini.writeBool(secao, u"SalvarWS", Salvar);
    ini.writeInteger(secao, u"Timeout", timeOut_);
    ini.writeBool(secao, u"TimeoutPorThread", timeOutPorThread_);
    ini.writeString(secao, u"QuebradeLinha", QuebradeLinha);
    ini.writeInteger(secao, u"SSLType", static_cast<int>(sslType_));
    ini.writeString(secao, u"ArquivoCA", arquivoCA_);
    ini.writeBool(secao, u"VerificarCertificadoServidor", verificarCertificadoServidor_);
}

// Most reads give the current value as the default, so a missing key leaves that setting as it
// was.
void TWebServicesConf::LerIni(IniFile& ini) {
    SetUF(ini.readString(SecaoWebServices, u"UF", uf_));
    TimeZoneConf.SetModoDeteccao(LerEnum(ini, SecaoWebServices, u"TimeZone.Modo"_s, TimeZoneConf.ModoDeteccao(),
                                         TTimeZoneModoDeteccao::tzManual));
    const QString fuso = ini.readString(SecaoWebServices, u"TimeZone.Str", TimeZoneConf.TimeZoneStr());
    // The mode has to be set before this test, since a stored zone text is applied only in manual
    // mode and only when it is not empty.
    if (TimeZoneConf.ModoDeteccao() == TTimeZoneModoDeteccao::tzManual && !fuso.isEmpty())
        TimeZoneConf.SetTimeZoneStr(fuso);
    // The host must be read before the password: the conversion of an old password uses proxyHost_
    // as its key, and with the former host it would decode wrongly.
    SetProxyHost(ini.readString(SecaoProxy, u"Servidor", proxyHost_));
    SetProxyPort(ini.readString(SecaoProxy, u"Porta", proxyPort_));
    SetProxyUser(ini.readString(SecaoProxy, u"Usuario", proxyUser_));
    // Older files kept the proxy password scrambled with the proxy host.
    SetProxyPass(LerSegredo(ini, SecaoProxy, u"Senha"_s, PastaSegredos(),
                            [this](const QString& antigo) { return LerBase64Embaralhado(antigo, proxyHost_); }));
    const QString& secao = SessaoIni();
    if (secao.isEmpty()) return;
    Visualizar = ini.readBool(secao, u"Visualizar", Visualizar);
    Ambiente = LerEnum(ini, secao, u"Ambiente"_s, Ambiente, TdfTipoAmbiente::taHomologacao);
    // Negative numbers are cut to 0 before the cast, since -1 would otherwise become 4294967295
    // milliseconds with a 32-bit unsigned.
    AguardarConsultaRet =
        static_cast<unsigned>(std::max(0, ini.readInteger(secao, u"AguardarConsultaRet", AguardarConsultaRet)));
    SetTentativas(ini.readInteger(secao, u"Tentativas", tentativas_));
    // The same cut applies here, and the setter then lifts the result to its minimum: -5 becomes 0
    // and ends as 1000.
    SetIntervaloTentativas(static_cast<unsigned>(
        std::max(0, ini.readInteger(secao, u"IntervaloTentativas", static_cast<int>(intervaloTentativas_)))));
    AjustaAguardaConsultaRet = ini.readBool(secao, u"AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    Salvar = ini.readBool(secao, u"SalvarWS", Salvar);
    SetTimeOut(ini.readInteger(secao, u"Timeout", timeOut_));
    SetTimeOutPorThread(ini.readBool(secao, u"TimeoutPorThread", timeOutPorThread_));
    QuebradeLinha = ini.readString(secao, u"QuebradeLinha", QuebradeLinha);
    SetSSLType(LerEnum(ini, secao, u"SSLType"_s, sslType_, TSSLType::LT_SSHv2));
    SetArquivoCA(ini.readString(secao, u"ArquivoCA", arquivoCA_));
    SetVerificarCertificadoServidor(
        ini.readBool(secao, u"VerificarCertificadoServidor", verificarCertificadoServidor_));
}
