/*
 * Exercises the certificate store on a temporary root, with certificates issued by a test CA. The
 * first test follows two entries from installation to removal and looks at the passwords file
 * itself. The second checks what the store refuses, and the third reads a PFX made by the openssl
 * command straight through Pkcs12Bundle, without a store.
 */
#include "platform/security/certificatestore.h"
#include "platform/security/tests/testcertificates.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

namespace {

class CertificateStoreTest : public testing::Test {
protected:
    // Runs before each test body, so stores built there take their folder from the temporary root
    // and not from the program's data folder.
    void SetUp() override { CertificateStore::setRoot(root.path()); }

    QTemporaryDir root;
    TestCertificate ca = makeTestCa();
    TestCertificate company = makeTestCertificate(ca, certificateFields(u"EMPRESA UM LTDA:11222333000181"_s));
};

TEST_F(CertificateStoreTest, InstalledCertificatesComeBackWithTheirPasswordsKeptEncrypted) {
    CertificateStore store(u"CurrentUser"_s, u"My"_s);
    const QByteArray pfx = makeTestPfx(company, &ca, u"s3nh@-forte"_s);
    const TestCertificate other =
        makeTestCertificate(ca, certificateFields(u"EMPRESA DOIS LTDA:11444777000161"_s, u"7B"_s));
    const QString first = store.install(pfx, u"s3nh@-forte"_s);
    // Packed without the CA, unlike the first, so both kinds of file pass through install().
    const QString second = store.install(makeTestPfx(other, nullptr, u"outra"_s), u"outra"_s);

    // entries() sorts by thumbprint, which has nothing to do with the order of installation.
    QStringList expected{first, second};
    expected.sort();
    EXPECT_EQ(store.entries(), expected);
    EXPECT_EQ(store.pfxData(first), pfx);
    EXPECT_EQ(store.password(first), u"s3nh@-forte"_s);
    EXPECT_EQ(store.password(second), u"outra"_s);
    const Pkcs12Bundle opened = store.open(first);
    EXPECT_NE(opened.key(), nullptr);
    EXPECT_EQ(X509_cmp(opened.certificate(), company.certificate.get()), 0);
    // The company's certificate was issued by the CA packed beside it, so the chain is that one
    // issuer.
    ASSERT_EQ(opened.chain().size(), 1u);
    EXPECT_EQ(X509_cmp(opened.chain().front(), ca.certificate.get()), 0);

    // The password is on disk only encrypted.
    QFile passwords(root.filePath(u"senhas.ini"_s));
    ASSERT_TRUE(passwords.open(QIODevice::ReadOnly));
    const QByteArray onDisk = passwords.readAll();
    EXPECT_FALSE(onDisk.contains("s3nh@-forte"));
    // The marker shows that a protected value was really written; an empty file would pass the
    // check above too.
    EXPECT_TRUE(onDisk.contains("enc:v1:"));

    store.remove(first);
    EXPECT_EQ(store.entries(), QStringList{second});
    // Another store of the same root is another folder.
    EXPECT_TRUE(CertificateStore(u"LocalMachine"_s, u"My"_s).entries().isEmpty());
}

TEST_F(CertificateStoreTest, RefusesWrongPasswordsDataThatIsNotPfxAndNamesOutsideTheStore) {
    CertificateStore store(u"CurrentUser"_s, u"My"_s);
    const QByteArray pfx = makeTestPfx(company, &ca, u"certa"_s);
    // Caught by hand because the message matters: data that is not a PFX throws the same type with
    // another text.
    try {
        store.install(pfx, u"errada"_s);
        FAIL() << "wrong password accepted";
    } catch (const CertificateStoreError& e) {
        EXPECT_STREQ(e.what(), "Senha do certificado incorreta");
    }
    EXPECT_THROW(store.install("not a pfx", u"x"_s), CertificateStoreError);
    // Both failures happen before install() writes anything.
    EXPECT_TRUE(store.entries().isEmpty());
    // Twelve characters, not 40, so the name is refused before a path is made; joined to the
    // folder it would have climbed to the root.
    EXPECT_THROW(store.pfxData(u"../../senhas"_s), CertificateStoreError);
}

TEST_F(CertificateStoreTest, ReadsPfxFilesOfOlderToolsThroughTheLegacyProvider) {
    writeTestFile(root.filePath(u"cert.pem"_s), company.pem());
    writeTestFile(root.filePath(u"ca.pem"_s), ca.pem());
    writeTestFile(root.filePath(u"key.pem"_s), company.keyPem());
    QProcess openssl;
    // Needs the openssl command on the machine; -legacy makes it encrypt with the old algorithms,
    // which the default provider alone cannot read.
    openssl.start(u"openssl"_s, {u"pkcs12"_s, u"-export"_s, u"-legacy"_s, u"-in"_s, root.filePath(u"cert.pem"_s),
                                 u"-inkey"_s, root.filePath(u"key.pem"_s), u"-certfile"_s, root.filePath(u"ca.pem"_s),
                                 u"-passout"_s, u"pass:antiga"_s, u"-out"_s, root.filePath(u"legacy.pfx"_s)});
    ASSERT_TRUE(openssl.waitForFinished());
    ASSERT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();

    QFile legacy(root.filePath(u"legacy.pfx"_s));
    ASSERT_TRUE(legacy.open(QIODevice::ReadOnly));
    Pkcs12Bundle bundle;
    ASSERT_EQ(Pkcs12Bundle::read(legacy.readAll(), u"antiga"_s, bundle), Pkcs12Bundle::ReadResult::Ok);
    EXPECT_NE(bundle.key(), nullptr);
    EXPECT_EQ(X509_cmp(bundle.certificate(), company.certificate.get()), 0);
    // The CA added through -certfile is the single issuer.
    EXPECT_EQ(bundle.chain().size(), 1u);
}

}  // namespace
