/*
 * Sends XML supplied by the caller to a URL and SOAP action also supplied by the caller, through
 * the generic web service call. The fixture fills in those three inputs, a test sets the server's
 * default answer, and Executar does the exchange. The checks then compare what the server received
 * with what the call exposes afterwards.
 */
#include "nfe/transmission/nfeenviowebservice.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"

namespace {

const QString Acao = u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF"_s;

struct EnvioWebServiceTeste : SefazTeste {
    TNFeEnvioWebService envio{componente};

    EnvioWebServiceTeste() {
        envio.URLDestino = servidor.Url(u"/ws/qualquer.asmx"_s);
        envio.AcaoSoap = Acao;
        envio.XMLParaEnviar =
            u"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
            "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"_s;
    }
};

}  // namespace

TEST_F(EnvioWebServiceTeste, SendsTheCallersXmlAndReturnsTheBodyUnread) {
    // Not a tax-authority answer: the call does not read it.
    servidor.RespostaPadrao({200, Soap(u"<qualquer>coisa</qualquer>"_s)});
    QList<TStatusNFe> estados;
    // The handler writes to a local list, so it must not fire after the test body has ended.
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(envio.Executar());

    const PedidoRecebido pedido = servidor.Pedidos().back();
    EXPECT_EQ(pedido.caminho, QByteArray("/ws/qualquer.asmx"));
    EXPECT_TRUE(
        QString::fromUtf8(pedido.corpo)
            .contains(u"<nfeDadosMsg xmlns=\""_s + Acao + u"\">"_s + envio.XMLParaEnviar + u"</nfeDadosMsg>"_s));
    EXPECT_TRUE(QString::fromUtf8(pedido.Cabecalho("SOAPAction")).contains(Acao));
    // No test code sets this field; its value matches the versao attribute of the XML being sent.
    EXPECT_EQ(envio.versao, u"4.00"_s);
    // The result keeps the nfeResultMsg element around the content, not just the content.
    EXPECT_EQ(envio.RespostaXML,
              u"<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFe\">"
              "<qualquer>coisa</qualquer></nfeResultMsg>"_s);
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stEnvioWebService, TStatusNFe::stOcioso}));
}

TEST_F(EnvioWebServiceTeste, EmptyBodyRaisesTheEmptyAnswerError) {
    // The body holds a single space, so white space alone must count as no answer.
    const QByteArray vazio =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><env:Envelope "
        "xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body> </env:Body></env:Envelope>";
    servidor.RespostaPadrao({200, vazio});

    const QString erro = Mensagem([&] { envio.Executar(); });

    EXPECT_TRUE(erro.startsWith(u"WebService: "_s + Acao +
                                u"\r\n- Inativo ou Inoperante tente novamente.\r\n"
                                "Erro ao obter resposta do webservice."_s))
        << erro.toStdString();
    // The status must return to idle even though Executar left by an exception.
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}
