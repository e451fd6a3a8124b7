/*
 * Sends batches of notes through the component to a test server and checks what the answers do to
 * the notes, their files and the errors raised. The fixture scripts the server first, then Enviar
 * runs the whole exchange in one call: it sends the batch, queries the receipt until there is a
 * result or the attempts run out, hands the protocols to their notes and saves the authorised ones
 * as nfeProc. Where an answer carries protocols, the notes are signed before that answer is built.
 * The last test leaves that server aside and watches the addresses used.
 */
#include "nfe/model/dfexception.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/arquivosconf.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/nferecepcao.h"
#include "nfe/transmission/nferetrecepcao.h"
#include "nfe/transmission/nfestatusservico.h"
#include "nfe/transmission/tests/proxyteste.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/webservicesnfe.h"

namespace {

const QString AcaoRetAutorizacao = u"nfeRetAutorizacaoLote"_s;

struct AutorizacaoTeste : SefazTeste {
    // The receipt answers 105 to the first query, then `final`.
    void ResponderRecibo(const QString& final) {
        // The batch action has its own answer; the receipt query has none and so falls back on the
        // default one, which the log handler can swap in the middle of a send.
        servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe())});
        servidor.RespostaPadrao({200, Soap(RetConsReciNFe(105, u"Lote em processamento"_s))});
        // The text is captured by copy because the handler runs later, inside Enviar, when the
        // argument may be gone.
        componente.OnGerarLog = [this, final](const QString& linha, bool&) {
            logs << linha;
            // The switch hangs on the log line of the first query. If that text changed, or came
            // after the next query, the server would go on answering 105 and the polling tests
            // would fail.
            if (linha.contains(u"Status Código: 105"_s)) servidor.RespostaPadrao({200, Soap(final)});
        };
    }

    // The synchronous answer that authorises `nota`.
    static QString RetEnviNFeAutorizada(const NotaFiscal& nota) {
        // The batch status 104 says only that the batch was processed; the 100 passed to ProtNFe
        // is what authorises the note.
        return u"<retEnviNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
               "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>104</cStat><xMotivo>Lote processado</xMotivo>"
               "<cUF>35</cUF><dhRecbto>2026-03-05T10:21:00-03:00</dhRecbto>"_s +
               ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s) + u"</retEnviNFe>"_s;
    }

    int Consultas() const {
        int n = 0;
        for (const PedidoRecebido& pedido : servidor.Pedidos()) n += pedido.caminho == "/ws/nferetautorizacao4.asmx";
        return n;
    }

    // Returns the message of the exception, or an empty text when none comes, so a comparison with
    // an expected message also fails if the action succeeds. Exceptions of other types pass
    // through.
    QString Erro(const std::function<void()>& acao) {
        try {
            acao();
        } catch (const EZEDuDFeException& erro) {
            return erro.Message();
        }
        return {};
    }
};

}  // namespace

TEST_F(AutorizacaoTeste, SignedNoteIsAuthorisedAfterPollingAndSavedAsProcessedDocument) {
    NotaFiscal& nota = AdicionarNota();
    componente.NotasFiscais().Assinar();
    ResponderRecibo(RetConsReciNFe(104, u"Lote processado"_s, {ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s)}));
    QList<TStatusNFe> estados;
    // Enviar returns only at the end, so the states in between are recorded from this event. The
    // two queries give a single stRetRecepcao, as the polling is one state.
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(componente.Enviar(0));

    EXPECT_EQ(Consultas(), 2);
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stRecepcao, TStatusNFe::stOcioso, TStatusNFe::stRetRecepcao,
                                          TStatusNFe::stOcioso}));
    const auto pedidos = servidor.Pedidos();
    EXPECT_FALSE(pedidos.front().certificadoClienteDer.isEmpty());
    QString erro;
    EXPECT_TRUE(componente.SSL().Validar(componente.WebServices().Recepcao().DadosEnvio,
                                         PastaSchemas() + u"/enviNFe_v4.00.xsd"_s, erro))
        << erro.toStdString();

    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(nota.NFe().procNFe.nProt, u"135260000000123"_s);
    const QString arquivo = PastaDocs() + u'/' + nota.NumID() + u"-nfe.xml"_s;
    EXPECT_EQ(nota.NomeArquivo, arquivo);
    // The file that signing had saved now holds, under the same name, the processed document with
    // note and protocol together.
    const QString salvo = Ler(arquivo);
    EXPECT_TRUE(salvo.contains(u"<nfeProc versao=\"4.00\""_s)) << salvo.left(200).toStdString();
    EXPECT_TRUE(componente.SSL().Validar(salvo, PastaSchemas() + u"/procNFe_v4.00.xsd"_s, erro)) << erro.toStdString();
    EXPECT_EQ(componente.Status(), TStatusNFe::stOcioso);
}

