/*
 * Posts one SOAP envelope through libcurl and returns the reply as text. Enviar resets the result
 * codes, has ConfigurarHTTP build a new handle with TLS, certificate and proxy, runs the transfer,
 * and frees the handle before it judges the outcome. Failures leave as exceptions carrying the
 * stored codes. Another thread can stop a send through an atomic flag and a mutex-guarded socket,
 * which the libcurl callbacks keep up to date.
 */
#include "nfe/transmission/dfesslhttpcurl.h"

#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslcryptclass.h"
#include "nfe/transmission/errostransporte.h"

#include <curl/curl.h>
#include <mutex>
#include <openssl/ssl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Global initialisation has to come before the first handle. call_once runs it a single time and
// makes transports constructed at the same moment wait for it.
void iniciarCurl() {
    static std::once_flag uma;
    std::call_once(uma, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool flavorWindows(TSSLHttpLib biblioteca) {
    return biblioteca == TSSLHttpLib::httpWinHttp || biblioteca == TSSLHttpLib::httpWinINet;
}

QString agenteUsuario(TSSLHttpLib biblioteca) {
    switch (biblioteca) {
    case TSSLHttpLib::httpOpenSSL:
        return u"Synapse OpenSSL ZEDu/1.0"_s;
    case TSSLHttpLib::httpWinHttp:
        return u"WinHTTP ZEDu/1.0"_s;
    default:
        return u"ZEDu SOAP/1.0"_s;
    }
}

QString nomeSSLType(TSSLType tipo) {
    switch (tipo) {
    case TSSLType::LT_all:
        return u"LT_all"_s;
    case TSSLType::LT_SSLv2:
        return u"LT_SSLv2"_s;
    case TSSLType::LT_SSLv3:
        return u"LT_SSLv3"_s;
    case TSSLType::LT_TLSv1:
        return u"LT_TLSv1"_s;
    case TSSLType::LT_TLSv1_1:
        return u"LT_TLSv1_1"_s;
    case TSSLType::LT_TLSv1_2:
        return u"LT_TLSv1_2"_s;
    case TSSLType::LT_SSHv2:
        return u"LT_SSHv2"_s;
    }
    return {};
}

}  // namespace

TDFeHttpCurl::TDFeHttpCurl(TDFeSSL& dfeSSL, TSSLHttpLib biblioteca)
    : TDFeSSLHttpClass(dfeSSL), biblioteca_(biblioteca) {
    iniciarCurl();
}

TDFeHttpCurl::~TDFeHttpCurl() {
    // A handle is still here only if configuration threw or no send followed it. It goes before
    // the header list, because it points to that list.
    if (curl_) curl_easy_cleanup(curl_);
    curl_slist_free_all(cabecalhos_);
}

// Passes on only the library choice. Handle, socket, abort flag and result codes start fresh, so
// aborting one instance does not touch the other.
std::unique_ptr<TDFeSSLHttpClass> TDFeHttpCurl::NovaInstancia(TDFeSSL& dfeSSL) const {
    return std::make_unique<TDFeHttpCurl>(dfeSSL, biblioteca_);
}

QStringList TDFeHttpCurl::Cabecalhos(const QString& soapAction, const QString& mimeType) const {
    QStringList cabecalhos;
    // With the Windows choices "text/xml" becomes "text/xml; charset=utf-8", while "text/xml;
    // charset=UTF-8" stays as it is. The other choices send the type unchanged.
    if (flavorWindows(biblioteca_)) {
        // The charset is named once, even when the content type already has it.
        cabecalhos << u"Content-Type: "_s + mimeType +
                          (mimeType.contains(u"charset="_s, Qt::CaseInsensitive) ? QString() : u"; charset=utf-8"_s)
                   << u"Accept-Charset: utf-8"_s;
    } else {
        cabecalhos << u"Content-Type: "_s + mimeType;
    }
    if (!soapAction.isEmpty()) cabecalhos << u"SOAPAction: \""_s + soapAction + u'"';
    // libcurl would otherwise hold a larger body back for a "100 Continue".
    cabecalhos << u"Expect:"_s;
    return cabecalhos;
}

void TDFeHttpCurl::ConfigurarHTTP(const QString& url, const QString& soapAction, const QString& mimeType) {
    // Starting from a new handle keeps options of an earlier request, such as a proxy or
    // certificate, from carrying over.
    if (curl_) curl_easy_cleanup(curl_);
    curl_slist_free_all(cabecalhos_);
    cabecalhos_ = nullptr;
    curl_ = curl_easy_init();
    if (!curl_) throw EZEDuDFeException(u"Erro Interno: 0\r\nErro HTTP: 0\r\nURL: "_s + url);

    ConfigurarTLS();
    // libcurl copies string options, so the temporary byte arrays passed here and below may die at
    // the end of each statement. The error buffer and the header list are not copied, which is why
    // both are members.
    curl_easy_setopt(curl_, CURLOPT_URL, url.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl_, CURLOPT_ERRORBUFFER, erro_);
    // Keeps libcurl from using signals for time-outs, which would be unsuitable with sends running
    // in several threads.
    curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl_, CURLOPT_POST, 1L);
    curl_easy_setopt(curl_, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
    curl_easy_setopt(curl_, CURLOPT_USERAGENT, agenteUsuario(biblioteca_).toUtf8().constData());
    for (const QString& cabecalho : Cabecalhos(soapAction, mimeType))
        cabecalhos_ = curl_slist_append(cabecalhos_, cabecalho.toUtf8().constData());
    curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, cabecalhos_);
    // The value is in milliseconds and bounds both the connection phase and the whole request, so
    // 30000 allows 30 seconds in total, connecting included. Zero or less keeps libcurl's
    // defaults.
    if (FpDFeSSL.TimeOut > 0) {
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT_MS, long(FpDFeSSL.TimeOut));
        curl_easy_setopt(curl_, CURLOPT_TIMEOUT_MS, long(FpDFeSSL.TimeOut));
    }
    ConfigurarCertificado();
    ConfigurarProxy();

    // Opening and closing sockets through this object lets Abortar reach the connection in use.
    // The progress callback runs only because CURLOPT_NOPROGRESS is set to 0.
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETFUNCTION, &TDFeHttpCurl::AbrirSocket);
    curl_easy_setopt(curl_, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETFUNCTION, &TDFeHttpCurl::FecharSocket);
    curl_easy_setopt(curl_, CURLOPT_CLOSESOCKETDATA, this);
    curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl_, CURLOPT_XFERINFOFUNCTION, &TDFeHttpCurl::Progresso);
    curl_easy_setopt(curl_, CURLOPT_XFERINFODATA, this);
}

