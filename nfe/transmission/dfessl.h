#pragma once
// The security facade of the fiscal-document stack: the one object through
// which it loads the company's certificate, signs and validates XML, computes
// digests and signatures and posts SOAP envelopes over HTTPS. It holds the
// settings and delegates the work to three exchangeable back-ends.

#include "nfe/transmission/dfesslenums.h"
#include "nfe/transmission/senhaembaralhada.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <mutex>
#include <openssl/types.h>
#include <vector>

class QIODevice;
class TDadosCertificado;
class TDFeSendThread;
class TDFeSSLCryptClass;
class TDFeSSLHttpClass;
class TDFeSSLXmlSignClass;
class TListaCertificados;

// Called before signing with a copy of the document; a hook that changes the
// copy replaces the signing.
using TDFeSSLAntesDeAssinar =
    std::function<void(QString& ConteudoXML, const QString& docElement, const QString& infElement,
                       const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature)>;

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // Every setting back to its default.
    void Clear();

    TSSLCryptLib SSLCryptLib() const { return sslCryptLib_; }
    void SetSSLCryptLib(TSSLCryptLib valor);
    TSSLHttpLib SSLHttpLib() const { return sslHttpLib_; }
    void SetSSLHttpLib(TSSLHttpLib valor);
    TSSLXmlSignLib SSLXmlSignLib() const { return sslXmlSignLib_; }
    void SetSSLXmlSignLib(TSSLXmlSignLib valor);

    TSSLType SSLType = TSSLType::LT_all;
    TSSLDgst SSLDgst = TSSLDgst::dgstSHA1;
    TSSLStoreLocation StoreLocation = TSSLStoreLocation::slCurrentUser;
    QString StoreName = QStringLiteral("My");
    QString ProxyHost;
    QString ProxyPort;
    QString ProxyUser;
    QString ProxyPass;
    int TimeOut = 5000;  // milliseconds
    bool TimeOutPorThread = false;
    QString NameSpaceURI;
    bool UseCertificateHTTP = true;
    // Trusted authorities of the web services (PEM bundle the installation
    // sets; empty: the system's). Verification is only off when turned off.
    QString ArquivoCA;
    bool VerificarCertificadoServidor = true;
    // PKCS#11 modules whose tokens and smart cards hold certificates (A3).
    QStringList ModulosPKCS11;
    TDFeSSLAntesDeAssinar AntesDeAssinar;

    // Certificate settings: a change unloads a loaded certificate.
    const QString& ArquivoPFX() const { return arquivoPFX_; }
    void SetArquivoPFX(const QString& valor);  // also empties DadosPFX
    const QByteArray& DadosPFX() const { return dadosPFX_; }
    void SetDadosPFX(const QByteArray& valor);
    const QString& NumeroSerie() const { return numeroSerie_; }
    void SetNumeroSerie(const QString& valor);  // blanks removed, upper case; empties DadosPFX
    QString Senha() const { return senha_.Ler(); }
    void SetSenha(const QString& valor);

    // A transport of the caller's own in place of the chosen one (the custom choice).
    void SetSSLHttpClass(std::unique_ptr<TDFeSSLHttpClass> transporte);

    TDFeSSLCryptClass& SSLCryptClass() const { return *sslCrypt_; }
    TDFeSSLHttpClass& SSLHttpClass() const { return *sslHttp_; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() const { return *sslXmlSign_; }

    QString Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                    const QString& SignatureNode = {}, const QString& SelectionNamespaces = {},
                    const QString& IdSignature = {}, const QString& IdAttribute = {});
    bool Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro);

    // `dados` is read from its start; the result is hex, Base64 or the raw bytes.
    QByteArray CalcHash(QIODevice* dados, TSSLDgst digest, TSaidaHash saida = TSaidaHash::shHexa, bool assinar = false);
    QByteArray CalcHash(const QString& texto, TSSLDgst digest, TSaidaHash saida = TSaidaHash::shHexa,
                        bool assinar = false);
    // `hash` is the raw digest or signature.
    bool ValidarHash(QIODevice* dados, TSSLDgst digest, const QByteArray& hash, bool assinado = false);
    bool ValidarHash(const QString& texto, TSSLDgst digest, const QByteArray& hash, bool assinado = false);

    QString Enviar(const QString& ConteudoXML, const QString& URL, const QString& SoapAction,
                   const QString& MimeType = {});

    void CarregarCertificado();
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    QString SelecionarCertificado();
    void LerCertificadosStore();
    bool CarregarCertificadoPublico(const QString& DERBase64);
    // Raises when the document's CNPJ is invalid or of another company than
    // the certificate's; CPFs are not checked.
    void ValidarCNPJCertificado(const QString& CNPJDocumento);

    QDateTime CertDataVenc();
    QString CertCNPJ();
    X509* CertContextWinApi();
    bool CertificadoLido() const;
    TDadosCertificado& DadosCertificado() const;
    TListaCertificados& GetListaCertificados() const;

    // The last request's HTTP status and transport error, from the transport
    // that sent it (a send thread's own, after a threaded send).
    int HTTPResultCode() const;
    int InternalErrorCode() const;

private:
    void DescarregarSeLido();
    QString EnviarPorThread(const QString& ConteudoXML, const QString& URL, const QString& SoapAction,
                            const QString& MimeType);
    void LiberarThreadsTerminadas();

    TSSLCryptLib sslCryptLib_ = TSSLCryptLib::cryNone;
    TSSLHttpLib sslHttpLib_ = TSSLHttpLib::httpNone;
    TSSLXmlSignLib sslXmlSignLib_ = TSSLXmlSignLib::xsNone;
    QString arquivoPFX_;
    QByteArray dadosPFX_;
    QString numeroSerie_;
    SenhaEmbaralhada senha_;

    std::mutex travaEnvio_;
    std::unique_ptr<TDFeSSLCryptClass> sslCrypt_;
    std::unique_ptr<TDFeSSLHttpClass> sslHttp_;
    std::unique_ptr<TDFeSSLXmlSignClass> sslXmlSign_;
    // Sends abandoned at their deadline, ended before the facade goes.
    std::vector<std::unique_ptr<TDFeSendThread>> abandonadas_;
    bool ultimoEnvioPorThread_ = false;
    int httpResultCodeThread_ = 0;
    int internalErrorCodeThread_ = 0;
};
