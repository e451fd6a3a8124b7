/*
 * Runs one web service call from start to finish against a local HTTPS server and checks the
 * envelope sent, the files saved, the hooks and the error texts. ChamadaTeste supplies the
 * address, action, request and answer treatment that TDFeWebService asks for through its virtual
 * methods, and Executar drives them. ExecutarTeste joins that call to a component, a temporary
 * folder and the server, which records the requests it receives. Each test changes a setting or an
 * event handler, runs Executar directly or through Erro, and then compares the server's requests,
 * the saved files or the message.
 */
#include "nfe/model/dfexception.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/certificadosconf.h"
#include "nfe/transmission/dfewebservice.h"
#include "nfe/transmission/tests/certificadosteste.h"
#include "nfe/transmission/tests/componentenfeteste.h"
#include "nfe/transmission/tests/httpsservidorteste.h"
#include "nfe/transmission/webservicesconf.h"
#include "platform/ui/dialogscript.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString Namespace = u"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4"_s;
const QString Pedido =
    u"<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
    u"<cUF>35</cUF><xServ>STATUS</xServ></consStatServ>"_s;
const QByteArray Resposta =
    "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg>"
    "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ></nfeResultMsg></soap:Body>"
    "</soap:Envelope>";

// A status query as the NF-e calls are built: address, namespace, action,
// request and answer treatment of its own.
class ChamadaTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    QString ClassName() const override { return u"ChamadaTeste"_s; }

    // These public fields are the inputs a test may change before Executar; the overrides below
    // copy them into the base class when it asks.
    QString Url;
    QString Acao = Namespace + u"/nfeStatusServicoNF"_s;
    QString Dados = Pedido;
    // Makes TratarResposta raise after RespostaXML is filled, to imitate an answer that arrived
    // but was refused.
    bool FalharTratamento = false;

protected:
    void DefinirURL() override { URLServico = Url; }
    void DefinirServicoEAction() override {
        NamespaceServico = Namespace;
        AcaoSoap = Acao;
    }
    void DefinirDadosMsg() override {
        DadosEnvio = Dados;
        // The suffixes end up in the saved file names: ped-sta for the request and sta for the
        // answer, each with -soap added for its envelope.
        SufixoEnvio = u"ped-sta"_s;
        SufixoResposta = u"sta"_s;
    }
    QString GerarVersaoDadosSoap() override { return u"<versaoDados>4.00</versaoDados>"_s; }
    bool TratarResposta() override {
        // The dot does not match a line break by default, so this works because Resposta is a
        // single line. Without a match RespostaXML becomes empty.
        static const QRegularExpression retorno(u"<retConsStatServ.*</retConsStatServ>"_s);
        RespostaXML = retorno.match(RespostaSoap).captured();
        if (FalharTratamento) throw EZEDuDFeException(u"resposta recusada"_s);
        VerificarRetornoWS();
        return true;
    }
    QString GerarMsgLog() const override { return u"Status: "_s + RespostaXML; }
};

struct ExecutarTeste : ::testing::Test {
    // The order of the members matters: servidor is built from the authority in certificados, and
    // chamada holds a pointer to componente, so each must come after what it uses.
    CertificadosTeste certificados;
    HttpsServidorTeste servidor{HttpsServidorTeste::CertificadoLocalhost(certificados.ac), certificados.ac};
    QTemporaryDir pasta;
    ComponenteNFeTeste componente;
    ChamadaTeste chamada{&componente};

    void SetUp() override {
        TConfiguracoesNFe& conf = componente.Conf();
        conf.Geral().SetSSLLib(TSSLLib::libOpenSSL);
        conf.Certificados().SetDadosPFX(certificados.pfxEmpresa);
        conf.Certificados().SetSenha(certificados.senha);
        conf.Arquivos().SetPathSalvar(pasta.filePath(u"Docs"_s));
        conf.WebServices().Salvar = true;
        const QString ca = certificados.Caminho(u"ac.pem"_s);
        // The server's certificate is issued by the test authority, so the client needs that
        // authority as its CA file to accept the connection.
        writeTestFile(ca, certificados.ac.pem());
        componente.SSL().ArquivoCA = ca;
        servidor.RespostaPadrao({200, Resposta});
        chamada.Url = servidor.Url(u"/ws/NFeStatusServico4.asmx"_s);
    }

    // A folder that does not exist gives an empty list, so a run that saved nothing needs no
    // special case.
    QStringList Salvos() const { return QDir(pasta.filePath(u"Docs"_s)).entryList(QDir::Files, QDir::Name); }

