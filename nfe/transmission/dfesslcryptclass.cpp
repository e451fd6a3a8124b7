/*
 * Supplies the fallback crypto back-end, which tracks whether a certificate is loaded and throws
 * for the operations it lacks. The getters read lazily: they go through LerDadosSeNecessario,
 * which reaches the virtual CarregarCertificado only while the loaded flag is false. The
 * certificate data, the list and that flag are the shared state, and unloading resets all three.
 */
#include "nfe/transmission/dfesslcryptclass.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"

using namespace Qt::StringLiterals;

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& dfeSSL) : FpDFeSSL(dfeSSL) {}

TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

// Being [[noreturn]], it lets the value-returning stubs below end without a return. ClassName() is
// virtual, so the message names the derived class that lacks the operation.
void TDFeSSLCryptClass::NaoSuportado(const QString& operacao) const {
    throw EZEDuDFeException(u'"' + operacao + u"\" não suportado em: "_s + ClassName());
}

QByteArray TDFeSSLCryptClass::ObterDadosPFX() { return FpDFeSSL.DadosPFX(); }

void TDFeSSLCryptClass::LimparCertificado() {
    dados_.Clear();
    lista_.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(QIODevice&, TSSLDgst, bool) { NaoSuportado(u"CalcHash"_s); }

bool TDFeSSLCryptClass::ValidarHash(QIODevice&, TSSLDgst, const QByteArray&, bool) { NaoSuportado(u"ValidarHash"_s); }

void TDFeSSLCryptClass::CarregarCertificado() { carregado_ = true; }

void TDFeSSLCryptClass::DescarregarCertificado() {
    LimparCertificado();
    // Without this reset the next CarregarCertificadoSeNecessario would skip loading and the
    // getters would read the cleared data.
    carregado_ = false;
}

QString TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado(u"SelecionarCertificado"_s); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado(u"LerCertificadosStore"_s); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const QString&) { NaoSuportado(u"CarregarCertificadoPublico"_s); }

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
    if (!carregado_) CarregarCertificado();
}

void TDFeSSLCryptClass::LerDadosSeNecessario() {
    if (dados_.NumeroSerie.isEmpty()) CarregarCertificadoSeNecessario();
}

QDateTime TDFeSSLCryptClass::GetCertDataVenc() {
    LerDadosSeNecessario();
    return dados_.DataVenc;
}

QString TDFeSSLCryptClass::GetCertCNPJ() {
    LerDadosSeNecessario();
    return dados_.CNPJ;
}

QString SSLDgstToStr(TSSLDgst digest) {
    switch (digest) {
    case TSSLDgst::dgstMD2:
        return u"dgstMD2"_s;
    case TSSLDgst::dgstMD4:
        return u"dgstMD4"_s;
    case TSSLDgst::dgstMD5:
        return u"dgstMD5"_s;
    case TSSLDgst::dgstRMD160:
        return u"dgstRMD160"_s;
    case TSSLDgst::dgstSHA:
        return u"dgstSHA"_s;
    case TSSLDgst::dgstSHA1:
        return u"dgstSHA1"_s;
    case TSSLDgst::dgstSHA256:
        return u"dgstSHA256"_s;
    case TSSLDgst::dgstSHA512:
        return u"dgstSHA512"_s;
    }
    // Reached only by a value outside the cases above, which yields a null string.
    return {};
}
