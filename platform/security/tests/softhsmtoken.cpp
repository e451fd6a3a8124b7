/*
 * Builds and deletes SoftHSM2 tokens by running the command-line tools softhsm2-util and
 * pkcs11-tool. The first use creates a temporary folder and points SOFTHSM2_CONF at a
 * configuration in it, which has to happen before the library or a tool is started. The
 * constructor then initialises a token and imports the key and the certificate through DER files
 * in that folder. Deletion is tried once, in remove() or else in the destructor.
 */
#include "platform/security/tests/softhsmtoken.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <openssl/x509.h>

namespace {

// SoftHSM2 reads its configuration once per process: one folder for all.
QTemporaryDir& tokenFolder() {
    static QTemporaryDir folder;
    static const bool configured = [] {
        QDir(folder.path()).mkpath(u"tokens"_s);
        const QString config = folder.filePath(u"softhsm2.conf"_s);
        writeTestFile(config, "directories.tokendir = " + folder.filePath(u"tokens"_s).toUtf8() +
                                  "\nobjectstore.backend = file\nlog.level = ERROR\n");
        // Child processes inherit the variable, so the tools and a module loaded in this process
        // work on the same tokens.
        qputenv("SOFTHSM2_CONF", config.toUtf8());
        return true;
    }();
    (void)configured;
    return folder;
}

void runTokenTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    process.waitForFinished(60000);
    // A fatal assertion returns from this helper alone: the test is marked as failed, but the
    // caller goes on.
    ASSERT_TRUE(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAll().toStdString();
}

QByteArray keyDer(EVP_PKEY* key) {
    unsigned char* der = nullptr;
    const int size = i2d_PrivateKey(key, &der);
    QByteArray bytes(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    return bytes;
}

}  // namespace

QString SoftHsmToken::module() { return u"/usr/lib/softhsm/libsofthsm2.so"_s; }

QString SoftHsmToken::folder() { return tokenFolder().path(); }

SoftHsmToken::SoftHsmToken(const QString& label, const QString& pin, const TestCertificate& certificate)
    : label_(label) {
    QTemporaryDir& folder = tokenFolder();
    runTokenTool(u"softhsm2-util"_s,
                 {u"--init-token"_s, u"--free"_s, u"--label"_s, label, u"--pin"_s, pin, u"--so-pin"_s, u"so-"_s + pin});
    const QString key = folder.filePath(label + u".key.der"_s);
    const QString cert = folder.filePath(label + u".crt.der"_s);
    writeTestFile(key, keyDer(certificate.key.get()));
    writeTestFile(cert, certificate.der());
    // Both objects get id 01, which ties the private key to its certificate.
    for (const auto& [file, type] : {std::pair{key, u"privkey"_s}, std::pair{cert, u"cert"_s}})
        runTokenTool(u"pkcs11-tool"_s, {u"--module"_s, module(), u"--token-label"_s, label, u"--login"_s, u"--pin"_s,
                                        pin, u"--write-object"_s, file, u"--type"_s, type, u"--id"_s, u"01"_s,
                                        u"--label"_s, u"certificado"_s});
    // The DER holds the private key unencrypted, so it goes once the import has run.
    QFile::remove(key);
}

SoftHsmToken::~SoftHsmToken() {
    if (removed_) return;
    QProcess process;
    process.start(u"softhsm2-util"_s, {u"--delete-token"_s, u"--token"_s, label_});
    process.waitForFinished(60000);
}

void SoftHsmToken::remove() {
    // Set first, so that the destructor does not delete again even when the tool fails.
    removed_ = true;
    runTokenTool(u"softhsm2-util"_s, {u"--delete-token"_s, u"--token"_s, label_});
}
