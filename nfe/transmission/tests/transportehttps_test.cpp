// The HTTPS transport against a loopback server that requires the company's
// certificate: what arrives, and how each failure reaches the caller.
#include "nfe/model/dfexception.h"
#include "nfe/transmission/dfessl.h"
#include "nfe/transmission/dfesslhttpclass.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/tests/proxyteste.h"
#include "nfe/transmission/tests/mensagemexcecao.h"

#include <gtest/gtest.h>
#include <openssl/ssl.h>
#include <thread>

namespace {

// Its last part, nfeStatusServicoNF, is the text under which SetUp registers the server's answer.
const QString acao = u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"_s;
// The "ã" makes the comparison of the body depend on UTF-8: in Latin-1 it would be one byte
// instead of two.
const QString envelope = u"<soap12:Envelope><nfeDadosMsg>São Paulo</nfeDadosMsg></soap12:Envelope>"_s;

class TransporteHttpsTest : public testing::Test {
protected:
    // Runs before each test and leaves a setup in which Enviar succeeds; the tests then change the
    // one setting they are about.
    void SetUp() override {
        writeTestFile(arquivoAc, certificados.ac.pem());
        ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
        ssl.SetArquivoPFX(certificados.arquivoEmpresa);
        ssl.SetSenha(certificados.senha);
        ssl.SetSSLHttpLib(TSSLHttpLib::httpOpenSSL);
        ssl.ArquivoCA = arquivoAc;
        ssl.TimeOut = 20000;
        servidor.Responder(u"nfeStatusServicoNF"_s, {200, "<retConsStatServ><cStat>107</cStat></retConsStatServ>"});
    }

    QString Enviar(const QString& caminho = u"/ws/NFeStatusServico4.asmx"_s) {
        return ssl.Enviar(envelope, servidor.Url(caminho), acao);
    }

    CertificadosTeste certificados;
    // Takes its path from certificados, so it must stay declared after it. The file itself is
    // written in SetUp.
    const QString arquivoAc = certificados.Caminho(u"ac.pem"_s);
    HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac};
    TDFeSSL ssl;
};

TEST_F(TransporteHttpsTest, EveryTransportChoicePostsTheEnvelopeWithTheCompanyCertificate) {
    struct Caso {
        TSSLHttpLib biblioteca;
        QByteArray agente, tipoConteudo;
        bool acceptCharset;
    } casos[] = {
        {TSSLHttpLib::httpOpenSSL, "Synapse OpenSSL ZEDu/1.0", "application/soap+xml; charset=utf-8", false},
        {TSSLHttpLib::httpIndy, "ZEDu SOAP/1.0", "application/soap+xml; charset=utf-8", false},
        {TSSLHttpLib::httpWinHttp, "WinHTTP ZEDu/1.0", "application/soap+xml; charset=utf-8", true},
        {TSSLHttpLib::httpWinINet, "ZEDu SOAP/1.0", "application/soap+xml; charset=utf-8", true},
    };
    // The same ssl object goes through the choices in turn, so a switch must take effect on an
    // object that has already sent. back() is the request just made.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.agente.toStdString());
        ssl.SetSSLHttpLib(caso.biblioteca);
        EXPECT_EQ(Enviar(), u"<retConsStatServ><cStat>107</cStat></retConsStatServ>"_s);
        EXPECT_EQ(ssl.HTTPResultCode(), 200);
        const PedidoRecebido pedido = servidor.Pedidos().back();
        EXPECT_EQ(pedido.metodo, "POST");
        EXPECT_EQ(pedido.caminho, "/ws/NFeStatusServico4.asmx");
        EXPECT_EQ(pedido.corpo, envelope.toUtf8());
        // The action travels between double quotes, which are part of the header's value.
        EXPECT_EQ(pedido.Cabecalho("SOAPAction"), '"' + acao.toUtf8() + '"');
        EXPECT_EQ(pedido.Cabecalho("Content-Type"), caso.tipoConteudo);
        EXPECT_EQ(pedido.TemCabecalho("Accept-Charset"), caso.acceptCharset);
        EXPECT_EQ(pedido.Cabecalho("User-Agent"), caso.agente);
        EXPECT_EQ(pedido.certificadoClienteDer, certificados.empresa.der());
        EXPECT_TRUE(pedido.versaoTls == u"TLSv1.2" || pedido.versaoTls == u"TLSv1.3");
    }

    // A send on a thread of its own goes through a transport of the same choice.
    ssl.TimeOutPorThread = true;
    // The loop ended on httpWinINet, so that choice's agent must also appear when the call runs on
    // its own thread.
    EXPECT_FALSE(Enviar().isEmpty());
    EXPECT_EQ(servidor.Pedidos().back().Cabecalho("User-Agent"), "ZEDu SOAP/1.0");
    ssl.TimeOutPorThread = false;

    // An empty action leaves the SOAPAction header out altogether, and the content type given here
    // replaces the default one.
    ssl.Enviar(envelope, servidor.Url(u"/semacao"_s), {}, u"text/xml; charset=utf-8"_s);
    EXPECT_FALSE(servidor.Pedidos().back().TemCabecalho("SOAPAction"));
    EXPECT_EQ(servidor.Pedidos().back().Cabecalho("Content-Type"), "text/xml; charset=utf-8");
}

