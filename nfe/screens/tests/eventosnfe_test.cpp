/*
 * Tests what can be done to an issued note afterwards: cancelling it, sending a correction letter
 * and voiding a range of numbers. They run against a scripted tax authority and a test database.
 * The fixture builds one EventosNFe over the emission service and the database, and gives it a
 * clock the tests can set. A test puts document 100 in the state it needs, then scripts the
 * authority's answers and the operator's dialogs, which must be ready before the call, as the call
 * consumes them. It then checks three sides: the tables, the dialog texts and what was sent.
 */
#include "nfe/screens/eventosnfe.h"
#include "nfe/screens/salvanota.h"

#include "app/globals.h"
#include "app/receivedmoney.h"
#include "nfe/model/eventonfe.h"
#include "nfe/screens/tests/navegadornfefixture.h"
#include "nfe/transmission/configuracoes.h"
#include "nfe/transmission/geralconf.h"
#include "nfe/transmission/zedunfe.h"
#include "platform/mail/tests/smtpsinkthread.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {

// 26 characters long, inside the 15 to 255 that a cancellation accepts, so it passes at the first
// asking.
const QString Justificativa = u"Cliente desistiu da compra"_s;

// Shared by the cancellation and letter tests, and the base of the voiding ones. It keeps the
// clock and the helpers that read back what an operation left in the tables.
class EventosNFeTeste : public NavegadorNFeFixture {
protected:
    void SetUp() override {
        // The base comes first: the statements below already use its database and its emission
        // service.
        NavegadorNFeFixture::SetUp();
        // The address in emp_hp is the one the voiding test expects as the recipient of its mail.
        db->execute("update empresa set emp_modelonota = 3, emp_hp = 'contador@escritorio.com'");
        emissao = servicoDoNavegador();
        eventos = std::make_unique<EventosNFe>(*emissao, *db);
        // The lambda reads the member at each call, so a test can set `agora` after SetUp and the
        // next operation sees the new time.
        eventos->Agora = [this] { return agora; };
    }
    // An open receivable and an instalment of document 100, not cancelled.
    void financeiro() {
        // Emptying both tables first lets the tests that loop call this once per case, and keeps
        // the counts in `intocado` at exactly one row each.
        db->execute("delete from receber");
        db->execute("delete from pagamento");
        // Order number 77 is the mark `intocado` looks for. A cancellation clears it to null,
        // which is what `cancelado` looks for.
        db->execute("update orcamento set orc_datacancel = null, orc_pedido = 77 where orc_numero = 100");
        // The value 50 and the due date 18 June come back in the refusal text of the test on money
        // received.
        db->execute(
            "insert into receber (emp_codigo, ctr_lcto, orc_numero, ctr_debito, ctr_vencto) "
            "values (1, 1, 100, 50, '2024-06-18')");
        db->execute("insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 100, 1, 50)");
    }
    // The two counts add up to zero only when both tables are empty. The cancellation date must be
    // the day of `agora`, so an older date left in the document does not pass.
    bool cancelado() const {
        return contagem(u"select count(*) from receber"_s) + contagem(u"select count(*) from pagamento"_s) == 0 &&
               valor(u"select orc_datacancel from orcamento where orc_numero = 100"_s).toDate() == agora.date() &&
               valor(u"select orc_pedido from orcamento where orc_numero = 100"_s).isNull();
    }
    // Does not look at orc_datacancel: a test that cares about the cancellation date checks it
    // separately.
    bool intocado() const {
        return contagem(u"select count(*) from receber"_s) == 1 && contagem(u"select count(*) from pagamento"_s) == 1 &&
               valor(u"select orc_pedido from orcamento where orc_numero = 100"_s).toInt() == 77;
    }
    // Reads the whole carta table, whatever the document, so a test sending a second letter must
    // reckon with the rows of the first.
    QList<int> sequencias() const {
        QList<int> s;
        for (const QVariantList& l : db->query(u"select cce_seq from carta order by cce_seq"_s).rows) s << l[0].toInt();
        return s;
    }
    // Looks at the first event held by the emission component, so it is meant to be read after the
    // call that sends one.
    const TInfEvento& eventoEnviado() const { return emissao->ZEDuNFe1().EventoNFe().Evento.GetItem(0).InfEvento; }

    // Carries no offset, so it is the computer's local time. The tests where the zone matters
    // replace it with a time at three hours behind UTC.
    QDateTime agora{QDate(2024, 5, 18), QTime(10, 0)};
    std::unique_ptr<EventosNFe> eventos;
};

