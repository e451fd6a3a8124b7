#pragma once
// The installation's certificate store, in place of the system's: one folder
// of PFX files per store, "<root>/<location>/<store name>". Each certificate
// is kept as "<SHA-1 thumbprint>.pfx"; its password is kept encrypted through
// the protected store (file "senhas.ini" and the key file in the root), never
// in the clear.

#include "platform/security/pkcs12bundle.h"

#include <QString>
#include <QStringList>
#include <stdexcept>

class CertificateStoreError : public std::runtime_error {
public:
    explicit CertificateStoreError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

class CertificateStore {
public:
    // The root of every store of this installation; the program's data folder
    // + "/certificados" until set.
    static QString root();
    static void setRoot(const QString& folder);

    // The store `name` ("My") at `location` ("CurrentUser", "LocalMachine").
    CertificateStore(const QString& location, const QString& name);

    QString folder() const { return folder_; }

    // Installs PFX data opened with the password (keys may be absent: a
    // certificate alone is listed too) and returns the entry's name.
    // Throws CertificateStoreError for data that is not PKCS#12 or a wrong password.
    QString install(const QByteArray& pfx, const QString& password);
    void remove(const QString& entry);

    // The entries in a fixed order (by name).
    QStringList entries() const;
    QByteArray pfxData(const QString& entry) const;
    QString password(const QString& entry) const;
    // The entry opened; throws CertificateStoreError when it cannot be.
    Pkcs12Bundle open(const QString& entry) const;

private:
    QString passwordsFile() const;
    QString entryPath(const QString& entry) const;

    QString folder_;
    QString key_;  // the entry's key in the passwords file is "<location>/<name>/<entry>"
};