TEST_F(TransporteHttpsTest, HttpErrorsAndBrokenAnswersGiveTheInternalErrorText) {
    servidor.Responder(u"/falha"_s, {500, "<soap:Fault/>"});
    servidor.Responder(u"/cortada"_s, {200, QByteArray(8000, 'x'), "text/xml", 0, true});
    const auto enviarSemAcao = [&](const QString& caminho) { ssl.Enviar(envelope, servidor.Url(caminho), {}); };

    // Internal error 0 with HTTP 500: the exchange itself was completed and only the status makes
    // it a failure.
    EXPECT_EQ(Mensagem([&] { enviarSemAcao(u"/falha"_s); }),
              u"Erro Interno: 0\r\nErro HTTP: 500\r\nURL: "_s + servidor.Url(u"/falha"_s) + u"\r\n"_s);
    EXPECT_EQ(ssl.HTTPResultCode(), 500);
    // The cut answer had already brought status 200, so the status alone would look like success;
    // the internal code 18 tells that the body is incomplete.
    EXPECT_TRUE(
        Mensagem([&] { enviarSemAcao(u"/cortada"_s); }).startsWith(u"Erro Interno: 18\r\nErro HTTP: 200\r\n"_s));
    EXPECT_EQ(ssl.InternalErrorCode(), 18);
}

TEST_F(TransporteHttpsTest, TimeOutEndsAWaitForASlowServer) {
    // The server waits 5000 before answering, far beyond the TimeOut of 300, so no status line
    // arrives and the HTTP code stays 0.
    servidor.RespostaPadrao({200, "<tarde/>", "text/xml", 5000});
    ssl.TimeOut = 300;
    const QString mensagem = Mensagem([&] { ssl.Enviar(envelope, servidor.Url(u"/lento"_s), {}); });
    EXPECT_TRUE(mensagem.startsWith(u"Erro Interno: 28\r\nErro HTTP: 0\r\n"_s)) << mensagem.toStdString();
}

TEST_F(TransporteHttpsTest, WindowsChoicesWordFailuresAsTheirRequestObjects) {
    servidor.RespostaPadrao({200, "<tarde/>", "text/xml", 5000});
    ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    ssl.TimeOut = 300;
    // The same wait gives 28 with the OpenSSL choice; here the code becomes 12002 and a line with
    // its wording is added.
    EXPECT_EQ(Mensagem([&] { ssl.Enviar(envelope, servidor.Url(u"/lento"_s), {}); }),
              u"Erro Interno: 12002\r\nErro HTTP: 0\r\nURL: "_s + servidor.Url(u"/lento"_s) +
                  u"\r\nErro: 12002 - TimeOut de Requisição"_s);
    EXPECT_EQ(ssl.InternalErrorCode(), 12002);

    ssl.SetSSLHttpLib(TSSLHttpLib::httpWinINet);
    // A CA that did not issue the server's certificate, so the chain cannot be verified.
    ssl.ArquivoCA = certificados.Caminho(u"outra.pem"_s);
    writeTestFile(ssl.ArquivoCA, makeTestCa(u"AC DESCONHECIDA"_s).pem());
    EXPECT_TRUE(Mensagem([&] {
                    Enviar();
                }).endsWith(u"\r\nErro: 12045 - Certificado raiz não é confiável pelo provedor de confiança"_s));
}

