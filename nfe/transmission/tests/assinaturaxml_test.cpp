// The signers produce the NF-e signature that the xmlsec1 tool verifies and
// that the 4.00 schema accepts, whatever back-end is chosen.
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslxmlsignclass.h"
#include "nfe/transmission/pastaprograma.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/notaescrita.h"
#include "nfe/transmission/xsdvalidacao.h"

#include <QProcess>
#include <QRegularExpression>
#include <QUrl>
#include <gtest/gtest.h>
#include <thread>

namespace {

QString SchemaNFe() { return PastaPrograma() + u"Schemas/nfe_v4.00.xsd"_s; }

int Ocorrencias(const QString& texto, const QString& trecho) { return int(texto.count(trecho)); }

// A signature library paired with the crypto library it works with. Each pair becomes a separate
// run of the parameterised tests below.
struct Signatario {
    TSSLXmlSignLib biblioteca;
    TSSLCryptLib cripto;
    // Ends up as the last part of the test's name, so it must be unique in the list and hold only
    // letters, digits or underscores.
    const char* nome;
};

void PrintTo(const Signatario& signatario, std::ostream* saida) { *saida << signatario.nome; }

// Configures one TDFeSSL with the pair under test and lets a separate tool, xmlsec1, judge its
// output, so a signer is not checked by its own code alone.
class AssinaturaXmlTest : public testing::TestWithParam<Signatario> {
protected:
    void SetUp() override {
        ssl.SetSSLCryptLib(GetParam().cripto);
        ssl.SetArquivoPFX(certificados.arquivoEmpresa);
        ssl.SetSenha(certificados.senha);
        ssl.SetSSLXmlSignLib(GetParam().biblioteca);
        // Goes to disk because VerificaComXmlsec1 passes xmlsec1 this path as the trusted
        // certificate; without it the signing certificate would not be accepted.
        writeTestFile(certificados.Caminho(u"ac.pem"_s), certificados.ac.pem());
    }

    QString Assinar(const QString& xml) { return ssl.Assinar(xml, u"NFe"_s, u"infNFe"_s); }

    // Exit status and output of `xmlsec1 --verify` trusting the test CA.
    bool VerificaComXmlsec1(const QString& assinado, QString* saida = nullptr) const {
        const QString arquivo = certificados.Caminho(u"assinado.xml"_s);
        writeTestFile(arquivo, assinado.toUtf8());
        QProcess xmlsec1;
        // Merged, so saida also receives what the tool writes to standard error.
        xmlsec1.setProcessChannelMode(QProcess::MergedChannels);
        // The text has no DTD to declare Id as an ID, so --id-attr tells xmlsec1 that the Id of
        // infNFe is one. Without it the reference to that Id would find no element and a good
        // signature would fail.
        xmlsec1.start(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, certificados.Caminho(u"ac.pem"_s),
                                     u"--id-attr:Id"_s, u"infNFe"_s, arquivo});
        xmlsec1.waitForFinished(60000);
        if (saida) *saida = QString::fromUtf8(xmlsec1.readAll());
        return xmlsec1.exitStatus() == QProcess::NormalExit && xmlsec1.exitCode() == 0;
    }

    CertificadosTeste certificados;
    TDFeSSL ssl;
};

