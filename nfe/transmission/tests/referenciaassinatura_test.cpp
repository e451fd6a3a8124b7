// A signature check covers what the readers read: the one Reference must name
// the checked element's own Id. References to files, addresses, the whole
// document or another element are refused by every back-end, before
// anything is resolved; comments, which the canonical form drops, change
// neither the check nor what the reader reads.
#include "nfe/model/nfe.h"
#include "nfe/model/nfer.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslxmlsignclass.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/notaescrita.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// Reads the total without checking any signature, so that a test can compare what a reader sees
// with what the signature covers.
Currency vNFLido(const QString& xml) {
    TNFe nfe;
    TNFeR leitor(nfe);
    leitor.Leitor.Arquivo = xml;
    leitor.LerXml();
    return nfe.total.ICMSTot.vNF;
}

// Each test runs once per signing back-end, which is the test's parameter.
class ReferenciaAssinaturaTest : public testing::TestWithParam<TSSLXmlSignLib> {
protected:
    void SetUp() override {
        // The libraries, the certificate and its password must be set before Assinar. The back-end
        // under test also makes the signature that it later checks.
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetArquivoPFX(certificados.arquivoEmpresa);
        ssl.SetSenha(certificados.senha);
        ssl.SetSSLXmlSignLib(GetParam());
        assinada = ssl.Assinar(NotaEscrita(2), u"NFe"_s, u"infNFe"_s);
    }

    bool Valida(const QString& xml, QString& erro) {
        return ssl.SSLXmlSignClass().ValidarAssinatura(xml, erro, u"infNFe"_s, {}, {}, {}, {});
    }

    // The note signed by xmlsec1 with the company's key, its Reference
    // pointing at `uri`: a signature that is sound in itself.
    QString AssinadaPorXmlsec1(const QString& uri) const {
        QString modelo = NotaEscrita(2);
        // The template goes in before the last </NFe>, which makes it a sibling of infNFe. xmlsec1
        // fills in the empty digest, signature and certificate elements.
        modelo.insert(modelo.lastIndexOf(u"</NFe>"_s),
                      u"<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo>"
                      "<CanonicalizationMethod Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/>"
                      "<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/>"
                      "<Reference URI=\"%1\"><DigestMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                      "<DigestValue/></Reference></SignedInfo><SignatureValue/><KeyInfo><X509Data><X509Certificate/>"
                      "</X509Data></KeyInfo></Signature>"_s.arg(uri));
        // The file names are fixed, so each call overwrites the files of the call before.
        writeTestFile(certificados.Caminho(u"modelo.xml"_s), modelo.toUtf8());
        writeTestFile(certificados.Caminho(u"chave.pem"_s), certificados.empresa.keyPem());
        writeTestFile(certificados.Caminho(u"empresa.pem"_s), certificados.empresa.pem());
        QProcess xmlsec1;
        // With the channels merged, the failure message below also shows what xmlsec1 wrote as
        // errors.
        xmlsec1.setProcessChannelMode(QProcess::MergedChannels);
        // The key option takes the private key followed by its certificate; the latter is what
        // ends up in X509Certificate.
        xmlsec1.start(u"xmlsec1"_s,
                      {u"--sign"_s, u"--privkey-pem"_s,
                       certificados.Caminho(u"chave.pem"_s) + u',' + certificados.Caminho(u"empresa.pem"_s),
                       u"--output"_s, certificados.Caminho(u"assinada.xml"_s), certificados.Caminho(u"modelo.xml"_s)});
        xmlsec1.waitForFinished(60000);
        // The function returns a value, so it uses EXPECT: gtest's ASSERT macros work only in
        // functions that return void.
        EXPECT_EQ(xmlsec1.exitCode(), 0) << xmlsec1.readAll().toStdString();
        QFile assinadaPorXmlsec1(certificados.Caminho(u"assinada.xml"_s));
        EXPECT_TRUE(assinadaPorXmlsec1.open(QIODevice::ReadOnly));
        return QString::fromUtf8(assinadaPorXmlsec1.readAll());
    }

    // Declared before `ssl`, so the certificate files exist before `ssl` and outlast it.
    CertificadosTeste certificados;
    TDFeSSL ssl;
    QString assinada;
};