TEST_F(EventosNFeTeste, CancellationAcceptedByTheAuthorityCancelsTheDocument) {
    emitida();
    // Both codes count as a registered cancellation. The note is issued once, and `financeiro`
    // undoes the first round's cancellation before the second.
    for (const int cStat : {135, 155}) {
        financeiro();
        eventosRespondem({cStat});
        // In order: the confirmation, the justification and the closing message.
        ScriptedDialogs respostas{Answer::Yes, Justificativa, Answer::Ok};
        eventos->CancelaNFe(1, 100);
        EXPECT_TRUE(cancelado()) << cStat;
        // One arg fills both places of %1, giving "135 - Resposta 135" and then "155 - Resposta
        // 155".
        EXPECT_TRUE(respostas.texts().last().startsWith(u"Cancelamento registrado pelo SEFAZ: %1 - Resposta %1"_s
                                                            .arg(cStat)))
            << respostas.texts().last().toStdString();
        EXPECT_EQ(eventoEnviado().tpEvento, TdfTpEvento::teCancelamento);
        // The event must quote the protocol under which the note was authorised.
        EXPECT_EQ(eventoEnviado().detEvento.nProt, u"135240000012345"_s);
    }
}

TEST_F(EventosNFeTeste, CancellationRefusedChangesNothing) {
    emitida();
    financeiro();
    eventosRespondem({573});
    // No Ok is scripted after the justification: the refusal comes out as an exception, not as a
    // message to dismiss.
    ScriptedDialogs respostas{Answer::Yes, Justificativa};
    try {
        eventos->CancelaNFe(1, 100);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& erro) {
        EXPECT_EQ(
            QString::fromUtf8(erro.what()),
            u"Ocorreu o seguinte erro ao cancelar a nota fiscal eletrônica:\r\nCódigo:573\r\nMotivo: Resposta 573"_s);
    }
    EXPECT_TRUE(intocado());
    // Needed beside `intocado`, which would not notice a cancellation date written despite the
    // refusal.
    EXPECT_TRUE(valor(u"select orc_datacancel from orcamento where orc_numero = 100"_s).isNull());
}

// Whatever the company's note model, an authorised note needs its
// justification; a note that never reached the authority (no NF-e row, as a
// paper note of model 1) is cancelled here alone.
TEST_F(EventosNFeTeste, CancellationWithoutJustificationOrOfANoteThatNeverReachedTheAuthority) {
    emitida();
    for (const int modelo : {1, 3, 55}) {
        financeiro();
        db->execute("update empresa set emp_modelonota = :m", {{u"m"_s, modelo}});
        // The Cancel answers the justification question, and the Ok dismisses the notice that the
        // note was not cancelled.
        ScriptedDialogs respostas{Answer::Yes, Answer::Cancel, Answer::Ok};
        eventos->CancelaNFe(1, 100);
        EXPECT_EQ(respostas.texts().last(), u"Esta nota não foi cancelada por falta de justificativa!"_s) << modelo;
        EXPECT_TRUE(intocado()) << modelo;
    }
    db->execute("delete from nfe");
    db->execute("update empresa set emp_modelonota = 1");
    // A single Yes is enough here: with no nfe row, no justification is asked for and no closing
    // message is shown.
    ScriptedDialogs respostas{Answer::Yes};
    eventos->CancelaNFe(1, 100);
    EXPECT_TRUE(cancelado());
    EXPECT_TRUE(servidor.Pedidos().empty());
}

// A note with a key and no protocol may have reached the authority: its key
// is asked first; the authority not having it, it is cancelled here alone.
TEST_F(EventosNFeTeste, ANoteWithoutProtocolIsAskedForBeforeItIsCancelledHere) {
    emitida(u"E"_s, {});
    financeiro();
    // With 217 the authority says it does not have the note, which opens the way to cancelling it
    // in the database alone.
    consultaResponde(217, 0, u"Rejeição: NF-e não consta na base de dados da SEFAZ"_s);
    ScriptedDialogs respostas{Answer::Yes};
    eventos->CancelaNFe(1, 100);
    EXPECT_TRUE(cancelado());
    ASSERT_EQ(servidor.Pedidos().size(), 1u);  // the query alone, no event
}

