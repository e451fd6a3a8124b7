/*
 * Issues X.509 certificates with OpenSSL and exports them as DER, PEM or PKCS#12. makeTestCa() and
 * makeTestCertificate() both end in issue(), which takes a key from a small pool, fills in the
 * fields, adds the extensions and signs last. A null CA there means self-signed. OpenSSL failures
 * caught by check(), and failed file writes, surface as std::runtime_error.
 */
#include "platform/security/tests/testcertificates.h"

#include "platform/security/pkcs12bundle.h"

#include <QFile>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// Making an RSA key costs more than most tests that use one. A process makes
// a few and hands them out in turn, so any few certificates made one after
// the other (a CA, the certificates it issues, a stranger's CA) still have
// keys of their own.
std::shared_ptr<EVP_PKEY> newKey() {
    constexpr std::size_t distinctKeys = 8;
    static std::mutex guard;
    static std::vector<std::shared_ptr<EVP_PKEY>> made;
    static std::size_t handedOut = 0;
    const std::lock_guard lock(guard);
    // Goes round the pool: calls 0 to 7 get indexes 0 to 7 and make a key, while call 8 gets index
    // 0 and shares the first key again. The index equals the size just while the pool is filling,
    // so no more than eight are made.
    const std::size_t index = handedOut++ % distinctKeys;
    if (index == made.size()) made.emplace_back(EVP_RSA_gen(2048), EVP_PKEY_free);
    return made[index];
}

// OpenSSL reports failure as 0 or, in some calls, a negative number. X509_sign() returns the
// signature's size on success, so a test for exactly 1 would reject it.
void check(int ok, const char* what) {
    if (ok <= 0) throw std::runtime_error(what);
}

X509_NAME* subject(const QString& commonName) {
    X509_NAME* name = X509_NAME_new();
    auto add = [&](const char* field, const QString& value) {
        const QByteArray utf8 = value.toUtf8();
        check(X509_NAME_add_entry_by_txt(name, field, MBSTRING_UTF8,
                                         reinterpret_cast<const unsigned char*>(utf8.constData()), -1, -1, 0),
              field);
    };
    add("C", u"BR"_s);
    add("O", u"ICP-Brasil"_s);
    add("OU", u"Certificado PJ A1"_s);
    add("CN", commonName);
    return name;
}

TestCertificate issue(const TestCertificate* ca, const QString& commonName, const TestCertificateFields& fields) {
    TestCertificate made{newKey(), std::shared_ptr<X509>(X509_new(), X509_free)};
    X509* x = made.certificate.get();
    // The field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    check(X509_set_version(x, 2), "version");
    BIGNUM* serial = nullptr;
    check(BN_hex2bn(&serial, fields.serialHex.toLatin1().constData()), "serial");
    BN_to_ASN1_INTEGER(serial, X509_get_serialNumber(x));
    BN_free(serial);
    check(ASN1_TIME_set_string(X509_getm_notBefore(x), fields.notBefore.toLatin1().constData()), "notBefore");
    check(ASN1_TIME_set_string(X509_getm_notAfter(x), fields.notAfter.toLatin1().constData()), "notAfter");
    X509_NAME* name = subject(commonName);
    X509_set_subject_name(x, name);
    // Both setters copy the name, which is why it can be freed right after. Without a CA the
    // subject is its own issuer.
    X509_set_issuer_name(x, ca ? X509_get_subject_name(ca->certificate.get()) : name);
    X509_NAME_free(name);
    check(X509_set_pubkey(x, made.key.get()), "pubkey");

    X509V3_CTX ctx;
    X509V3_set_ctx(&ctx, ca ? ca->certificate.get() : x, x, nullptr, nullptr, 0);
    auto extension = [&](int nid, const QString& value) {
        // Built from text in OpenSSL's configuration syntax; X509_add_ext() stores a copy, so the
        // local one is freed.
        X509_EXTENSION* ext = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, value.toLatin1().constData());
        check(ext != nullptr, "extension");
        X509_add_ext(x, ext, -1);
        X509_EXTENSION_free(ext);
    };
    extension(NID_basic_constraints, ca ? u"CA:FALSE"_s : u"critical,CA:TRUE"_s);
    if (!fields.subjectAltName.isEmpty()) extension(NID_subject_alt_name, fields.subjectAltName);
    // The signature covers the fields and extensions above, so changing one of them after this
    // would invalidate it.
    check(X509_sign(x, ca ? ca->key.get() : made.key.get(), EVP_sha256()), "sign");
    return made;
}

}  // namespace

QByteArray TestCertificate::der() const {
    unsigned char* out = nullptr;
    const int size = i2d_X509(certificate.get(), &out);
    QByteArray bytes(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return bytes;
}

QByteArray TestCertificate::pem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(bio, certificate.get());
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // `data` points into the BIO's own memory, so it is copied before BIO_free().
    QByteArray text(data, int(size));
    BIO_free(bio);
    return text;
}

QByteArray TestCertificate::keyPem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    // A null cipher writes the key unencrypted, so no password is needed to read it.
    PEM_write_bio_PrivateKey(bio, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    QByteArray text(data, int(size));
    BIO_free(bio);
    return text;
}

TestCertificate makeTestCa(const QString& commonName) {
    TestCertificateFields fields;
    fields.serialHex = u"01"_s;
    // Five years past the default, so the CA outlives certificates issued with the default end.
    fields.notAfter = u"350101000000Z"_s;
    return issue(nullptr, commonName, fields);
}

TestCertificate makeTestCertificate(const TestCertificate& ca, const TestCertificateFields& fields) {
    return issue(&ca, fields.commonName, fields);
}

QByteArray makeTestPfx(const TestCertificate& certificate, const TestCertificate* ca, const QString& password,
                       bool withKey) {
    std::vector<X509*> chain;
    if (ca) chain.push_back(ca->certificate.get());
    return Pkcs12Bundle::write(withKey ? certificate.key.get() : nullptr, certificate.certificate.get(), chain,
                               password);
}

void writeTestFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    // A short write counts as a failure too, so a truncated file does not go unnoticed.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}
