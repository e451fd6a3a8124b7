#pragma once
// Secrets kept in settings files (certificate, e-mail and database
// passwords) are stored encrypted: AES-256-GCM with a fresh random 96-bit
// nonce per value, as text "enc:v1:" + base64(nonce | ciphertext | tag), so
// a protected value fits in an INI value. The key is 32 random bytes in a key
// file in the folder given to the constructor, created on first use with
// mode 0600; a key file that is not the program user's own or that others
// may read or write is refused.
//
// The key is kept in the object once read: use one object per thread.
//
// Errors (missing or unsafe key file, a value altered or made with another
// key) raise ProtectedStoreError; a secret never appears in a message.

#include <QByteArray>
#include <QString>
#include <stdexcept>

class ProtectedStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class ProtectedStore {
public:
    static constexpr auto KeyFileName = "protected-store.key";

    // `folder` holds the key file; nothing is read or created until first use.
    explicit ProtectedStore(QString folder);
    ~ProtectedStore();
    ProtectedStore(const ProtectedStore&) = delete;
    ProtectedStore& operator=(const ProtectedStore&) = delete;

    QString keyFilePath() const;

    // Encrypts `plain`, creating the key file when there is none.
    QString protect(QStringView plain);
    // Decrypts a protected value; a value without the prefix is a legacy plain
    // one and comes back as it is.
    QString reveal(QStringView stored) const;

    static bool isProtected(QStringView stored);

private:
    const QByteArray& key(bool createWhenMissing) const;

    QString folder_;
    mutable QByteArray key_;
};
