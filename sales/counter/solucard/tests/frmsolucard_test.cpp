/*
 * Works the card window as an operator would and compares three things: the requests the provider
 * logged, the window's result, and what was left in the payment row, the form row and the key
 * cache. A full run asks for the daily key if none is cached, validates the card, sends the sale
 * and confirms it; a doubtful answer is followed by an undo. CardWindow tests often script the raw
 * answers, while GivenUpSale tests let the provider judge and disturb only the delivery. Answers,
 * deliveries and dialogs must be set up before the window runs, since the run consumes them.
 */
#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/givingup.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "sales/counter/solucard/dailykeycache.h"
#include "sales/counter/solucard/tests/solucardfixture.h"

#include <QApplication>
#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What the operator reads when the validation cannot be made, be it a 503 or a refused
// certificate. A sale, confirmation or cancellation that gets no answer has a message of its own.
const QString noConnection =
    u"Não foi possível conectar-se com a operadora do cartão, verifique se há conexão com a internet!"_s;

class CardWindow : public SolucardFixture {
protected:
    // The card window alone, on a sale of the test's own making.
    CardWindow() { leaveBooksUnchecked(); }
};

// Two runs on one day: the first finds no cached key and must ask for it, the second must live on
// what the first saved.
TEST_F(CardWindow, FirstRunOfTheDayCachesTheKeyAndTheNextAsksForNone) {
    EXPECT_EQ(authorise(), 0);
    ASSERT_EQ(requests(u"GetChaveDiaria"_s).size(), 1u);
    const PedidoRecebido& keyRequest = requests(u"GetChaveDiaria"_s).front();
    EXPECT_EQ(sent(keyRequest, u"Cod_Operadora"_s), u"10"_s);
    EXPECT_EQ(sent(keyRequest, u"Codigo_Estabelecimento"_s), u"4321"_s);
    EXPECT_EQ(sent(keyRequest, u"Numero_Terminal"_s), u"00000001"_s);
    EXPECT_EQ(sent(keyRequest, u"Chave_Integrador"_s), IntegratorKey);
    EXPECT_EQ(keyRequest.Cabecalho("Content-Type"), "text/xml; charset=utf-8");

    // Read back from disk, not from the window's memory. The stored key is only legible through a
    // store on gPastaSistema, the folder the window protected it with.
    const DailyKeyCache cache = DailyKeyCache::load(cachePath());
    ASSERT_EQ(cache.rows().size(), 1u);
    EXPECT_EQ(cache.rows().front().day, shopToday());
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(cache.rows().front().storedKey), u"CHAVE-DO-DIA"_s);
    EXPECT_EQ(formColumn(u"DATA_CHAVE"_s).toDateTime().date(), shopToday());
    EXPECT_EQ(sent(requests(u"ValidacaoCartao0110"_s).front(), u"ChaveAutorizacaoDiaria"_s), u"CHAVE-DO-DIA"_s);

    EXPECT_EQ(authorise(), 0);
    // Still one key request after two runs, while the sales have grown to two: the second run took
    // its key from the cache.
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 1u);
    EXPECT_EQ(requests(u"Vender0310"_s).size(), 2u);
}

// The key cached today no longer serves: the provider released another.
TEST_F(CardWindow, KeyNotReleasedForTodayGetsOneNewKeyAndOneMoreValidation) {
    DailyKeyCache cache;
    ProtectedStore store(gPastaSistema);
    cache.setKey(shopToday(), u"CHAVE-VELHA"_s, store);
    // The stale key is filed under today, so the run starts with a validation and not with a key
    // request. That validation is refused, one new key is fetched, and the validation is sent
    // again with it.
    cache.save(cachePath());
    provider->releaseNewKey(u"CHAVE-NOVA"_s);
    EXPECT_EQ(authorise(), 0);
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 1u);
    const auto validations = requests(u"ValidacaoCartao0110"_s);
    ASSERT_EQ(validations.size(), 2u);
    EXPECT_EQ(sent(validations[0], u"ChaveAutorizacaoDiaria"_s), u"CHAVE-VELHA"_s);
    EXPECT_EQ(sent(validations[1], u"ChaveAutorizacaoDiaria"_s), u"CHAVE-NOVA"_s);
    EXPECT_EQ(sent(requests(u"Vender0310"_s).front(), u"ChaveAutorizacaoDiaria"_s), u"CHAVE-NOVA"_s);
    // The new key has taken the refused one's place under the same day, so the next run does not
    // begin with a refusal.
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(*DailyKeyCache::load(cachePath()).storedKey(shopToday())),
              u"CHAVE-NOVA"_s);
}

