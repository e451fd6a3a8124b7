/*
 * Runs the status query of a note against the test server and checks what the answer changes. A
 * test prepares a signed and saved note, or just a key, hands the server a canned answer and
 * executes the query. It then looks at the fields of the query, at the note in the list with that
 * key, and at the files in the documents folder. The last part checks where the request is sent
 * and what it carries, which depend on the key, the configuration and the notes in the list.
 */
#include "nfe/model/fiscalchecks.h"
#include "nfe/model/nfe.h"
#include "nfe/model/procnfe.h"
#include "nfe/model/retconssitnfe.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/nfeconsulta.h"
#include "nfe/transmission/notafiscal.h"
#include "nfe/transmission/notasfiscais.h"
#include "nfe/transmission/tests/mensagemexcecao.h"
#include "nfe/transmission/tests/sefazteste.h"
#include "nfe/transmission/webservicesconf.h"

#include <QFile>
#include <QXmlStreamReader>
#include <functional>

namespace {

const QString ProtocoloCancelamento = u"135260000099999"_s;
const QString MotivoEvento = u"Evento registrado e vinculado a NF-e"_s;

// A valid key: the 43 digits followed by their check digit.
QString Chave(const QString& digitos43) {
    // The check digit comes back through the reference parameter, so a key built here is
    // consistent whatever 43 digits are passed; a test that wants a bad digit has to change it
    // afterwards.
    int digito = 0;
    GerarDigitoChaveAcesso(digitos43, digito);
    return digitos43 + QString::number(digito);
}

// A registered event of `chave`: the request as echoed and the authority's record.
QString ProcEvento(const QString& chave, const QString& tpEvento, const QString& nProt) {
    // The protocol number and the 09:00:00 registration time stand in the authority's part,
    // retEvento. The request part has 08:59:00, so a reader that takes the time from the wrong
    // half is noticed.
    return u"<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID"_s + tpEvento + chave +
           u"01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>11222333000181</CNPJ><chNFe>"_s + chave +
           u"</chNFe><dhEvento>2026-03-06T08:59:00-03:00</dhEvento><tpEvento>"_s + tpEvento +
           u"</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento></infEvento></evento>"
           "<retEvento versao=\"1.00\"><infEvento Id=\"ID"_s +
           nProt +
           u"\"><tpAmb>2</tpAmb><verAplic>SP_EVENTOS_PL_100</verAplic><cOrgao>35</cOrgao><cStat>135</cStat>"
           "<xMotivo>"_s +
           MotivoEvento + u"</xMotivo><chNFe>"_s + chave + u"</chNFe><tpEvento>"_s + tpEvento +
           u"</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>2026-03-06T09:00:00-03:00</dhRegEvento><nProt>"_s +
           nProt + u"</nProt></infEvento></retEvento></procEventoNFe>"_s;
}

// The situation of `chave` followed by `partes` (protocol, old cancellation, events).
QString Situacao(const QString& chave, int cStat, const QString& xMotivo, const QString& partes = {}) {
    // The answer's own time is 10:00:00, different from that of the events, so a test can tell
    // which of the two ended up in the query.
    return u"<retConsSitNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
           "<verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
           QString::number(cStat) + u"</cStat><xMotivo>"_s + xMotivo +
           u"</xMotivo><cUF>35</cUF><dhRecbto>2026-03-06T10:00:00-03:00</dhRecbto><chNFe>"_s + chave + u"</chNFe>"_s +
           partes + u"</retConsSitNFe>"_s;
}

// The time as the authority wrote it.
QString Hora(const QDateTime& dataHora) { return dataHora.toString(u"dd/MM/yyyy HH:mm:ss"_s); }

// The reader has to run to the end, because an error in the last tag shows up only there; a
// document cut short counts as an error too.
bool BemFormado(const QString& xml) {
    QXmlStreamReader leitor(xml);
    while (!leitor.atEnd()) leitor.readNext();
    return !leitor.hasError();
}

// The component, the server and the folders come from SefazTeste. As a base class it is built
// first, so consulta can safely take references to the component and its list.
struct ConsultaTeste : SefazTeste {
    TNFeConsulta consulta{componente, componente.NotasFiscais()};

    // A signed note already saved in its file.
    NotaFiscal& NotaSalva() {
        NotaFiscal& nota = AdicionarNota();
        // Signing comes before saving, so that the file holds the signature whose digest the
        // protocol is later compared with.
        nota.Assinar();
        nota.GravarXML();
        return nota;
    }

