/*
 * Encrypts single strings with AES-256-GCM into prefixed base64 text and turns such text back.
 * Both directions get the key through key(), which gives the copy held in the object or goes to
 * the key file; only protect() lets it create that file. encrypt() and decrypt() share one byte
 * layout, nonce, ciphertext, tag, and the same associated data, so they must change together. The
 * failures checked for here end in fail(), which throws ProtectedStoreError with a Portuguese
 * message.
 */
#include "platform/settings/protectedstore.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Values already stored begin with this text; with another prefix reveal() would hand them back as
// plain ones, still encrypted.
constexpr QStringView Prefix = u"enc:v1:";
// Covered by the tag but not stored: both directions feed it in, and a different value here makes
// the tag check of every existing value fail.
constexpr QByteArrayView AssociatedData = "enc:v1";
constexpr int KeySize = 32;
// GCM's default nonce length in OpenSSL, so neither direction has to set a length on the context.
constexpr int NonceSize = 12;
constexpr int TagSize = 16;

[[noreturn]] void fail(const QString& message) { throw ProtectedStoreError(message.toStdString()); }

// Reads errno, so it must run before any other call that may change it.
QString systemError() { return QString::fromLocal8Bit(std::strerror(errno)); }

// Closes a POSIX descriptor on every way out.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

// The key from an existing key file, after checking that only the program's
// user can reach it; nothing when there is no file.
std::optional<QByteArray> readKeyFile(const QString& path) {
    const QByteArray nativePath = QFile::encodeName(path);
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link; O_CLOEXEC
    // keeps the descriptor out of programs started with exec.
    Descriptor file{::open(nativePath.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC)};
    if (file.fd < 0) {
        // Only a missing file counts as "no key". Any other error throws, so key() never goes on
        // to create a key where one exists but cannot be opened.
        if (errno == ENOENT) return std::nullopt;
        fail(u"Não foi possível abrir o arquivo de chave %1: %2"_s.arg(path, systemError()));
    }
    // The checks use the open descriptor, not the path, so they apply to the very file read below
    // even if the path is replaced meanwhile.
    struct stat info {};
    if (::fstat(file.fd, &info) != 0 || !S_ISREG(info.st_mode))
        fail(u"O arquivo de chave %1 não é um arquivo comum."_s.arg(path));
    if (info.st_uid != ::geteuid())
        fail(u"O arquivo de chave %1 pertence a outro usuário; ele deve pertencer ao usuário do programa."_s.arg(path));
    // Any group or other bit refuses the file: 0640 leaves 040 and is refused, 0600 and 0400 leave
    // 0 and pass.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(
            u"O arquivo de chave %1 tem permissões %2 e pode ser acessado por outros usuários; "
            "ele deve ser acessível só ao usuário do programa (chmod 600 %1)."_s.arg(
                path, QString::number(info.st_mode & 0777, 8)));
    // One byte more than a key, so that a longer file shows: 33 bytes or more read as 33 and are
    // refused, exactly 32 pass.
    QByteArray key(KeySize + 1, Qt::Uninitialized);
    const ssize_t size = ::read(file.fd, key.data(), key.size());
    if (size != KeySize) {
        OPENSSL_cleanse(key.data(), key.size());
        fail(u"O arquivo de chave %1 está corrompido."_s.arg(path));
    }
    key.truncate(KeySize);
    return key;
}

// Writes a new random key to a private temporary file and links it into
// place, so no reader ever sees a partial key; when another process got
// there first, its key is the one used.
QByteArray createKeyFile(const QString& path) {
    QByteArray key(KeySize, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), KeySize) != 1)
        fail(u"Não foi possível gerar a chave dos dados protegidos."_s);
    // In the key file's own folder, because link() cannot cross file systems. mkstemp() replaces
    // the X's in this buffer, which then holds the real name.
    QByteArray temporary = QFile::encodeName(path) + ".XXXXXX";
    Descriptor file{::mkstemp(temporary.data())};  // created with mode 0600
    if (file.fd < 0) fail(u"Não foi possível criar o arquivo de chave %1: %2"_s.arg(path, systemError()));
    // The key must be on disk before it gets its final name; values encrypted with a key lost in a
    // crash could not be read again.
    const bool written = ::write(file.fd, key.constData(), KeySize) == KeySize && ::fsync(file.fd) == 0;
    // Unlike rename(), link() fails with EEXIST instead of replacing an existing file, so the
    // first process to link wins.
    const bool linked = written && ::link(temporary.constData(), QFile::encodeName(path).constData()) == 0;
    // Saved now because unlink() may overwrite errno.
    const int linkError = errno;
    ::unlink(temporary.constData());
    if (linked) return key;
    OPENSSL_cleanse(key.data(), key.size());
    // The other process's key goes through the same checks as any key file. If it has vanished
    // again, the error below is raised.
    if (written && linkError == EEXIST) {
        if (auto existing = readKeyFile(path)) return *existing;
    }
    // systemError() reads errno, so the saved value is put back first.
    errno = linkError;
    fail(u"Não foi possível criar o arquivo de chave %1: %2"_s.arg(path, systemError()));
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

CipherContext newContext() {
    CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!context) fail(u"Não foi possível iniciar a cifra dos dados protegidos."_s);
    return context;
}

const unsigned char* bytesOf(QByteArrayView data) { return reinterpret_cast<const unsigned char*>(data.data()); }

