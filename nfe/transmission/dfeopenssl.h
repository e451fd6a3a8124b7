#pragma once
// The crypto back-end on OpenSSL: works with PKCS#12 data only, given as a
// file or in memory; it has no store.

#include "nfe/transmission/dfesslcryptclass.h"

#include <memory>

class TDFeOpenSSL : public TDFeSSLCryptClass {
public:
    explicit TDFeOpenSSL(TDFeSSL& dfeSSL);
    ~TDFeOpenSSL() override;

    QString ClassName() const override { return QStringLiteral("TDFeOpenSSL"); }

    X509* ObterContextoCertificado() override;
    QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assinar) override;
    bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    bool CarregarCertificadoPublico(const QString& derBase64) override;

    EVP_PKEY* ChavePrivada() const { return chave_.get(); }

private:
    bool LerPFX(const QByteArray& dados);
    void LerDados();

    std::shared_ptr<EVP_PKEY> chave_;
    std::shared_ptr<X509> certificado_;
};