TEST_P(AssinaturaXmlTest, WriterNoteSignedVerifiesWithXmlsec1AndPassesTheSchema) {
    const QString nota = NotaEscrita(2);
    const QString assinado = Assinar(nota);
    QString saida;
    EXPECT_TRUE(VerificaComXmlsec1(assinado, &saida)) << saida.toStdString();
    QString erro;
    EXPECT_TRUE(ssl.Validar(assinado, SchemaNFe(), erro)) << erro.toStdString();

    // The space after the name matters: it keeps SignatureValue and SignatureMethod out of the
    // count.
    EXPECT_EQ(Ocorrencias(assinado, u"<Signature "_s), 1);
    EXPECT_TRUE(assinado.endsWith(u"</Signature></NFe>"_s));
    EXPECT_FALSE(assinado.contains(u'\n') || assinado.contains(u'\r') || assinado.contains(u"DOCTYPE"_s));
    const QString certificado = ssl.DadosCertificado().DERBase64;
    EXPECT_EQ(Ocorrencias(assinado, u"<X509Certificate>"_s), 1);
    EXPECT_TRUE(assinado.contains(u"<X509Certificate>"_s + certificado + u"</X509Certificate>"_s));
    // The captured group is the prefix NFe with the 44 digits after it, which is what the
    // reference must hold after its # sign.
    const QString referencia = QRegularExpression(u"Id=\"(NFe\\d{44})\""_s).match(nota).captured(1);
    EXPECT_TRUE(assinado.contains(u"<Reference URI=\"#"_s + referencia + u"\">"_s));
    // The signed content is not touched.
    EXPECT_EQ(assinado.left(assinado.indexOf(u"<Signature "_s)), nota.left(nota.lastIndexOf(u"</NFe>"_s)));

    // Signing a signed text must replace the signature it has: the count stays at 1 and the result
    // still verifies.
    const QString reassinado = Assinar(assinado);
    EXPECT_EQ(Ocorrencias(reassinado, u"<Signature "_s), 1);
    EXPECT_TRUE(VerificaComXmlsec1(reassinado, &saida)) << saida.toStdString();

    EXPECT_TRUE(ssl.SSLXmlSignClass().ValidarAssinatura(assinado, erro, u"infNFe"_s, {}, {}, {}, {}))
        << erro.toStdString();
    // Changes a word of the signed content, so the digest no longer matches. The note has to
    // contain this product text, or the replace would do nothing and the checks below would fail.
    QString alterado = assinado;
    alterado.replace(u"Caneta azul"_s, u"Caneta preta"_s);
    EXPECT_FALSE(VerificaComXmlsec1(alterado));
    EXPECT_FALSE(ssl.SSLXmlSignClass().ValidarAssinatura(alterado, erro, u"infNFe"_s, {}, {}, {}, {}));
    EXPECT_FALSE(erro.isEmpty());
}

TEST_P(AssinaturaXmlTest, DeclarationRuleAndSignatureOfAnotherDigest) {
    const QString nota = NotaEscrita(1);
    const QString utf8 = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;
    const QString comUtf8 = Assinar(utf8 + nota);
    EXPECT_TRUE(comUtf8.startsWith(utf8 + u"<NFe"_s));
    EXPECT_TRUE(VerificaComXmlsec1(comUtf8));

    // The ISO-8859-1 declaration is dropped. VerificaComXmlsec1 writes the text as UTF-8 bytes,
    // which that declaration would mislabel.
    const QString latin1 = Assinar(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"_s + nota);
    EXPECT_TRUE(latin1.startsWith(u"<NFe"_s)) << latin1.left(80).toStdString();
    EXPECT_TRUE(VerificaComXmlsec1(latin1));

    ssl.SSLDgst = TSSLDgst::dgstSHA256;
    const QString sha256 = Assinar(nota);
    EXPECT_TRUE(sha256.contains(u"http://www.w3.org/2001/04/xmldsig-more#rsa-sha256"_s));
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(sha256), TSSLDgst::dgstSHA256);
    EXPECT_TRUE(VerificaComXmlsec1(sha256));

    // A digest the template cannot name signs with the SHA-1 it names.
    ssl.SSLDgst = TSSLDgst::dgstMD5;
    const QString md5 = Assinar(nota);
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(md5), TSSLDgst::dgstSHA1);
    EXPECT_TRUE(VerificaComXmlsec1(md5));
}

