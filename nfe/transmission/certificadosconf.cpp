/*
 * Holds the certificate settings and keeps the facade in step with them. The setters store a value
 * and then forward it when the tree has an owner; Copiar and LerIni go through these same setters,
 * so a copied or loaded setting reaches the facade too. VerificarValidade is a plain field and is
 * not forwarded. In the INI file the PFX content and the password go through GravarSegredo and
 * LerSegredo, the rest as plain values.
 */
#include "nfe/transmission/certificadosconf.h"

#include "nfe/transmission/confini.h"
#include "nfe/transmission/dfessl.h"
#include "platform/security/pkcs11tokens.h"
#include "platform/settings/inifile.h"

using namespace Qt::StringLiterals;

namespace {
const QString SecaoDFe = u"DFe"_s;
}

TCertificadosConf::TCertificadosConf(TConfiguracoes& raiz)
    : TRamoConf(raiz), modulosPKCS11_{Pkcs11Tokens::defaultModule()} {}

void TCertificadosConf::SetArquivoPFX(const QString& valor) {
    // An unchanged value stops here, so the facade is not told again.
    if (valor == arquivoPFX_) return;
    arquivoPFX_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetArquivoPFX(valor);
}

void TCertificadosConf::SetDadosPFX(const QByteArray& valor) {
    if (valor == dadosPFX_) return;
    dadosPFX_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetDadosPFX(valor);
}

void TCertificadosConf::SetNumeroSerie(const QString& valor) {
    if (valor == numeroSerie_) return;
    // The facade gets the normalised form: "0a 1b" is kept and sent as "0A1B".
    numeroSerie_ = QString(valor).remove(u' ').toUpper().trimmed();
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetNumeroSerie(numeroSerie_);
}

void TCertificadosConf::SetSenha(const QString& valor) {
    if (!senha_.Definir(valor)) return;
    if (TDFeSSL* ssl = DFeSSL()) ssl->SetSenha(valor);
}

void TCertificadosConf::SetModulosPKCS11(const QStringList& valor) {
    modulosPKCS11_ = valor;
    if (TDFeSSL* ssl = DFeSSL()) ssl->ModulosPKCS11 = valor;
}

void TCertificadosConf::Copiar(const TCertificadosConf& origem) {
    SetDadosPFX(origem.DadosPFX());
    SetSenha(origem.Senha());
    SetNumeroSerie(origem.NumeroSerie());
    SetArquivoPFX(origem.ArquivoPFX());
    SetModulosPKCS11(origem.ModulosPKCS11());
    VerificarValidade = origem.VerificarValidade;
}

void TCertificadosConf::GravarIni(IniFile& ini) const {
    ini.writeString(SecaoDFe, u"ArquivoPFX", arquivoPFX_);
    // The PFX content is binary while a secret is stored as text, hence the Base64.
    GravarSegredo(ini, SecaoDFe, u"DadosPFX"_s, QString::fromLatin1(dadosPFX_.toBase64()), PastaSegredos());
    ini.writeString(SecaoDFe, u"NumeroSerie", numeroSerie_);
    GravarSegredo(ini, SecaoDFe, u"Senha"_s, Senha(), PastaSegredos());
    ini.writeBool(SecaoDFe, u"VerificarValidade", VerificarValidade);
    ini.writeString(SecaoDFe, u"ModulosPKCS11", modulosPKCS11_.join(u';'));
}

void TCertificadosConf::LerIni(IniFile& ini) {
    // A plain setting keeps the value held now when its key is absent, but an absent secret reads
    // as empty and so replaces the PFX content or password held.
    SetArquivoPFX(ini.readString(SecaoDFe, u"ArquivoPFX", arquivoPFX_));
    // The PFX content is kept as Base64 inside the protected value, as older files kept it in the clear.
    const QString pfx =
        LerSegredo(ini, SecaoDFe, u"DadosPFX"_s, PastaSegredos(), [](const QString& antigo) { return antigo; });
    SetDadosPFX(QByteArray::fromBase64(pfx.toLatin1()));
    SetNumeroSerie(ini.readString(SecaoDFe, u"NumeroSerie", numeroSerie_));
    SetSenha(LerSegredo(ini, SecaoDFe, u"Senha"_s, PastaSegredos(), LerBase64));
    VerificarValidade = ini.readBool(SecaoDFe, u"VerificarValidade", VerificarValidade);
    // Empty pieces are dropped, so an empty entry gives an empty list and not one blank module
    // name.
    SetModulosPKCS11(
        ini.readString(SecaoDFe, u"ModulosPKCS11", modulosPKCS11_.join(u';')).split(u';', Qt::SkipEmptyParts));
}
