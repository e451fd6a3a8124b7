#pragma once
// The certificates of these tests, made once per test with OpenSSL, and the
// openssl command line tool to check what the back-ends read and sign.

#include "platform/security/tests/testcertificates.h"

#include <QStringList>
#include <QTemporaryDir>

struct CertificadosTeste {
    CertificadosTeste();

    QString Caminho(const QString& nome) const { return pasta.filePath(nome); }
    // Writes the company's PFX as "empresa.pfx" in `pastaDestino` (a
    // program's folder, as the accountant hands the file over) and answers
    // its path; a file that cannot be written throws, failing the test.
    QString GravarPfx(const QString& pastaDestino) const;
    // Output of `openssl <argumentos>`; fails the test on a non-zero exit.
    QString OpenSSL(const QStringList& argumentos) const;

    const QString senha = u"S3nh@ do PFX"_s;
    QTemporaryDir pasta;
    TestCertificate ac;
    // CN "EMPRESA TESTE LTDA:11222333000181", CNPJ also in the alternative name.
    TestCertificate empresa;
    QByteArray pfxEmpresa;  // with the AC, password `senha`
    QString arquivoEmpresa;
};