TEST_P(ReferenciaAssinaturaTest, OnlyAReferenceToTheCheckedElementsIdIsAccepted) {
    QString erro;
    // The untouched note must pass first, or the refusals below would prove nothing about the
    // reference.
    ASSERT_TRUE(Valida(assinada, erro)) << erro.toStdString();
    static const QRegularExpression referencia(u"URI=\"#NFe\\d+\""_s);
    // Without a match, the replacements below would leave the note as it is and the cases would
    // test the valid text.
    ASSERT_TRUE(assinada.contains(referencia));

    // A file whose content is what the signature says it signs.
    const QString conteudo = certificados.Caminho(u"conteudo.xml"_s);
    // 9 is the length of "</infNFe>", so the cut includes the closing tag.
    const qsizetype inicio = assinada.indexOf(u"<infNFe"_s), fim = assinada.indexOf(u"</infNFe>"_s) + 9;
    // Inside the note, infNFe inherits its namespace from NFe. Cut out, it has to declare it, or
    // its canonical form and digest would differ from the signed ones.
    writeTestFile(conteudo, assinada.mid(inicio, fim - inicio)
                                .replace(u"<infNFe "_s, u"<infNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "_s)
                                .toUtf8());
    struct Caso {
        const char* nome;
        QString xml;
    };
    // Some cases alter the reference after signing, which breaks the signature value too; those
    // signed by xmlsec1 carry the odd reference from the start.
    const Caso casos[] = {
        {"file URI signed by its owner", AssinadaPorXmlsec1(u"file://"_s + conteudo)},
        {"file URI", QString(assinada).replace(referencia, u"URI=\"file://"_s + conteudo + u'"')},
        {"http URI", QString(assinada).replace(referencia, u"URI=\"http://127.0.0.1:9/nota.xml\""_s)},
        {"empty URI", QString(assinada).replace(referencia, u"URI=\"\""_s)},
        {"empty URI signed by its owner", AssinadaPorXmlsec1({})},
        {"no URI", QString(assinada).replace(referencia, QString())},
        {"another Id",
         QString(assinada).replace(referencia, u"URI=\"#NFe35000000000000000000000000000000000000000000\""_s)},
        {"two references", QString(assinada).replace(u"</SignedInfo>"_s,
                                                     u"<Reference URI=\"#outro\"><DigestMethod "
                                                     "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/>"
                                                     "<DigestValue>AA==</DigestValue></Reference></SignedInfo>"_s)},
    };
    for (const Caso& caso : casos) {
        // Adds the case's name to a failure, since all cases share the same two checks.
        SCOPED_TRACE(caso.nome);
        EXPECT_FALSE(Valida(caso.xml, erro));
        // The text tells a refusal of the reference from a digest or signature that does not
        // match.
        EXPECT_TRUE(erro.contains(u"referência"_s)) << erro.toStdString();
    }
}

TEST_P(ReferenciaAssinaturaTest, CommentsNeitherBreakTheSignatureNorChangeWhatIsRead) {
    QString erro;
    const Currency vNF = vNFLido(assinada);
    const qsizetype total = assinada.indexOf(u"<total>"_s);
    ASSERT_GE(total, 0);
    // The comment stands before the real total, so a reader that searched the text for the first
    // <vNF> would find 1.00.
    const QString comentada =
        QString(assinada).insert(total, u"<!--<total><ICMSTot><vNF>1.00</vNF></ICMSTot></total>-->"_s);
    EXPECT_TRUE(Valida(comentada, erro)) << erro.toStdString();
    EXPECT_EQ(vNFLido(comentada), vNF);

    // The replacement works only if the value is formatted exactly as in the note, with two
    // decimals; the ASSERT_NE confirms that something changed.
    const QString alterada = QString(assinada).replace(u"<vNF>"_s + vNF.toPlain(2) + u"</vNF>"_s, u"<vNF>1.00</vNF>"_s);
    ASSERT_NE(alterada, assinada);
    EXPECT_FALSE(Valida(alterada, erro));
    // The reader takes the altered value without complaint, so only the signature check tells the
    // two notes apart.
    EXPECT_EQ(vNFLido(alterada), *Currency::parsePlain(u"1.00"));

    // The entity is declared but not used anywhere in the note, so the error must name the DOCTYPE
    // itself.
    const QString comTipo = u"<!DOCTYPE NFe [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"_s + assinada;
    EXPECT_FALSE(Valida(comTipo, erro));
    EXPECT_TRUE(erro.contains(u"DOCTYPE"_s)) << erro.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Signatarios, ReferenciaAssinaturaTest,
                         testing::Values(TSSLXmlSignLib::xsLibXml2, TSSLXmlSignLib::xsXmlSec), [](const auto& info) {
                             // gtest needs distinct suffixes, so a further back-end needs its own
                             // name here.
                             return std::string(info.param == TSSLXmlSignLib::xsLibXml2 ? "LibXml2" : "XmlSec");
                         });

}  // namespace
