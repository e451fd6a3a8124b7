#pragma once
// The HTTPS transport on libcurl that serves every transport choice of the
// facade: one POST of the SOAP envelope with the company's certificate, the
// SOAP headers, the proxy, the time-out and the TLS protocol chosen. The
// choice only changes the user agent and the charset headers.

#include "nfe/transmission/dfesslenums.h"
#include "nfe/transmission/dfesslhttpclass.h"

#include <atomic>
#include <openssl/types.h>
#include <mutex>

typedef void CURL;

class TDFeHttpCurl : public TDFeSSLHttpClass {
public:
    TDFeHttpCurl(TDFeSSL& dfeSSL, TSSLHttpLib biblioteca);
    ~TDFeHttpCurl() override;

    QString ClassName() const override { return QStringLiteral("TDFeHttpCurl"); }
    std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& dfeSSL) const override;

    int HTTPResultCode() const override { return httpResultCode_; }
    int InternalErrorCode() const override { return internalErrorCode_; }
    void ConfigurarHTTP(const QString& url, const QString& soapAction, const QString& mimeType) override;
    QString Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                   const QString& mimeType) override;
    // Safe from another thread: closes the connection of the running send.
    void Abortar() override;

private:
    QStringList Cabecalhos(const QString& soapAction, const QString& mimeType) const;
    void ConfigurarTLS();
    void ConfigurarCertificado();
    void ConfigurarProxy();
    [[noreturn]] void Falhar(const QString& url, const QString& descricao) const;

    static int AbrirSocket(void* transporte, int proposito, void* endereco);
    static int FecharSocket(void* transporte, int socket);
    static int Progresso(void* transporte, long long, long long, long long, long long);
    static int UsarChaveDoToken(void* curl, void* contexto, void* transporte);

    TSSLHttpLib biblioteca_;
    CURL* curl_ = nullptr;
    struct curl_slist* cabecalhos_ = nullptr;
    char erro_[256] = {};
    // The client certificate whose key stays on a token, for the TLS handshake.
    X509* certificadoToken_ = nullptr;
    EVP_PKEY* chaveToken_ = nullptr;

    std::mutex travaSocket_;
    int socket_ = -1;
    std::atomic<bool> abortado_{false};
    std::atomic<int> httpResultCode_{0};
    std::atomic<int> internalErrorCode_{0};
};