// Cancelling again a note cancelled here only: the event goes, and the
// cancellation is found where the event was saved.
TEST_F(EventosNFeTeste, RecancellingSendsTheEventAndFindsItWhereItWasSaved) {
    emitida();
    financeiro();
    // Dated the day before `agora`, so the later check of `cancelado` also proves that the date
    // was rewritten to the 18th.
    db->execute("update orcamento set orc_datacancel = '2024-05-17' where orc_numero = 100");
    eventosRespondem({135});
    {
        ScriptedDialogs respostas{Answer::Yes, Justificativa, Answer::Ok};
        eventos->CancelaNFe(1, 100);
        EXPECT_TRUE(respostas.texts().last().startsWith(u"Cancelamento registrado pelo SEFAZ: 135"_s));
    }
    EXPECT_TRUE(cancelado());
    // The event's return names the file it was saved in, and that file must exist on disk.
    EXPECT_TRUE(QFileInfo::exists(emissao->ZEDuNFe1().EventoNFe().Evento.GetItem(0).RetInfEvento.NomeArquivo));
    // Without an NF-e there is no event to find.
    db->execute("delete from nfe");
    ScriptedDialogs respostas{Answer::Yes, Answer::Ok};
    eventos->CancelaNFe(1, 100);
    EXPECT_EQ(respostas.texts().last(), u"Esta nota não foi cancelada"_s);
}

TEST_F(EventosNFeTeste, LocalCancellationIsWhollyDoneOrNotAtAll) {
    // Must run before the trigger below exists, as it updates orcamento itself.
    financeiro();
    db->executeDirect("create exception cancelamento_recusado 'recusado'");
    // From here on any row updated in orcamento raises the exception. The receivable and the
    // instalment can then survive only if their deletion is undone together with the failed
    // update.
    db->executeDirect(
        "create trigger orcamento_falha for orcamento before update as begin exception cancelamento_recusado; end");
    EXPECT_ANY_THROW(CancelamentoLocal(*db, 1, 100, Cancelamento{agora.date()}));
    EXPECT_TRUE(intocado());
    // With no such document no row is updated, so the trigger stays quiet and the result is false
    // instead of an exception.
    EXPECT_FALSE(CancelamentoLocal(*db, 1, 999, Cancelamento{agora.date()}));
}

// The customer paid the receivable in part, then whole (on account), or the
// sale's own closing took it in cash: the note is not cancelled, at the
// authority or here, and the operator is told why; the cash stays in the
// sale's payment line, which the shift's closing counts.
TEST_F(EventosNFeTeste, MoneyReceivedKeepsTheNoteFromBeingCancelled) {
    emitida();
    db->execute(
        "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (2, 'CREDIARIO', 'N') "
        "matching (fpg_codigo)");
    db->execute("update formapg set fpg_credito = 'S' where fpg_codigo = 1");
    const struct {
        int forma, pago;
        const char* data;  // CTR_DATA, the sale's
    } casos[] = {{2, 20, "2024-05-10"}, {2, 50, "2024-05-10"}, {1, 50, "2024-05-17"}};
    // The first two cases are sales of 17 May's payment dated a week earlier, paid 20 and then 50
    // of the 50 due. In the third the sale and the payment share the date, as when the closing
    // itself takes the cash.
    for (const auto& caso : casos) {
        // Names the case by one number: 220, 250 and 150.
        SCOPED_TRACE(caso.forma * 100 + caso.pago);
        financeiro();
        db->execute("delete from orcapg");
        db->execute(
            "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
            "values (1, 100, :f, 1, 50, 50)",
            {{u"f"_s, caso.forma}});
        db->execute("update orcamento set orc_formapg = :f where orc_numero = 100", {{u"f"_s, caso.forma}});
        // Needs no where clause, as `financeiro` has just left a single receivable.
        db->execute(
            "update receber set fpg_codigo = :f, ctr_credito = :c, ctr_data = :d, ctr_pgto = '2024-05-17'",
            {{u"f"_s, caso.forma}, {u"c"_s, currencyValue(Currency(caso.pago))}, {u"d"_s, QString::fromLatin1(caso.data)}});
        // Not to be issued again: the sale is cancelled with it, which its money refuses.
        ScriptedDialogs respostas{Answer::Yes, Answer::No, Answer::Ok};
        eventos->CancelaNFe(1, 100);
        ASSERT_EQ(respostas.texts().size(), 3);
        // The third text is the refusal. Its %1 takes the amount paid, 20 or 50, while the other
        // figures come from `financeiro`.
        EXPECT_EQ(respostas.texts().mid(2),
                  QStringList{u"Este pedido tem recebimentos que não podem ser apagados:\n"
                              "Lcto 1, venc. 18/06/2024, valor 50,00, pago %1,00\n"
                              "Estorne esses recebimentos antes de continuar."_s.arg(caso.pago)});
        EXPECT_TRUE(intocado());
        // Called directly, the local cancellation reports the same obstacle as a typed exception,
        // which CancelaNFe had turned into a message.
        EXPECT_THROW(CancelamentoLocal(*db, 1, 100, Cancelamento{agora.date()}), PaidReceivablesRefusal);
        EXPECT_TRUE(intocado());
        EXPECT_TRUE(valor(u"select orc_datacancel from orcamento where orc_numero = 100"_s).isNull());
        EXPECT_EQ(contagem(u"select count(*) from orcapg where orc_numero = 100 and opg_real = 50"_s), 1);
    }
}

