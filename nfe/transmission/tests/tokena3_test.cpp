// A3 certificates: the store lists the certificates of the PKCS#11 tokens,
// the facade gives the password to the token as its PIN, and the signers and
// the HTTPS transport use the key that stays on the token. The token is a
// SoftHSM2 token made for each test.
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dadoscertificado.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslcryptclass.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "platform/security/certificatestore.h"
#include "platform/security/tests/softhsmtoken.h"
#include "platform/settings/inifile.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The last test searches logs and files for this text, so keep it one that would not turn up by
// chance.
const QString Pin = u"A3-pin-7531"_s;

// Tokens of one process share SoftHSM2's folder: each gets a label of its own.
QString NovoRotulo() {
    static int tokens = 0;
    return u"empresa-%1"_s.arg(++tokens);
}

// Files under `pasta` holding `texto` as it is typed.
QStringList ArquivosCom(const QString& pasta, const QString& texto) {
    // Compares the UTF-8 bytes of whole files, so an encoded form such as Base64 is not found. A
    // file that cannot be opened is passed over.
    QStringList achados;
    QDirIterator arquivos(pasta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (arquivos.hasNext()) {
        QFile arquivo(arquivos.next());
        if (arquivo.open(QIODevice::ReadOnly) && arquivo.readAll().contains(texto.toUtf8()))
            achados << arquivo.fileName();
    }
    return achados;
}

// In this and the next two documents the element to sign has an Id attribute, which the
// signature's reference points to.
const QString NotaXml =
    u"<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infNFe Id=\"NFe35261211222333000181550010000001231000001230\" "
    "versao=\"4.00\"><ide><cUF>35</cUF><nNF>123</nNF></ide><emit><CNPJ>11222333000181</CNPJ></emit></infNFe></NFe>"_s;
// The Id is "ID", tpEvento 110111, the 44 digits of chNFe and nSeqEvento as 01; change one and the
// Id has to follow.
const QString EventoXml =
    u"<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><infEvento "
    "Id=\"ID1101113526121122233300018155001000000123100000123001\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb>"
    "<CNPJ>11222333000181</CNPJ><chNFe>35261211222333000181550010000001231000001230</chNFe>"
    "<tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><detEvento versao=\"1.00\"><descEvento>Cancelamento"
    "</descEvento><nProt>135260000000123</nProt><xJust>Cancelamento de teste com token</xJust></detEvento>"
    "</infEvento></evento>"_s;
// The Id joins cUF 35, ano 26, the CNPJ, mod 55, serie as 001 and the range as 000000200 and
// 000000210.
const QString InutilizacaoXml =
    u"<inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><infInut "
    "Id=\"ID35261122233300018155001000000200000000210\"><tpAmb>2</tpAmb><xServ>INUTILIZAR</xServ><cUF>35</cUF>"
    "<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>200</nNFIni><nNFFin>210</nNFFin>"
    "<xJust>Numeracao pulada por falha do sistema</xJust></infInut></inutNFe>"_s;

// The company's certificate on a token, and a branch's in the PFX store.
class TokenA3Test : public testing::Test {
protected:
    TokenA3Test() {
        // The root is set for the whole class of stores, not for one object, and must point into
        // the test's folder before install writes there.
        CertificateStore::setRoot(certificados.Caminho(u"store"_s));
        CertificateStore(u"CurrentUser"_s, u"My"_s).install(makeTestPfx(filial, &certificados.ac, u"f"_s), u"f"_s);
        ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
        ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
        ssl.ModulosPKCS11 = {SoftHsmToken::module()};
        // This serial number selects the company's certificate, which is on the token; the
        // branch's 5C00FF is only in the PFX store.
        ssl.SetNumeroSerie(u"4A1B2C3D5E6F"_s);
        ssl.SetSenha(Pin);
        writeTestFile(certificados.Caminho(u"ac.pem"_s), certificados.ac.pem());
    }

    // Null when the serial number is not listed. The pointer leads into the list held by ssl, so
    // look it up again after each LerCertificadosStore.
    const TDadosCertificado* NaLista(const QString& numeroSerie) const {
        const TListaCertificados& lista = ssl.GetListaCertificados();
        for (int i = 0; i < lista.Count(); ++i)
            if (lista.GetItem(i).NumeroSerie == numeroSerie) return &lista.GetItem(i);
        return nullptr;
    }

    QString Assinar() { return ssl.Assinar(NotaXml, u"NFe"_s, u"infNFe"_s); }

    // Exit status and output of `xmlsec1 --verify` trusting the test CA.
    bool VerificaComXmlsec1(const QString& assinado, const QString& infElement, QString& saida) const {
        const QString arquivo = certificados.Caminho(u"assinado.xml"_s);
        writeTestFile(arquivo, assinado.toUtf8());
        QProcess xmlsec1;
        // One channel for both streams, so that `saida` also holds the error text that the failing
        // test prints.
        xmlsec1.setProcessChannelMode(QProcess::MergedChannels);
        // Without a DTD xmlsec1 does not know that Id is an ID attribute; --id-attr names it and
        // its element, so that the signature's reference can be resolved.
        xmlsec1.start(u"xmlsec1"_s, {u"--verify"_s, u"--trusted-pem"_s, certificados.Caminho(u"ac.pem"_s),
                                     u"--id-attr:Id"_s, infElement, arquivo});
        xmlsec1.waitForFinished(60000);
        saida = QString::fromUtf8(xmlsec1.readAll());
        return xmlsec1.exitStatus() == QProcess::NormalExit && xmlsec1.exitCode() == 0;
    }

    // The order of these members matters: the branch's certificate is issued by certificados.ac
    // and the token is loaded with certificados.empresa, so certificados is built first. ssl comes
    // last and is destroyed before the token.
    CertificadosTeste certificados;
    TestCertificate filial = makeTestCertificate(certificados.ac, certificateFields(u"EMPRESA FILIAL"_s, u"5C00FF"_s));
    SoftHsmToken token{NovoRotulo(), Pin, certificados.empresa};
    TDFeSSL ssl;
};

TEST_F(TokenA3Test, StoreListsTheTokensCertificateAsA3AndTheSmartCardLocationOnlyTokens) {
    ssl.LerCertificadosStore();
    const TDadosCertificado* doToken = NaLista(u"4A1B2C3D5E6F"_s);
    ASSERT_TRUE(doToken);
    EXPECT_EQ(doToken->Tipo, TTipoCertificado::tcA3);
    EXPECT_EQ(doToken->RazaoSocial, u"EMPRESA TESTE LTDA"_s);
    EXPECT_EQ(doToken->CNPJ, u"11222333000181"_s);
    EXPECT_EQ(doToken->DataVenc, QDateTime(QDate(2030, 1, 1), QTime(0, 0), Qt::UTC));
    EXPECT_EQ(doToken->Certificadora, u"AC TESTE"_s);
    ASSERT_TRUE(NaLista(u"5C00FF"_s));
    EXPECT_EQ(NaLista(u"5C00FF"_s)->Tipo, TTipoCertificado::tcA1);

    // The new location shows only in a list read again, hence the second LerCertificadosStore. The
    // branch's A1 certificate then drops out and the token's stays.
    ssl.StoreLocation = TSSLStoreLocation::slSmartCard;
    ssl.LerCertificadosStore();
    EXPECT_TRUE(NaLista(u"4A1B2C3D5E6F"_s));
    EXPECT_FALSE(NaLista(u"5C00FF"_s));
    for (int i = 0; i < ssl.GetListaCertificados().Count(); ++i)
        EXPECT_EQ(ssl.GetListaCertificados().GetItem(i).Tipo, TTipoCertificado::tcA3);

    // Loads by the serial number and PIN given in the constructor, not by a choice from the list
    // just read.
    ssl.CarregarCertificado();
    EXPECT_EQ(ssl.DadosCertificado().Tipo, TTipoCertificado::tcA3);
    EXPECT_EQ(ssl.DadosCertificado().NumeroSerie, u"4A1B2C3D5E6F"_s);
    EXPECT_EQ(ssl.CertCNPJ(), u"11222333000181"_s);
}

TEST_F(TokenA3Test, NoteEventAndVoidingSignedOnTheTokenVerifyWithXmlsec1) {
    const struct {
        QString xml, docElement, infElement;
    } documentos[] = {{NotaXml, u"NFe"_s, u"infNFe"_s},
                      {EventoXml, u"evento"_s, u"infEvento"_s},
                      {InutilizacaoXml, u"inutNFe"_s, u"infInut"_s}};
    for (const auto& documento : documentos) {
        const QString assinado = ssl.Assinar(documento.xml, documento.docElement, documento.infElement);
        QString saida;
        EXPECT_TRUE(VerificaComXmlsec1(assinado, documento.infElement, saida))
            << documento.docElement.toStdString() << ": " << saida.toStdString();
        // The certificate is looked for as unbroken Base64, so a line break inside X509Certificate
        // would fail here even though xmlsec1 accepts it.
        EXPECT_TRUE(assinado.contains(QString::fromLatin1(certificados.empresa.der().toBase64())))
            << documento.docElement.toStdString();
    }
}

// xmlsec takes a key whose private part stays on the token for a public key:
// its signers need the certificate with its key as PKCS#12 data.
TEST_F(TokenA3Test, XmlsecSignersSayTheKeyCannotBeExported) {
    for (const TSSLXmlSignLib biblioteca : {TSSLXmlSignLib::xsXmlSec, TSSLXmlSignLib::xsMsXml}) {
        ssl.SetSSLXmlSignLib(biblioteca);
        EXPECT_EQ(Mensagem([&] { Assinar(); }), u"Certificado não permite Exportar Chave Privada."_s);
    }
}

TEST_F(TokenA3Test, WrongPinEmptiesThePasswordAndIsNotTriedAgain) {
    // The failed login must clear the password: tokens count wrong PINs and lock, so a wrong one
    // kept in the settings could use up the tries.
    ssl.SetSenha(u"0000"_s);
    EXPECT_EQ(Mensagem([&] { ssl.CarregarCertificado(); }),
              u"O cartão não pode ser acessado porque o PIN errado foi apresentado."_s);
    EXPECT_TRUE(ssl.Senha().isEmpty());
    EXPECT_FALSE(ssl.CertificadoLido());

    // Without a PIN the token is not asked: the certificate loads, signing says what is missing.
    EXPECT_EQ(
        Mensagem([&] { Assinar(); }),
        u"O PIN do token ou cartão do certificado digital não foi informado: informe-o na senha do certificado."_s);
    // The signing failed for want of a PIN, yet the certificate itself was loaded, since its
    // public data can be read without a login.
    EXPECT_EQ(ssl.DadosCertificado().Tipo, TTipoCertificado::tcA3);

    // Giving the right PIN is enough to sign again; no other setting has to be repeated.
    ssl.SetSenha(Pin);
    EXPECT_EQ(Mensagem([&] { Assinar(); }), u"(nada)"_s);
}

TEST_F(TokenA3Test, UnloadingEndsTheLoginSoTheNextSigningNeedsThePinAgain) {
    // "(nada)" is what Mensagem gives when nothing is thrown. Two signings in a row need the PIN
    // set only once.
    EXPECT_EQ(Mensagem([&] { Assinar(); }), u"(nada)"_s);
    EXPECT_EQ(Mensagem([&] { Assinar(); }), u"(nada)"_s);
    ssl.DescarregarCertificado();
    // A blank password loads the certificate without logging in.
    ssl.SetSenha({});
    // Had the login outlived the unloading, the token would still sign here and the result would
    // be "(nada)".
    EXPECT_EQ(
        Mensagem([&] { Assinar(); }),
        u"O PIN do token ou cartão do certificado digital não foi informado: informe-o na senha do certificado."_s);
}

TEST_F(TokenA3Test, TokenRemovedAfterLoadingGivesAClearMessageAtTheNextSigning) {
    // Signing once first loads the certificate and its key, so the removal below hits a loaded
    // certificate and not the search for one.
    EXPECT_EQ(Mensagem([&] { Assinar(); }), u"(nada)"_s);
    token.remove();
    EXPECT_EQ(Mensagem([&] { Assinar(); }),
              u"Não foi possível assinar com o token ou cartão \""_s + token.label() +
                  u"\" do certificado digital. Verifique se ele está conectado e tente novamente."_s);
    // The failed signing also unloads the certificate. That is why the next one starts with a new
    // search by serial number and ends in a different message.
    EXPECT_FALSE(ssl.CertificadoLido());
    // Still not there: loading says so.
    EXPECT_EQ(Mensagem([&] { Assinar(); }), u"Certificado \"4A1B2C3D5E6F\" não encontrado!"_s);
}

// Batch authorisation through the component, the client certificate of the
// mutual TLS on the token.
struct TokenA3SefazTest : SefazTeste {
    // The base constructor has already set the company's PFX data and its password. The data is
    // emptied and the password replaced by the PIN, so that the certificate comes from the token;
    // the addresses, the CA file and the folder stay as the base set them.
    TokenA3SefazTest() {
        TConfiguracoesNFe& conf = componente.Configuracoes();
        conf.Geral().SetSSLLib(TSSLLib::libWinCrypt);
        conf.Certificados().SetDadosPFX({});
        conf.Certificados().SetNumeroSerie(u"4A1B2C3D5E6F"_s);
        conf.Certificados().SetSenha(Pin);
        conf.Certificados().SetModulosPKCS11({SoftHsmToken::module()});
        componente.SSL().StoreLocation = TSSLStoreLocation::slSmartCard;
    }

    // Built after the base class, whose certificados it needs, and before the constructor body
    // runs.
    SoftHsmToken token{NovoRotulo(), Pin, certificados.empresa};
};

TEST_F(TokenA3SefazTest, BatchIsAuthorisedWithTheTokensCertificateAndThePinIsNeverWrittenInTheClear) {
    NotaFiscal& nota = AdicionarNota();
    // Signing comes before ProtNFe below, which copies the note's digest into the protocol.
    componente.NotasFiscais().Assinar();
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
    // Answers what has no answer of its own, here the query of the receipt that follows the batch.
    servidor.RespostaPadrao(
        {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, {ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s)}))});

    ASSERT_EQ(Mensagem([&] { componente.Enviar(0); }).toStdString(), "(nada)");

    const auto pedidos = servidor.Pedidos();
    ASSERT_FALSE(pedidos.empty());
    // Holds for the batch and for the query alike: each connection must present the certificate
    // whose key is on the token.
    for (const PedidoRecebido& pedido : pedidos) EXPECT_EQ(pedido.certificadoClienteDer, certificados.empresa.der());
    EXPECT_TRUE(nota.Confirmada());
    // ProtNFe made this number from the default note number 123: 1352600000 followed by 00123.
    EXPECT_EQ(nota.NFe().procNFe.nProt, u"135260000000123"_s);

    // The settings are saved into the folder searched below. Checking that the file exists and
    // that something was logged keeps the search for the PIN from passing on nothing.
    IniFile ini(pasta.filePath(u"nfe.ini"_s));
    componente.Configuracoes().GravarIni(ini);
    EXPECT_TRUE(QFile::exists(ini.path()));
    ASSERT_FALSE(logs.isEmpty());
    for (const QString& linha : logs) EXPECT_FALSE(linha.contains(Pin)) << linha.toStdString();
    // Covers the saved documents and settings, the certificates with their store, and the token's
    // own files.
    for (const QString& pastaVista : {pasta.path(), certificados.pasta.path(), SoftHsmToken::folder()})
        EXPECT_EQ(ArquivosCom(pastaVista, Pin), QStringList());
}

}  // namespace
