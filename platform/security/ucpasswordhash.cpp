/*
 * Turns a password into a salted PBKDF2 text and checks a typed password against one. hash joins
 * scheme, iteration count, salt and derived key with '$'; matches splits the text again and
 * repeats the derivation with the count and salt found in it. Both go through derive, so a change
 * there makes passwords already stored stop matching.
 */
#include "platform/security/ucpasswordhash.h"

#include <QStringList>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace ucpassword {
namespace {

const QString scheme = u"pbkdf2-sha256"_s;
constexpr int saltBytes = 16;
constexpr int hashBytes = 32;

QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    const QByteArray secret = password.toUtf8();
    QByteArray out(hashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(secret.constData(), int(secret.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                          EVP_sha256(), int(out.size()), reinterpret_cast<unsigned char*>(out.data())) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

}  // namespace

QString hash(const QString& password, int iterations) {
    QByteArray salt(saltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), int(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a password salt");
    return QStringList{scheme, QString::number(iterations), QString::fromLatin1(salt.toBase64()),
                       QString::fromLatin1(derive(password, salt, iterations).toBase64())}
        .join(u'$');
}

bool matches(const QString& stored, const QString& password) {
    const QStringList parts = stored.split(u'$');
    if (parts.size() != 4 || parts[0] != scheme) return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // The count comes from the stored text, so hashes made with another count still match after
    // the default changes.
    if (!ok || iterations < 1) return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2].toLatin1());
    const QByteArray expected = QByteArray::fromBase64(parts[3].toLatin1());
    // fromBase64 skips invalid characters instead of failing, so damaged text shows up here as a
    // wrong length.
    if (salt.isEmpty() || expected.size() != hashBytes) return false;
    const QByteArray actual = derive(password, salt, iterations);
    // The comparison takes the same time wherever the bytes differ; both arrays hold hashBytes
    // bytes by now.
    return CRYPTO_memcmp(actual.constData(), expected.constData(), hashBytes) == 0;
}

}  // namespace ucpassword
