#pragma once
// The HTTPS back-end of the security facade: the POST of one SOAP envelope.
// This base class is the "none" back-end and refuses to send.

#include <QString>
#include <memory>

class TDFeSSL;

class TDFeSSLHttpClass {
public:
    explicit TDFeSSLHttpClass(TDFeSSL& dfeSSL);
    virtual ~TDFeSSLHttpClass();
    TDFeSSLHttpClass(const TDFeSSLHttpClass&) = delete;
    TDFeSSLHttpClass& operator=(const TDFeSSLHttpClass&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLHttpClass"); }
    // A new transport of this same class: a send thread gets its own.
    virtual std::unique_ptr<TDFeSSLHttpClass> NovaInstancia(TDFeSSL& dfeSSL) const;

    // The last request's HTTP status and transport error.
    virtual int HTTPResultCode() const { return 0; }
    virtual int InternalErrorCode() const { return 0; }
    virtual void ConfigurarHTTP(const QString& url, const QString& soapAction, const QString& mimeType);
    virtual QString Enviar(const QString& conteudoXML, const QString& url, const QString& soapAction,
                           const QString& mimeType);
    // Called from another thread while Enviar runs: ends the request at once.
    virtual void Abortar() {}

protected:
    TDFeSSL& FpDFeSSL;

private:
    [[noreturn]] void NaoImplementado(const QString& metodo) const;
};