// One TDFeSSL is asked to sign three times while its certificate settings change in between; a
// change must discard what was loaded before.
TEST_P(AssinaturaXmlTest, ANewCertificateOrPasswordCountsFromTheNextSignature) {
    const QString nota = NotaEscrita(1);
    const QString primeira = Assinar(nota);
    const QString certificadoAnterior = ssl.DadosCertificado().DERBase64;

    // Issued by the same test CA, so the ac.pem written by SetUp still makes its signature verify.
    const TestCertificate outra =
        makeTestCertificate(certificados.ac, certificateFields(u"OUTRA EMPRESA LTDA:11444777000161"_s, u"5B2C7D"_s));
    const QString arquivo = certificados.Caminho(u"outra.pfx"_s);
    writeTestFile(arquivo, makeTestPfx(outra, &certificados.ac, certificados.senha));
    ssl.SetArquivoPFX(arquivo);
    const QString segunda = Assinar(nota);
    const QString certificado = ssl.DadosCertificado().DERBase64;
    EXPECT_NE(certificado, certificadoAnterior);
    EXPECT_TRUE(segunda.contains(u"<X509Certificate>"_s + certificado + u"</X509Certificate>"_s));
    EXPECT_NE(segunda, primeira);
    QString saida;
    EXPECT_TRUE(VerificaComXmlsec1(segunda, &saida)) << saida.toStdString();

    // The file is unchanged and its key has just signed, so the exception shows that the new
    // password is tried and the loaded key is not simply reused.
    ssl.SetSenha(u"outra senha"_s);
    EXPECT_THROW(Assinar(nota), EZEDuDFeException);
}

TEST_P(AssinaturaXmlTest, SchemaFailureNamesTheFailingElement) {
    QString assinado = Assinar(NotaEscrita(1));
    QString erro;
    ASSERT_TRUE(ssl.Validar(assinado, SchemaNFe(), erro)) << erro.toStdString();
    assinado.replace(u"<natOp>VENDA DE MERCADORIA</natOp>"_s, u"<natOp></natOp>"_s);
    EXPECT_FALSE(ssl.Validar(assinado, SchemaNFe(), erro));
    // The message must start with a numeric error code and " - ", and name natOp on its first
    // line, since the dot does not match a line break.
    EXPECT_TRUE(QRegularExpression(u"^\\d+ - .*natOp"_s).match(erro).hasMatch()) << erro.toStdString();
}

// MsXmlCapicom goes with cryCapicom because it refuses OpenSSL, as the last check of
// ValidationFailuresOfEachSigner shows. The lambda supplies the name, giving for example
// Signatarios/AssinaturaXmlTest.SchemaFailureNamesTheFailingElement/XmlSec.
INSTANTIATE_TEST_SUITE_P(
    Signatarios, AssinaturaXmlTest,
    testing::Values(Signatario{TSSLXmlSignLib::xsLibXml2, TSSLCryptLib::cryOpenSSL, "LibXml2"},
                    Signatario{TSSLXmlSignLib::xsLibXml2, TSSLCryptLib::cryWinCrypt, "LibXml2WinCrypt"},
                    Signatario{TSSLXmlSignLib::xsXmlSec, TSSLCryptLib::cryOpenSSL, "XmlSec"},
                    Signatario{TSSLXmlSignLib::xsMsXml, TSSLCryptLib::cryOpenSSL, "MsXml"},
                    Signatario{TSSLXmlSignLib::xsMsXmlCapicom, TSSLCryptLib::cryCapicom, "MsXmlCapicom"}),
    [](const auto& info) { return std::string(info.param.nome); });