    // Gives the message of the exception, or an empty string when Executar returns normally, so
    // comparing with a text also fails if nothing was raised. Other exception types pass through
    // to the test.
    QString Erro() {
        try {
            chamada.Executar();
        } catch (const EZEDuDFeException& erro) {
            return erro.Message();
        }
        return {};
    }
};

// Built from Pedido, which has to be defined above it: constants of one source file are
// initialised in the order they appear.
const QString EnvelopeComCabecalho =
    u"<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    u"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\">"
    u"<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    u"<cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></soap12:Header>"
    u"<soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"_s +
    Pedido + u"</nfeDadosMsg></soap12:Body></soap12:Envelope>"_s;

}  // namespace

TEST_F(ExecutarTeste, SendsTheSoapEnvelopeAndSavesRequestAndAnswer) {
    ASSERT_TRUE(chamada.Executar());
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(QString::fromUtf8(pedidos[0].corpo),
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s + EnvelopeComCabecalho);
    EXPECT_EQ(chamada.RespostaXML, u"<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>"_s);

    const QStringList salvos = Salvos();
    // One run leaves the request and the answer, each once as plain XML and once as the full
    // envelope, which makes four files.
    ASSERT_EQ(salvos.size(), 4) << salvos.join(u' ').toStdString();
    const QRegularExpression nome(u"^\\d{14}-(ped-sta|ped-sta-soap|sta|sta-soap)\\.xml$"_s);
    for (const QString& arquivo : salvos) EXPECT_TRUE(nome.match(arquivo).hasMatch()) << arquivo.toStdString();
}

TEST_F(ExecutarTeste, EnvelopeWithoutHeaderOrActionAndSignedRequestsUnchanged) {
    // An empty header element name drops the whole soap12:Header from the envelope, as the
    // expected text below shows.
    chamada.ElementoCabecalho.clear();
    // An action of * means that none is sent, neither as a SOAPAction header nor as the action
    // parameter of Content-Type.
    chamada.Acao = u"*"_s;
    chamada.Dados = u"<enviNFe><NFe><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"/></NFe></enviNFe>"_s;
    ASSERT_TRUE(chamada.Executar());
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // Unlike in the test above, the body starts at the envelope with no XML declaration, and the
    // signed request sits in it character for character; a changed byte could break a signature.
    EXPECT_EQ(QString::fromUtf8(pedidos[0].corpo),
              u"<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              u"xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              u"xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
              u"<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"_s +
                  chamada.Dados + u"</nfeDadosMsg></soap12:Body></soap12:Envelope>"_s);
    EXPECT_FALSE(pedidos[0].TemCabecalho("SOAPAction"));
    EXPECT_FALSE(pedidos[0].Cabecalho("Content-Type").contains("action="));
}

TEST_F(ExecutarTeste, SaveSettingsChooseTheFiles) {
    struct Caso {
        // geral governs the plain files and webServices the envelopes, so either one alone gives
        // two files and neither gives none.
        bool geral, webServices;
        int arquivos;
    } casos[] = {{false, true, 2}, {false, false, 0}, {true, false, 2}};
    for (const Caso& caso : casos) {
        // Files of the previous case would otherwise be counted again.
        QDir(pasta.filePath(u"Docs"_s)).removeRecursively();
        componente.Conf().Geral().Salvar = caso.geral;
        componente.Conf().WebServices().Salvar = caso.webServices;
        ASSERT_TRUE(chamada.Executar());
        const QStringList salvos = Salvos();
        EXPECT_EQ(salvos.size(), caso.arquivos) << salvos.join(u' ').toStdString();
        for (const QString& arquivo : salvos)
            EXPECT_EQ(arquivo.endsWith(u"-soap.xml"_s), caso.webServices) << arquivo.toStdString();
    }
}

TEST_F(ExecutarTeste, AnswerIsSavedEvenWhenItsTreatmentFails) {
    chamada.FalharTratamento = true;
    EXPECT_EQ(Erro(), u"\r\nresposta recusada"_s);
    // The digits must be followed directly by -sta, which leaves out the ped-sta files; the two
    // left are the answer and its envelope.
    EXPECT_EQ(Salvos().filter(QRegularExpression(u"^\\d{14}-sta"_s)).size(), 2);
}