TEST_F(TransporteHttpsTest, AbortarFromAnotherThreadInterruptsTheRunningCall) {
    // The answer's delay of 15000 is below the TimeOut of 20000 from SetUp, so a time-out cannot
    // end the call before Abortar does.
    servidor.RespostaPadrao({200, "<tarde/>", "text/xml", 15000});
    // Waits until the server has the request, so that Abortar meets a call in progress and not one
    // yet to start.
    std::thread abortar([&] {
        while (servidor.Pedidos().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ssl.SSLHttpClass().Abortar();
    });
    const QString mensagem = Mensagem([&] { ssl.Enviar(envelope, servidor.Url(u"/lento"_s), {}); });
    // Joined before the checks, because the thread uses locals by reference and a std::thread
    // still joinable at its destruction ends the program.
    abortar.join();
    EXPECT_TRUE(mensagem.startsWith(u"Erro Interno: "_s)) << mensagem.toStdString();
    EXPECT_TRUE(mensagem.endsWith(u"Conexão foi abortada"_s)) << mensagem.toStdString();
}

TEST_F(TransporteHttpsTest, ServerCertificateIsVerifiedUnlessVerificationIsTurnedOff) {
    const QString outraAc = certificados.Caminho(u"outra.pem"_s);
    writeTestFile(outraAc, makeTestCa(u"AC DESCONHECIDA"_s).pem());
    // An empty ArquivoCA does not switch the verification off: it fails with the same code as the
    // wrong CA.
    for (const QString& arquivo : {outraAc, QString()}) {
        ssl.ArquivoCA = arquivo;
        const QString mensagem = Mensagem([&] { Enviar(); });
        EXPECT_TRUE(mensagem.startsWith(u"Erro Interno: 60\r\n"_s)) << mensagem.toStdString();
    }
    // The refusal comes during the handshake, before the envelope is sent.
    EXPECT_TRUE(servidor.Pedidos().empty());

    ssl.Clear();
    EXPECT_TRUE(ssl.VerificarCertificadoServidor);
    // Clear drops the settings, so the certificate and libraries are given again. ArquivoCA is
    // not, so the send below can succeed only because verification is off.
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetArquivoPFX(certificados.arquivoEmpresa);
    ssl.SetSenha(certificados.senha);
    ssl.SetSSLHttpLib(TSSLHttpLib::httpWinHttp);
    ssl.VerificarCertificadoServidor = false;
    EXPECT_FALSE(Enviar().isEmpty());
}

TEST_F(TransporteHttpsTest, OldProtocolsAreNeverOffered) {
    for (TSSLType tipo : {TSSLType::LT_SSLv2, TSSLType::LT_SSLv3, TSSLType::LT_TLSv1, TSSLType::LT_SSHv2}) {
        ssl.SSLType = tipo;
        EXPECT_TRUE(Mensagem([&] { Enviar(); }).contains(u", não suporta LT_"_s));
    }
    EXPECT_TRUE(servidor.Pedidos().empty());
    // With no refused handshake either, the call is shown to stop before any TLS exchange with the
    // server.
    EXPECT_EQ(servidor.HandshakesRecusados(), 0);

    // This server speaks nothing newer than TLS 1.0, so even LT_all must find no version in common
    // with it.
    HttpsServidorTeste antigo(HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac, true,
                              TLS1_VERSION);
    ssl.SSLType = TSSLType::LT_all;
    EXPECT_TRUE(Mensagem([&] { ssl.Enviar(envelope, antigo.Url(), acao); }).startsWith(u"Erro Interno: 35\r\n"_s));
    ssl.SSLType = TSSLType::LT_TLSv1_2;
    EXPECT_FALSE(Enviar().isEmpty());
    EXPECT_EQ(servidor.Pedidos().back().versaoTls, u"TLSv1.2"_s);
}

TEST_F(TransporteHttpsTest, ProxyOfTheSettingsCarriesTheCall) {
    // The proxy expects these credentials in the Basic form, user and password joined by a colon
    // and encoded in Base64.
    ProxyTeste proxy("Basic " + QByteArray("usuario:s3nha").toBase64());
    ssl.ProxyHost = u"127.0.0.1"_s;
    ssl.ProxyPort = QString::number(proxy.Porta());
    ssl.ProxyUser = u"usuario"_s;
    ssl.ProxyPass = u"s3nha"_s;
    EXPECT_FALSE(Enviar().isEmpty());
    ASSERT_EQ(proxy.Pedidos().size(), 1u);
    // CONNECT only opens a tunnel: TLS still runs between the client and the server, which is why
    // the server sees the company's certificate below.
    EXPECT_EQ(proxy.Pedidos()[0].linha, "CONNECT localhost:" + QByteArray::number(servidor.Porta()) + " HTTP/1.1");
    EXPECT_EQ(servidor.Pedidos().back().certificadoClienteDer, certificados.empresa.der());

    // The server is still up and would answer a direct call, so the failure shows that a refused
    // proxy is not bypassed.
    ssl.ProxyPass = u"errada"_s;
    EXPECT_TRUE(Mensagem([&] { Enviar(); }).startsWith(u"Erro Interno: "_s));
}

}  // namespace
