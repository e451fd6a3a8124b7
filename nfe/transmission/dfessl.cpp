/*
 * Holds the settings and routes the work to the crypto, transport and signing back-ends, which are
 * made with a reference to this object. Choosing another library destroys the old back-end and
 * makes a new one, and changing a certificate setting unloads a certificate already read. A send
 * runs on the caller's thread or, with TimeOutPorThread, on a TDFeSendThread that can be left
 * behind at the deadline. Both ways take the same lock, so posts made through one facade go out
 * one at a time.
 */
#include "nfe/transmission/dfessl.h"

#include "nfe/model/dfexception.h"
#include "nfe/model/docvalidators.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/declaracaoxml.h"
#include "nfe/transmission/dfecapicom.h"
#include "nfe/transmission/dfeopenssl.h"
#include "nfe/transmission/dfesendthread.h"
#include "nfe/transmission/dfesslhttpcurl.h"
#include "nfe/transmission/dfesslxmlsignlibxml2.h"
#include "nfe/transmission/dfesslxmlsignmsxmlcapicom.h"
#include "nfe/transmission/dfesslxmlsignxmlsec.h"
#include "nfe/transmission/dfewincrypt.h"
#include "platform/security/pkcs11tokens.h"

#include <QBuffer>
#include <QFileInfo>
#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// "None" gets the base class rather than a null pointer, so the facade can call its back-end
// without testing it.
std::unique_ptr<TDFeSSLCryptClass> criarCrypt(TSSLCryptLib lib, TDFeSSL& dono) {
    switch (lib) {
    case TSSLCryptLib::cryOpenSSL:
        return std::make_unique<TDFeOpenSSL>(dono);
    case TSSLCryptLib::cryCapicom:
        return std::make_unique<TDFeCapicom>(dono);
    case TSSLCryptLib::cryWinCrypt:
        return std::make_unique<TDFeWinCrypt>(dono);
    case TSSLCryptLib::cryNone:
        break;
    }
    return std::make_unique<TDFeSSLCryptClass>(dono);
}

// Every transport choice is served by libcurl, which takes the choice for
// its headers; "none" refuses to send.
std::unique_ptr<TDFeSSLHttpClass> criarHttp(TSSLHttpLib lib, TDFeSSL& dono) {
    if (lib == TSSLHttpLib::httpNone) return std::make_unique<TDFeSSLHttpClass>(dono);
    return std::make_unique<TDFeHttpCurl>(dono, lib);
}

// The MSXML choices run on libxml2 and xmlsec here, with their own
// selection rules and messages.
std::unique_ptr<TDFeSSLXmlSignClass> criarXmlSign(TSSLXmlSignLib lib, TDFeSSL& dono) {
    switch (lib) {
    case TSSLXmlSignLib::xsLibXml2:
        return std::make_unique<TDFeSSLXmlSignLibXml2>(dono);
    case TSSLXmlSignLib::xsXmlSec:
        return std::make_unique<TDFeSSLXmlSignXmlSec>(dono);
    case TSSLXmlSignLib::xsMsXml:
        return std::make_unique<TDFeSSLXmlSignMsXml>(dono);
    case TSSLXmlSignLib::xsMsXmlCapicom:
        return std::make_unique<TDFeSSLXmlSignMsXmlCapicom>(dono);
    case TSSLXmlSignLib::xsNone:
        break;
    }
    return std::make_unique<TDFeSSLXmlSignClass>(dono);
}

// Applies to digests and signatures alike: the bytes 0A FF become "0AFF" in hex, and shBinario
// returns them untouched.
QByteArray formatarHash(const QByteArray& bytes, TSaidaHash saida) {
    switch (saida) {
    case TSaidaHash::shHexa:
        return bytes.toHex().toUpper();
    case TSaidaHash::shBase64:
        return bytes.toBase64().trimmed();
    case TSaidaHash::shBinario:
        break;
    }
    return bytes;
}

// Shared by hashing and verifying, so a null or empty stream raises before a back-end is reached.
void conferirDados(QIODevice* dados) {
    if (!dados) throw EZEDuDFeException(u"Stream inválido"_s);
    if (dados->size() == 0) throw EZEDuDFeException(u"Stream vazio"_s);
}

}  // namespace

// The back-ends are made here directly because Clear already needs them: SetSenha may ask
// sslCrypt_ to unload. The library setters in Clear then return at once, as the choices are
// already "none".
TDFeSSL::TDFeSSL()
    : sslCrypt_(criarCrypt(TSSLCryptLib::cryNone, *this)), sslHttp_(criarHttp(TSSLHttpLib::httpNone, *this)),
      sslXmlSign_(criarXmlSign(TSSLXmlSignLib::xsNone, *this)) {
    Clear();
}