// RSA signatures of PKCS#1 v1.5 are deterministic: the signers that work on
// different code (the libxml2 canonical form, xmlsec's own passes) must give
// the same bytes for the same document and key, signed once or twice.
TEST(AssinaturaXmlIguais, EverySignerGivesTheSameBytes) {
    CertificadosTeste certificados;
    const QString nota = NotaEscrita(3);
    // Accented letters and escaped markup characters are where two canonical forms could differ in
    // encoding or escaping, and so give different digests.
    const QString evento =
        u"<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento Id=\"ID1101113512\">"_s
        u"<xCorrecao>Corre\u00e7\u00e3o &amp; &lt;nota&gt;</xCorrecao></infEvento></evento>"_s;
    struct Caso {
        const char* nome;
        QString xml, docElement, infElement;
        TSSLDgst digest;
    } casos[] = {
        {"nota", nota, u"NFe"_s, u"infNFe"_s, TSSLDgst::dgstSHA1},
        {"nota UTF-8 SHA-256", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + nota, u"NFe"_s, u"infNFe"_s,
         TSSLDgst::dgstSHA256},
        {"lote", u"<enviNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote>"_s + nota + u"</enviNFe>"_s,
         u"NFe"_s, u"infNFe"_s, TSSLDgst::dgstSHA1},
        {"evento", evento, u"evento"_s, u"infEvento"_s, TSSLDgst::dgstSHA1},
    };
    // Builds a fresh TDFeSSL for each signature, so no certificate, digest or library carries over
    // from an earlier case.
    auto assinar = [&](TSSLXmlSignLib biblioteca, const Caso& caso, const QString& xml) {
        TDFeSSL ssl;
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetDadosPFX(certificados.pfxEmpresa);
        ssl.SetSenha(certificados.senha);
        ssl.SetSSLXmlSignLib(biblioteca);
        ssl.SSLDgst = caso.digest;
        return ssl.Assinar(xml, caso.docElement, caso.infElement);
    };
    // The LibXml2 signature of the plain text is the yardstick. XmlSec must reach it from the same
    // plain text, and both must reach it again from the signed text, so signing twice changes no
    // byte.
    for (const Caso& caso : casos) {
        const QString libxml2 = assinar(TSSLXmlSignLib::xsLibXml2, caso, caso.xml);
        EXPECT_EQ(assinar(TSSLXmlSignLib::xsXmlSec, caso, caso.xml), libxml2) << caso.nome;
        EXPECT_EQ(assinar(TSSLXmlSignLib::xsXmlSec, caso, libxml2), libxml2) << caso.nome;
        EXPECT_EQ(assinar(TSSLXmlSignLib::xsLibXml2, caso, libxml2), libxml2) << caso.nome;
    }
}

// Pins the error texts, which depend on the library chosen: the same unclosed document gives one
// message with XmlSec and another with LibXml2.
TEST(AssinaturaXmlMensagens, ValidationFailuresOfEachSigner) {
    CertificadosTeste certificados;
    TDFeSSL ssl;
    QString erro;

    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsXmlSec);
    EXPECT_FALSE(ssl.SSLXmlSignClass().Validar(u"<a/>"_s, certificados.Caminho(u"nenhum.xsd"_s), erro));
    EXPECT_EQ(erro, u"Erro: Schema não pode ser carregado ou está corrompido"_s);
    EXPECT_FALSE(ssl.Validar(u"<a>"_s, SchemaNFe(), erro));
    EXPECT_EQ(erro, u"Erro: unable to parse"_s);

    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
    EXPECT_FALSE(ssl.Validar(u"<a>"_s, SchemaNFe(), erro));
    EXPECT_EQ(erro, u"Erro: Falha ao interpretar o XML \"xmlParseDoc\""_s);
    writeTestFile(certificados.Caminho(u"ruim.xsd"_s), "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><x");
    EXPECT_FALSE(ssl.Validar(u"<a/>"_s, certificados.Caminho(u"ruim.xsd"_s), erro));
    EXPECT_EQ(erro, u"Erro: Schema inválido"_s);

    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXml);
    // The line break puts the fault on the second line, which "Lin: 2" must report. Code and
    // column are left open, and the reason only has to begin with a visible character.
    EXPECT_FALSE(ssl.Validar(u"<a>\n<b></a>"_s, SchemaNFe(), erro));
    EXPECT_TRUE(QRegularExpression(u"^Não foi possível carregar o arquivo.\r\nErr: \\d+, Lin: 2, Pos: \\d+ - \\S"_s)
                    .match(erro)
                    .hasMatch())
        << erro.toStdString();

    // OpenSSL does not go with MsXmlCapicom, so signing must stop with a configuration error that
    // names the class it needs.
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsMsXmlCapicom);
    EXPECT_EQ(Mensagem([&] { ssl.Assinar(u"<NFe><infNFe Id=\"NFe1\"/></NFe>"_s, u"NFe"_s, u"infNFe"_s); }),
              u"Erro de configuração. SSLCryptClass não é TDFeCapicom"_s);
}