TEST_F(AutorizacaoTeste, RejectedNotesAreListedWithTheirReasons) {
    NotaFiscal& autorizada = AdicionarNota(123);
    NotaFiscal& rejeitada = AdicionarNota(124);
    componente.NotasFiscais().Assinar();
    ResponderRecibo(RetConsReciNFe(104, u"Lote processado"_s,
                                   {ProtNFe(autorizada, 100, u"Autorizado o uso da NF-e"_s),
                                    ProtNFe(rejeitada, 539, u"Rejeição: Duplicidade de NF-e"_s)}));

    // One authorised note is enough for Enviar to return true; the refused one is reported in
    // MensagemRetorno, with number, status and reason on one line.
    ASSERT_TRUE(componente.Enviar(0));
    EXPECT_TRUE(autorizada.Confirmada());
    EXPECT_FALSE(rejeitada.Confirmada());
    EXPECT_EQ(componente.WebServices().RetRecepcao().MensagemRetorno,
              u"Nota(s) não confirmadas:\r\n124->539-Rejeição: Duplicidade de NF-e\r\n"_s);
    EXPECT_TRUE(rejeitada.XMLNota().contains(u"<NFe xmlns"_s));
    EXPECT_FALSE(rejeitada.XMLNota().contains(u"nfeProc"_s));
    // Only its signed file is there.
    EXPECT_FALSE(Ler(PastaDocs() + u'/' + rejeitada.NumID() + u"-nfe.xml"_s).contains(u"nfeProc"_s));

    // A batch with no authorised note fails with the same list.
    componente.NotasFiscais().Clear();
    NotaFiscal& sozinha = AdicionarNota(125);
    componente.NotasFiscais().Assinar();
    ResponderRecibo(RetConsReciNFe(104, u"Lote processado"_s, {ProtNFe(sozinha, 539, u"Rejeição: Duplicidade"_s)}));
    EXPECT_EQ(Erro([&] { componente.Enviar(0); }), u"Nota(s) não confirmadas:\r\n125->539-Rejeição: Duplicidade\r\n"_s);
}

TEST_F(AutorizacaoTeste, DigestMismatchIsReportedAfterTheOtherNotesGetTheirProtocols) {
    // The note with the wrong digest comes first: raising the error on the spot would leave the
    // second note without its protocol.
    NotaFiscal& divergente = AdicionarNota(123);
    NotaFiscal& correta = AdicionarNota(124);
    componente.NotasFiscais().Assinar();
    ResponderRecibo(RetConsReciNFe(104, u"Lote processado"_s,
                                   {ProtNFe(divergente, 100, u"Autorizado"_s, u"AAAAAAAAAAAAAAAAAAAAAAAAAAA="_s),
                                    ProtNFe(correta, 100, u"Autorizado"_s)}));

    EXPECT_EQ(Erro([&] { componente.Enviar(0); }),
              u"DigestValue do documento "_s + divergente.NumID() + u" não confere."_s);
    EXPECT_FALSE(divergente.Confirmada());
    EXPECT_TRUE(correta.Confirmada());
    EXPECT_TRUE(Ler(PastaDocs() + u'/' + correta.NumID() + u"-nfe.xml"_s).contains(u"<nfeProc"_s));
    EXPECT_FALSE(Ler(PastaDocs() + u'/' + divergente.NumID() + u"-nfe.xml"_s).contains(u"nfeProc"_s));
}