TEST_F(CardWindow, KeyStillNotReleasedAfterTheRetryIsShownAndFails) {
    // This fixed answer stands in front of the provider's own judgement, so even a freshly
    // released key is refused.
    server->Responder(u"ValidacaoCartao0110"_s,
                      answer(u"ValidacaoCartao0110"_s,
                             "<CodigoRetorno>9</CodigoRetorno><Mensagem>CHAVE NAO ESTA LIBERADA PARA HOJE</Mensagem>"));
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_EQ(authorise(), 1);
    EXPECT_EQ(answers.texts(), QStringList{u"CHAVE NAO ESTA LIBERADA PARA HOJE"_s});
    // Two key requests: one because nothing was cached, one after the first refusal. The second
    // refusal ends the run, so the retry cannot loop.
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 2u);
    EXPECT_EQ(requests(u"ValidacaoCartao0110"_s).size(), 2u);
    EXPECT_TRUE(requests(u"Vender0310"_s).empty());
}

TEST_F(CardWindow, SaleSendsTheItemsThenConfirmsAndFillsThePaymentRow) {
    FormHandle<Tfrmsolucard> form = openCard(1);
    // The blanks are deliberate: the request must carry the number trimmed, while the payment row
    // keeps the text as typed.
    form->Edit1->setText(u" "_s + CardProvider::Card + u" "_s);
    form->Edit2->setText(u"4321"_s);
    form->JvDateEdit1->setDate(QDate(2010, 1, 1));  // not later than 01/01/2010: no prescription
    // Leaving the prescription number is what starts the authorisation. Calling the handler
    // directly spares the test any dependence on focus.
    form->Edit3Exit();
    EXPECT_FALSE(form->isVisible());
    // The window hands its outcome over through these dynamic properties: 0 lets the opener go on,
    // 1 abandons the payment.
    EXPECT_EQ(form->property("resultado").toInt(), 0);
    EXPECT_EQ(form->property("autorizacao").toString(), u"A00001"_s);
    const QString nsu = form->property("nsu").toString();
    EXPECT_EQ(nsu.size(), 6);

    const auto sales = requests(u"Vender0310"_s);
    ASSERT_EQ(sales.size(), 1u);
    const PedidoRecebido& sale = sales.front();
    EXPECT_EQ(sent(sale, u"Nsu_Guest"_s), nsu);
    EXPECT_EQ(sent(sale, u"Cartao"_s), CardProvider::Card);
    EXPECT_EQ(sent(sale, u"CodigoTipoVenda"_s), u"3"_s);
    // The request takes a decimal point, unlike the decimal comma the window shows.
    EXPECT_EQ(sent(sale, u"ValorDaVenda"_s), u"13.66"_s);
    EXPECT_EQ(sent(sale, u"QuantidadeDeParcelas"_s), u"1"_s);
    EXPECT_EQ(sent(sale, u"NFCupom"_s), u"0"_s);
    EXPECT_EQ(sent(sale, u"SenhaCartao"_s), u"4321"_s);
    EXPECT_EQ(sent(sale, u"QuantidadeDeProdutos"_s), u"2"_s);
    EXPECT_EQ(sent(sale, u"Kilometragem"_s), u"0"_s);
    // A null QString equals an empty one, so this holds for an empty element as well as for none.
    EXPECT_EQ(sent(sale, u"ProdutosFrota"_s), QString());
    const QByteArray body = sale.corpo;
    // Compared as one run of bytes, which pins the order of the elements and shows that the
    // prescription fields are sent empty, not left out, when there is no prescription.
    EXPECT_TRUE(body.contains(
        "<CamposEspelhoCupom><CodigoDeBarras>7891000100103</CodigoDeBarras>"
        "<Quantidade>1</Quantidade><ValorVendaComDesconto>6.17</ValorVendaComDesconto>"
        "<ValorVendaSemDesconto>12.34</ValorVendaSemDesconto>"
        "<DescricaoDoProduto>DIPIRONA 500MG</DescricaoDoProduto><DataDaReceita></DataDaReceita>"
        "<NumeroDareceita></NumeroDareceita><TipoDoDocumento>ORCAMENTO</TipoDoDocumento>"
        "<NumeroDoDocumento>77</NumeroDoDocumento><NomeDoPrescritor></NomeDoPrescritor></CamposEspelhoCupom>"))
        << body.toStdString();
    // No bar code: the product code; 2,5 goes to the even 2.
    EXPECT_TRUE(body.contains("<CodigoDeBarras>20</CodigoDeBarras><Quantidade>2</Quantidade>")) << body.toStdString();

    // The approval alone only holds the sale at the provider; this request, carrying the
    // authorisation just received, makes it stand.
    const auto confirmations = requests(u"ConfirmacaoDeTransacao3501"_s);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(sent(confirmations.front(), u"TipoDeTransacao"_s), u"1"_s);
    EXPECT_EQ(sent(confirmations.front(), u"Autorizacao"_s), u"A00001"_s);
    EXPECT_EQ(paymentColumn(u"FPG_NSU"_s).toString(), nsu);
    EXPECT_EQ(paymentColumn(u"FPG_AUTORIZA"_s).toString(), u"A00001"_s);
    EXPECT_EQ(paymentColumn(u"FPG_CARTAO"_s).toString(), u" "_s + CardProvider::Card + u" "_s);
    // The provider's own books agree with the payment row: the sale is confirmed under the same
    // NSU and nothing is still held.
    EXPECT_EQ(provider->standing(), QStringList{nsu});
    EXPECT_TRUE(provider->open().isEmpty());
}