TEST_F(EventosNFeTeste, FirstCorrectionLetterIsSequence1) {
    emitida();
    // Authorised with no event registered yet, so the next sequence is 0 + 1.
    consultaResponde(100, 0);
    eventosRespondem({135});
    EXPECT_TRUE(eventos->EnviaCartaCorrecao(1, 100, u"Endereço de entrega: Rua Três, 30"_s));
    EXPECT_EQ(sequencias(), QList<int>{1});
    EXPECT_EQ(valor(u"select cce_livre from carta"_s).toString(), u"Endereço de entrega: Rua Três, 30"_s);
    EXPECT_EQ(eventoEnviado().cOrgao, 35);
    EXPECT_EQ(eventoEnviado().tpEvento, TdfTpEvento::teCCe);
    EXPECT_EQ(eventoEnviado().detEvento.xCondUso(), CondicaoDeUsoCCe);
    EXPECT_TRUE(CondicaoDeUsoCCe.contains(u"tais como: base"_s));
    // The two spaces after each hyphen are part of the expected wording, so tidying the constant's
    // spacing breaks this check.
    EXPECT_TRUE(CondicaoDeUsoCCe.contains(u"I -  as"_s) && CondicaoDeUsoCCe.contains(u"III -  a data"_s));
}

TEST_F(EventosNFeTeste, AfterTwoRegisteredEventsTheLetterIsSequence3) {
    emitida();
    // The sequence follows the count the authority reports, not the local table: carta holds no
    // letter here, yet the new one is 3.
    consultaResponde(100, 2);
    EXPECT_TRUE(eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s));
    EXPECT_EQ(sequencias(), QList<int>{3});
}

TEST_F(EventosNFeTeste, DuplicateSequenceIsRecordedAndTheLetterGoesUnderTheNext) {
    emitida();
    consultaResponde(100);
    // The answers are used in turn: 573 refuses sequence 1 as a duplicate, then 135 accepts
    // sequence 2.
    eventosRespondem({573, 135});
    agora = QDateTime(QDate(2024, 5, 18), QTime(0, 3), Qt::OffsetFromUTC, -3 * 3600);  // São Paulo's clock
    EXPECT_TRUE(eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s));
    const ResultSet cartas = db->query(u"select cce_seq, cce_livre, cce_data from carta order by cce_seq"_s);
    ASSERT_EQ(cartas.rows.size(), 2);
    EXPECT_EQ(cartas.rows[0][0].toInt(), 1);
    // The row for sequence 1 keeps its text empty: it only marks the number as taken, and the
    // letter's words go with sequence 2.
    EXPECT_TRUE(cartas.rows[0][1].toString().isEmpty());
    EXPECT_EQ(cartas.rows[1][0].toInt(), 2);
    EXPECT_EQ(cartas.rows[1][1].toString(), u"Peso bruto: 12 kg"_s);
    // On the state's clock.
    EXPECT_EQ(cartas.rows[1][2].toDateTime(), QDateTime(QDate(2024, 5, 18), QTime(0, 3)));
}

// The authority refuses an event dated before its note: a letter sent while
// the computer's clock lags the note's emission is dated at the emission.
TEST_F(EventosNFeTeste, ALetterIsNeverDatedBeforeItsNote) {
    emitida();
    // The emission is stored in UTC, and 03:10 there is 00:10 at the state's offset. The clock set
    // below says 00:03, seven minutes earlier, so the event must take 00:10.
    db->execute("update nfe set nfe_dhemi = '2024-05-18 03:10:00' where orc_numero = 100");  // 00:10 in São Paulo
    consultaResponde(100);
    agora = QDateTime(QDate(2024, 5, 18), QTime(0, 3), Qt::OffsetFromUTC, -3 * 3600);
    EXPECT_TRUE(eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s));
    EXPECT_EQ(eventoEnviado().dhEvento, QDateTime(QDate(2024, 5, 18), QTime(0, 10), Qt::OffsetFromUTC, -3 * 3600));
}

