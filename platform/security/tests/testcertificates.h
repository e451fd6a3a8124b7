#pragma once
// Certificates made at test time with OpenSSL: a CA and the certificates it
// issues, with ICP-Brasil-style subjects and alternative names.

#include <QByteArray>
#include <QString>
#include <memory>
#include <openssl/types.h>

using namespace Qt::StringLiterals;

struct TestCertificate {
    std::shared_ptr<EVP_PKEY> key;
    std::shared_ptr<X509> certificate;

    QByteArray der() const;
    QByteArray pem() const;
    QByteArray keyPem() const;
};

struct TestCertificateFields {
    QString commonName;  // "EMPRESA TESTE LTDA:11222333000181"
    QString serialHex = u"4A1B2C3D5E6F"_s;
    QString subjectAltName;  // OpenSSL form, e.g. "otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"
    QString notBefore = u"240101000000Z"_s;  // ASN.1 time text
    QString notAfter = u"300101000000Z"_s;
};

inline TestCertificateFields certificateFields(const QString& commonName, const QString& serialHex = u"4A1B2C3D5E6F"_s,
                                               const QString& subjectAltName = {},
                                               const QString& notAfter = u"300101000000Z"_s,
                                               const QString& notBefore = u"240101000000Z"_s) {
    TestCertificateFields fields;
    fields.notBefore = notBefore;
    fields.commonName = commonName;
    fields.serialHex = serialHex;
    fields.subjectAltName = subjectAltName;
    fields.notAfter = notAfter;
    return fields;
}

TestCertificate makeTestCa(const QString& commonName = u"AC TESTE RFB v5"_s);
TestCertificate makeTestCertificate(const TestCertificate& ca, const TestCertificateFields& fields);
// PKCS#12 of the certificate with its key and the CA (null CA: no chain; no key: certificate only).
QByteArray makeTestPfx(const TestCertificate& certificate, const TestCertificate* ca, const QString& password,
                       bool withKey = true);
void writeTestFile(const QString& path, const QByteArray& data);