TEST_F(CardWindow, PrescriptionAfter2010GoesWithEveryItem) {
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->Edit1->setText(CardProvider::Card);
    // Any day after 01/01/2010 counts as a prescription date. It travels as day/month/year, so 2
    // March becomes 02/03/2026.
    form->JvDateEdit1->setDate(QDate(2026, 3, 2));
    form->Edit3->setText(u"RX-55"_s);
    form->Edit3Exit();
    const QByteArray body = requests(u"Vender0310"_s).front().corpo;
    // The sale has two items and the prescription is repeated in each, hence two occurrences.
    EXPECT_EQ(body.count("<DataDaReceita>02/03/2026</DataDaReceita><NumeroDareceita>RX-55</NumeroDareceita>"), 2)
        << body.toStdString();
}

// Only an answer that says approved (code 0) with its authorisation
// approves; every other answer is a refusal shown with what the provider
// said, nothing is confirmed and the payment row stays as it was. An answer
// that says neither approved nor refused may hide an approval: the sale is
// undone at the provider.
TEST_F(CardWindow, OnlyAnApprovalWithItsAuthorisationApproves) {
    // Shown when the answer brings no message of its own; the VERIFIQUE case shows the provider's
    // text instead, though that sale is undone all the same.
    const QString silent = u"A operadora do cartão não aprovou a venda."_s;
    struct Case {
        const char* result;  // the Result element's content; nullptr: no Result at all
        QString shown;  // empty: approved
        bool undone;
    };
    // Code 12 is a readable refusal, so there is nothing to undo. An absent, empty or malformed
    // code proves neither outcome: 05A and 1.0 are not whole numbers, and 99999999999 exceeds the
    // 2147483647 a 32-bit int can hold. Code 0 with a blank authorisation is doubtful too. Each of
    // these must cause an undo.
    const Case cases[] = {
        {"<CodigoRetorno>0</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", {}, false},
        {"<CodigoRetorno>12</CodigoRetorno><Mensagem>SALDO INSUFICIENTE</Mensagem>", u"SALDO INSUFICIENTE"_s, false},
        {nullptr, silent, true},
        {"", silent, true},
        {"<NumeroDaAutorizacao>998877</NumeroDaAutorizacao><Mensagem>VERIFIQUE</Mensagem>", u"VERIFIQUE"_s, true},
        {"<CodigoRetorno></CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent, true},
        {"<CodigoRetorno>99999999999</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent,
         true},
        {"<CodigoRetorno>05A</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent, true},
        {"<CodigoRetorno>1.0</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent, true},
        {"<CodigoRetorno>0</CodigoRetorno><NumeroDaAutorizacao> </NumeroDaAutorizacao>", silent, true},
    };
    // One answer for each case, in the order of the table: each run sends a single sale, so a case
    // that sent none or two would shift all the later ones.
    std::vector<RespostaTeste> inTurn;
    for (const Case& c : cases)
        inTurn.push_back(c.result ? answer(u"Vender0310"_s, c.result)
                                  : RespostaTeste{200,
                                                  "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://"
                                                  "schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                                  "<Vender0310Response/></soap:Body></soap:Envelope>"});
    server->ResponderEmSequencia(u"Vender0310"_s, inTurn);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result ? c.result : "(no Result)");
        // The first case is approved and fills the row. Without clearing it, the null check below
        // would see that earlier authorisation.
        db->execute(u"update ORCAPG set FPG_AUTORIZA = null, FPG_NSU = null"_s);
        // The log grows over the whole loop, so each case is measured by the difference from its
        // own start.
        const size_t confirmations = requests(u"ConfirmacaoDeTransacao3501"_s).size();
        const size_t undos = requests(u"DesfazimentoDeTransacao5901"_s).size();
        const bool approves = c.shown.isEmpty();
        ScriptedDialogs answers;
        // A dialog is expected only for a refusal; on an approval the list of texts must stay
        // empty.
        if (!approves) answers.add(Answer::Ok);
        EXPECT_EQ(authorise(), approves ? 0 : 1);
        EXPECT_EQ(answers.texts(), approves ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(requests(u"ConfirmacaoDeTransacao3501"_s).size(), confirmations + (approves ? 1 : 0));
        EXPECT_EQ(requests(u"DesfazimentoDeTransacao5901"_s).size(), undos + (c.undone ? 1 : 0));
        EXPECT_EQ(paymentColumn(u"FPG_AUTORIZA"_s).isNull(), !approves);
        // The undo was taken at once, so no case leaves a transaction waiting that would hold up
        // the next one.
        EXPECT_EQ(pendingTransactions(), 0);
    }
}

TEST_F(CardWindow, CancellationSendsTheStoredNsuAuthorisationCardAndTheFormsKey) {
    // Scripted because the sale below exists only in the payment row; the provider never approved
    // it and has nothing under that NSU to cancel.
    server->Responder(u"CancelarVenda0607"_s, answer(u"CancelarVenda0607"_s, "<CodigoRetorno>0</CodigoRetorno>"));
    // The stored values are awkward on purpose: 041530 must go out as the number 41530, and the
    // authorisation without its blanks.
    db->execute(
        u"update ORCAPG set FPG_NSU = '041530', FPG_AUTORIZA = ' 998877 ', FPG_CARTAO = :cartao "
        "where ORC_NUMERO = :orc"_s,
        {{u"orc"_s, Document}, {u"cartao"_s, CardProvider::Card}});
    // The update went straight to the database, so the dataset is read again before the window
    // takes the card and the NSU from it.
    dmvend->tblorcapg->refresh();
    FormHandle<Tfrmsolucard> form = openCard(2);
    // A cancellation opens with the card of the payment row already filled in; the operator need
    // not type it.
    EXPECT_EQ(form->Edit1->text(), CardProvider::Card);
    form->Edit3Exit();
    EXPECT_EQ(form->property("resultado").toInt(), 0);
    const auto cancellations = requests(u"CancelarVenda0607"_s);
    ASSERT_EQ(cancellations.size(), 1u);
    const PedidoRecebido& cancellation = cancellations.front();
    EXPECT_EQ(sent(cancellation, u"Nsu_Guest"_s), u"41530"_s);
    EXPECT_EQ(sent(cancellation, u"Cartao"_s), CardProvider::Card);
    EXPECT_EQ(sent(cancellation, u"AutorizacaoDaVenda"_s), u"998877"_s);
    EXPECT_EQ(sent(cancellation, u"ValorDaVenda"_s), u"13.67"_s);
    // The key fetched in this very run, as validation and sale send it.
    EXPECT_EQ(sent(cancellation, u"ChaveAutorizacaoDiaria"_s), u"CHAVE-DO-DIA"_s);
}

TEST_F(CardWindow, CancellationRefusedOrWithoutConnectionFails) {
    // Used by the first run only. The second stops at its validation, so this refusal cannot be
    // mistaken for the cause of its failure.
    server->Responder(u"CancelarVenda0607"_s, answer(u"CancelarVenda0607"_s,
                                                     "<CodigoRetorno>3</CodigoRetorno>"
                                                     "<Mensagem>VENDA JA CANCELADA</Mensagem>"));
    // The second validation finds the provider out of service.
    server->ResponderEmSequencia(
        u"ValidacaoCartao0110"_s,
        {answer(u"ValidacaoCartao0110"_s, "<CodigoRetorno>0</CodigoRetorno>"), RespostaTeste{503, "indisponivel"}});
    {
        // The inner block ends the first window and its scripted dialogs before the second run
        // sets up its own.
        ScriptedDialogs answers{Answer::Ok};
        FormHandle<Tfrmsolucard> form = openCard(2);
        form->Edit1->setText(CardProvider::Card);
        form->Edit3Exit();
        EXPECT_EQ(form->property("resultado").toInt(), 1);
        EXPECT_EQ(answers.texts(), QStringList{u"VENDA JA CANCELADA"_s});
    }
    ScriptedDialogs answers{Answer::Ok};
    FormHandle<Tfrmsolucard> form = openCard(2);
    form->Edit1->setText(CardProvider::Card);
    form->Edit3Exit();
    EXPECT_EQ(form->property("resultado").toInt(), 1);
    EXPECT_EQ(answers.texts(), QStringList{noConnection});
}

TEST_F(CardWindow, BalanceShowsTheCentsAsReais) {
    // The provider states the balance in cents: 1234 becomes 12,34 in the window.
    server->Responder(u"ConsultarSaldo0907"_s, answer(u"ConsultarSaldo0907"_s,
                                                      "<CodigoRetorno>0</CodigoRetorno>"
                                                      "<ValorSaldo>1234</ValorSaldo>"
                                                      "<Mensagem>SALDO DISPONIVEL</Mensagem>"));
    FormHandle<Tfrmsolucard> form = openCard(0, u"SALDO"_s);
    form->Edit1->setText(CardProvider::Card);
    form->BitBtn1->click();
    // The memo keeps each step in the order it was made, then the balance, and the provider's
    // message last.
    EXPECT_EQ(form->Memo1->toPlainText(),
              u"Solicitando a chave diária...\nValidando o Cartão...\n"
              "Aguardando Saldo...\nSaldo: 12,34\nSALDO DISPONIVEL"_s);
    // Asking for a balance settles nothing, so the window stays open, unlike after an
    // authorisation.
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(sent(requests(u"ConsultarSaldo0907"_s).front(), u"Cartao"_s), CardProvider::Card);
    saveScreenshot(*form, u"frmsolucard"_s);
}

// Two sales made right after each other: an NSU built from the hour and minute alone would repeat,
// and the provider files its sales by NSU.
TEST_F(CardWindow, TwoAuthorisationsInOneMinuteGetDifferentNsus) {
    QStringList nsus;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(authorise(), 0);
        // The log is in order of arrival, so the last sale is the one this run sent.
        nsus << sent(requests(u"Vender0310"_s).back(), u"Nsu_Guest"_s);
    }
    EXPECT_NE(nsus[0], nsus[1]);
    for (const QString& nsu : nsus)
        EXPECT_TRUE(QRegularExpression(u"^\\d{6}$"_s).match(nsu).hasMatch()) << nsu.toStdString();
}

TEST_F(CardWindow, NoKeyIsReadableInTheDatabaseOrTheCacheFile) {
    ASSERT_EQ(authorise(), 0);
    QFile cache(cachePath());
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray file = cache.readAll();
    // The header is compared byte for byte, as the file keeps the packet format even though its
    // keys are protected.
    EXPECT_TRUE(
        file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("CHAVE-DO-DIA"));
    // Both columns are checked after a run: the daily key is written protected, and the integrator
    // key is protected in its place too.
    for (const QString& column : {u"CHAVE_DIARIA"_s, u"COD_INTEGRADOR"_s}) {
        const QString stored = formColumn(column).toString();
        EXPECT_TRUE(ProtectedStore::isProtected(stored)) << column.toStdString();
        EXPECT_FALSE(stored.contains(u"CHAVE-DO-DIA"_s) || stored.contains(IntegratorKey));
    }
    // The integrator key, protected now, still reaches the provider.
    ASSERT_EQ(authorise(), 0);
    EXPECT_EQ(sent(requests(u"ValidacaoCartao0110"_s).back(), u"Chave_Integrador"_s), IntegratorKey);
}

TEST_F(CardWindow, AnUntrustedServerIsRefused) {
    // Another CA than the one the settings trust.
    const TestCertificate other = makeTestCa(u"AC ESTRANHA"_s);
    // The certificate is made out for localhost, so it is the issuing CA, not the host name, that
    // the client has to refuse.
    HttpsServidorTeste untrusted(HttpsServidorTeste::CertificadoLocalhost(other), other, false);
    // Only the address changes. The settings still name the provider's CA, which did not issue
    // this server's certificate.
    writeSettings(provider->settings().replace(server->Url(u"/servicos.asmx"_s), untrusted.Url(u"/servicos.asmx"_s)));
    // Today's key is at hand: the first call is the validation.
    DailyKeyCache cache;
    ProtectedStore store(gPastaSistema);
    cache.setKey(shopToday(), u"CHAVE-DO-DIA"_s, store);
    cache.save(cachePath());
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_EQ(authorise(), 1);
    EXPECT_EQ(answers.texts(), QStringList{noConnection});
    // The connection ends in the handshake, before any request is read: neither the key nor the
    // card number was sent.
    EXPECT_TRUE(untrusted.Pedidos().empty());
}

// Only an authorisation, a cancellation the provider made or "Vender sem
// Autorizar" lets the opener go on; every other way out abandons the payment.
TEST_F(CardWindow, EveryWayOutButAnAuthorisationOrSellingWithoutAbandons) {
    struct Case {
        const char* what;
        int modo;
        std::function<void(Tfrmsolucard&)> act;
        int resultado;
    };
    // Keystrokes go to the field as from a keyboard; the window is made active first so that the
    // field can take the focus.
    const auto typeCard = [](Tfrmsolucard& form) {
        form.activateWindow();
        form.Edit1->setFocus();
        QTest::keyClicks(form.Edit1, CardProvider::Card);
    };
    const std::vector<Case> cases{
        {"Esc", 1, [](Tfrmsolucard& form) { QTest::keyClick(form.Edit1, Qt::Key_Escape); }, 1},
        {"the close button after the card number",
         1,
         [&](Tfrmsolucard& form) {
             typeCard(form);
             form.close();
         },
         1},
        {"Enter through the fields with no card",
         1,
         [](Tfrmsolucard& form) {
             // Focus is checked before each Return, so the walk proves the order of the fields.
             // The last Return leaves the prescription number, and with no card that closes the
             // window without a request.
             form.Edit1->setFocus();
             for (QWidget* field : std::initializer_list<QWidget*>{form.Edit1, form.Edit2, form.JvDateEdit1, form.Edit3}) {
                 EXPECT_EQ(form.focusWidget(), field);
                 QTest::keyClick(field, Qt::Key_Return);
             }
         },
         1},
        {"the balance, then the close button",
         1,
         [&](Tfrmsolucard& form) {
             typeCard(form);
             form.BitBtn1->click();
             form.close();
         },
         1},
        {"Vender sem Autorizar", 1, [](Tfrmsolucard& form) { form.BitBtn2->click(); }, 0},
        {"Vender sem Autorizar on a cancellation", 2,
         [](Tfrmsolucard& form) {
             // On a cancellation the button is disabled, and its handler called directly must do
             // nothing either: the window is still open until the close below.
             EXPECT_FALSE(form.BitBtn2->isEnabled());
             form.BitBtn2Click();
             EXPECT_TRUE(form.isVisible());
             form.close();
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FormHandle<Tfrmsolucard> form = openCard(c.modo);
        c.act(*form);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(form->property("resultado").toInt(), c.resultado);
    }
    // Checked once for the whole table. Even the case that asked for the balance, and so did talk
    // to the provider, sent no sale.
    EXPECT_TRUE(requests(u"Vender0310"_s).empty());
    EXPECT_TRUE(requests(u"CancelarVenda0607"_s).empty());
}

TEST_F(CardWindow, EnterMovesThroughTheFieldsAndTabInThePrescriptionNumberAuthorises) {
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->activateWindow();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, CardProvider::Card);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->Edit2);
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->JvDateEdit1);
    // The focus is put here directly because Tab is the key under test: leaving this field by Tab
    // must authorise just as Return does.
    form->Edit3->setFocus();
    QTest::keyClick(form->Edit3, Qt::Key_Tab);
    EXPECT_FALSE(form->isVisible());
    // Exactly one: losing the focus and closing the window must not start the authorisation a
    // second time.
    EXPECT_EQ(requests(u"Vender0310"_s).size(), 1u);
}

// The provider's answer to the sale, or to its confirmation, given up:
// whatever the provider did is undone there before the window closes, the
// operator is told why, and the payment row stays without a card.
class GivenUpSale : public SolucardFixture {
protected:
    GivenUpSale() { leaveBooksUnchecked(); }

    // Looks at both sides. A sale still held shows in open() and a confirmed one in standing(), so
    // only undone or cancelled sales pass; here the payment row must have no card data and no
    // transaction may wait for its undo.
    void expectNothingLeft() {
        EXPECT_TRUE(provider->open().isEmpty()) << provider->open().join(u' ').toStdString();
        EXPECT_TRUE(provider->standing().isEmpty()) << provider->standing().join(u' ').toStdString();
        EXPECT_TRUE(paymentColumn(u"FPG_AUTORIZA"_s).isNull());
        EXPECT_TRUE(paymentColumn(u"FPG_NSU"_s).isNull());
        EXPECT_EQ(pendingTransactions(), 0);
    }
};

TEST_F(GivenUpSale, AnAnswerLateLostOrUnreadableIsUndoneAtTheProvider) {
    const QString notRegistered =
        u"Não foi possível registrar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s;
    struct Case {
        const char* what;
        QString operation;
        CardProvider::Delivery how;
        QString told;  // how the message starts
        QString undoneBy;  // the operation that undid the sale
    };
    // What undoes the sale depends on how far the provider got. A sale only approved is held and
    // can be undone; once the confirmation was taken it can only be cancelled, even though its
    // answer never arrived.
    const Case cases[] = {
        {"a late approval", u"Vender0310"_s, CardProvider::Delivery::Late, notRegistered,
         u"DesfazimentoDeTransacao5901"_s},
        {"an approval lost", u"Vender0310"_s, CardProvider::Delivery::Lost, notRegistered,
         u"DesfazimentoDeTransacao5901"_s},
        {"an approval unreadable", u"Vender0310"_s, CardProvider::Delivery::Unreadable,
         u"Não foi possível ler a resposta da operadora do cartão!"_s, u"DesfazimentoDeTransacao5901"_s},
        // The provider took the confirmation: the sale is cancelled.
        {"a confirmation lost", u"ConfirmacaoDeTransacao3501"_s, CardProvider::Delivery::Lost, notRegistered,
         u"CancelarVenda0607"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t undos = requests(c.undoneBy).size();
        // Applies to the next answer of this operation alone, so the undo that follows is answered
        // normally.
        provider->answerNext(c.operation, c.how);
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(authorise(), 1);
        ASSERT_EQ(answers.texts().size(), 1);
        // Only the start is compared, as the message may go on after it.
        EXPECT_TRUE(answers.texts().front().startsWith(c.told)) << answers.texts().front().toStdString();
        EXPECT_EQ(requests(c.undoneBy).size(), undos + 1);
        expectNothingLeft();
    }
    // The window failed four times, yet the provider approved a sale in each case. The last one
    // had been confirmed, so it ends cancelled and not undone.
    ASSERT_EQ(provider->sales().size(), 4u);
    EXPECT_EQ(provider->sales().back().state, CardProvider::State::Cancelled);
}

// The undo itself not taken: the sale waits, and no other sale of the form
// goes out before it is undone.
TEST_F(GivenUpSale, AnUndoNotTakenIsDoneBeforeTheNextSale) {
    provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Late);
    // A 503 means the undo never reached the provider's judgement, so the sale stays held there.
    provider->answerNext(u"DesfazimentoDeTransacao5901"_s, CardProvider::Delivery::Unavailable);
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(authorise(), 1);
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().front().contains(u"ainda não foi desfeita"_s));
    }
    // The NSU is kept to recognise the sale later: the next refusal must name it to the operator.
    const QStringList firstSale = provider->open();
    ASSERT_EQ(firstSale.size(), 1);
    // The undo still owed is recorded, which is how the next authorisation knows of it.
    EXPECT_EQ(pendingTransactions(), 1);

    // The undo still not taken: the new sale is not sent.
    provider->answerNext(u"DesfazimentoDeTransacao5901"_s, CardProvider::Delivery::Unavailable);
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(authorise(), 1);
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().front().contains(firstSale.front()));
    }
    // The second authorisation stopped at the undo, so the only sale sent is still the first.
    EXPECT_EQ(requests(u"Vender0310"_s).size(), 1u);

    // Undone first, then sold.
    EXPECT_EQ(authorise(), 0);
    EXPECT_TRUE(provider->open().isEmpty());
    // The first sale was undone and the second confirmed: one stands, and it is the one in the
    // payment row.
    ASSERT_EQ(provider->standing().size(), 1);
    EXPECT_EQ(paymentColumn(u"FPG_NSU"_s).toString(), provider->standing().front());
    EXPECT_EQ(pendingTransactions(), 0);
}

