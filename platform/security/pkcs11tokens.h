#pragma once
// Certificates and private keys on tokens and smart cards, reached through
// their PKCS#11 modules (OpenSC's for card readers, the vendors' for tokens).
// Each module is loaded once per process and stays loaded until it ends; a
// token stays logged in from login() until logout() or the end of the
// process, as PKCS#11 logins belong to the process, not to a session.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <openssl/types.h>
#include <stdexcept>
#include <vector>

class Pkcs11Error : public std::runtime_error {
public:
    enum class Reason { WrongPin, PinLocked, TokenAbsent, Failure };
    Pkcs11Error(Reason reason, const QString& message) : std::runtime_error(message.toStdString()), reason_(reason) {}
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// One certificate found on a token.
struct TokenCertificate {
    std::shared_ptr<X509> certificate;
    QString module;
    QString tokenSerial;  // the token's own serial number: it finds the token again in any slot
    QString tokenLabel;
    QByteArray id;  // the object id the certificate shares with its private key
};

namespace Pkcs11Tokens {

// OpenSC's module, which reaches the smart cards of the readers through pcscd.
QString defaultModule();

// The certificates of the tokens present now in the modules, module by module
// in the order given. A module that cannot be loaded lists nothing.
std::vector<TokenCertificate> certificates(const QStringList& modules);

// Presents the PIN to the certificate's token; nothing when it is logged in
// already. Throws Pkcs11Error (WrongPin, PinLocked, TokenAbsent, Failure).
void login(const TokenCertificate& certificate, const QString& pin);
// Ends the token's login; its keys are unusable until the next login.
void logout(const TokenCertificate& certificate);

// The certificate's private key, which signs on the token; null while the
// token is not logged in or holds no key for the certificate.
std::shared_ptr<EVP_PKEY> privateKey(const TokenCertificate& certificate);

}  // namespace Pkcs11Tokens
