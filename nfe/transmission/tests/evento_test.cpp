/*
 * Sends batches of fiscal events through the component to a fake authority and checks routing,
 * validation, matching of answers and the saved files. A test usually signs a note, adds events
 * for its key, prepares the answer with Responder and calls EnviarEvento. The component writes
 * results back into the same event items, so the references obtained while adding them serve for
 * the checks afterwards. Answers are built from the events' own fields, so those fields must be
 * set before the answer is built.
 */
#include "nfe/model/dfeutil.h"
#include "nfe/model/eventonfe.h"
#include "nfe/model/leituraresposta.h"
#include "nfe/model/nfe.h"
#include "nfe/model/textutils.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/dfesslxmlsignclass.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeenvevento.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"
#include "nfe/transmission/webservicesnfe.h"

#include <QDir>
#include <QFile>

namespace {

// The state and national services share one test server; their different paths are what let
// Caminhos tell which of them was called.
const QByteArray CaminhoUF = "/ws/nferecepcaoevento4.asmx";
const QByteArray CaminhoAN = "/an/nferecepcaoevento4.asmx";
// Must equal the issuer of the fixture's notes, since one test expects an event with no CNPJ to be
// completed to this value.
const QString CNPJEmitente = u"11222333000181"_s;
// Must equal the protocol in the fixture's consultation answer, because the cancellation that
// queries for its protocol is compared with it.
const QString ProtocoloNota = u"135260000000123"_s;

struct EventoTeste : SefazTeste {
    // The order of these entries matters: the bracketed line opens a section, and the national URL
    // belongs to it. The first entry names no section, so it depends on what the base fixture has
    // already put in the parameters.
    EventoTeste() {
        componente.Configuracoes().WebServices().Params
            << u"RecepcaoEvento_4.00="_s + servidor.Url(QString::fromLatin1(CaminhoUF)) << u"[NFe_AN_H]"_s
            << u"RecepcaoEvento_4.00="_s + servidor.Url(QString::fromLatin1(CaminhoAN));
    }

    TNFeEnvEvento& Envio() const { return componente.WebServices().EnvEvento(); }

    // The key of a signed note of the list.
    QString ChaveDeNota(int nNF = 123) {
        // The note stays in the component's list, where the event code looks up the key.
        NotaFiscal& nota = AdicionarNota(nNF);
        nota.Assinar();
        return nota.NumID();
    }

    TInfEventoCollectionItem& AdicionarEvento(TdfTpEvento tipo, const QString& chave, int sequencia = 1) {
        // Callers keep this reference while adding more events and read the result from it after
        // sending, so the collection must not move its items when it grows.
        TInfEventoCollectionItem& item = componente.EventoNFe().Evento.New();
        TInfEvento& evento = item.InfEvento;
        evento.tpEvento = tipo;
        evento.chNFe = chave;
        evento.CNPJ = CNPJEmitente;
        evento.nSeqEvento = sequencia;
        evento.dhEvento = QDateTime(QDate(2026, 3, 5), QTime(11, 0));
        // Correction letters and cancellations get valid details by default, so a test changes
        // just the field it is about. Other types keep an empty detail that the test may fill in.
        if (tipo == TdfTpEvento::teCCe) evento.detEvento.xCorrecao = u"Endereço de entrega: Rua das Flores, 100"_s;
        if (tipo == TdfTpEvento::teCancelamento) {
            evento.detEvento.nProt = ProtocoloNota;
            evento.detEvento.xJust = u"Pedido cancelado pelo cliente"_s;
        }
        return item;
    }

