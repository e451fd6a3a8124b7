#pragma once
// The store back-end: certificates from PKCS#12 data, a PKCS#12 file or the
// installation's certificate store (by serial number), the store's listing
// and picker, digests and signatures, and the PKCS#12 export of the loaded
// certificate with its key and chain. The store is the project's own folder
// of PFX files (platform/security) in place of the system's, together with
// the certificates of the PKCS#11 tokens and smart cards present (A3), whose
// keys sign on the device once its PIN (the password) was given.

#include "nfe/transmission/dfesslcryptclass.h"
#include "platform/security/pkcs11tokens.h"
#include "platform/security/pkcs12bundle.h"

#include <memory>
#include <optional>
#include <vector>

class CertificateStore;

class TDFeWinCrypt : public TDFeSSLCryptClass {
public:
    explicit TDFeWinCrypt(TDFeSSL& dfeSSL);
    ~TDFeWinCrypt() override;

    QString ClassName() const override { return QStringLiteral("TDFeWinCrypt"); }

    X509* ObterContextoCertificado() override;
    EVP_PKEY* ChaveDoToken() override;
    QByteArray ObterDadosPFX() override;
    QByteArray CalcHash(QIODevice& dados, TSSLDgst digest, bool assinar) override;
    bool ValidarHash(QIODevice& dados, TSSLDgst digest, const QByteArray& hash, bool assinado) override;
    void CarregarCertificado() override;
    void DescarregarCertificado() override;
    QString SelecionarCertificado() override;
    void LerCertificadosStore() override;
    bool CarregarCertificadoPublico(const QString& derBase64) override;

    EVP_PKEY* ChavePrivada() const { return token_ ? chaveToken_.get() : certificado_.key(); }

protected:
    // One certificate of the open store and the store entry or the token
    // holding it (neither for the certificates of PKCS#12 data).
    struct ItemStore {
        std::shared_ptr<X509> certificado;
        QString entrada;
        std::optional<TokenCertificate> token;
        bool semVerificacao = false;  // a PFX written without a MAC
    };

    // The configured store of the installation, read once while open.
    void AbrirStore();
    std::vector<ItemStore> LerStoreDoSistema() const;
    // The store's items and the configured PFX file's certificate when it opens.
    std::vector<ItemStore> LerStoreComArquivo() const;
    void FecharStore();
    const std::vector<ItemStore>& ItensStore() const { return store_; }
    // The certificate of the store whose serial number is `numeroSerie`; false when there is none.
    bool CarregarDaStore(const QString& numeroSerie);
    // The certificate of PKCS#12 data, whose certificates become the open store.
    void CarregarDePFX(const QByteArray& dados, const QString& senha);
    bool TemCertificado() const { return CertificadoCarregado(); }
    X509* CertificadoCarregado() const { return token_ ? token_->certificate.get() : certificado_.certificate(); }
    void LerDadosCertificado(TDadosCertificado& dados, X509* certificado, bool detectarTipo) const;
    // The picker over the certificates of the installation's store.
    QString EscolherDaStore(const QString& titulo, const QString& texto);

private:
    CertificateStore Store() const;
    // Gives the password to the token as its PIN, once per process and
    // certificate, and takes the key from it.
    void ApresentarPIN();
    void EncerrarPIN();
    [[noreturn]] void TokenInacessivel();

    Pkcs12Bundle certificado_;
    std::optional<TokenCertificate> token_;
    std::shared_ptr<EVP_PKEY> chaveToken_;
    std::vector<ItemStore> store_;
    bool storeAberta_ = false;
    bool storeTemporaria_ = false;  // the open store holds the certificates of PKCS#12 data
    QByteArray cachePFX_;
};