void TDFeHttpCurl::ConfigurarTLS() {
    long versao = 0;
    switch (FpDFeSSL.SSLType) {
    // Sets only a minimum, so a newer protocol may be negotiated. The two cases below also set a
    // maximum and so pin one exact version.
    case TSSLType::LT_all:
        versao = CURL_SSLVERSION_TLSv1_2;
        break;
    case TSSLType::LT_TLSv1_1:
        versao = long(CURL_SSLVERSION_TLSv1_1) | long(CURL_SSLVERSION_MAX_TLSv1_1);
        break;
    case TSSLType::LT_TLSv1_2:
        versao = long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2);
        break;
    default: {
        // SSL 2, SSL 3 and TLS 1.0 are broken and never offered.
        const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
        throw EZEDuDFeException(
            u"%1, não suporta %2"_s.arg(QString::fromLatin1(info->ssl_version), nomeSSLType(FpDFeSSL.SSLType)));
    }
    }
    curl_easy_setopt(curl_, CURLOPT_SSLVERSION, versao);
    const bool verificar = FpDFeSSL.VerificarCertificadoServidor;
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, verificar ? 1L : 0L);
    // 2 is the value that makes libcurl match the host name against the server's certificate.
    curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, verificar ? 2L : 0L);
    if (!FpDFeSSL.ArquivoCA.isEmpty())
        curl_easy_setopt(curl_, CURLOPT_CAINFO, FpDFeSSL.ArquivoCA.toLocal8Bit().constData());
}