TEST_F(AutorizacaoTeste, BatchStillInProcessAfterTheLastQueryFails) {
    // With one attempt configured, two queries are still expected: the first and one repetition.
    // Both are answered 105 here.
    componente.Configuracoes().WebServices().SetTentativas(1);
    AdicionarNota();
    ResponderRecibo(RetConsReciNFe(105, u"Lote em processamento"_s));
    EXPECT_EQ(Erro([&] { componente.Enviar(0); }), u"Lote em processamento"_s);
    EXPECT_EQ(Consultas(), 2);
}

TEST_F(AutorizacaoTeste, SynchronousAnswerAttachesTheProtocolWithoutPolling) {
    NotaFiscal& nota = AdicionarNota();
    componente.NotasFiscais().Assinar();
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFeAutorizada(nota))});

    // The third argument asks for the synchronous mode, seen in the request as indSinc 1. The
    // protocol comes in the first answer, so no receipt query follows.
    ASSERT_TRUE(componente.Enviar(0, false, true));
    EXPECT_EQ(Consultas(), 0);
    EXPECT_TRUE(QString::fromUtf8(servidor.Pedidos().front().corpo).contains(u"<indSinc>1</indSinc>"_s));
    EXPECT_TRUE(nota.Confirmada());
    EXPECT_EQ(componente.WebServices().Recepcao().chNFe, nota.NumID());
    QString erro;
    EXPECT_TRUE(componente.SSL().Validar(Ler(PastaDocs() + u'/' + nota.NumID() + u"-nfe.xml"_s),
                                         PastaSchemas() + u"/procNFe_v4.00.xsd"_s, erro))
        << erro.toStdString();
}

// A note whose XML yields no processed document (its NFe element is not
// where the builder looks) keeps its signed XML and its file.
TEST_F(AutorizacaoTeste, NoteWithoutProcessedDocumentKeepsItsXmlAndFile) {
    NotaFiscal& nota = AdicionarNota();
    nota.Assinar();
    QString assinada = nota.XMLNota();
    // The replace changes assinada itself, so from here on it is the text the note holds. A line
    // break inside the tag leaves the XML equivalent, but it is no longer the text the builder
    // searches for.
    nota.SetXMLNota(assinada.replace(u"<NFe xmlns"_s, u"<NFe\n  xmlns"_s));
    const QString arquivo = PastaDocs() + u'/' + nota.NumID() + u"-nfe.xml"_s;
    // Read before the send, when signing has already saved the file, so the comparison at the end
    // shows whether it was rewritten.
    const QString salvo = Ler(arquivo);
    ASSERT_TRUE(salvo.contains(u"<Signature"_s));
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFeAutorizada(nota))});

    componente.WebServices().Envia(0, true);

    EXPECT_EQ(nota.NFe().procNFe.nProt, u"135260000000123"_s);
    EXPECT_EQ(nota.XMLNota(), assinada);
    EXPECT_EQ(Ler(arquivo), salvo);
}

TEST_F(AutorizacaoTeste, CompressedBatchGoesAsGzipInItsOwnBodyAndAction) {
    NotaFiscal& nota = AdicionarNota();
    componente.NotasFiscais().Assinar();
    // A compressed batch uses another SOAP action. The plain action is left without an answer of
    // its own, so a send in the wrong form would get the default answer instead of a receipt.
    servidor.Responder(u"nfeAutorizacaoLoteZIP"_s, {200, Soap(RetEnviNFe())});
    servidor.RespostaPadrao(
        {200, Soap(RetConsReciNFe(104, u"Lote processado"_s, {ProtNFe(nota, 100, u"Autorizado"_s)}))});

    ASSERT_TRUE(componente.Enviar(0, false, false, true));
    const PedidoRecebido pedido = servidor.Pedidos().front();
    const QString corpo = QString::fromUtf8(pedido.corpo);
    const qsizetype inicio = corpo.indexOf(u"<nfeDadosMsgZip"_s);
    ASSERT_GE(inicio, 0) << corpo.left(400).toStdString();
    const qsizetype conteudo = corpo.indexOf(u'>', inicio) + 1;
    const QString base64 = corpo.mid(conteudo, corpo.indexOf(u"</nfeDadosMsgZip>"_s) - conteudo);
    // Undoes the two steps in reverse, Base64 first and then gzip, and must find the ordinary
    // batch.
    EXPECT_TRUE(QString::fromUtf8(gzipDecompress(decodeBase64(base64))).startsWith(u"<enviNFe"_s));
    EXPECT_TRUE(nota.Confirmada());
}