    // The authority's answer to one event.
    static QString RetEvento(const TInfEvento& evento, int cStat, const QString& xMotivo, const QString& nProt) {
        // The key, type and sequence are copied from the event, which allows an answer to be
        // matched whatever its place in the batch. The protocol also forms the Id: 135260000000201
        // gives ID135260000000201.
        return u"<retEvento versao=\"1.00\"><infEvento Id=\"ID"_s + nProt +
               u"\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>"_s +
               QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo + u"</xMotivo><chNFe>"_s +
               digitsOnly(evento.chNFe) + u"</chNFe><tpEvento>"_s + evento.GetTipoEvento() + u"</tpEvento><xEvento>"_s +
               evento.GetDescEvento() + u" registrado</xEvento><nSeqEvento>"_s + QString::number(evento.nSeqEvento) +
               u"</nSeqEvento><dhRegEvento>2026-03-05T11:00:05-03:00</dhRegEvento><nProt>"_s + nProt +
               u"</nProt></infEvento></retEvento>"_s;
    }

    static QString RetEnvEvento(int cStat, const QString& xMotivo, const QStringList& retEventos = {}) {
        // With no event answers the batch is still valid against the schema, which suits a
        // rejected batch or a test that looks only at the request.
        return u"<retEnvEvento versao=\"1.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><idLote>1</idLote>"
               "<tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>"_s +
               QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo + u"</xMotivo>"_s +
               retEventos.join(QString()) + u"</retEnvEvento>"_s;
    }

    void Responder(const QString& retEnvEvento) {
        QString erro;
        // Checks the prepared answer against the schema first, so a mistake in the test data shows
        // up here and not as a puzzling failure of the component. A failed assertion leaves just
        // this helper: the server keeps its previous answer and the calling test goes on.
        ASSERT_TRUE(componente.SSL().Validar(retEnvEvento, PastaSchemas() + u"/retEnvEvento_v1.00.xsd"_s, erro))
            << erro.toStdString();
        servidor.RespostaPadrao({200, Soap(retEnvEvento)});
    }

    QList<QByteArray> Caminhos() const {
        QList<QByteArray> caminhos;
        for (const PedidoRecebido& pedido : servidor.Pedidos()) caminhos << pedido.caminho;
        return caminhos;
    }

    void ConferirProcessado(const TInfEventoCollectionItem& item) {
        const TRetInfEvento& retorno = item.RetInfEvento;
        // The file is named after the digits of the event Id: ID110110, the key and 01 become
        // 110110, the key and 01, followed by the suffix.
        EXPECT_EQ(QDir(Envio().GetXMLPathEvento(CNPJEmitente))
                      .filePath(digitsOnly(item.InfEvento.Id) + u"-procEventoNFe.xml"_s),
                  retorno.NomeArquivo);
        const QString salvo = Ler(retorno.NomeArquivo);
        EXPECT_TRUE(retorno.XML.startsWith(u"<procEventoNFe versao=\"1.00\""_s)) << retorno.XML.left(100).toStdString();
        // The file may hold more than the XML kept in memory, such as a declaration, so this
        // checks for containment and not equality.
        EXPECT_TRUE(salvo.contains(retorno.XML)) << salvo.left(200).toStdString();
        QString erro;
        EXPECT_TRUE(componente.SSL().Validar(salvo, PastaSchemas() + u"/procEventoNFe_v1.00.xsd"_s, erro))
            << erro.toStdString();
        // Verifies the signature in the saved file, which would fail if wrapping the event with
        // its answer had altered the signed part.
        EXPECT_TRUE(componente.SSL().SSLXmlSignClass().ValidarAssinatura(salvo, erro, u"infEvento"_s, {}, {}, {}, {}))
            << erro.toStdString();
    }
};

}  // namespace