    // The query is the only call of these tests: every request gets `resposta`.
    bool Consultar(const QString& chave, const QString& resposta) {
        // The answer must be in place before Executar, which makes the request. An invalid key
        // raises in SetNFeChave, and then nothing is sent.
        servidor.RespostaPadrao({200, Soap(resposta)});
        consulta.SetNFeChave(chave);
        return consulta.Executar();
    }

    // Body of the latest request; call it only after one has been received, since back() needs a
    // non-empty list.
    QString Enviado() const { return QString::fromUtf8(servidor.Pedidos().back().corpo); }
};

}  // namespace

// With no event in the answer, the protocol goes into the note and its file, but no NFeDFe
// document is put together.
TEST_F(ConsultaTeste, AuthorisedNoteGetsItsProtocolAndItsFileRewritten) {
    NotaFiscal& nota = NotaSalva();
    const QString chave = nota.NumID();

    ASSERT_TRUE(Consultar(chave, RetConsSitNFe(nota, 100, u"Autorizado o uso da NF-e"_s)));
    EXPECT_EQ(consulta.nProt, u"135260000000123"_s);
    EXPECT_EQ(consulta.MensagemRetorno, u"Autorizado o uso da NF-e"_s);
    EXPECT_EQ(nota.NFe().procNFe.nProt, u"135260000000123"_s);
    EXPECT_EQ(nota.NFe().procNFe.digVal, nota.NFe().Signature.DigestValue);
    EXPECT_TRUE(nota.Confirmada());
    EXPECT_TRUE(consulta.XMLNFeDFe.isEmpty());
    EXPECT_FALSE(QFile::exists(PastaDocs() + u'/' + chave + u"-NFeDFe.xml"_s));

    const QString arquivo = Ler(nota.NomeArquivo);
    EXPECT_EQ(nota.NomeArquivo, PastaDocs() + u'/' + chave + u"-nfe.xml"_s);
    QString erro;
    // The file was saved as a bare signed note; validating against the procNFe schema shows that
    // it now wraps note and protocol together.
    EXPECT_TRUE(componente.SSL().Validar(arquivo, PastaSchemas() + u"/procNFe_v4.00.xsd"_s, erro))
        << erro.toStdString();
    EXPECT_TRUE(componente.SSL().Validar(consulta.DadosEnvio, PastaSchemas() + u"/consSitNFe_v4.00.xsd"_s, erro))
        << erro.toStdString();

    const PedidoRecebido pedido = servidor.Pedidos().back();
    EXPECT_EQ(pedido.caminho, "/ws/nfeconsultaprotocolo4.asmx");
    EXPECT_TRUE(pedido.Cabecalho("SOAPAction").endsWith("wsdl/NFeConsultaProtocolo4/nfeConsultaNF\""));
    // Layout 4.00 sends no SOAP header, unlike 3.10, tested at the end.
    EXPECT_FALSE(Enviado().contains(u"Header"_s));
    EXPECT_TRUE(QFile::exists(PastaDocs() + u'/' + chave + u"-ped-sit.xml"_s));
    EXPECT_TRUE(QFile::exists(PastaDocs() + u'/' + chave + u"-sit.xml"_s));
    EXPECT_TRUE(logs.contains(u"Versão Layout: 4.00 \r\nIdentificador: "_s + chave +
                              u" \r\nAmbiente: 2 \r\nVersão Aplicativo: SP_NFE_PL009_V4 \r\nStatus Código: 100 \r\n"
                              "Status Descrição: Autorizado o uso da NF-e \r\nUF: SP \r\nChave Acesso: "_s +
                              chave +
                              u" \r\nRecebimento: 05/03/2026 10:22:00 \r\nProtocolo: 135260000000123 \r\n"
                              "Digest Value: "_s +
                              nota.NFe().Signature.DigestValue + u" \r\n"_s))
        << logs.join(u"\n---\n"_s).toStdString();
}

struct ConsultaCancelada : ConsultaTeste, ::testing::WithParamInterface<bool> {};