TDFeSSL::~TDFeSSL() {
    // Must come first: destroying an abandoned send aborts it and joins its thread, which still
    // uses this object's send lock. This can wait until the transport gives up.
    abandonadas_.clear();
    sslCrypt_->DescarregarCertificado();
}

void TDFeSSL::Clear() {
    SSLType = TSSLType::LT_all;
    SSLDgst = TSSLDgst::dgstSHA1;
    StoreLocation = TSSLStoreLocation::slCurrentUser;
    StoreName = u"My"_s;
    // These three are emptied directly, without the unloading their setters do. SetSSLCryptLib
    // below unloads the certificate when it replaces the back-end.
    arquivoPFX_.clear();
    dadosPFX_.clear();
    numeroSerie_.clear();
    SetSenha({});
    ProxyHost.clear();
    ProxyPort.clear();
    ProxyUser.clear();
    ProxyPass.clear();
    TimeOut = 5000;
    TimeOutPorThread = false;
    NameSpaceURI.clear();
    UseCertificateHTTP = true;
    ArquivoCA.clear();
    VerificarCertificadoServidor = true;
    ModulosPKCS11 = {Pkcs11Tokens::defaultModule()};
    AntesDeAssinar = nullptr;
    SetSSLCryptLib(TSSLCryptLib::cryNone);
    SetSSLHttpLib(TSSLHttpLib::httpNone);
    SetSSLXmlSignLib(TSSLXmlSignLib::xsNone);
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib valor) {
    // Choosing the current library again changes nothing, so a loaded certificate survives it.
    if (valor == sslCryptLib_) return;
    sslCrypt_->DescarregarCertificado();
    // From here until the new back-end is made sslCrypt_ is null, the case DescarregarSeLido tests
    // for.
    sslCrypt_.reset();
    sslCryptLib_ = valor;
    sslCrypt_ = criarCrypt(valor, *this);
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib valor) {
    if (valor == sslHttpLib_) return;
    sslHttp_.reset();
    sslHttpLib_ = valor;  // the transport reads it when made
    sslHttp_ = criarHttp(valor, *this);
}

// Takes ownership and leaves sslHttpLib_ as it was: SetSSLHttpLib with that same value keeps this
// transport, and with another value replaces it. The pointer must not be null, because Enviar and
// HTTPResultCode use it without a test.
void TDFeSSL::SetSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> transporte) { sslHttp_ = std::move(transporte); }

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib valor) {
    if (valor == sslXmlSignLib_) return;
    sslXmlSign_.reset();
    sslXmlSignLib_ = valor;
    sslXmlSign_ = criarXmlSign(valor, *this);
}

void TDFeSSL::DescarregarSeLido() {
    if (sslCrypt_ && sslCrypt_->CertificadoLido()) sslCrypt_->DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const QString& valor) {
    if (valor == arquivoPFX_) return;
    arquivoPFX_ = valor;
    // The bytes may have been read from the previous file, so they must not outlive the path.
    dadosPFX_.clear();
    DescarregarSeLido();
}

// The file path is kept, because TDFeOpenSSL stores the bytes of that very file through here while
// loading.
void TDFeSSL::SetDadosPFX(const QByteArray& valor) {
    if (valor == dadosPFX_) return;
    dadosPFX_ = valor;
    DescarregarSeLido();
}

void TDFeSSL::SetNumeroSerie(const QString& valor) {
    if (valor == numeroSerie_) return;
    // Works on a copy, since remove changes the string in place: "01 ab 2f" is stored as "01AB2F".
    numeroSerie_ = QString(valor).remove(u' ').toUpper().trimmed();
    dadosPFX_.clear();
    DescarregarSeLido();
}

void TDFeSSL::SetSenha(const QString& valor) {
    if (senha_.Definir(valor)) DescarregarSeLido();
}

QString TDFeSSL::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                         const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                         const QString& IdAttribute) {
    // Taken from the input before signing, because the signer may return a text with another
    // declaration or none.
    const QString declaracao = DeclaracaoUTF8(ConteudoXML);
    if (AntesDeAssinar) {
        QString copia = ConteudoXML;
        AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        // A changed copy is returned exactly as the hook left it: neither the signer nor the
        // declaration step below runs. An untouched copy goes on to normal signing.
        if (copia != ConteudoXML) return copia;
    }
    const QString assinado = sslXmlSign_->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                  SelectionNamespaces, IdSignature, IdAttribute);
    // Putting the declaration back after signing does not disturb the signature, since XML
    // canonicalization leaves the declaration out of the digested text.
    return declaracao.isEmpty() ? assinado : ComDeclaracao(assinado, declaracao);
}

