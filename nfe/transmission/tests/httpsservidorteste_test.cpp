// The loopback HTTPS server and proxy other tests post to, driven by a plain
// libcurl client.
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/tests/proxyteste.h"

#include "platform/net/httpspost.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Members are built in the order declared: `ac` has to come before the client certificate and the
// server, which are both signed by it.
struct ServidorTeste : ::testing::Test {
    QTemporaryDir pasta;
    TestCertificate ac = makeTestCa();
    TestCertificate cliente = makeTestCertificate(ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s));
    HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(ac), ac};

    // Builds a request that passes in both directions: the client trusts `ac` through the file,
    // and the server accepts the client's certificate because `ac` signed it. Tests then change
    // the one field they are about.
    HttpsRequest Pedido(const QString& caminho, const QStringList& cabecalhos = {}) {
        const QString arquivoAc = pasta.filePath(u"ac.pem"_s);
        writeTestFile(arquivoAc, ac.pem());
        HttpsRequest pedido;
        pedido.url = servidor.Url(caminho);
        pedido.body = "<env/>";
        pedido.headers = cabecalhos;
        pedido.caFile = arquivoAc;
        pedido.clientPkcs12 = makeTestPfx(cliente, &ac, u"1234"_s);
        pedido.clientPkcs12Password = u"1234"_s;
        pedido.timeoutSeconds = 10;
        return pedido;
    }
};

TEST_F(ServidorTeste, AnswersByActionOrPathAndRecordsTheRequest) {
    servidor.Responder(u"nfeStatusServicoNF"_s, {200, "<status/>"});
    servidor.Responder(u"/ws/autorizacao"_s, {500, "<fault/>"});

    // No answer is set for this path, so only the action in the content type can lead to
    // "<status/>".
    const HttpsResponse porAcao = httpsPost(
        Pedido(u"/ws/outro"_s,
               {u"Content-Type: application/soap+xml; charset=utf-8; action=\"http://x/nfeStatusServicoNF\""_s}));
    EXPECT_EQ(porAcao.status, 200);
    EXPECT_EQ(porAcao.body, "<status/>");
    // The action "x" ends with neither key, so the choice falls to the path. The next request
    // matches nothing and gets the empty default body.
    const HttpsResponse porCaminho = httpsPost(Pedido(u"/ws/autorizacao"_s, {u"SOAPAction: \"x\""_s}));
    EXPECT_EQ(porCaminho.status, 500);
    EXPECT_EQ(httpsPost(Pedido(u"/nada"_s)).body, "");

    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[1].metodo, "POST");
    EXPECT_EQ(pedidos[1].caminho, "/ws/autorizacao");
    // The lookup ignores case, and the recorded value keeps its quotes; they are stripped only for
    // matching.
    EXPECT_EQ(pedidos[1].Cabecalho("soapaction"), "\"x\"");
    EXPECT_EQ(pedidos[1].corpo, "<env/>");
    EXPECT_EQ(pedidos[0].certificadoClienteDer, cliente.der());
    EXPECT_TRUE(pedidos[0].assuntoCertificadoCliente.contains(u"CN=EMPRESA TESTE LTDA:11222333000181"_s));
}

TEST_F(ServidorTeste, RefusesAClientWithoutCertificate) {
    HttpsRequest semCertificado = Pedido(u"/"_s);
    semCertificado.clientPkcs12.clear();
    EXPECT_THROW(httpsPost(semCertificado), std::runtime_error);
    // The handshake fails before a request is read, so nothing is recorded.
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(ServidorTeste, ClosingMidAnswerFailsTheClient) {
    // The last `true` is fecharNoMeio: the headers announce 4000 bytes but only 2000 follow.
    servidor.RespostaPadrao({200, QByteArray(4000, 'x'), "text/xml", 0, true});
    EXPECT_THROW(httpsPost(Pedido(u"/"_s)), std::runtime_error);
}

TEST_F(ServidorTeste, ProxyRelaysConnectWithItsCredentials) {
    ProxyTeste proxy("Basic dXN1YXJpbzpzZW5oYQ==");
    HttpsRequest pedido = Pedido(u"/"_s);
    pedido.proxy = u"127.0.0.1:%1"_s.arg(proxy.Porta());
    pedido.proxyUser = u"usuario"_s;
    pedido.proxyPassword = u"senha"_s;
    EXPECT_EQ(httpsPost(pedido).status, 200);
    ASSERT_FALSE(proxy.Pedidos().empty());
    // The proxy sees only the host and port to connect to. The request itself travels through the
    // tunnel and is counted by the server below.
    EXPECT_EQ(proxy.Pedidos().back().linha, "CONNECT localhost:" + QByteArray::number(servidor.Porta()) + " HTTP/1.1");
    EXPECT_EQ(servidor.Pedidos().size(), 1u);
}

}  // namespace