TEST_F(EventosNFeTeste, AuthorityOfTheLetterComesFromTheCompanysCity) {
    emitida();
    consultaResponde(100);
    // The authority's code is the first two digits of the city's code: 3304557 gives 33.
    db->execute("update cidade set cid_ibge = '3304557' where cid_codigo = 1");
    eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s);
    EXPECT_EQ(eventoEnviado().cOrgao, 33);
    db->execute("delete from carta");
    // With the city's code empty, the letter falls back to 35.
    db->execute("update cidade set cid_ibge = '' where cid_codigo = 1");
    eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 13 kg"_s);
    EXPECT_EQ(eventoEnviado().cOrgao, 35);
}

TEST_F(EventosNFeTeste, LetterRefusedByTheAuthorityRecordsNothing) {
    emitida();
    consultaResponde(100);
    // Unlike the duplicate code 573, this refusal is final: the call throws, no next sequence is
    // tried and no row is written.
    eventosRespondem({494});
    EXPECT_ANY_THROW(eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s));
    EXPECT_TRUE(sequencias().isEmpty());
}

TEST_F(EventosNFeTeste, ExcessUseSendsNoLetter) {
    emitida();
    // This answers the query made before the letter, so the work stops there and the event service
    // is not reached.
    consultaResponde(656, 0, u"Rejeição: Consumo Indevido"_s);
    ScriptedDialogs respostas{Answer::Ok};
    EXPECT_ANY_THROW(eventos->EnviaCartaCorrecao(1, 100, u"Peso bruto: 12 kg"_s));
    EXPECT_EQ(respostas.texts(), QStringList{u"Não foi possível executar este evento! Rejeição: Consumo Indevido"_s});
    EXPECT_TRUE(eventosEnviados.isEmpty());
    EXPECT_TRUE(sequencias().isEmpty());
}

// Adds the voiding service to the scripted authority and the answers object that Inutiliza reads
// and fills.
class InutilizacaoTeste : public EventosNFeTeste {
protected:
    // Only the status code varies. The series, the range 10 to 12 and the protocol are fixed, so a
    // test voiding number 11 alone gets this same answer.
    void respondeInutilizacao(int cStat) {
        servidor.Responder(
            u"nfeInutilizacaoNF"_s,
            {200, Soap(u"<retInutNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infInut>"
                       "<tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><cStat>"_s +
                       QString::number(cStat) +
                       u"</cStat><xMotivo>Inutilizacao de numero homologado</xMotivo><cUF>35</cUF><ano>24</ano>"
                       "<CNPJ>11222333000181</CNPJ><mod>55</mod><serie>1</serie><nNFIni>10</nNFIni><nNFFin>12</nNFFin>"
                       "<dhRecbto>2024-05-18T10:21:00-03:00</dhRecbto><nProt>135240000000777</nProt></infInut>"
                       "</retInutNFe>"_s)});
    }
    RespostasInutilizacao respostas;
};

TEST_F(InutilizacaoTeste, ShortJustificationIsRefused) {
    // The questions come in this order: year, model, series, first number, last number,
    // justification. The last answer has 12 characters, below the minimum of 15.
    ScriptedDialogs dialogos{u"24"_s, u"55"_s, u"1"_s, u"10"_s, u"12"_s, u"curta demais"_s};
    try {
        eventos->Inutiliza(1, respostas);
        ADD_FAILURE() << "no error";
    } catch (const std::exception& erro) {
        EXPECT_EQ(QString::fromUtf8(erro.what()),
                  u"A Justificativa para Inutilização de numeração da Nota Fiscal "
                  "Eletrônica deve ter no mínimo 15 caracteres"_s);
    }
    EXPECT_EQ(dialogos.shown().front().title, u"WebServices Inutilização "_s);
    // The first number typed stays in the answers object even though the voiding was refused.
    EXPECT_EQ(respostas.inicial, u"10"_s);  // kept for the next voiding
}

TEST_F(InutilizacaoTeste, Model65IsNFCe) {
    ScriptedDialogs dialogos{u"24"_s, u"65"_s, u"1"_s, u"10"_s, u"12"_s, u"Numeracao pulada por falha do sistema"_s};
    // Whether the sending succeeds does not matter here: the model is set on the component before
    // that, and it is all the test reads.
    try {
        eventos->Inutiliza(1, respostas);
    } catch (const std::exception&) {
        // No NFC-e service on the test authority.
    }
    EXPECT_EQ(emissao->ZEDuNFe1().Configuracoes().Geral().ModeloDF(), TdfModeloDF::moNFCe);
}