TEST_F(EventoTeste, CorrectionLetterAndCancellationAreSignedCheckedAndSavedAsProcessedEvents) {
    const QString chave = ChaveDeNota();
    TInfEventoCollectionItem& carta = AdicionarEvento(TdfTpEvento::teCCe, chave);
    // The ampersand tests escaping: it must reach both the request and the stored XML as an
    // entity.
    carta.InfEvento.detEvento.xCorrecao = u"Entrega na Rua Alves & Filhos, 100"_s;
    TInfEventoCollectionItem& cancelamento = AdicionarEvento(TdfTpEvento::teCancelamento, chave);
    // The answers come in the other order.
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s,
                           {RetEvento(cancelamento.InfEvento, 135, u"Evento registrado"_s, u"135260000000201"_s),
                            RetEvento(carta.InfEvento, 135, u"Evento registrado"_s, u"135260000000200"_s)}));
    QList<TStatusNFe> estados;
    componente.OnStatusChange = [&](TZEDuDFe&) { estados << componente.Status(); };

    ASSERT_TRUE(componente.EnviarEvento(1));

    // Both events travel in one request, so a single path is expected.
    EXPECT_EQ(Caminhos(), QList<QByteArray>{CaminhoUF});
    EXPECT_EQ(estados, (QList<TStatusNFe>{TStatusNFe::stEvento, TStatusNFe::stOcioso}));
    const QString enviado = Envio().DadosEnvio;
    QString erro;
    EXPECT_TRUE(componente.SSL().Validar(enviado, PastaSchemas() + u"/envEvento_v1.00.xsd"_s, erro))
        << erro.toStdString();
    EXPECT_EQ(enviado.count(u"<Signature xmlns"_s), 2);
    // The Id is "ID", the event type, the note key and the sequence in two digits, so sequence 1
    // ends in 01.
    EXPECT_EQ(carta.InfEvento.Id, u"ID110110"_s + chave + u"01"_s);
    EXPECT_EQ(cancelamento.InfEvento.Id, u"ID110111"_s + chave + u"01"_s);

    EXPECT_EQ(carta.RetInfEvento.nProt, u"135260000000200"_s);
    EXPECT_EQ(cancelamento.RetInfEvento.nProt, u"135260000000201"_s);
    EXPECT_EQ(carta.RetInfEvento.cStat, 135);
    ConferirProcessado(carta);
    ConferirProcessado(cancelamento);
    // The processed event kept in memory stays well-formed XML.
    EXPECT_EQ(ErroDeFormacaoXml(carta.RetInfEvento.XML), QString());
    EXPECT_TRUE(carta.RetInfEvento.XML.contains(u"Alves &amp; Filhos"_s));

    const QString pasta = Envio().GetXMLPathEvento(CNPJEmitente);
    // The leading 1 in both file names is the batch number passed to EnviarEvento.
    EXPECT_EQ(Ler(QDir(pasta).filePath(u"1-ped-eve.xml"_s)).contains(u"<envEvento"_s), true);
    EXPECT_EQ(Ler(QDir(pasta).filePath(u"1-eve.xml"_s)).contains(u"<retEnvEvento"_s), true);
}

TEST_F(EventoTeste, TwoEventsOfOneNoteGetTheirOwnAnswers) {
    const QString chave = ChaveDeNota();
    TInfEventoCollectionItem& primeira = AdicionarEvento(TdfTpEvento::teCCe, chave, 1);
    // Same key and same type as the first, so the sequence number is all that can tell the two
    // answers apart.
    TInfEventoCollectionItem& segunda = AdicionarEvento(TdfTpEvento::teCCe, chave, 2);
    Responder(
        RetEnvEvento(128, u"Lote de evento processado"_s,
                     {RetEvento(segunda.InfEvento, 573, u"Rejeição: Duplicidade de evento"_s, u"135260000000301"_s),
                      RetEvento(primeira.InfEvento, 135, u"Evento registrado"_s, u"135260000000300"_s)}));

    ASSERT_TRUE(componente.EnviarEvento(1));

    EXPECT_EQ(primeira.RetInfEvento.cStat, 135);
    EXPECT_EQ(primeira.RetInfEvento.nProt, u"135260000000300"_s);
    ConferirProcessado(primeira);
    EXPECT_EQ(segunda.RetInfEvento.cStat, 573);
    EXPECT_EQ(segunda.RetInfEvento.xMotivo, u"Rejeição: Duplicidade de evento"_s);
    // A refused event gets its status and reason, but no processed XML, no file name and no file
    // on disk. The batch as a whole still succeeds.
    EXPECT_TRUE(segunda.RetInfEvento.XML.isEmpty());
    EXPECT_TRUE(segunda.RetInfEvento.NomeArquivo.isEmpty());
    EXPECT_FALSE(QFile::exists(QDir(Envio().GetXMLPathEvento(CNPJEmitente))
                                   .filePath(digitsOnly(segunda.InfEvento.Id) + u"-procEventoNFe.xml"_s)));
}