TEST_F(ExecutarTeste, ExpiredCertificateIsNotSent) {
    // The certificate ended one second ago, so it has expired by the time Executar checks it.
    const TestCertificate vencido = makeTestCertificate(
        certificados.ac, certificateFields(u"EMPRESA TESTE LTDA:11222333000181"_s, u"0BAD"_s, {},
                                           QDateTime::currentDateTimeUtc().addSecs(-1).toString(u"yyMMddHHmmss'Z'"_s)));
    componente.Conf().Certificados().SetDadosPFX(makeTestPfx(vencido, &certificados.ac, certificados.senha));
    // The expected day is taken in local time because the message shows it that way; near midnight
    // the UTC day could differ.
    const QString vencimento = componente.SSL().CertDataVenc().toLocalTime().toString(u"dd/MM/yyyy"_s);
    EXPECT_EQ(Erro(), u"\r\nData de Validade do Certificado já expirou: "_s + vencimento);
    EXPECT_TRUE(servidor.Pedidos().empty());

    // With the check off the call must go through. OnTransmit hands back the answer itself, so no
    // connection is made with the expired certificate.
    componente.Conf().Certificados().VerificarValidade = false;
    int transmissoes = 0;
    componente.OnTransmit = [&](const QString&, const QString&, const QString&, const QString&, QString& resposta, int&,
                                int&) {
        ++transmissoes;
        resposta = QString::fromUtf8(Resposta);
    };
    EXPECT_TRUE(chamada.Executar());
    EXPECT_EQ(transmissoes, 1);
}

TEST_F(ExecutarTeste, TransmitErrorHookRetriesOrTreats) {
    // The server records both requests although each attempt fails, so the error arises after the
    // request has arrived.
    servidor.RespostaPadrao({200, Resposta, "application/soap+xml; charset=utf-8", 0, true});
    int chamadas = 0;
    componente.OnTransmitError = [&](int, int, const QString& url, const QString& dados, const QString&, bool& retentar,
                                     bool&) {
        EXPECT_EQ(url, chamada.URLServico);
        EXPECT_TRUE(dados.endsWith(u"</soap12:Envelope>"_s));
        // The comparison comes before the assignment: the first call sets retentar to true and the
        // second to false. That gives one retry, hence two hook calls and two requests.
        retentar = ++chamadas == 1;
    };
    const QString erro = Erro();
    EXPECT_TRUE(erro.startsWith(u"\r\n"_s)) << erro.toStdString();
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(servidor.Pedidos().size(), 2u);

    // Marking the error as treated does not make the call succeed; it only puts a fixed message in
    // place of the transport's own.
    componente.OnTransmitError = [](int, int, const QString&, const QString&, const QString&, bool&, bool& tratado) {
        tratado = true;
    };
    EXPECT_EQ(Erro(), u"\r\nErro ao obter resposta do webservice."_s);

    // When the log handler treats the ERRO line, Executar returns false instead of raising.
    componente.OnGerarLog = [](const QString& linha, bool& tratado) { tratado = linha.startsWith(u"ERRO: "_s); };
    EXPECT_FALSE(chamada.Executar());
}

TEST_F(ExecutarTeste, TransmitEventReplacesTheTransport) {
    // The handler takes the place of the connection, so the server sees nothing, and the non-zero
    // internal code alone turns the result into an error.
    componente.OnTransmit = [](const QString&, const QString&, const QString&, const QString&, QString&, int&,
                               int& interno) { interno = 12; };
    EXPECT_EQ(Erro(), u"\r\nErro ao Transmitir"_s);
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(ExecutarTeste, MissingAddressStopsBeforeAnythingIsBuilt) {
    chamada.Url.clear();
    QStringList log;
    componente.OnGerarLog = [&](const QString& linha, bool&) { log << linha; };
    // This message has no leading line break, unlike the errors raised once the call is under way.
    EXPECT_EQ(Erro(), u"URL não definida para: ChamadaTeste"_s);
    // The handler leaves its second argument alone, so the error line is logged and the exception
    // still reaches the caller.
    EXPECT_EQ(log, (QStringList{u"Inicio ChamadaTeste"_s, u"ERRO: URL não definida para: ChamadaTeste"_s}));
    EXPECT_TRUE(Salvos().isEmpty());
}

TEST_F(ExecutarTeste, AnswerLogIsShownOnlyWhenAskedAndNotTreated) {
    componente.Conf().WebServices().Visualizar = true;
    // The script holds one answer for one dialog, and failures it reports become test failures.
    DialogScript dialogos({Answer::Ok}, [](const QString& falha) { ADD_FAILURE() << falha.toStdString(); });
    ASSERT_TRUE(chamada.Executar());
    EXPECT_EQ(dialogos.texts(), QStringList{u"Status: "_s + chamada.RespostaXML});

    // A treated log line is not shown, so the count stays at the one dialog of the first run.
    componente.OnGerarLog = [](const QString&, bool& tratado) { tratado = true; };
    ASSERT_TRUE(chamada.Executar());
    EXPECT_EQ(dialogos.texts().size(), 1);
}