// The program keeps drawing while the provider thinks; "Cancelar" gives the
// sale up and undoes what the provider did.
TEST_F(GivenUpSale, CancelWhileTheProviderThinksUndoesTheSale) {
    // A late answer keeps the window waiting long enough for the operator to give up.
    provider->answerNext(u"Vender0310"_s, CardProvider::Delivery::Late);
    // Set up before authorise(), which returns only when the window is done. No dialog is
    // scripted, as an operator who cancels is shown no message.
    GivingUp operatorGivingUp(5, u"Autorizando a transação..."_s);
    EXPECT_EQ(authorise(), 1);
    EXPECT_EQ(operatorGivingUp.seen(), 5);
    EXPECT_TRUE(operatorGivingUp.modal());
    // The provider had approved the sale although nobody waited for the answer, so there was
    // something to undo.
    ASSERT_EQ(provider->sales().size(), 1u);
    EXPECT_EQ(provider->sales().front().state, CardProvider::State::Undone);
    expectNothingLeft();
}

// A cancellation given up is undone too: the sale stands at the provider as
// the payment row that stays says.
TEST_F(GivenUpSale, ACancellationLostIsUndone) {
    // A real sale first, so that the provider has a confirmed one to cancel.
    ASSERT_EQ(authorise(), 0);
    const QStringList sold = provider->standing();
    // The provider does cancel the sale and only its answer is lost. Without the undo the payment
    // row would show a card payment that no longer stands.
    provider->answerNext(u"CancelarVenda0607"_s, CardProvider::Delivery::Lost);
    ScriptedDialogs answers{Answer::Ok};
    FormHandle<Tfrmsolucard> form = openCard(2);
    form->Edit3Exit();
    EXPECT_EQ(form->property("resultado").toInt(), 1);
    EXPECT_EQ(answers.texts(),
              QStringList{
                  u"Não foi possível cancelar o pedido na operadora do cartão, verifique se há conexão com a internet!"_s});
    EXPECT_EQ(provider->standing(), sold);
    const auto undos = requests(u"DesfazimentoDeTransacao5901"_s);
    ASSERT_EQ(undos.size(), 1u);
    // The undo names the kind of transaction: 2 for this cancellation, where the confirmation of a
    // sale sends 1.
    EXPECT_EQ(sent(undos.front(), u"TipoDeTransacao"_s), u"2"_s);
    EXPECT_EQ(pendingTransactions(), 0);
}

// A key the provider refuses: its reason is shown and nothing is kept, so
// the next run asks again.
TEST_F(GivenUpSale, ARefusedKeyIsToldAndNotKept) {
    provider->refuseKeys(u"ESTABELECIMENTO BLOQUEADO"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_EQ(authorise(), 1);
        EXPECT_EQ(answers.texts(), QStringList{u"ESTABELECIMENTO BLOQUEADO"_s});
    }
    // Without a key the run ends at once: the card is not even validated.
    EXPECT_TRUE(requests(u"ValidacaoCartao0110"_s).empty());
    EXPECT_FALSE(DailyKeyCache::load(cachePath()).storedKey(shopToday()));
    // The form row must stay empty as well as the cache file, or the refused day would look as if
    // it had a key.
    EXPECT_TRUE(formColumn(u"CHAVE_DIARIA"_s).isNull());
    EXPECT_TRUE(formColumn(u"DATA_CHAVE"_s).isNull());

    provider->refuseKeys({});
    EXPECT_EQ(authorise(), 0);
    // One request refused and one granted: the refusal was not remembered.
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 2u);
}

}  // namespace