TEST_F(EventoTeste, ProcessedEventHoldsTheAnswerItsFieldsWereReadFrom) {
    TInfEventoCollectionItem& carta = AdicionarEvento(TdfTpEvento::teCCe, ChaveDeNota());
    // Ahead of the real answer, a comment that only looks like one.
    const QString imitacao =
        u"<!-- <retEvento><infEvento Id=\"ID135260000000999\"><nProt>135260000000999</nProt></infEvento>"
        "</retEvento> -->"_s;
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s,
                           {imitacao + RetEvento(carta.InfEvento, 135, u"Evento registrado"_s, u"135260000000600"_s)}));

    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(carta.RetInfEvento.nProt, u"135260000000600"_s);
    EXPECT_TRUE(carta.RetInfEvento.XML.contains(u"<nProt>135260000000600</nProt>"_s));
    EXPECT_FALSE(carta.RetInfEvento.XML.contains(u"135260000000999"_s));
    ConferirProcessado(carta);
}

TEST_F(EventoTeste, EventWithoutAnswerKeepsAnEmptyResult) {
    TInfEventoCollectionItem& respondido = AdicionarEvento(TdfTpEvento::teCCe, ChaveDeNota(123));
    TInfEventoCollectionItem& semResposta = AdicionarEvento(TdfTpEvento::teCCe, ChaveDeNota(124));
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s,
                           {RetEvento(respondido.InfEvento, 135, u"Evento registrado"_s, u"135260000000400"_s)}));

    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(respondido.RetInfEvento.cStat, 135);
    // Zero is the untouched initial status: an unanswered event does not make the batch fail, so
    // callers have to look at each item.
    EXPECT_EQ(semResposta.RetInfEvento.cStat, 0);
    EXPECT_TRUE(semResposta.RetInfEvento.nProt.isEmpty());
    EXPECT_TRUE(semResposta.RetInfEvento.XML.isEmpty());
}

TEST_F(EventoTeste, BatchNotProcessedFailsWithTheAuthorityReason) {
    AdicionarEvento(TdfTpEvento::teCCe, ChaveDeNota());
    // The refusal concerns the whole batch, with status 489 instead of 128, and its reason becomes
    // the exception text unchanged.
    Responder(RetEnvEvento(489, u"Rejeição: CNPJ informado inválido"_s));
    EXPECT_EQ(Mensagem([&] { componente.EnviarEvento(1); }), u"Rejeição: CNPJ informado inválido"_s);
    EXPECT_EQ(Envio().cStat, 489);
}

TEST_F(EventoTeste, RecipientManifestationGoesToTheNationalEnvironment) {
    const QString chave = ChaveDeNota();
    // The key was copied out before the list is emptied. With no notes loaded the event must go
    // out as given, whereas a key absent from a non-empty list is an error.
    componente.NotasFiscais().Clear();
    TInfEventoCollectionItem& ciencia = AdicionarEvento(TdfTpEvento::teManifDestCiencia, chave);
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s,
                           {RetEvento(ciencia.InfEvento, 135, u"Evento registrado"_s, u"891260000000500"_s)}));

    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(Caminhos(), QList<QByteArray>{CaminhoAN});
    EXPECT_EQ(ciencia.RetInfEvento.nProt, u"891260000000500"_s);
    ConferirProcessado(ciencia);
}

