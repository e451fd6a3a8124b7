#include "platform/security/pkcs12bundle.h"

#include "platform/security/opensslproviders.h"

#include <algorithm>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

using namespace Qt::StringLiterals;

namespace {

std::shared_ptr<X509> holdCertificate(X509* certificate) { return {certificate, X509_free}; }

// Files in use carry 2 048 (OpenSSL, Windows) to some tens of thousands of
// MAC iterations; a million already takes close to a second on a modest
// machine, and a file may ask for two thousand times more.
constexpr long MaxMacIterations = 1'000'000;

void refuseCostlyMac(const PKCS12* p12) {
    const ASN1_INTEGER* iterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, p12);
    // Absent, zero or past a long (read as -1), OpenSSL runs one iteration.
    const long count = iterations ? ASN1_INTEGER_get(iterations) : 1;
    if (count <= MaxMacIterations) return;
    throw Pkcs12Refused(
        u"O arquivo do certificado pede %1 repetições para conferir a senha, mais que as %2 aceitas: "
        u"ele foi recusado sem tentar a senha."_s.arg(count)
            .arg(MaxMacIterations));
}

// The key and certificates of a file without a MAC, read bag by bag: the
// library's parse insists on a MAC whenever a password is given. The
// password is proved by the encrypted parts opening with it.
bool parseWithoutMac(PKCS12* p12, const QByteArray& secret, EVP_PKEY** key, X509** certificate,
                     STACK_OF(X509)** others) {
    STACK_OF(PKCS7)* safes = PKCS12_unpack_authsafes(p12);
    if (!safes) return false;
    const char* pass = secret.constData();
    const int passLength = int(secret.size());
    bool opened = true;
    std::vector<X509*> certificates;
    for (int i = 0; opened && i < sk_PKCS7_num(safes); ++i) {
        PKCS7* safe = sk_PKCS7_value(safes, i);
        const int kind = OBJ_obj2nid(safe->type);
        STACK_OF(PKCS12_SAFEBAG)* bags = kind == NID_pkcs7_data        ? PKCS12_unpack_p7data(safe)
                                         : kind == NID_pkcs7_encrypted ? PKCS12_unpack_p7encdata(safe, pass, passLength)
                                                                       : nullptr;
        if (!bags) {
            opened = false;
            break;
        }
        for (int j = 0; opened && j < sk_PKCS12_SAFEBAG_num(bags); ++j) {
            const PKCS12_SAFEBAG* bag = sk_PKCS12_SAFEBAG_value(bags, j);
            switch (PKCS12_SAFEBAG_get_nid(bag)) {
            case NID_pkcs8ShroudedKeyBag:
                if (PKCS8_PRIV_KEY_INFO* info = PKCS12_decrypt_skey(bag, pass, passLength)) {
                    if (!*key) *key = EVP_PKCS82PKEY(info);
                    PKCS8_PRIV_KEY_INFO_free(info);
                } else {
                    opened = false;
                }
                break;
            case NID_keyBag:
                if (!*key) *key = EVP_PKCS82PKEY(PKCS12_SAFEBAG_get0_p8inf(bag));
                break;
            case NID_certBag:
                if (X509* c = PKCS12_SAFEBAG_get1_cert(bag)) certificates.push_back(c);
                break;
            default:
                break;
            }
        }
        sk_PKCS12_SAFEBAG_pop_free(bags, PKCS12_SAFEBAG_free);
    }
    sk_PKCS7_pop_free(safes, PKCS7_free);
    // The certificate is the key's; the others come after it.
    *others = sk_X509_new_null();
    for (X509* c : certificates) {
        if (opened && *key && !*certificate && X509_check_private_key(c, *key) == 1) *certificate = c;
        else if (opened) sk_X509_push(*others, c);
        else X509_free(c);
    }
    if (!opened) {
        EVP_PKEY_free(*key);
        *key = nullptr;
        sk_X509_free(*others);
        *others = nullptr;
    }
    return opened;
}

}  // namespace

Pkcs12Bundle::ReadResult Pkcs12Bundle::read(const QByteArray& data, const QString& password, Pkcs12Bundle& bundle) {
    loadOpenSslProviders();
    bundle = Pkcs12Bundle();
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &bytes, data.size()), PKCS12_free);
    if (!p12) return ReadResult::NotPkcs12;
    refuseCostlyMac(p12.get());

    const QByteArray secret = password.toUtf8();
    // An empty password may have been written as no password at all.
    const char* pass = secret.constData();
    // Some issuing tools write no MAC: then the password is proved by
    // opening the encrypted contents, which the parse below does.
    bundle.integrityChecked_ = PKCS12_mac_present(p12.get()) == 1;
    if (bundle.integrityChecked_ && !PKCS12_verify_mac(p12.get(), pass, int(secret.size()))) {
        if (!secret.isEmpty() || !PKCS12_verify_mac(p12.get(), nullptr, 0)) return ReadResult::WrongPassword;
        pass = nullptr;
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* others = nullptr;
    const bool parsed = bundle.integrityChecked_ ? PKCS12_parse(p12.get(), pass, &key, &certificate, &others) == 1
                                                 : parseWithoutMac(p12.get(), secret, &key, &certificate, &others);
    if (!parsed) {
        bundle = Pkcs12Bundle();
        return ReadResult::WrongPassword;
    }
    bundle.key_ = std::shared_ptr<EVP_PKEY>(key, EVP_PKEY_free);
    bundle.certificate_ = holdCertificate(certificate);
    for (int i = 0; i < sk_X509_num(others); ++i) bundle.others_.push_back(holdCertificate(sk_X509_value(others, i)));
    sk_X509_free(others);
    // A file of certificates only: the first one stands for the file.
    if (!bundle.certificate_ && !bundle.others_.empty()) {
        bundle.certificate_ = bundle.others_.front();
        bundle.others_.erase(bundle.others_.begin());
    }
    return bundle.certificate_ ? ReadResult::Ok : ReadResult::NoCertificate;
}

QByteArray Pkcs12Bundle::write(EVP_PKEY* key, X509* certificate, const std::vector<X509*>& chain,
                               const QString& password) {
    loadOpenSslProviders();
    STACK_OF(X509)* others = sk_X509_new_null();
    for (X509* c : chain) sk_X509_push(others, c);
    const QByteArray secret = password.toUtf8();
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(secret.constData(), nullptr, key, certificate, others, 0, 0, 0, 0, 0), PKCS12_free);
    sk_X509_free(others);
    if (!p12) return {};
    unsigned char* out = nullptr;
    const int size = i2d_PKCS12(p12.get(), &out);
    if (size <= 0) return {};
    QByteArray result(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return result;
}

std::vector<X509*> Pkcs12Bundle::certificates() const {
    std::vector<X509*> all;
    if (certificate_) all.push_back(certificate_.get());
    for (const auto& c : others_) all.push_back(c.get());
    return all;
}

std::vector<X509*> Pkcs12Bundle::chain() const {
    std::vector<X509*> issuers;
    X509* current = certificate_.get();
    while (current && X509_check_issued(current, current) != X509_V_OK) {
        X509* issuer = nullptr;
        for (const auto& candidate : others_) {
            const bool seen = std::find(issuers.begin(), issuers.end(), candidate.get()) != issuers.end();
            if (!seen && candidate.get() != current && X509_check_issued(candidate.get(), current) == X509_V_OK) {
                issuer = candidate.get();
                break;
            }
        }
        if (issuer) issuers.push_back(issuer);
        current = issuer;
    }
    return issuers;
}