// Runs once with AtualizarXMLCancelado off and once with it on. The query reports the cancellation
// both times; what differs is whether the note takes the cancellation's protocol or keeps that of
// its authorisation.
TEST_P(ConsultaCancelada, CancellationEventWinsAndReplacesTheNoteProtocolOnlyWhenAsked) {
    const bool atualizarCancelado = GetParam();
    componente.Configuracoes().Geral().AtualizarXMLCancelado = atualizarCancelado;
    NotaFiscal& nota = NotaSalva();
    const QString chave = nota.NumID();
    // Two events with different protocols: 110110 comes first and must not win, and the protocol
    // expected in the query is that of 110111.
    const QString eventos =
        ProcEvento(chave, u"110110"_s, u"135260000000050"_s) + ProcEvento(chave, u"110111"_s, ProtocoloCancelamento);

    ASSERT_TRUE(Consultar(chave, Situacao(chave, 101, u"Cancelamento de NF-e homologado"_s,
                                          ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s) + eventos)));
    // Protocol, time and message come from the event and not from the answer around it: 09:00:00
    // instead of 10:00:00. The authorisation's protocol remains available in protNFe().
    EXPECT_EQ(consulta.nProt, ProtocoloCancelamento);
    EXPECT_EQ(Hora(consulta.dhRecbto), u"06/03/2026 09:00:00"_s);
    EXPECT_EQ(consulta.MensagemRetorno, MotivoEvento);
    EXPECT_EQ(consulta.protNFe().nProt, u"135260000000123"_s);
    ASSERT_EQ(consulta.procEventoNFe().Count(), 2);
    EXPECT_EQ(consulta.procEventoNFe().GetItem(1).RetEventoNFe.retEvento.GetItem(0).RetInfEvento.nProt,
              ProtocoloCancelamento);

    const TProcNFe& proc = nota.NFe().procNFe;
    if (atualizarCancelado) {
        // The note ends up with a mixture: status 101 and its text from the answer itself, but the
        // protocol number from the event.
        EXPECT_EQ(proc.cStat, 101);
        EXPECT_EQ(proc.nProt, ProtocoloCancelamento);
        EXPECT_EQ(proc.xMotivo, u"Cancelamento de NF-e homologado"_s);
        EXPECT_TRUE(nota.XMLNota().contains(u"<nProt>"_s + ProtocoloCancelamento + u"</nProt>"_s));
    } else {
        EXPECT_EQ(proc.cStat, 100);
        EXPECT_EQ(proc.nProt, u"135260000000123"_s);
        EXPECT_TRUE(nota.XMLNota().contains(u"<nProt>135260000000123</nProt>"_s));
    }
    EXPECT_TRUE(nota.XMLNota().contains(u"<nfeProc"_s));
    // The rewritten file and the XML in memory must be the same text in either mode.
    EXPECT_EQ(Ler(nota.NomeArquivo), nota.XMLNota());

    const QString nfeDFe = Ler(PastaDocs() + u'/' + chave + u"-NFeDFe.xml"_s);
    EXPECT_EQ(nfeDFe, consulta.XMLNFeDFe);
    EXPECT_TRUE(nfeDFe.startsWith(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFeDFe><procNFe versao=\"4.00\"><NFe"_s))
        << nfeDFe.left(200).toStdString();
    // The events are expected character for character as the authority sent them, inside a single
    // wrapper that follows the note and its protocol.
    EXPECT_TRUE(nfeDFe.endsWith(u"</protNFe></procNFe><procEventoNFe versao=\"4.00\">"_s + eventos +
                                u"</procEventoNFe></NFeDFe>"_s));
    EXPECT_TRUE(BemFormado(nfeDFe));
}

INSTANTIATE_TEST_SUITE_P(AtualizarXMLCancelado, ConsultaCancelada, ::testing::Bool());

// The key belongs to no note in the list, so the query fills in its own fields while the listed
// note and the disk stay as they were.
TEST_F(ConsultaTeste, AnswerForAnUnlistedKeyChangesOnlyTheCall) {
    NotaFiscal& listada = NotaSalva();
    const QString xmlListada = listada.XMLNota();
    const QString outra = Chave(u"3526031122233300018155001000000999100000099"_s);
    // The older form of cancellation, a retCancNFe. Its status text differs from the answer's,
    // which shows below that MensagemRetorno is taken from the answer.
    const QString cancelamentoAntigo =
        u"<retCancNFe versao=\"4.00\"><infCanc><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>101</cStat>"
        "<xMotivo>Cancelamento homologado</xMotivo><cUF>35</cUF><chNFe>"_s +
        outra +
        u"</chNFe><dhRecbto>2026-03-06T11:00:05-03:00</dhRecbto><nProt>135260000000010</nProt></infCanc>"
        "</retCancNFe>"_s;

    ASSERT_TRUE(Consultar(outra, Situacao(outra, 101, u"Cancelamento de NF-e homologado"_s,
                                          cancelamentoAntigo + ProcEvento(outra, u"110110"_s, u"135260000000050"_s))));
    // Protocol and time come from retCancNFe (11:00:05); the 110110 event, with protocol ending in
    // 050, does not replace them.
    EXPECT_EQ(consulta.nProt, u"135260000000010"_s);
    EXPECT_EQ(Hora(consulta.dhRecbto), u"06/03/2026 11:00:05"_s);
    EXPECT_EQ(consulta.MensagemRetorno, u"Cancelamento de NF-e homologado"_s);
    EXPECT_EQ(consulta.retCancNFe().nProt, u"135260000000010"_s);
    EXPECT_EQ(consulta.procEventoNFe().Count(), 1);
    EXPECT_TRUE(consulta.XMLNFeDFe.isEmpty());
    EXPECT_FALSE(QFile::exists(PastaDocs() + u'/' + outra + u"-NFeDFe.xml"_s));
    EXPECT_EQ(listada.NFe().procNFe.cStat, 0);
    EXPECT_EQ(listada.XMLNota(), xmlListada);
}