// Chooses between two routes: a token key is installed by callback during the transfer, while any
// other certificate is passed as PKCS#12 bytes. With certificates switched off or no PFX data, the
// request carries no client certificate.
void TDFeHttpCurl::ConfigurarCertificado() {
    if (!FpDFeSSL.UseCertificateHTTP) return;
    TDFeSSLCryptClass& cripto = FpDFeSSL.SSLCryptClass();
    if (EVP_PKEY* chave = cripto.ChaveDoToken()) {
        // The key signs the handshake on the token: it is handed to OpenSSL, never exported.
        chaveToken_ = chave;
        // Both pointers are borrowed: this class never frees them, and they must stay valid until
        // the handshake inside curl_easy_perform.
        certificadoToken_ = cripto.ObterContextoCertificado();
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_FUNCTION, &TDFeHttpCurl::UsarChaveDoToken);
        curl_easy_setopt(curl_, CURLOPT_SSL_CTX_DATA, this);
        return;
    }
    QByteArray pfx = FpDFeSSL.SSLCryptClass().ObterDadosPFX();
    if (pfx.isEmpty()) return;
    // CURL_BLOB_COPY gives libcurl its own bytes, needed because pfx is overwritten and destroyed
    // before the transfer starts.
    curl_blob blob{pfx.data(), size_t(pfx.size()), CURL_BLOB_COPY};
    curl_easy_setopt(curl_, CURLOPT_SSLCERT_BLOB, &blob);
    curl_easy_setopt(curl_, CURLOPT_SSLCERTTYPE, "P12");
    curl_easy_setopt(curl_, CURLOPT_KEYPASSWD, FpDFeSSL.Senha().toUtf8().constData());
    pfx.fill('\0');
}

void TDFeHttpCurl::ConfigurarProxy() {
    const QString host = FpDFeSSL.ProxyHost.trimmed();
    // With no host the option stays unset, and libcurl can still take a proxy from its environment
    // variables.
    if (host.isEmpty()) return;
    const QString porta = FpDFeSSL.ProxyPort.trimmed();
    // Host "proxy" with port "8080" gives "proxy:8080"; an empty port or "0" gives just "proxy",
    // leaving the port to libcurl.
    const QString proxy = porta.isEmpty() || porta == u"0" ? host : host + u':' + porta;
    curl_easy_setopt(curl_, CURLOPT_PROXY, proxy.toUtf8().constData());
    if (!FpDFeSSL.ProxyUser.trimmed().isEmpty()) {
        curl_easy_setopt(curl_, CURLOPT_PROXYUSERNAME, FpDFeSSL.ProxyUser.toUtf8().constData());
        if (!FpDFeSSL.ProxyPass.trimmed().isEmpty())
            curl_easy_setopt(curl_, CURLOPT_PROXYPASSWORD, FpDFeSSL.ProxyPass.toUtf8().constData());
    }
}

QString TDFeHttpCurl::Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                             const QString& mimeType) {
    // Cleared before configuring, so an exception thrown there does not leave the codes of the
    // previous send behind.
    abortado_ = false;
    httpResultCode_ = 0;
    internalErrorCode_ = 0;
    ConfigurarHTTP(url, soapAction, mimeType);

    // libcurl does not copy POSTFIELDS, so this buffer must outlive curl_easy_perform. The size
    // counts bytes, not characters: "ação" has 4 characters but 6 bytes.
    const QByteArray corpo = conteudoXML.toUtf8();
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDS, corpo.constData());
    curl_easy_setopt(curl_, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo.size()));
    QByteArray resposta;
    curl_easy_setopt(curl_, CURLOPT_WRITEDATA, &resposta);
    // The unary plus turns the lambda into a plain function pointer, which the variadic
    // curl_easy_setopt needs. The reply may come in several pieces, hence the append; returning
    // any other count would make libcurl fail the transfer.
    curl_easy_setopt(
        curl_, CURLOPT_WRITEFUNCTION, +[](char* dados, size_t tamanho, size_t quantos, void* destino) {
            static_cast<QByteArray*>(destino)->append(dados, qsizetype(tamanho * quantos));
            return tamanho * quantos;
        });
    erro_[0] = '\0';
    const CURLcode codigo = curl_easy_perform(curl_);
    long status = 0;
    // The status must be read before the handle is freed. It stays 0 when no response arrived.
    curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
    httpResultCode_ = int(status);
    internalErrorCode_ = int(codigo);
    curl_easy_cleanup(curl_);
    curl_ = nullptr;

    if (codigo != CURLE_OK) {
        // libcurl's detailed text is preferred, with the generic one as fallback. A Windows choice
        // replaces number and text only if the code has a non-zero equivalent.
        QString descricao = QString::fromLocal8Bit(erro_[0] ? erro_ : curl_easy_strerror(codigo));
        // The Windows choices number and word the failure as their request objects do.
        if (const int codigoWindows = CodigoErroWindows(codigo); flavorWindows(biblioteca_) && codigoWindows) {
            internalErrorCode_ = codigoWindows;
            descricao = ObterMensagemErro(codigoWindows);
        }
        // Comes last because an abort surfaces as an ordinary transfer error; only the flag tells
        // them apart. The internal code keeps its number.
        if (abortado_) descricao = u"Conexão foi abortada"_s;
        Falhar(url, descricao);
    }
    // Only 200, 201 and 202 pass. A 500 therefore throws even if it brought a body, and that body
    // is dropped.
    if (status < 200 || status > 202) Falhar(url, {});
    return QString::fromUtf8(resposta);
}