TEST_F(InutilizacaoTeste, GrantedVoidingIsAnnouncedToTheAccountant) {
    SinkOnThread sink(SmtpSink::Mode::Plain);
    // Written after the sink has started, since its port is known only then. The password is
    // stored protected, under the system folder's store.
    sqlite->execute(
        u"update confnfe set cfg_smtp = '127.0.0.1', cfg_usuario = 'loja@exemplo.com.br', cfg_ssl = 'N', "
        "cfg_porta = :p, cfg_senha = :s"_s,
        {{u"p"_s, QString::number(sink.port())}, {u"s"_s, ProtectedStore(gPastaSistema).protect(u"s3nh@"_s)}});
    respondeInutilizacao(102);
    // The two Ok at the end dismiss the grant with its protocol and then the result of the mail.
    ScriptedDialogs dialogos{
        u"24"_s, u"55"_s, u"1"_s, u"10"_s, u"12"_s, u"Numeracao pulada por falha do sistema"_s, Answer::Ok, Answer::Ok};
    eventos->Inutiliza(1, respostas);
    EXPECT_EQ(dialogos.texts().last(), u"O e-mail foi enviado com sucesso!"_s);
    EXPECT_EQ(respostas.protocolo, u"135240000000777"_s);
    const QList<QByteArray> mensagens = sink.messages();
    ASSERT_EQ(mensagens.size(), 1);
    EXPECT_TRUE(mensagens[0].contains("To: contador@escritorio.com")) << mensagens[0].toStdString();
    const QString corpo = QStringList{u"Inutilização do Número de Nota Fiscal Eletrônica,"_s, u" "_s,
                                      u"Modelo       : 55"_s, u"Série        : 1"_s}
                              .join(u"\r\n"_s);
    // The body may travel as plain text or in base64. The first 60 base64 characters stand for the
    // first 45 bytes, short enough to fit before a MIME line break.
    EXPECT_TRUE(mensagens[0].contains(corpo.toUtf8().toBase64().left(60)) || mensagens[0].contains(corpo.toUtf8()))
        << mensagens[0].toStdString();
}

// A number an NF-e of this system holds is never voided.
TEST_F(InutilizacaoTeste, ANumberHeldByANoteIsNotVoided) {
    emitida(u"D"_s);
    const QString nota = valor(u"select onf_nota from orcamento where orc_numero = 100"_s).toString();
    // The note's own number serves as both ends of the range, and the Ok dismisses the refusal.
    ScriptedDialogs dialogos{u"24"_s, u"55"_s, u"1"_s, nota, nota, u"Numeracao pulada por falha do sistema"_s,
                             Answer::Ok};
    eventos->Inutiliza(1, respostas);
    EXPECT_TRUE(dialogos.texts().last().contains(u"não pode ser inutilizada"_s));
    EXPECT_TRUE(servidor.Pedidos().empty());
}

// A granted voiding is said with its protocol, kept, and skipped by the
// numbering of the notes, which the authority would refuse under it.
TEST_F(InutilizacaoTeste, AGrantedRangeIsShownKeptAndSkippedByTheNumbering) {
    respondeInutilizacao(102);
    // The last number used is 9, so the numbering would go on with 10 if the voided range did not
    // stand in the way.
    db->execute("update orcamento set onf_nota = 9, onf_serie = '1' where orc_numero = 100");
    ScriptedDialogs dialogos{
        u"24"_s, u"55"_s, u"1"_s, u"10"_s, u"12"_s, u"Numeracao pulada por falha do sistema"_s, Answer::Ok, Answer::Ok};
    eventos->Inutiliza(1, respostas);
    // Six questions, then the grant at index 6 and the mail's result at index 7.
    ASSERT_EQ(dialogos.texts().size(), 8);
    EXPECT_EQ(dialogos.texts()[6],
              u"Numeração inutilizada pelo SEFAZ: série 1, de 10 a 12.\r\nProtocolo: 135240000000777"_s);
    // The mail failing does not undo the voiding, whose row is checked next.
    EXPECT_EQ(dialogos.texts().last(), u"O e-mail NÃO foi enviado!"_s);
    EXPECT_EQ(valor(u"select inu_protocolo from inutilizacao where inu_inicial = 10 and inu_final = 12"_s).toString(),
              u"135240000000777"_s);
    // 10, 11 and 12 are voided, so the number after 9 is 13.
    EXPECT_EQ(ProximaNota(*db, 1, u"1"_s), 13);
    EXPECT_TRUE(NotaInutilizada(*db, 1, u"1"_s, 11));
    EXPECT_FALSE(NotaInutilizada(*db, 1, u"2"_s, 11));  // another series
}