// A schema set is parsed once and shared: checks on several threads at once
// agree with a check alone, and a schema file written anew is read again.
TEST(AssinaturaXmlMensagens, SchemaParsedOnceServesEveryThreadAndFollowsItsFile) {
    CertificadosTeste pasta;
    const QString arquivo = pasta.Caminho(u"numero.xsd"_s);
    const auto schemaDe = [](const char* tipo) {
        return QByteArray("<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"a\" type=\"xs:") +
               tipo + "\"/></xs:schema>";
    };
    writeTestFile(arquivo, schemaDe("integer"));
    QString erroSozinho;
    ASSERT_TRUE(ValidarComSchema(u"<a>5</a>"_s, arquivo, erroSozinho, TextosValidacaoLibXml2()));
    // The message of this lone refusal is what the threads must reproduce word for word.
    ASSERT_FALSE(ValidarComSchema(u"<a>x</a>"_s, arquivo, erroSozinho, TextosValidacaoLibXml2()));

    std::vector<std::thread> linhas;
    // One slot per thread, sized before the threads start: each writes only its own int, so no
    // lock is needed.
    std::vector<int> acertos(4, 0);
    // The index is captured by value because the loop goes on changing it; the rest is captured by
    // reference and stays alive until the joins below.
    for (int i = 0; i < 4; ++i)
        linhas.emplace_back([&, i] {
            for (int vez = 0; vez < 20; ++vez) {
                QString erro;
                const bool aceita = ValidarComSchema(u"<a>5</a>"_s, arquivo, erro, TextosValidacaoLibXml2());
                const bool recusada =
                    !ValidarComSchema(u"<a>x</a>"_s, arquivo, erro, TextosValidacaoLibXml2()) && erro == erroSozinho;
                // Adds 1 only when the good text passes and the bad one fails with the lone
                // message, so a thread without mistakes reaches 20.
                acertos[size_t(i)] += aceita && recusada;
            }
        });
    for (auto& linha : linhas) linha.join();
    EXPECT_EQ(acertos, std::vector<int>(4, 20));

    // The word "string" is one letter shorter than "integer" and the added line break makes up for
    // it, so the file keeps its size. A change looked for by size alone would be missed, and x
    // would still be refused.
    writeTestFile(arquivo, schemaDe("string") + "\n");
    QString erro;
    EXPECT_TRUE(ValidarComSchema(u"<a>x</a>"_s, arquivo, erro, TextosValidacaoLibXml2())) << erro.toStdString();
}

// The document is read once and checked as it is read: its faults come
// first, the message is the last schema error, and an entity it declares is
// refused rather than read, so nothing outside the text is fetched.
TEST(AssinaturaXmlMensagens, SchemaCheckOfTheDocumentAsRead) {
    CertificadosTeste pasta;
    const QString numeros = pasta.Caminho(u"numeros.xsd"_s);
    writeTestFile(numeros, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"r\">"
                           "<xs:complexType><xs:sequence><xs:element name=\"a\" type=\"xs:integer\" "
                           "maxOccurs=\"unbounded\"/></xs:sequence></xs:complexType></xs:element></xs:schema>");
    const QString ruim = pasta.Caminho(u"ruim.xsd"_s);
    writeTestFile(ruim, "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><x");
    // Holds a valid integer: if the external entity were fetched, the document would pass, so the
    // expected refusal shows that it is not read.
    writeTestFile(pasta.Caminho(u"cinco.txt"_s), "5");
    const QString entidadeDeFora = u"<!DOCTYPE r [<!ENTITY e SYSTEM \""_s +
                                   QUrl::fromLocalFile(pasta.Caminho(u"cinco.txt"_s)).toString() +
                                   u"\">]><r><a>&e;</a><a>&e;</a></r>"_s;
    const QString docInvalido = TextosValidacaoLibXml2().documentoInvalido;
    const QString naoInteiro = u" is not a valid value of the atomic type 'xs:integer'.\n"_s;
    // An empty mensagem means that the document must be accepted and erro left empty.
    struct Caso {
        QString documento, schema, mensagem;
    };
    // Here x and y both fail and the message is the one for y. A document that is not well formed
    // reports that, even after a schema error or beside a broken schema; the broken schema shows
    // only with a well-formed r. An entity declared inside the text is refused too, while
    // character references and the predefined lt are read, so the last value fails only as a
    // number.
    const Caso casos[] = {
        {u"<r><a>1</a><a>2</a></r>"_s, numeros, {}},
        {u"<r><a>x</a><a>y</a></r>"_s, numeros, u"1824 - Element 'a': 'y'"_s + naoInteiro},
        {u"<r><a>x</a></r><r>"_s, numeros, docInvalido},
        {u"<r><a>x</a><a>5"_s, numeros, docInvalido},
        {u""_s, numeros, docInvalido},
        {u"<r>"_s, ruim, docInvalido},
        {u"<r/>"_s, ruim, TextosValidacaoLibXml2().schemaInvalido},
        {u"<!DOCTYPE r [<!ENTITY e \"5\">]><r><a>&e;</a></r>"_s, numeros, docInvalido},
        {entidadeDeFora, numeros, docInvalido},
        {u"<!DOCTYPE r><r><a>&#53;&lt;</a></r>"_s, numeros, u"1824 - Element 'a': '5<'"_s + naoInteiro},
    };
    for (const Caso& caso : casos) {
        QString erro;
        EXPECT_EQ(ValidarComSchema(caso.documento, caso.schema, erro, TextosValidacaoLibXml2()),
                  caso.mensagem.isEmpty())
            << caso.documento.toStdString();
        EXPECT_EQ(erro, caso.mensagem) << caso.documento.toStdString();
    }
}