bool TDFeSSL::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro) {
    if (ArqSchema.isEmpty()) throw EZEDuDFeException(u"Arquivo de Schema não especificado"_s);
    if (!QFileInfo(ArqSchema).isFile())
        throw EZEDuDFeException(u"Arquivo \r\n"_s + ArqSchema + u"\r\n"_s + u"Não encontrado"_s);
    // Cleared after the two checks, so when one of them raises, the caller's text is still what it
    // was.
    MsgErro.clear();
    return sslXmlSign_->Validar(ConteudoXML, ArqSchema, MsgErro);
}

QByteArray TDFeSSL::CalcHash(QIODevice* dados, TSSLDgst digest, TSaidaHash saida, bool assinar) {
    conferirDados(dados);
    return formatarHash(sslCrypt_->CalcHash(*dados, digest, assinar), saida);
}

// The text is hashed as its UTF-8 bytes, so "ç" counts as two, C3 A7. An empty text raises "Stream
// vazio" through the stream version.
QByteArray TDFeSSL::CalcHash(const QString& texto, TSSLDgst digest, TSaidaHash saida, bool assinar) {
    QByteArray bytes = texto.toUtf8();
    // QBuffer reads from the array without owning it, so the array must be declared first and live
    // longer.
    QBuffer dados(&bytes);
    dados.open(QIODevice::ReadOnly);
    return CalcHash(&dados, digest, saida, assinar);
}

bool TDFeSSL::ValidarHash(QIODevice* dados, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    conferirDados(dados);
    // Refused up front, so a missing digest or signature is reported as such and not as a
    // mismatch.
    if (hash.isEmpty()) throw EZEDuDFeException(u"Hash vazio"_s);
    return sslCrypt_->ValidarHash(*dados, digest, hash, assinado);
}

bool TDFeSSL::ValidarHash(const QString& texto, TSSLDgst digest, const QByteArray& hash, bool assinado) {
    // Same UTF-8 conversion as in CalcHash, so a hash made from a text there can be checked
    // against that text here.
    QByteArray bytes = texto.toUtf8();
    QBuffer dados(&bytes);
    dados.open(QIODevice::ReadOnly);
    return ValidarHash(&dados, digest, hash, assinado);
}

QString TDFeSSL::Enviar(const QString& ConteudoXML, const QString& URL, const QString& SoapAction,
                        const QString& MimeType) {
    // Loaded on the caller's thread for both kinds of send, so a certificate error raises here
    // before a worker starts.
    if (UseCertificateHTTP) CarregarCertificadoSeNecessario();
    const QString mime = MimeType.isEmpty() ? u"application/soap+xml; charset=utf-8"_s : MimeType;
    LiberarThreadsTerminadas();
    // Must leave before the lock below is taken: the worker takes the same lock itself and would
    // wait for it until the deadline.
    if (TimeOutPorThread) return EnviarPorThread(ConteudoXML, URL, SoapAction, mime);

    // Set before the post, so that after an exception the status methods read from sslHttp_ and
    // not from an older threaded send.
    ultimoEnvioPorThread_ = false;
    // Waits here while an abandoned send still holds the lock.
    std::lock_guard trava(travaEnvio_);
    return sslHttp_->Enviar(ConteudoXML, URL, SoapAction, mime);
}

// Starts the worker and polls it every 50 ms until it ends or the deadline passes; a time-out of
// 5000 can thus overrun by about one step. A negative time-out counts as 0. Time the worker spends
// waiting for the send lock counts towards the deadline too.
QString TDFeSSL::EnviarPorThread(const QString& ConteudoXML, const QString& URL, const QString& SoapAction,
                                 const QString& MimeType) {
    using namespace std::chrono;
    // The whole time-out in milliseconds: the transport's own time-out ends
    // within it.
    const auto prazo = steady_clock::now() + milliseconds(std::max(TimeOut, 0));
    auto thread =
        std::make_unique<TDFeSendThread>(this, *sslHttp_, travaEnvio_, ConteudoXML, URL, SoapAction, MimeType);
    while (!thread->Terminou() && steady_clock::now() <= prazo) std::this_thread::sleep_for(milliseconds(50));

    const QString resposta = thread->Resposta();
    const QString erro = thread->Erro();
    // The codes are copied because the thread object, with its transport, is destroyed on return
    // or set aside below.
    ultimoEnvioPorThread_ = true;
    httpResultCodeThread_ = thread->HTTPResultCode();
    internalErrorCodeThread_ = thread->InternalErrorCode();
    // An unfinished send is aborted and set aside, not destroyed: its destructor joins the thread
    // and would hold the caller past the deadline. LiberarThreadsTerminadas frees it at a later
    // send, or the facade's destructor does.
    if (!thread->Terminou()) {
        thread->Abortar();
        abandonadas_.push_back(std::move(thread));
    }
    // An error goes before the empty answer, which it also leaves behind and which would otherwise
    // be reported as a time-out.
    if (!erro.isEmpty()) throw EZEDuDFeException(u"Erro na thread de envio: "_s + erro);
    if (resposta.isEmpty()) throw EZEDuDFeException(u"Timeout - Não foi possível obter a resposta do servidor"_s);
    return resposta;
}