TEST_F(EventoTeste, BatchesFailingTheirSchemasAreNotSent) {
    struct Caso {
        const char* nome;
        // Takes the fixture as a parameter because the case lambdas capture nothing.
        std::function<void(EventoTeste&, const QString&)> montar;
        QString mensagem;
        bool inicio;  // the message only starts so: the validator's text follows
    };
    const QList<Caso> casos{
        {"correction text too short before a valid cancellation",
         [](EventoTeste& t, const QString& chave) {
             // Five characters are too few for the schema. The valid cancellation added next makes
             // sure that a later success does not hide the earlier failure.
             t.AdicionarEvento(TdfTpEvento::teCCe, chave).InfEvento.detEvento.xCorrecao = u"Curta"_s;
             t.AdicionarEvento(TdfTpEvento::teCancelamento, chave);
         },
         u"Falha na validação dos dados do Evento: "_s, true},
        {"type without a detail schema",
         [](EventoTeste& t, const QString& chave) { t.AdicionarEvento(TdfTpEvento::teRegistroCTe, chave); },
         u"Falha na validação da Mensagem do Evento: Schema do Evento não foi definido"_s, false},
    };
    const QString chave = ChaveDeNota();
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Drops the events of the previous case, which would otherwise fail again and mask the
        // result of this one.
        componente.EventoNFe().Evento.Clear();
        caso.montar(*this, chave);
        const QString mensagem = Mensagem([&] { componente.EnviarEvento(1); });
        if (caso.inicio)
            EXPECT_TRUE(mensagem.startsWith(caso.mensagem) && mensagem.size() > caso.mensagem.size())
                << mensagem.toStdString();
        else EXPECT_EQ(mensagem, caso.mensagem);
    }
    EXPECT_TRUE(servidor.Pedidos().empty());
}

TEST_F(EventoTeste, BatchSizeLimits) {
    EXPECT_EQ(Mensagem([&] { componente.EnviarEvento(1); }), u"ERRO: Nenhum Evento adicionado ao Lote"_s);

    const QString chave = ChaveDeNota();
    // One event above the limit of 20; the check must refuse the batch before anything is sent.
    for (int sequencia = 1; sequencia <= 21; ++sequencia) AdicionarEvento(TdfTpEvento::teCCe, chave, sequencia);
    EXPECT_EQ(Mensagem([&] { componente.EnviarEvento(1); }),
              u"ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: 21"_s);
    EXPECT_TRUE(servidor.Pedidos().empty());

    componente.EventoNFe().Evento.Clear();
    for (int sequencia = 1; sequencia <= 20; ++sequencia) AdicionarEvento(TdfTpEvento::teCCe, chave, sequencia);
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s));
    EXPECT_TRUE(componente.EnviarEvento(1));
    // The two refused batches never reached the server, so the first recorded request is the one
    // with 20 events.
    EXPECT_EQ(QString::fromUtf8(servidor.Pedidos().front().corpo).count(u"<evento "_s), 20);
}

TEST_F(EventoTeste, EventsAreCompletedFromTheLoadedNote) {
    NotaFiscal& nota = AdicionarNota();
    nota.Assinar();
    nota.NFe().procNFe.nProt = ProtocoloNota;
    // Starts with an empty key and sequence 0, then clears the CNPJ and the protocol and sets the
    // other environment. Sending must fill in the blanks from the note, turn the sequence into 1
    // and replace the environment with the configured one.
    TInfEvento& cancelamento = AdicionarEvento(TdfTpEvento::teCancelamento, {}, 0).InfEvento;
    cancelamento.CNPJ.clear();
    cancelamento.tpAmb = TdfTipoAmbiente::taProducao;
    cancelamento.detEvento.nProt.clear();
    // No event answer is built here, because the key it would copy is still empty at this point.
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s));

    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(cancelamento.chNFe, nota.NumID());
    EXPECT_EQ(digitsOnly(cancelamento.CNPJ), CNPJEmitente);
    EXPECT_EQ(cancelamento.nSeqEvento, 1);
    EXPECT_EQ(cancelamento.tpAmb, TdfTipoAmbiente::taHomologacao);
    EXPECT_EQ(cancelamento.detEvento.nProt, ProtocoloNota);
    EXPECT_EQ(Caminhos(), QList<QByteArray>{CaminhoUF});  // no protocol query

    componente.EventoNFe().Evento.Clear();
    // Keeps the first 43 digits and changes the last one, 0 to 1 or anything else to 0, giving a
    // key of the same length that differs from the loaded note's.
    const QString outraChave = nota.NumID().left(43) + (nota.NumID().endsWith(u'0') ? u"1"_s : u"0"_s);
    AdicionarEvento(TdfTpEvento::teCCe, outraChave);
    EXPECT_EQ(Mensagem([&] { componente.EnviarEvento(1); }),
              u"Não existe NFe com a chave ["_s + outraChave + u"] carregada"_s);
}