// Two attributes of type ID with one value make a document invalid, as on
// libxml2's tree; a value repeated where it is no ID does not.
TEST(AssinaturaXmlMensagens, IdsAreUniqueInTheWholeDocument) {
    CertificadosTeste pasta;
    const QString ids = pasta.Caminho(u"ids.xsd"_s);
    writeTestFile(ids,
                  "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"r\">"
                  "<xs:complexType><xs:sequence><xs:element name=\"e\" maxOccurs=\"unbounded\">"
                  "<xs:complexType><xs:attribute name=\"id\" type=\"xs:ID\"/>"
                  "<xs:attribute name=\"nome\" type=\"xs:string\"/></xs:complexType></xs:element>"
                  "</xs:sequence></xs:complexType></xs:element></xs:schema>");
    // The message quotes the value as written, spaces included, although the comparison is made
    // without them.
    const auto repetido = [](const char* valor) {
        return u"1824 - Element 'e', attribute 'id': '"_s + QString::fromUtf8(valor) +
               u"' is not a valid value of the atomic type 'xs:ID'.\n"_s;
    };
    struct Caso {
        QString documento, mensagem;
    };
    // In the first case the repeated a sits in nome, a plain string, so it passes. The value " a "
    // equals "a" once xs:ID collapses the spaces. In the last case the references 231 and
    // hexadecimal E3 stand for ç and ã, so both spellings are the same ID.
    const Caso casos[] = {
        {u"<r><e id=\"a\" nome=\"a\"/><e nome=\"a\"/><e id=\"b\"/></r>"_s, {}},
        {u"<r><e id=\"a\"/><e id=\"a\"/></r>"_s, repetido("a")},
        {u"<r><e id=\"a\"/><e id=\" a \"/></r>"_s, repetido(" a ")},
        {u"<r><e id=\"ação\"/><e nome=\"x\"/><e id=\"a&#231;&#xE3;o\"/></r>"_s, repetido("ação")},
    };
    for (const Caso& caso : casos) {
        QString erro;
        EXPECT_EQ(ValidarComSchema(caso.documento, ids, erro, TextosValidacaoLibXml2()), caso.mensagem.isEmpty())
            << caso.documento.toStdString();
        EXPECT_EQ(erro, caso.mensagem) << caso.documento.toStdString();
    }
}

TEST(AssinaturaXmlPassos, TemplateGoesBeforeTheLastClosingTag) {
    TDFeSSL ssl;
    const TDFeSSLXmlSignClass& base = ssl.SSLXmlSignClass();
    const QString xml = u"<lote><NFe><infNFe Id=\"NFe9\"/></NFe><NFe><infNFe Id=\"NFe8\"/></NFe></lote>"_s;
    // Of the two notes, the template goes into the last one, which holds NFe8, while the reference
    // takes the first Id in the text, NFe9.
    const QString resultado = base.AdicionarSignatureElement(xml, true, u"NFe"_s, {}, {});
    EXPECT_TRUE(resultado.endsWith(u"</X509Data></KeyInfo></Signature></NFe></lote>"_s));
    EXPECT_TRUE(resultado.contains(u"<Reference URI=\"#NFe9\">"_s));
    // The first Signature starts where the last closing tag was, so the text before it keeps its
    // length.
    EXPECT_EQ(resultado.indexOf(u"<Signature"_s), xml.lastIndexOf(u"</NFe>"_s));
    EXPECT_EQ(Mensagem([&] { base.AdicionarSignatureElement(xml, true, u"CTe"_s, {}, {}); }),
              u"Não encontrei final do elemento: </CTe>"_s);
}