// Status 217 makes Executar answer false. The note in memory gets the status, but no protocol, and
// neither its XML nor its file is rewritten.
TEST_F(ConsultaTeste, AnswerNeitherProcessedNorCancelledOnlyStampsTheNoteStatus) {
    NotaFiscal& nota = NotaSalva();
    const QString xml = nota.XMLNota();
    const QString motivo = u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s;

    EXPECT_FALSE(Consultar(nota.NumID(), Situacao(nota.NumID(), 217, motivo)));
    EXPECT_EQ(consulta.MensagemRetorno, motivo);
    EXPECT_TRUE(consulta.nProt.isEmpty());
    EXPECT_EQ(nota.NFe().procNFe.cStat, 217);
    EXPECT_TRUE(nota.NFe().procNFe.nProt.isEmpty());
    EXPECT_EQ(nota.XMLNota(), xml);
    EXPECT_EQ(Ler(nota.NomeArquivo), xml);
}

// A protocol with another digest belongs to a different content, so the query raises an error
// before touching the note.
TEST_F(ConsultaTeste, ProtocolDigestMustMatchTheNoteIgnoringLetterCase) {
    NotaFiscal& nota = NotaSalva();
    const QString xml = nota.XMLNota();
    const QString digest = nota.NFe().Signature.DigestValue;
    // Builds an authorised answer whose protocol carries the given digest, so that both halves of
    // the test differ in nothing else.
    const auto situacao = [&](const QString& digVal) {
        return Situacao(nota.NumID(), 100, u"Autorizado o uso da NF-e"_s,
                        ProtNFe(nota, 100, u"Autorizado o uso da NF-e"_s, digVal));
    };

    EXPECT_EQ(Mensagem([&] { Consultar(nota.NumID(), situacao(u"b3V0cm8gZGlnZXN0IHF1YWxxdWVy"_s)); }).trimmed(),
              u"DigestValue do documento "_s + nota.NumID() + u" não confere."_s);
    EXPECT_EQ(nota.NFe().procNFe.cStat, 0);
    EXPECT_EQ(nota.XMLNota(), xml);

    // Without an upper-case letter in the digest, lowering it would change nothing and the next
    // check would prove nothing.
    ASSERT_NE(digest.toLower(), digest);
    EXPECT_TRUE(Consultar(nota.NumID(), situacao(digest.toLower())));
    EXPECT_TRUE(nota.Confirmada());
}

TEST_F(ConsultaTeste, BadKeyRaisesBeforeAnyRequest) {
    const QString valida = Chave(u"3526031122233300018155001000000123100000012"_s);
    consulta.SetNFeChave(valida);
    // Adds one to the check digit, with 9 going round to 0, so the key keeps its 44 digits and is
    // wrong in the last one alone.
    const QString digitoErrado = valida.left(43) + QString::number((valida.back().digitValue() + 1) % 10);
    // The last key has a correct check digit but begins with 99, which is no state's code, so the
    // state is checked as well as the digit.
    for (const QString& chave :
         {digitoErrado, valida.left(43), u"chave"_s, Chave(u"9926031122233300018155001000000123100000012"_s)}) {
        SCOPED_TRACE(chave.toStdString());
        EXPECT_EQ(Mensagem([&] { consulta.SetNFeChave(chave); }), u"Chave \""_s + chave + u"\" inválida."_s);
    }
    // A refused key leaves the previous one in place. Spaces are accepted and removed: the same
    // key typed in groups is stored as 44 digits running together.
    EXPECT_EQ(consulta.NFeChave(), valida);
    consulta.SetNFeChave(u"3526 0311 2223 3300 0181 5500 1000 0001 2310 0000 012"_s + valida.back());
    EXPECT_EQ(consulta.NFeChave(), valida);
    EXPECT_TRUE(servidor.Pedidos().empty());
}