TEST_F(EventoTeste, CancellationOfANoteWithoutProtocolQueriesIt) {
    NotaFiscal& nota = AdicionarNota();
    nota.Assinar();
    TInfEvento& cancelamento = AdicionarEvento(TdfTpEvento::teCancelamento, nota.NumID()).InfEvento;
    // Neither the event nor the note holds a protocol now, so the component has to ask for it
    // before it can send the cancellation.
    cancelamento.detEvento.nProt.clear();
    // This answer is tied to the consultation action, while the event request falls back to the
    // default answer set next.
    servidor.Responder(u"nfeConsultaNF"_s, {200, Soap(RetConsSitNFe(nota, 100, u"Autorizado o uso da NF-e"_s))});
    Responder(RetEnvEvento(128, u"Lote de evento processado"_s));

    ASSERT_TRUE(componente.EnviarEvento(1));
    // The order counts: the protocol query must come before the event that needs its result.
    EXPECT_EQ(Caminhos(), (QList<QByteArray>{"/ws/nfeconsultaprotocolo4.asmx", CaminhoUF}));
    EXPECT_EQ(cancelamento.detEvento.nProt, ProtocoloNota);
}

TEST_F(EventoTeste, NfceContingencyEventInSaoPauloGoesToItsOwnService) {
    const QByteArray caminhoEPEC = "/epec/RecepcaoEPEC.asmx";
    componente.Configuracoes().Geral().SetModeloDF(TdfModeloDF::moNFCe);
    // The section offers the common event service as well, so a wrong choice would show up as
    // CaminhoUF in the recorded paths.
    componente.Configuracoes().WebServices().Params
        << u"[NFCe_SP_H]"_s << u"EventoEPEC_4.00="_s + servidor.Url(QString::fromLatin1(caminhoEPEC))
        << u"RecepcaoEvento_4.00="_s + servidor.Url(QString::fromLatin1(CaminhoUF));
    // Used both in the key and as the event's emission date, so that the two agree. The key is
    // generated directly, and no note is loaded.
    const QDateTime emissao(QDate(2026, 3, 5), QTime(10, 55));
    const QString chave = GerarChaveAcesso(35, emissao, CNPJEmitente, 1, 10, 4, GerarCodigoDFe(10), 65);
    TInfEventoCollectionItem& epec = AdicionarEvento(TdfTpEvento::teEPECNFe, chave);
    TDetEvento& detalhe = epec.InfEvento.detEvento;
    detalhe.cOrgaoAutor = 35;
    detalhe.verAplic = u"ERP 1.0"_s;
    detalhe.dhEmi = emissao;
    detalhe.tpNF = TdfTipoNFe::tnSaida;
    detalhe.IE = u"111111111111"_s;
    detalhe.dest.UF = u"SP"_s;
    detalhe.dest.CNPJCPF = u"12345678909"_s;
    // The text uses a decimal comma, so this is one hundred.
    detalhe.vNF = Currency::parse(u"100,00"_s).value();
    detalhe.vICMS = Currency::parse(u"18,00"_s).value();
    Responder(RetEnvEvento(
        128, u"Lote de evento processado"_s,
        {RetEvento(epec.InfEvento, 136, u"Evento registrado, mas não vinculado a NFC-e"_s, u"135260000000600"_s)}));

    ASSERT_TRUE(componente.EnviarEvento(1));
    EXPECT_EQ(Caminhos(), QList<QByteArray>{caminhoEPEC});
    ConferirProcessado(epec);
}
