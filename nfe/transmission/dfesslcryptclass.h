#pragma once
// The crypto back-end of the security facade: certificate access, digests
// and signatures. This base class is the "none" back-end: it keeps the
// certificate data and list, and refuses every operation it cannot do.

#include "nfe/transmission/dadoscertificado.h"

#include <QByteArray>
#include <QString>
#include <openssl/types.h>

class QIODevice;
class TDFeSSL;

class TDFeSSLCryptClass {
public:
    explicit TDFeSSLCryptClass(TDFeSSL& dfeSSL);
    virtual ~TDFeSSLCryptClass();
    TDFeSSLCryptClass(const TDFeSSLCryptClass&) = delete;
    TDFeSSLCryptClass& operator=(const TDFeSSLCryptClass&) = delete;

    virtual QString ClassName() const { return QStringLiteral("TDFeSSLCryptClass"); }

    // The loaded certificate, for the transports and signers (none here).
    virtual X509* ObterContextoCertificado() { return nullptr; }
    // The private key of a loaded certificate whose key never leaves its
    // token or smart card (it signs there); null for any other certificate.
    virtual EVP_PKEY* ChaveDoToken() { return nullptr; }
    virtual QByteArray ObterDadosPFX();
    virtual void LimparCertificado();
    // Raw digest, or the RSA signature of it with the certificate's key.
    virtual QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assinar);
    virtual bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado);
    virtual void CarregarCertificado();
    virtual void DescarregarCertificado();
    virtual QString SelecionarCertificado();
    virtual void LerCertificadosStore();
    virtual bool CarregarCertificadoPublico(const QString& derBase64);

    void CarregarCertificadoSeNecessario();
    void LerDadosSeNecessario();
    QDateTime GetCertDataVenc();
    QString GetCertCNPJ();

    bool CertificadoLido() const { return carregado_; }
    TDadosCertificado& DadosCertificado() { return dados_; }
    TListaCertificados& ListaCertificados() { return lista_; }

protected:
    [[noreturn]] void NaoSuportado(const QString& operacao) const;
    void MarcarCarregado(bool carregado) { carregado_ = carregado; }

    TDFeSSL& FpDFeSSL;

private:
    TDadosCertificado dados_;
    TListaCertificados lista_;
    bool carregado_ = false;
};

// Member name of a digest for messages: "dgstSHA256".
QString SSLDgstToStr(TSSLDgst digest);
