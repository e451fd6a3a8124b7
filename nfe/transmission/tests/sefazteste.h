#pragma once
// The tax authority on loopback for the tests of the NF-e calls: an HTTPS
// server with mutual TLS and canned SOAP answers, and an NF-e component
// configured to reach it, sign with the test company's certificate and save
// into a folder of the test.

#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/zedunfe.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class NotaFiscal;

struct SefazTeste : ::testing::Test {
    CertificadosTeste certificados;
    HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac};
    QTemporaryDir pasta;
    TZEDuNFe componente;
    QStringList logs;  // what the component logged, in order

    SefazTeste();

    QString PastaDocs() const { return pasta.filePath(u"Docs"_s); }
    // Where the build puts the schemas, which the component reads by default.
    static QString PastaSchemas();
    // A saved file's text; empty when it cannot be read.
    static QString Ler(const QString& arquivo);

    // A complete sale of the test company in the homologation environment.
    NotaFiscal& AdicionarNota(int nNF = 123);

    // A SOAP 1.2 answer carrying `xml` in nfeResultMsg.
    static QByteArray Soap(const QString& xml);
    static QString RetEnviNFe(int cStat = 103, const QString& xMotivo = u"Lote recebido com sucesso"_s);
    static QString RetConsReciNFe(int cStat, const QString& xMotivo, const QStringList& protocolos = {});
    // The protocol of `nota` as the authority writes it; an empty digest
    // takes the note's own.
    static QString ProtNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo, const QString& digVal = {});
    static QString RetConsSitNFe(const NotaFiscal& nota, int cStat, const QString& xMotivo);

    static const QString Recibo;
};