void TDFeSSL::LiberarThreadsTerminadas() {
    // Erasing joins the thread. Since Terminou is already true, what is left to wait for is the
    // end of Execute, not the network.
    std::erase_if(abandonadas_, [](const auto& thread) { return thread->Terminou(); });
}

void TDFeSSL::CarregarCertificado() { sslCrypt_->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario() { sslCrypt_->CarregarCertificadoSeNecessario(); }

void TDFeSSL::DescarregarCertificado() { sslCrypt_->DescarregarCertificado(); }

QString TDFeSSL::SelecionarCertificado() {
    const QString numero = sslCrypt_->SelecionarCertificado();
    // An empty number loads nothing and is returned as it is, so the caller can tell that no
    // certificate was chosen.
    if (!numero.isEmpty()) CarregarCertificado();
    return numero;
}

void TDFeSSL::LerCertificadosStore() { sslCrypt_->LerCertificadosStore(); }

bool TDFeSSL::CarregarCertificadoPublico(const QString& DERBase64) {
    // Unloads even for an empty text, so a false result does not leave the earlier certificate in
    // use.
    DescarregarCertificado();
    if (DERBase64.isEmpty()) return false;
    return sslCrypt_->CarregarCertificadoPublico(DERBase64);
}

void TDFeSSL::ValidarCNPJCertificado(const QString& CNPJDocumento) {
    const QString documento = digitsOnly(CNPJDocumento);
    // A CPF has 11 digits and ends the check here, as does an empty document number.
    if (documento.size() != 14) return;
    const QString certificado = digitsOnly(CertCNPJ());
    // A certificate without a 14-digit CNPJ has nothing to compare with, so the document passes,
    // and its check digits are not tested either.
    if (certificado.size() != 14) return;
    if (!validateCnpj(documento).isEmpty()) throw EZEDuDFeException(u"Erro CNPJ Documento: CNPJ inválido."_s);
    // The first 8 digits of a CNPJ identify the company and the next 4 the branch: 12345678/0001
    // and 12345678/0002 match, so one branch may use another's certificate.
    if (documento.left(8) != certificado.left(8))
        throw EZEDuDFeException(u"O CNPJ do Documento é diferente do CNPJ do Certificado Digital"_s);
}

QDateTime TDFeSSL::CertDataVenc() { return sslCrypt_->GetCertDataVenc(); }

QString TDFeSSL::CertCNPJ() { return sslCrypt_->GetCertCNPJ(); }

// With TDFeOpenSSL the pointer is borrowed from the back-end: the caller must not free it nor use
// it after the certificate is unloaded.
X509* TDFeSSL::CertContextWinApi() {
    CarregarCertificadoSeNecessario();
    return sslCrypt_->ObterContextoCertificado();
}

bool TDFeSSL::CertificadoLido() const { return sslCrypt_->CertificadoLido(); }

// The reference belongs to the current back-end and dangles once SetSSLCryptLib replaces it. The
// same holds for the certificate list below.
TDadosCertificado& TDFeSSL::DadosCertificado() const { return sslCrypt_->DadosCertificado(); }

TListaCertificados& TDFeSSL::GetListaCertificados() const { return sslCrypt_->ListaCertificados(); }

int TDFeSSL::HTTPResultCode() const {
    // A threaded send uses a transport of its own, so sslHttp_ knows nothing of it and the copied
    // code is returned.
    return ultimoEnvioPorThread_ ? httpResultCodeThread_ : sslHttp_->HTTPResultCode();
}

int TDFeSSL::InternalErrorCode() const {
    return ultimoEnvioPorThread_ ? internalErrorCodeThread_ : sslHttp_->InternalErrorCode();
}
