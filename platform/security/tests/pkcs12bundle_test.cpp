// A certificate file that asks for an absurd number of MAC iterations is
// refused before any password is tried, whatever the password; one without a
// MAC is proved by its password opening its contents.
#include "platform/security/pkcs12bundle.h"
#include "platform/security/tests/testcertificates.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <climits>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

namespace {

QByteArray derOf(PKCS12* p12) {
    unsigned char* out = nullptr;
    const int size = i2d_PKCS12(p12, &out);
    QByteArray der(reinterpret_cast<const char*>(out), size);
    OPENSSL_free(out);
    return der;
}

// The PKCS#12 of the certificate whose MAC data claims `iterations`; the MAC
// itself is not computed (that is what would take a quarter of an hour).
QByteArray pfxWithMacIterations(const TestCertificate& certificate, int iterations) {
    const QByteArray pfx = makeTestPfx(certificate, nullptr, u"senha"_s);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pfx.constData());
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &bytes, pfx.size()), PKCS12_free);
    EXPECT_TRUE(p12);
    unsigned char salt[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(PKCS12_setup_mac(p12.get(), iterations, salt, sizeof salt, EVP_sha256()), 1);
    return derOf(p12.get());
}

TEST(Pkcs12Bundle, CostlyMacIsRefusedAtOnceWithoutTryingThePassword) {
    const TestCertificate ca = makeTestCa();
    const TestCertificate certificate = makeTestCertificate(ca, certificateFields(u"EMPRESA TESTE LTDA"_s));
    Pkcs12Bundle bundle;
    ASSERT_EQ(Pkcs12Bundle::read(makeTestPfx(certificate, nullptr, u"senha"_s), u"senha"_s, bundle),
              Pkcs12Bundle::ReadResult::Ok);

    const QByteArray costly = pfxWithMacIterations(certificate, INT_MAX);
    for (const QString& password : {u"senha"_s, u"errada"_s, QString()}) {
        QElapsedTimer timer;
        timer.start();
        try {
            Pkcs12Bundle::read(costly, password, bundle);
            ADD_FAILURE() << "read";
        } catch (const Pkcs12Refused& refused) {
            EXPECT_NE(QString::fromUtf8(refused.what()).indexOf(u"2147483647"_s), -1) << refused.what();
        }
        EXPECT_LT(timer.elapsed(), 1000);
        EXPECT_TRUE(bundle.isEmpty());
    }
    // A count within reach is checked as usual.
    EXPECT_EQ(Pkcs12Bundle::read(pfxWithMacIterations(certificate, 4096), u"senha"_s, bundle),
              Pkcs12Bundle::ReadResult::WrongPassword);
}

// What `openssl pkcs12 -export -nomac` writes: the certificate in the clear,
// the key encrypted, no MAC.
QByteArray pfxFromOpensslWithoutMac(const TestCertificate& certificate, const char* password) {
    QTemporaryDir dir;
    writeTestFile(dir.filePath(u"cert.pem"_s), certificate.pem());
    writeTestFile(dir.filePath(u"key.pem"_s), certificate.keyPem());
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-nomac"_s, u"-in"_s, dir.filePath(u"cert.pem"_s),
                                 u"-inkey"_s, dir.filePath(u"key.pem"_s), u"-out"_s, dir.filePath(u"sem-mac.pfx"_s),
                                 u"-passout"_s, u"pass:"_s + QLatin1String(password)});
    EXPECT_TRUE(openssl.waitForFinished(30000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    QFile file(dir.filePath(u"sem-mac.pfx"_s));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return file.readAll();
}

// The same made by the library with the certificates encrypted too.
QByteArray pfxFromLibraryWithoutMac(const TestCertificate& certificate, const char* password) {
    std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(
        PKCS12_create(password, nullptr, certificate.key.get(), certificate.certificate.get(), nullptr, 0, 0, 0, -1, 0),
        PKCS12_free);
    EXPECT_TRUE(p12);
    return derOf(p12.get());
}

TEST(Pkcs12Bundle, FileWithoutMacOpensWithItsPasswordAndSaysItHasNoIntegrityCheck) {
    const TestCertificate ca = makeTestCa();
    const TestCertificate certificate = makeTestCertificate(ca, certificateFields(u"EMPRESA TESTE LTDA"_s));
    for (const auto make : {pfxFromOpensslWithoutMac, pfxFromLibraryWithoutMac}) {
        const QByteArray pfx = make(certificate, "senha123");
        {
            const auto* bytes = reinterpret_cast<const unsigned char*>(pfx.constData());
            std::unique_ptr<PKCS12, decltype(&PKCS12_free)> p12(d2i_PKCS12(nullptr, &bytes, pfx.size()), PKCS12_free);
            ASSERT_TRUE(p12);
            EXPECT_EQ(PKCS12_mac_present(p12.get()), 0);
        }
        Pkcs12Bundle bundle;
        ASSERT_EQ(Pkcs12Bundle::read(pfx, u"senha123"_s, bundle), Pkcs12Bundle::ReadResult::Ok);
        EXPECT_TRUE(bundle.key());
        EXPECT_EQ(X509_cmp(bundle.certificate(), certificate.certificate.get()), 0);
        EXPECT_FALSE(bundle.integrityChecked());
        for (const QString& wrong : {u"outra"_s, QString()}) {
            EXPECT_EQ(Pkcs12Bundle::read(pfx, wrong, bundle), Pkcs12Bundle::ReadResult::WrongPassword);
            EXPECT_TRUE(bundle.isEmpty());
        }
    }
    Pkcs12Bundle bundle;
    ASSERT_EQ(Pkcs12Bundle::read(makeTestPfx(certificate, nullptr, u"senha123"_s), u"senha123"_s, bundle),
              Pkcs12Bundle::ReadResult::Ok);
    EXPECT_TRUE(bundle.integrityChecked());
}

}  // namespace