TEST(AssinaturaXmlPassos, TidyingASignedText) {
    // Holds what the tidying must handle at once: a space in SignedInfo, a line break and a space
    // in SignatureValue, and three certificates.
    const QString assinatura =
        u"<Signature><SignedInfo>a b</SignedInfo><SignatureValue>AB\r\n CD</SignatureValue>"_s
        u"<KeyInfo><X509Data><X509Certificate>C1</X509Certificate>"_s
        u"<X509Certificate>C2</X509Certificate><X509Certificate>C3</X509Certificate>"_s
        u"</X509Data></KeyInfo></Signature>"_s;
    // Without a given certificate the last of the three stays; MEU replaces them all, and an empty
    // KeyInfo gets its X509Data built. Spaces go only from SignatureValue: "x y" and "a b" are
    // kept, as removing them would change content. Line breaks go from the other cases too, with
    // the ISO-8859-1 declaration, but a UTF-8 declaration stays.
    struct Caso {
        QString entrada, certificado, esperado;
    } casos[] = {
        {u"<a>x y</a>"_s + assinatura,
         {},
         u"<a>x y</a><Signature><SignedInfo>a b</SignedInfo><SignatureValue>ABCD</SignatureValue><KeyInfo>"_s
         u"<X509Data><X509Certificate>C3</X509Certificate></X509Data></KeyInfo></Signature>"_s},
        {u"<a/>"_s + assinatura, u"MEU"_s,
         u"<a/><Signature><SignedInfo>a b</SignedInfo><SignatureValue>ABCD</SignatureValue><KeyInfo>"_s
         u"<X509Data><X509Certificate>MEU</X509Certificate></X509Data></KeyInfo></Signature>"_s},
        {u"<a/><SignatureValue>A B</SignatureValue><KeyInfo></KeyInfo>"_s, u"MEU"_s,
         u"<a/><SignatureValue>AB</SignatureValue><KeyInfo><X509Data><X509Certificate>MEU</X509Certificate>"_s
         u"</X509Data></KeyInfo>"_s},
        {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<a>\r\n</a>"_s, {}, u"<a></a>"_s},
        {u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>"_s,
         {},
         u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"_s},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(TDFeSSLXmlSignClass::AjustarXMLAssinado(caso.entrada, caso.certificado), caso.esperado);
}

TEST(AssinaturaXmlPassos, DigestNamedByTheSignatureMethod) {
    // Both prefixes end at the # sign, so what follows is the method name to be recognised, in
    // upper or lower case.
    const QString dsig = u"<SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#"_s;
    const QString more = u"<SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#"_s;
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(dsig + u"rsa-sha1\" />"_s), TSSLDgst::dgstSHA1);
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(more + u"RSA-SHA256\" />"_s), TSSLDgst::dgstSHA256);
    EXPECT_EQ(TDFeSSLXmlSignClass::ObterDigestDoXML(more + u"rsa-sha512\" />"_s), TSSLDgst::dgstSHA512);
    EXPECT_EQ(Mensagem([&] { TDFeSSLXmlSignClass::ObterDigestDoXML(u"<a/>"_s); }),
              u"Não foi possível recuperar o \"Digest Algorithm\" do XML"_s);
    // The name ends in sha1, yet it is refused: the whole method name counts, not just its digest
    // part.
    EXPECT_EQ(Mensagem([&] { TDFeSSLXmlSignClass::ObterDigestDoXML(dsig + u"dsa-sha1\" />"_s); }),
              u"Digest Algorithm, \"dsa-sha1\" não suportado"_s);
}

}  // namespace
