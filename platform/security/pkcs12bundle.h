#pragma once
// The contents of a PKCS#12 (PFX) file: the private key (when it holds one),
// its certificate and the other certificates that came with it. Files made by
// older tools (RC2 or 3DES encryption) are read through OpenSSL's legacy
// provider.

#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/types.h>
#include <stdexcept>
#include <vector>

// A file refused before any password is tried: checking its password would
// hold the program far too long.
class Pkcs12Refused : public std::runtime_error {
public:
    explicit Pkcs12Refused(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class Pkcs12Bundle {
public:
    enum class ReadResult { Ok, NotPkcs12, WrongPassword, NoCertificate };

    // Throws Pkcs12Refused for a file whose password check is too costly.
    static ReadResult read(const QByteArray& data, const QString& password, Pkcs12Bundle& bundle);
    // The PKCS#12 of a certificate with its key (may be null) and chain,
    // encrypted under the password with OpenSSL's current defaults.
    static QByteArray write(EVP_PKEY* key, X509* certificate, const std::vector<X509*>& chain, const QString& password);

    // Shown among a certificate's details when its file carries no MAC.
    static QString noIntegrityCheckText() { return QStringLiteral("o arquivo não tem verificação de integridade"); }

    bool isEmpty() const { return !certificate_; }
    // False for a file written without a MAC: nothing proves it unchanged.
    bool integrityChecked() const { return integrityChecked_; }
    EVP_PKEY* key() const { return key_.get(); }
    X509* certificate() const { return certificate_.get(); }
    // The certificate first, then the others in file order.
    std::vector<X509*> certificates() const;
    // The issuers of the certificate found among the others, nearest first,
    // up to a self-signed one; trust is not looked at.
    std::vector<X509*> chain() const;

private:
    std::shared_ptr<EVP_PKEY> key_;
    std::shared_ptr<X509> certificate_;
    std::vector<std::shared_ptr<X509>> others_;
    bool integrityChecked_ = true;
};