// A number a document of this system took is not voided, note or no note:
// nothing goes to the authority.
TEST_F(InutilizacaoTeste, ARangeHoldingAUsedNumberIsRefusedBeforeSending) {
    // 11 lies inside the range typed, 10 to 12, without being one of its ends.
    db->execute("update orcamento set onf_nota = 11, onf_serie = '1' where orc_numero = 100");
    // Leaves the number recorded in orcamento alone, which is enough to refuse the range.
    db->execute("delete from nfe");
    ScriptedDialogs dialogos{u"24"_s,   u"55"_s, u"1"_s, u"10"_s, u"12"_s, u"Numeracao pulada por falha do sistema"_s,
                             Answer::Ok};
    eventos->Inutiliza(1, respostas);
    EXPECT_EQ(dialogos.texts().last(),
              u"O número 11 desta numeração já foi usado em nota fiscal: ela não pode ser inutilizada."_s);
    EXPECT_TRUE(servidor.Pedidos().empty());
    EXPECT_EQ(valor(u"select count(*) from inutilizacao"_s).toInt(), 0);
}

// A note cancelled here because it never reached the authority leaves its
// number a gap to void; one cancelled at the authority keeps it used.
TEST_F(InutilizacaoTeste, TheNumberOfANoteCancelledBeforeTheAuthorityIsVoided) {
    respondeInutilizacao(102);
    db->execute("update orcamento set onf_nota = 11, onf_serie = '1' where orc_numero = 100");
    db->execute("delete from nfe");
    // Clears any cancellation date and restores the order number, so the `cancelado` check below
    // can only be met by this cancellation.
    financeiro();
    {
        ScriptedDialogs respostas{Answer::Yes};
        eventos->CancelaNFe(1, 100);
    }
    ASSERT_TRUE(cancelado());
    ScriptedDialogs dialogos{
        u"24"_s, u"55"_s, u"1"_s, u"11"_s, u"11"_s, u"Numeracao pulada por falha do sistema"_s, Answer::Ok, Answer::Ok};
    eventos->Inutiliza(1, respostas);
    // value(6) gives an empty text when fewer dialogs were shown, so the check fails with the
    // texts listed instead of stopping on a bad index.
    EXPECT_TRUE(dialogos.texts().value(6).contains(u"Protocolo: 135240000000777"_s))
        << dialogos.texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(NotaInutilizada(*db, 1, u"1"_s, 11));

    // Takes the range just voided out of the way, so the refusal that follows can be put down to
    // the nfe row.
    db->execute("delete from inutilizacao");
    // The document stays cancelled, but now has a protocol from the authority, and that makes
    // number 11 count as used.
    db->execute(
        "insert into nfe (emp_codigo, orc_numero, nfe_protocolo, nfe_status) values (1, 100, '135240000000001', 'X')");
    ScriptedDialogs outra{u"24"_s,   u"55"_s, u"1"_s, u"11"_s, u"11"_s, u"Numeracao pulada por falha do sistema"_s,
                          Answer::Ok};
    // The first voiding already sent a request, so the test compares counts instead of expecting
    // an empty list.
    const size_t pedidos = servidor.Pedidos().size();
    eventos->Inutiliza(1, respostas);
    EXPECT_TRUE(outra.texts().last().contains(u"não pode ser inutilizada"_s)) << outra.texts().last().toStdString();
    EXPECT_EQ(servidor.Pedidos().size(), pedidos);
}

}  // namespace