// Returns nonce, ciphertext and tag in one array. GCM keeps the length of the text: 5 bytes give
// 12 + 5 + 16 = 33, with the ciphertext at 12 and the tag at 17.
QByteArray encrypt(const QByteArray& key, QByteArrayView plain) {
    QByteArray sealed(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    auto* cipherText = nonce + NonceSize;
    int length = 0, finalLength = 0;
    const CipherContext context = newContext();
    // The order is fixed by EVP: associated data (null output) before the text, and the tag only
    // after the final step. The second update overwrites `length`, so it then counts ciphertext
    // alone.
    const bool ok =
        RAND_bytes(nonce, NonceSize) == 1 &&
        EVP_EncryptInit_ex2(context.get(), EVP_aes_256_gcm(), bytesOf(key), nonce, nullptr) == 1 &&
        EVP_EncryptUpdate(context.get(), nullptr, &length, bytesOf(AssociatedData), int(AssociatedData.size())) == 1 &&
        EVP_EncryptUpdate(context.get(), cipherText, &length, bytesOf(plain), int(plain.size())) == 1 &&
        EVP_EncryptFinal_ex(context.get(), cipherText + length, &finalLength) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, TagSize, cipherText + plain.size()) == 1;
    if (!ok) fail(u"Não foi possível cifrar o valor protegido."_s);
    return sealed;
}

// `sealed` must hold at least 28 bytes, nonce and tag; reveal() checks this, as a shorter one
// would make plainSize negative.
QByteArray decrypt(const QByteArray& key, QByteArrayView sealed) {
    const qsizetype plainSize = sealed.size() - NonceSize - TagSize;
    const auto* nonce = bytesOf(sealed);
    const auto* cipherText = nonce + NonceSize;
    // A copy, because the control call takes a non-const pointer.
    QByteArray tag = sealed.sliced(NonceSize + plainSize).toByteArray();
    QByteArray plain(plainSize, Qt::Uninitialized);
    auto* out = reinterpret_cast<unsigned char*>(plain.data());
    int length = 0, finalLength = 0;
    const CipherContext context = newContext();
    // The tag has to be set before the final step, which compares it. Until that step returns 1
    // the bytes in `out` are unverified and must not be returned.
    const bool ok =
        EVP_DecryptInit_ex2(context.get(), EVP_aes_256_gcm(), bytesOf(key), nonce, nullptr) == 1 &&
        EVP_DecryptUpdate(context.get(), nullptr, &length, bytesOf(AssociatedData), int(AssociatedData.size())) == 1 &&
        EVP_DecryptUpdate(context.get(), out, &length, cipherText, int(plainSize)) == 1 &&
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1 &&
        EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) == 1;
    if (!ok) {
        OPENSSL_cleanse(plain.data(), plain.size());
        fail(u"O valor protegido não pôde ser lido: ele foi alterado ou foi gravado com outra chave."_s);
    }
    return plain;
}

}  // namespace

ProtectedStore::ProtectedStore(QString folder) : folder_(std::move(folder)) {}

ProtectedStore::~ProtectedStore() {
    if (!key_.isEmpty()) OPENSSL_cleanse(key_.data(), key_.size());
}

QString ProtectedStore::keyFilePath() const { return QDir(folder_).filePath(QString::fromLatin1(KeyFileName)); }

// Case matters here: "ENC:V1:..." counts as a plain value.
bool ProtectedStore::isProtected(QStringView stored) { return stored.startsWith(Prefix); }

// The reference points at the member, so it lives as long as the object. A failed attempt leaves
// key_ empty and the next call tries the file again.
const QByteArray& ProtectedStore::key(bool createWhenMissing) const {
    if (!key_.isEmpty()) return key_;
    const QString path = keyFilePath();
    if (auto existing = readKeyFile(path)) {
        key_ = std::move(*existing);
    } else if (createWhenMissing) {
        key_ = createKeyFile(path);
    } else {
        // A newly made key could not open values that already exist, so reading reports the
        // missing file instead of creating one.
        fail(u"O arquivo de chave %1 não foi encontrado; sem ele os valores protegidos não podem ser lidos."_s.arg(
            path));
    }
    return key_;
}

QString ProtectedStore::protect(QStringView plain) {
    QByteArray bytes = plain.toUtf8();
    const QByteArray sealed = encrypt(key(true), bytes);
    OPENSSL_cleanse(bytes.data(), bytes.size());
    QString text = Prefix.toString();
    // The 33 bytes of a 5-byte text become 44 base64 characters, 51 with the prefix.
    text += QString::fromLatin1(sealed.toBase64());
    return text;
}

QString ProtectedStore::reveal(QStringView stored) const {
    if (!isProtected(stored)) return stored.toString();
    // Without the abort option Qt skips characters outside the base64 alphabet. toLatin1() turns
    // those beyond Latin-1 into "?", which is refused too.
    const auto decoded =
        QByteArray::fromBase64Encoding(stored.mid(Prefix.size()).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Exactly 28 bytes is allowed: that is an empty string, protected.
    if (!decoded || decoded.decoded.size() < NonceSize + TagSize)
        fail(u"O valor protegido está danificado e não pode ser lido."_s);
    QByteArray plain = decrypt(key(false), decoded.decoded);
    QString text = QString::fromUtf8(plain);
    OPENSSL_cleanse(plain.data(), plain.size());
    return text;
}
