/*
 * Keeps PFX files on disk under thumbprint names, and their passwords, encrypted, in one ini file
 * shared by the stores of a root. install() proves the password by opening the data and then
 * writes both; open() reads both back and parses them again. Entry names given by callers go
 * through entryPath(), which throws for a malformed one. Call setRoot() before constructing a
 * store: the constructor fixes the store's folder, while the passwords file follows the current
 * root.
 */
#include "platform/security/certificatestore.h"

#include "platform/settings/inifile.h"
#include "platform/settings/protectedstore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>
#include <openssl/x509.h>

using namespace Qt::StringLiterals;

namespace {

constexpr QStringView PasswordsSection = u"Senhas";

QString& rootFolder() {
    static QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + u"/certificados"_s;
    return folder;
}

QString thumbprint(X509* certificate) {
    unsigned char* der = nullptr;
    // With a null pointer i2d_X509 allocates the buffer itself; the QByteArray copies it, so it
    // can be freed before hashing.
    const int size = i2d_X509(certificate, &der);
    const QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex().toUpper());
}

// Entry names come from this store's own listing or from a thumbprint; any
// other text must not reach a path.
bool isEntryName(const QString& entry) {
    // A SHA-1 is 20 bytes, so 40 hex digits; lower-case letters are refused because thumbprint()
    // writes upper case.
    if (entry.size() != 40) return false;
    for (QChar c : entry)
        if (!c.isDigit() && !(c >= u'A' && c <= u'F')) return false;
    return true;
}

}  // namespace

QString CertificateStore::root() { return rootFolder(); }

void CertificateStore::setRoot(const QString& folder) { rootFolder() = folder; }

CertificateStore::CertificateStore(const QString& location, const QString& name)
    : folder_(root() + u'/' + location + u'/' + name), key_(location + u'/' + name) {}

QString CertificateStore::passwordsFile() const { return root() + u"/senhas.ini"_s; }

QString CertificateStore::entryPath(const QString& entry) const {
    if (!isEntryName(entry)) throw CertificateStoreError(u"Certificado não encontrado no repositório: "_s + entry);
    return folder_ + u'/' + entry + u".pfx"_s;
}

QString CertificateStore::install(const QByteArray& pfx, const QString& password) {
    Pkcs12Bundle bundle;
    switch (Pkcs12Bundle::read(pfx, password, bundle)) {
    case Pkcs12Bundle::ReadResult::Ok:
        break;
    case Pkcs12Bundle::ReadResult::WrongPassword:
        throw CertificateStoreError(u"Senha do certificado incorreta"_s);
    // NotPkcs12 and NoCertificate both end here.
    default:
        throw CertificateStoreError(u"O arquivo informado não é um certificado PFX válido"_s);
    }
    const QString entry = thumbprint(bundle.certificate());
    if (!QDir().mkpath(folder_)) throw CertificateStoreError(u"Não foi possível criar a pasta "_s + folder_);

    ProtectedStore secrets(root());
    // Written before the PFX, so that an entry appears in entries() only once its password is
    // stored.
    IniFile(passwordsFile()).writeString(PasswordsSection, key_ + u'/' + entry, secrets.protect(password));
    // The same certificate gives the same thumbprint, so installing it again replaces its file;
    // QSaveFile leaves the old one in place unless commit() succeeds.
    QSaveFile file(entryPath(entry));
    if (!file.open(QIODevice::WriteOnly) || file.write(pfx) != pfx.size() || !file.commit())
        throw CertificateStoreError(u"Não foi possível gravar o certificado em "_s + folder_);
    return entry;
}

void CertificateStore::remove(const QString& entry) {
    // A malformed name throws here, before anything is deleted; a file already gone is ignored and
    // its password is still dropped.
    QFile::remove(entryPath(entry));
    IniFile(passwordsFile()).deleteKey(PasswordsSection, key_ + u'/' + entry);
}

QStringList CertificateStore::entries() const {
    QStringList names;
    for (const QString& file : QDir(folder_).entryList({u"*.pfx"_s}, QDir::Files, QDir::Name)) {
        // Drops ".pfx"; files whose remaining name is not a thumbprint are left out, as
        // entryPath() would refuse them.
        const QString name = file.chopped(4);
        if (isEntryName(name)) names << name;
    }
    return names;
}

QByteArray CertificateStore::pfxData(const QString& entry) const {
    QFile file(entryPath(entry));
    if (!file.open(QIODevice::ReadOnly))
        throw CertificateStoreError(u"Certificado não encontrado no repositório: "_s + entry);
    return file.readAll();
}

QString CertificateStore::password(const QString& entry) const {
    entryPath(entry);  // refuses a name that is not an entry's
    const QString stored = IniFile(passwordsFile()).readString(PasswordsSection, key_ + u'/' + entry);
    return ProtectedStore(root()).reveal(stored);
}

Pkcs12Bundle CertificateStore::open(const QString& entry) const {
    Pkcs12Bundle bundle;
    if (Pkcs12Bundle::read(pfxData(entry), password(entry), bundle) != Pkcs12Bundle::ReadResult::Ok)
        throw CertificateStoreError(u"Não foi possível abrir o certificado do repositório: "_s + entry);
    return bundle;
}