namespace {

// One row of the address test: nome becomes the suffix of the test's name, preparar changes the
// fixture before the query, and caminho and tpAmb are what the server must receive.
struct CasoServico {
    const char* nome;
    std::function<void(ConsultaTeste&)> preparar;
    QString chave;
    QByteArray caminho;
    QString tpAmb;
};

// The two keys differ in the leading state code, 35 or 31, and each gets its own check digit.
const QString ChaveSP = Chave(u"3526031122233300018155001000000123100000012"_s);
const QString ChaveMG = Chave(u"3126031122233300018155001000000123100000012"_s);

struct ServicoConsulta : ConsultaTeste, ::testing::WithParamInterface<CasoServico> {};

}  // namespace

TEST_P(ServicoConsulta, AddressFollowsTheKeyStateEmissionFormAndFirstNoteEnvironment) {
    const CasoServico& caso = GetParam();
    // Params holds the lines of an INI file: a section line followed by its address. Each section
    // points at a different path of the same server, so the path received tells which one was
    // chosen.
    componente.Configuracoes().WebServices().Params
        << u"[NFe_MG_H]"_s << u"NfeConsultaProtocolo_4.00="_s + servidor.Url(u"/mg"_s) << u"[NFe_SVC-AN_H]"_s
        << u"NfeConsultaProtocolo_4.00="_s + servidor.Url(u"/svc-an"_s) << u"[NFe_SP_P]"_s
        << u"NfeConsultaProtocolo_4.00="_s + servidor.Url(u"/sp-producao"_s);
    caso.preparar(*this);

    // The 217 answer makes the query return false, which does not matter here: the request has
    // been recorded by then.
    EXPECT_FALSE(Consultar(caso.chave, Situacao(caso.chave, 217, u"Rejeição: NF-e não consta"_s)));
    EXPECT_EQ(servidor.Pedidos().back().caminho, caso.caminho);
    EXPECT_TRUE(
        Enviado().contains(u"<tpAmb>"_s + caso.tpAmb + u"</tpAmb><xServ>CONSULTAR</xServ><chNFe>"_s + caso.chave))
        << Enviado().toStdString();
}

// Three choices: the key starting with 31 goes to the MG section; the teSVCAN emission form sends
// an SP key to SVC-AN; and a first note in production switches both the section and tpAmb to 1,
// though the configuration still says 2.
INSTANTIATE_TEST_SUITE_P(
    Casos, ServicoConsulta,
    ::testing::Values(CasoServico{"EstadoDaChave", [](ConsultaTeste&) {}, ChaveMG, "/mg", u"2"_s},
                      CasoServico{"ContingenciaSVCAN",
                                  [](ConsultaTeste& t) {
                                      t.componente.Configuracoes().Geral().FormaEmissao = TdfTipoEmissao::teSVCAN;
                                  },
                                  ChaveSP, "/svc-an", u"2"_s},
                      CasoServico{
                          "AmbienteDaPrimeiraNota",
                          [](ConsultaTeste& t) { t.AdicionarNota().NFe().ide.tpAmb = TdfTipoAmbiente::taProducao; },
                          ChaveSP, "/sp-producao", u"1"_s}),
    [](const ::testing::TestParamInfo<CasoServico>& info) { return std::string(info.param.nome); });

// In layout 3.10 the state travels in the nfeCabecMsg header. It must be 31, the first two digits
// of the key, and the address is looked up under a name ending in the layout version.
TEST_F(ConsultaTeste, OlderLayoutSendsTheKeyStateInTheHeader) {
    componente.Configuracoes().Geral().VersaoDF = TdfVersaoDF::ve310;
    componente.Configuracoes().WebServices().Params << u"[NFe_MG_H]"_s
                                                    << u"NfeConsultaProtocolo_3.10="_s + servidor.Url(u"/mg310"_s);

    EXPECT_FALSE(Consultar(ChaveMG, Situacao(ChaveMG, 217, u"Rejeição: NF-e não consta"_s)));
    const PedidoRecebido pedido = servidor.Pedidos().back();
    EXPECT_EQ(pedido.caminho, "/mg310");
    EXPECT_TRUE(pedido.Cabecalho("SOAPAction").endsWith("wsdl/NfeConsulta2\""))
        << pedido.Cabecalho("SOAPAction").toStdString();
    EXPECT_TRUE(Enviado().contains(u"<cUF>31</cUF><versaoDados>3.10</versaoDados></nfeCabecMsg>"_s))
        << Enviado().toStdString();
    QString erro;
    EXPECT_TRUE(componente.SSL().Validar(consulta.DadosEnvio, PastaSchemas() + u"/consSitNFe_v3.10.xsd"_s, erro))
        << erro.toStdString();
}