TEST_F(AutorizacaoTeste, EnvironmentMismatchRaisesBeforeSending) {
    // The note now says production while the component does not, which must stop the send before a
    // request leaves.
    AdicionarNota().NFe().ide.tpAmb = TdfTipoAmbiente::taProducao;
    EXPECT_EQ(Erro([&] { componente.Enviar(0); }),
              u"Ambiente do XML (tpAmb) é diferente do configurado no Componente "
              "(Configuracoes.WebServices.Ambiente)"_s);
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(AutorizacaoTeste, RefusedBatchRaisesTheAuthorityReason) {
    AdicionarNota();
    // The status 225 takes the place of an accepted batch: there is no receipt to query, and the
    // error is the xMotivo text as it came.
    servidor.Responder(u"nfeAutorizacaoLote"_s, {200, Soap(RetEnviNFe(225, u"Rejeição: Falha no Schema XML"_s))});
    EXPECT_EQ(Erro([&] { componente.Enviar(0); }), u"Rejeição: Falha no Schema XML"_s);
    EXPECT_EQ(Consultas(), 0);
}

TEST_F(AutorizacaoTeste, BatchWithoutAnswerIsNotKnownUntilTheProtocolIsQueried) {
    NotaFiscal& nota = AdicionarNota();
    componente.NotasFiscais().Assinar();
    RespostaTeste cortada{200, Soap(RetEnviNFe())};
    // Cuts the connection partway through the answer: the request did reach the server, so the
    // batch may have been accepted and the error must say that its state is unknown.
    cortada.fecharNoMeio = true;
    servidor.Responder(u"nfeAutorizacaoLote"_s, cortada);

    const QString erro = Erro([&] { componente.Enviar(0); });
    EXPECT_TRUE(erro.startsWith(u"Situação do lote não conhecida"_s)) << erro.toStdString();
    EXPECT_TRUE(erro.contains(u"Consulte o protocolo"_s)) << erro.toStdString();
    EXPECT_FALSE(nota.Confirmada());
    EXPECT_EQ(Consultas(), 0);

    // The protocol query settles the doubt: Consultar attaches the protocol and saves the
    // processed document, as a normal send would.
    servidor.Responder(u"nfeConsultaNF"_s, {200, Soap(RetConsSitNFe(nota, 100, u"Autorizado o uso da NF-e"_s))});
    ASSERT_TRUE(componente.Consultar());
    EXPECT_EQ(componente.WebServices().Consulta().cStat, 100);
    EXPECT_TRUE(nota.Confirmada());
    QString falha;
    EXPECT_TRUE(componente.SSL().Validar(Ler(PastaDocs() + u'/' + nota.NumID() + u"-nfe.xml"_s),
                                         PastaSchemas() + u"/procNFe_v4.00.xsd"_s, falha))
        << falha.toStdString();
}

TEST_F(AutorizacaoTeste, ServiceStatusInOperation) {
    servidor.Responder(u"nfeStatusServicoNF"_s,
                       {200, Soap(u"<retConsStatServ versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                                  "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>107</cStat>"
                                  "<xMotivo>Serviço em Operação</xMotivo><cUF>35</cUF>"
                                  "<dhRecbto>2026-03-05T10:15:30-03:00</dhRecbto><tMed>3</tMed></retConsStatServ>"_s)});
    // With this flag the average time in the answer becomes the wait before the receipt query:
    // tMed 3, in seconds, gives 3000 milliseconds.
    componente.Configuracoes().WebServices().AjustaAguardaConsultaRet = true;
    TNFeStatusServico& status = componente.WebServices().StatusServico();

    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.cStat, 107);
    EXPECT_EQ(status.MensagemRetorno, u"Serviço em Operação\r\n"_s);
    EXPECT_EQ(componente.Configuracoes().WebServices().AguardarConsultaRet, 3000u);
    const auto pedidos = servidor.Pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    const QString corpo = QString::fromUtf8(pedidos[0].corpo);
    EXPECT_FALSE(corpo.contains(u"Header"_s)) << corpo.toStdString();
    QString erro;
    EXPECT_TRUE(componente.SSL().Validar(status.DadosEnvio, PastaSchemas() + u"/consStatServ_v4.00.xsd"_s, erro))
        << erro.toStdString();
}

