/*
 * Makes a throwaway authority, a company certificate signed by it and a PFX holding both, and
 * writes them to a temporary folder as PFX and PEM files. A helper runs the openssl tool on
 * request and returns its trimmed output.
 */
#include "nfe/transmission/tests/certificadosteste.h"

#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

// Members are built in the order the header declares them, not the order listed here: ac must
// precede empresa, and senha and empresa must precede pfxEmpresa.
CertificadosTeste::CertificadosTeste()
    : ac(makeTestCa()),
      empresa(makeTestCertificate(ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s, u"4A1B2C3D5E6F"_s,
                                                        u"otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181"_s))),
      pfxEmpresa(makeTestPfx(empresa, &ac, senha)), arquivoEmpresa(Caminho(u"empresa.pfx"_s)) {
    GravarPfx(pasta.path());
    writeTestFile(Caminho(u"empresa.pem"_s), empresa.pem());
    writeTestFile(Caminho(u"empresa.key"_s), empresa.keyPem());
}

QString CertificadosTeste::GravarPfx(const QString& pastaDestino) const {
    const QString arquivo = QDir(pastaDestino).filePath(u"empresa.pfx"_s);
    writeTestFile(arquivo, pfxEmpresa);
    return arquivo;
}

QString CertificadosTeste::OpenSSL(const QStringList& argumentos) const {
    QProcess openssl;
    openssl.start(u"openssl"_s, argumentos);
    openssl.waitForFinished();
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
    return QString::fromUtf8(openssl.readAllStandardOutput()).trimmed();
}