namespace {

// A justification the authority would refuse is asked again, as typed; the
// event carries the one it takes.
TEST_F(EventosNFeTeste, AJustificationOutsideFifteenTo255CharactersIsAskedAgain) {
    emitida();
    financeiro();
    eventosRespondem({135});
    // Two refused texts, of 4 and 256 characters, each followed by an Ok to its message, then the
    // valid one. With the first Yes and the last Ok that makes seven dialogs.
    ScriptedDialogs respostas{Answer::Yes, u"erro"_s,     Answer::Ok, QString(256, u'x'),
                              Answer::Ok,  Justificativa, Answer::Ok};
    eventos->CancelaNFe(1, 100);
    ASSERT_EQ(respostas.texts().size(), 7);
    EXPECT_EQ(respostas.texts()[2], u"A justificativa deve ter de 15 a 255 caracteres (esta tem 4)."_s);
    EXPECT_EQ(respostas.texts()[4], u"A justificativa deve ter de 15 a 255 caracteres (esta tem 256)."_s);
    // The refused texts cost no request: one event leaves, with the last justification.
    EXPECT_EQ(eventosEnviados.size(), 1);
    EXPECT_EQ(eventoEnviado().detEvento.xJust, Justificativa);
    EXPECT_TRUE(cancelado());
}

// The sale cancelled with its note gives its stock back when its save moved
// it, and once, however often it is cancelled here.
TEST_F(EventosNFeTeste, TheStockOfASaleCancelledWithItsNoteGoesBackOnce) {
    const struct {
        const char* caso;
        const char* tipo;
        const char* estoque;  // ORC_ESTOQUE: "N" when its save did not move it
        bool programaMove;  // TRGESTOQUE "N"
        // How many times the stock is expected back over the two cancellations each case makes.
        int vezes;
    } casos[] = {{"moved", "O", "S", true, 1},
                 {"standalone", "A", "S", true, 0},
                 {"not moved", "O", "N", true, 0},
                 {"by the database", "O", "S", false, 0}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        // Clears the cancellation left by the previous case, so each case begins with a sale not
        // yet cancelled.
        financeiro();
        db->execute("update orcamento set orc_tipo = :t, orc_estoque = :e where orc_numero = 100",
                    {{u"t"_s, QString::fromLatin1(c.tipo)}, {u"e"_s, QString::fromLatin1(c.estoque)}});
        int vezes = 0;
        Cancelamento cancelamento{agora.date()};
        cancelamento.programaMoveEstoque = c.programaMove;
        // Only counts the calls: the test checks when the stock would be returned, not the
        // movement itself.
        cancelamento.estornaEstoque = [&] { ++vezes; };
        ASSERT_TRUE(CancelamentoLocal(*db, 1, 100, cancelamento));
        // The second call still succeeds, but the count must not grow: "moved" ends at 1, not 2.
        ASSERT_TRUE(CancelamentoLocal(*db, 1, 100, cancelamento));
        EXPECT_EQ(vezes, c.vezes);
    }
}

// Note 1234 cancelled to be issued again, its sale holding money received:
// the receivable passes to the new document keeping its money, and names no
// note, the cancelled one no longer invoicing it; another note's stays.
TEST_F(EventosNFeTeste, ASaleCancelledToBeIssuedAgainNamesNoCancelledNote) {
    financeiro();
    // Runs while only receivable 1 exists, so the second one, inserted next with note 77, keeps
    // its own number and no money.
    db->execute("update receber set ctr_banco = '1234', ctr_serie = '1', ctr_credito = 20, ctr_pgto = '2024-05-17'");
    db->execute(
        "insert into receber (emp_codigo, ctr_lcto, orc_numero, ctr_debito, ctr_vencto, ctr_banco, ctr_serie) "
        "values (1, 2, 100, 30, '2024-07-18', '77', '1')");
    Cancelamento cancelamento{agora.date()};
    // Without this, the 20 received would make the cancellation refuse, as the test on money
    // received shows.
    cancelamento.reemitir = true;
    cancelamento.agora = agora;
    ASSERT_TRUE(CancelamentoLocal(*db, 1, 100, cancelamento));
    // The cancelled document records which document replaced it, and the receivables are looked up
    // under that number.
    const int novo = valor(u"select orc_reemissao from orcamento where orc_numero = 100"_s).toInt();
    ASSERT_TRUE(novo > 0 && novo != 100) << novo;
    const QList<QVariantList> recebiveis =
        db->query(u"select ctr_lcto, ctr_banco, ctr_serie, ctr_credito from receber where orc_numero = :n "
                  "order by ctr_lcto"_s,
                  {{u"n"_s, novo}})
            .rows;
    // Both receivables have moved. Ordered by ctr_lcto, row 0 is the one of note 1234 and row 1
    // the one of note 77.
    ASSERT_EQ(recebiveis.size(), 2);
    EXPECT_TRUE(recebiveis[0][1].isNull());
    EXPECT_TRUE(recebiveis[0][2].isNull());
    EXPECT_EQ(recebiveis[0][3].value<Currency>(), Currency(20));
    EXPECT_EQ(recebiveis[1][1].toString().trimmed(), u"77"_s);
}

}  // namespace
