/*
 * Reads a PKCS#12 bundle into an OpenSSL certificate and private key, and hashes, signs and
 * verifies with them. The bytes come from the facade, where a readable file is first copied into
 * DadosPFX; LerPFX then splits them into certificado_ and chave_, and LerDados fills the
 * descriptive fields. Hashing and verifying load the certificate on demand when a signature is
 * involved, while plain digests need none.
 */
#include "nfe/transmission/dfeopenssl.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/evphash.h"
#include "nfe/transmission/x509campos.h"
#include "platform/security/pkcs12bundle.h"

#include <QFile>
#include <QFileInfo>
#include <openssl/evp.h>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace {

// The names are the keys given to BuscarDigest. A value outside the enumeration gives an empty
// name.
const char* nomeDigest(TSSLDgst digest) {
    switch (digest) {
    case TSSLDgst::dgstMD2:
        return "md2";
    case TSSLDgst::dgstMD4:
        return "md4";
    case TSSLDgst::dgstMD5:
        return "md5";
    case TSSLDgst::dgstRMD160:
        return "rmd160";
    case TSSLDgst::dgstSHA:
        return "sha";
    case TSSLDgst::dgstSHA1:
        return "sha1";
    case TSSLDgst::dgstSHA256:
        return "sha256";
    case TSSLDgst::dgstSHA512:
        return "sha512";
    }
    return "";
}

using Digest = std::unique_ptr<EVP_MD, decltype(&EVP_MD_free)>;

// The result owns the digest and frees it when it goes out of scope. A digest that cannot be found
// raises here, so callers never hold a null one.
Digest carregarDigest(TSSLDgst digest) {
    Digest md(BuscarDigest(nomeDigest(digest)), EVP_MD_free);
    if (!md) throw EZEDuDFeException(u"Erro ao carregar Digest: "_s + QString::fromLatin1(nomeDigest(digest)));
    return md;
}

}  // namespace

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& dfeSSL) : TDFeSSLCryptClass(dfeSSL) { LimparCertificado(); }

// Named with its class because a virtual call made in a destructor does not reach a derived
// override.
TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

X509* TDFeOpenSSL::ObterContextoCertificado() {
    CarregarCertificadoSeNecessario();
    return certificado_.get();
}

void TDFeOpenSSL::CarregarCertificado() {
    DescarregarCertificado();
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    // A serial number alone gets its own message, since this back-end has no store to look it up
    // in.
    if (arquivo.isEmpty() && FpDFeSSL.DadosPFX().isEmpty()) {
        if (FpDFeSSL.NumeroSerie().isEmpty())
            throw EZEDuDFeException(u"Certificado não informado.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""_s);
        throw EZEDuDFeException(
            u"TDFeOpenSSL não suporta carga de Certificado pelo número de série.\r\nUtilize \"ArquivoPFX\" ou \"DadosPFX\""_s);
    }
    // A path that is not an existing file is tolerated while DadosPFX holds bytes, which are then
    // used instead. When the file can be opened, its content replaces them.
    const bool arquivoUsavel = !arquivo.isEmpty() && QFileInfo(arquivo).isFile();
    if (!arquivoUsavel && FpDFeSSL.DadosPFX().isEmpty())
        throw EZEDuDFeException(u"Arquivo: "_s + arquivo + u" não encontrado, e DadosPFX não informado"_s);
    if (arquivoUsavel) {
        QFile pfx(arquivo);
        if (pfx.open(QIODevice::ReadOnly)) FpDFeSSL.SetDadosPFX(pfx.readAll());
    }
    if (FpDFeSSL.DadosPFX().isEmpty()) throw EZEDuDFeException(u"Erro ao Carregar Certificado"_s);
    if (!LerPFX(FpDFeSSL.DadosPFX()))
        throw EZEDuDFeException(u"Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada"_s);
    MarcarCarregado(true);
}

bool TDFeOpenSSL::LerPFX(const QByteArray& dados) {
    // Both are dropped before reading, so a failed read cannot leave the old key beside a new
    // certificate.
    chave_.reset();
    certificado_.reset();
    Pkcs12Bundle pfx;
    if (Pkcs12Bundle::read(dados, FpDFeSSL.Senha(), pfx) != Pkcs12Bundle::ReadResult::Ok) return false;
    // certificado_ gives back one reference through X509_free, so one is taken for it first. The
    // key below follows the same rule.
    X509_up_ref(pfx.certificate());
    certificado_.reset(pfx.certificate(), X509_free);
    // A bundle without a key still loads: it can verify signatures, and signing is refused later
    // in CalcHash.
    if (pfx.key()) {
        EVP_PKEY_up_ref(pfx.key());
        chave_.reset(pfx.key(), EVP_PKEY_free);
    }
    LerDados();
    // Set after LerDados, which clears the fields before filling them.
    if (!pfx.integrityChecked()) DadosCertificado().Observacao = Pkcs12Bundle::noIntegrityCheckText();
    return true;
}

void TDFeOpenSSL::LerDados() {
    TDadosCertificado& dados = DadosCertificado();
    X509* certificado = certificado_.get();
    dados.Clear();
    dados.NumeroSerie = X509NumeroSerie(certificado);
    dados.ThumbPrint = X509ThumbPrint(certificado);
    dados.SetSubjectName(X509NomeTexto(X509_get_subject_name(certificado)));
    // The extensions are searched only when the CNPJ is still empty once the subject name has been
    // set.
    if (dados.CNPJ.isEmpty()) dados.CNPJ = CNPJDasExtensoesBrutas(certificado);
    dados.DataVenc = X509FimValidadeEscrito(certificado);
    dados.SetIssuerName(X509NomeTexto(X509_get_issuer_name(certificado)));
    dados.DERBase64 = encodeBase64(X509Der(certificado));
}

void TDFeOpenSSL::DescarregarCertificado() {
    chave_.reset();
    certificado_.reset();
    TDFeSSLCryptClass::DescarregarCertificado();
}

// The old certificate goes first, so a text that cannot be decoded leaves none behind. No key
// comes with this one: it serves ValidarHash, while a signing CalcHash finds chave_ empty and
// loads the configured certificate in its place.
bool TDFeOpenSSL::CarregarCertificadoPublico(const QString& derBase64) {
    DescarregarCertificado();
    X509* certificado = X509DeDERBase64(derBase64);
    if (!certificado) return false;
    certificado_.reset(certificado, X509_free);
    LerDados();
    return true;
}

QByteArray TDFeOpenSSL::CalcHash(QIODevice& dados, TSSLDgst digest, bool assinar) {
    if (assinar && !chave_) CarregarCertificado();
    // Tested again because the load succeeds for a bundle that carries no private key.
    if (assinar && !chave_) throw EZEDuDFeException(u"Certificado sem Chave Privada"_s);
    const Digest md = carregarDigest(digest);
    // The key selects the operation: with one the result is a signature, with null a plain digest.
    const QByteArray resultado = HashEVP(dados, md.get(), assinar ? chave_.get() : nullptr);
    if (resultado.isEmpty())
        throw EZEDuDFeException(assinar ? u"Erro ao assinar com o Certificado"_s : u"Erro ao calcular o Digest"_s);
    return resultado;
}

bool TDFeOpenSSL::ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    if (assinado && !certificado_) CarregarCertificado();
    const Digest md = carregarDigest(digest);
    if (!assinado) return ConferirDigestEVP(dados, md.get(), hash);
    // X509_get0_pubkey lends the key without adding a reference, so it must not be freed here.
    return VerificarAssinaturaEVP(dados, md.get(), X509_get0_pubkey(certificado_.get()), hash);
}