// Reads the stored codes, so they must be set before the call. The URL is filled in last and the
// description is appended, so a "%1" inside either is not taken for a placeholder.
void TDFeHttpCurl::Falhar(const QString& url, const QString& descricao) const {
    throw EZEDuDFeException(u"Erro Interno: %1\r\nErro HTTP: %2\r\nURL: %3"_s.arg(internalErrorCode_.load())
                                .arg(httpResultCode_.load())
                                .arg(url) +
                            u"\r\n"_s + descricao);
}

void TDFeHttpCurl::Abortar() {
    // The flag is set before taking the lock: AbrirSocket either sees it and refuses, or has
    // already stored the socket that is shut down here. Using shutdown rather than close leaves
    // the descriptor to libcurl, which closes it through FecharSocket.
    abortado_ = true;
    std::lock_guard trava(travaSocket_);
    if (socket_ >= 0) shutdown(socket_, SHUT_RDWR);
}

int TDFeHttpCurl::AbrirSocket(void* transporte, int, void* endereco) {
    auto* self = static_cast<TDFeHttpCurl*>(transporte);
    auto* alvo = static_cast<curl_sockaddr*>(endereco);
    std::lock_guard trava(self->travaSocket_);
    if (self->abortado_) return CURL_SOCKET_BAD;
    // SOCK_CLOEXEC keeps programs started by this process from inheriting the connection.
    self->socket_ = socket(alvo->family, alvo->socktype | SOCK_CLOEXEC, alvo->protocol);
    return self->socket_ < 0 ? CURL_SOCKET_BAD : self->socket_;
}

int TDFeHttpCurl::FecharSocket(void* transporte, int socket) {
    auto* self = static_cast<TDFeHttpCurl*>(transporte);
    std::lock_guard trava(self->travaSocket_);
    // libcurl may have opened another socket meanwhile, so closing an older one must not erase the
    // newer one. The lock keeps Abortar from using a descriptor number already closed.
    if (self->socket_ == socket) self->socket_ = -1;
    return close(socket);
}

// libcurl calls this during the transfer, before the handshake; a result other than CURLE_OK ends
// the connection attempt.
int TDFeHttpCurl::UsarChaveDoToken(void*, void* contexto, void* transporte) {
    auto* self = static_cast<TDFeHttpCurl*>(transporte);
    auto* ssl = static_cast<SSL_CTX*>(contexto);
    if (SSL_CTX_use_certificate(ssl, self->certificadoToken_) != 1 ||
        SSL_CTX_use_PrivateKey(ssl, self->chaveToken_) != 1)
        return CURLE_SSL_CERTPROBLEM;
    return CURLE_OK;
}

int TDFeHttpCurl::Progresso(void* transporte, long long, long long, long long, long long) {
    // A non-zero result makes libcurl cancel the transfer, which covers an abort that arrives
    // while no socket is open.
    return static_cast<TDFeHttpCurl*>(transporte)->abortado_ ? 1 : 0;
}