// A Ceará company emits through the SVRS with the built-in services table: the
// transport gets the SVRS homologation addresses, and the real one asks its
// proxy for the SVRS homologation host.
TEST_F(AutorizacaoTeste, CearaCompanyEmitsThroughTheSvrsHomologationServers) {
    TConfiguracoesNFe& conf = componente.Configuracoes();
    // Clears the service parameters held by the configuration, so that the addresses come from the
    // services table.
    conf.WebServices().Params.clear();
    conf.Arquivos().SetIniServicos(pasta.filePath(u"ZEDuNFeServicos.ini"_s));
    conf.WebServices().SetUF(u"CE"_s);
    NotaFiscal& nota = AdicionarNota();
    TNFe& nfe = nota.NFe();
    // The state code of Ceará is 23 and it opens the access key, which is why the Id is later
    // expected to start with NFe23. Municipality and address are set to the same state.
    nfe.ide.cUF = 23;
    nfe.ide.cMunFG = 2304400;
    nfe.Emit.enderEmit.cMun = 2304400;
    nfe.Emit.enderEmit.xMun = u"Fortaleza"_s;
    nfe.Emit.enderEmit.UF = u"CE"_s;
    componente.NotasFiscais().Assinar();

    // The proxy only has to record the CONNECT line, which names the host and port asked for; the
    // send itself is expected to fail.
    ProxyTeste proxy;
    conf.WebServices().SetProxyHost(u"127.0.0.1"_s);
    conf.WebServices().SetProxyPort(QString::number(proxy.Porta()));
    EXPECT_THROW(componente.Enviar(0), EZEDuDFeException);
    ASSERT_FALSE(proxy.Pedidos().empty());
    EXPECT_EQ(proxy.Pedidos().front().linha, "CONNECT nfe-homologacao.svrs.rs.gov.br:443 HTTP/1.1");

    QStringList enderecos;
    QString envio;
    // Takes the place of the network: the first call is the batch and gets a receipt, and the next
    // one gets the protocol, so a single query is enough.
    componente.OnTransmit = [&](const QString& dados, const QString& url, const QString&, const QString&,
                                QString& resposta, int&, int&) {
        enderecos << url;
        if (enderecos.size() == 1) envio = dados;
        resposta = QString::fromUtf8(Soap(
            enderecos.size() == 1 ? RetEnviNFe()
                                  : RetConsReciNFe(104, u"Lote processado"_s, {ProtNFe(nota, 100, u"Autorizado"_s)})));
    };
    ASSERT_TRUE(componente.Enviar(0));
    EXPECT_EQ(enderecos,
              (QStringList{u"https://nfe-homologacao.svrs.rs.gov.br/ws/NfeAutorizacao/NFeAutorizacao4.asmx"_s,
                           u"https://nfe-homologacao.svrs.rs.gov.br/ws/NfeRetAutorizacao/NFeRetAutorizacao4.asmx"_s}));
    EXPECT_TRUE(envio.contains(u"Id=\"NFe23"_s)) << envio.left(400).toStdString();
    EXPECT_TRUE(nota.Confirmada());
}
