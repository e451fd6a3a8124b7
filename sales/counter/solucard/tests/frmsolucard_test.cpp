#include "app/globals.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/settings/protectedstore.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "sales/counter/solucard/dailykeycache.h"
#include "sales/counter/solucard/tests/solucardfixture.h"

#include <QDateEdit>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString noConnection =
    u"Não foi possível conectar-se com a operadora do cartão, verifique se há conexão com a internet!"_s;

class CardWindow : public SolucardFixture {
protected:
    // The card window alone, on a sale of the test's own making.
    CardWindow() { leaveBooksUnchecked(); }
};

TEST_F(CardWindow, FirstRunOfTheDayCachesTheKeyAndTheNextAsksForNone) {
    answerNormally();
    EXPECT_EQ(authorise(), 0);
    ASSERT_EQ(requests(u"GetChaveDiaria"_s).size(), 1u);
    const PedidoRecebido& keyRequest = requests(u"GetChaveDiaria"_s).front();
    EXPECT_EQ(sent(keyRequest, u"Cod_Operadora"_s), u"10"_s);
    EXPECT_EQ(sent(keyRequest, u"Codigo_Estabelecimento"_s), u"4321"_s);
    EXPECT_EQ(sent(keyRequest, u"Numero_Terminal"_s), u"00000001"_s);
    EXPECT_EQ(sent(keyRequest, u"Chave_Integrador"_s), IntegratorKey);
    EXPECT_EQ(keyRequest.Cabecalho("Content-Type"), "text/xml; charset=utf-8");

    const DailyKeyCache cache = DailyKeyCache::load(cachePath());
    ASSERT_EQ(cache.rows().size(), 1u);
    EXPECT_EQ(cache.rows().front().day, shopToday());
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(cache.rows().front().storedKey), u"CHAVE-DO-DIA"_s);
    EXPECT_EQ(formColumn(u"DATA_CHAVE"_s).toDateTime().date(), shopToday());
    EXPECT_EQ(sent(requests(u"ValidacaoCartao0110"_s).front(), u"ChaveAutorizacaoDiaria"_s), u"CHAVE-DO-DIA"_s);

    EXPECT_EQ(authorise(), 0);
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 1u);
    EXPECT_EQ(requests(u"Vender0310"_s).size(), 2u);
}

TEST_F(CardWindow, KeyNotReleasedForTodayGetsOneNewKeyAndOneMoreValidation) {
    answerNormally(u"CHAVE-VELHA"_s);
    const RespostaTeste notReleased =
        answer(u"ValidacaoCartao0110"_s,
               "<CodigoRetorno>9</CodigoRetorno><Mensagem> CHAVE NAO ESTA LIBERADA PARA HOJE </Mensagem>");
    server->ResponderEmSequencia(u"ValidacaoCartao0110"_s,
                                 {notReleased, answer(u"ValidacaoCartao0110"_s, "<CodigoRetorno>0</CodigoRetorno>")});
    server->ResponderEmSequencia(
        u"GetChaveDiaria"_s,
        {answer(u"GetChaveDiaria"_s, "<CodigoRetorno>0</CodigoRetorno><Chave>CHAVE-VELHA</Chave>"),
         answer(u"GetChaveDiaria"_s, "<CodigoRetorno>0</CodigoRetorno><Chave>CHAVE-NOVA</Chave>")});
    EXPECT_EQ(authorise(), 0);
    // The day's first key, then exactly one new one.
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 2u);
    const auto validations = requests(u"ValidacaoCartao0110"_s);
    ASSERT_EQ(validations.size(), 2u);
    EXPECT_EQ(sent(validations[1], u"ChaveAutorizacaoDiaria"_s), u"CHAVE-NOVA"_s);
    EXPECT_EQ(sent(requests(u"Vender0310"_s).front(), u"ChaveAutorizacaoDiaria"_s), u"CHAVE-NOVA"_s);
    EXPECT_EQ(ProtectedStore(gPastaSistema).reveal(*DailyKeyCache::load(cachePath()).storedKey(shopToday())),
              u"CHAVE-NOVA"_s);
}

TEST_F(CardWindow, KeyStillNotReleasedAfterTheRetryIsShownAndFails) {
    server->Responder(u"ValidacaoCartao0110"_s,
                      answer(u"ValidacaoCartao0110"_s,
                             "<CodigoRetorno>9</CodigoRetorno><Mensagem>CHAVE NAO ESTA LIBERADA PARA HOJE</Mensagem>"));
    answerNormally();
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_EQ(authorise(), 1);
    EXPECT_EQ(answers.texts(), QStringList{u"CHAVE NAO ESTA LIBERADA PARA HOJE"_s});
    EXPECT_EQ(requests(u"GetChaveDiaria"_s).size(), 2u);
    EXPECT_EQ(requests(u"ValidacaoCartao0110"_s).size(), 2u);
    EXPECT_TRUE(requests(u"Vender0310"_s).empty());
}

TEST_F(CardWindow, SaleSendsTheItemsThenConfirmsAndFillsThePaymentRow) {
    answerNormally();
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->Edit1->setText(u" 6037 1234 5678 "_s);
    form->Edit2->setText(u"4321"_s);
    form->JvDateEdit1->setDate(QDate(2010, 1, 1));  // not later than 01/01/2010: no prescription
    form->Edit3Exit();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->property("resultado").toInt(), 0);
    EXPECT_EQ(form->property("autorizacao").toString(), u"998877"_s);
    const QString nsu = form->property("nsu").toString();
    EXPECT_EQ(nsu.size(), 6);

    const auto sales = requests(u"Vender0310"_s);
    ASSERT_EQ(sales.size(), 1u);
    const PedidoRecebido& sale = sales.front();
    EXPECT_EQ(sent(sale, u"Nsu_Guest"_s), nsu);
    EXPECT_EQ(sent(sale, u"Cartao"_s), u"6037 1234 5678"_s);
    EXPECT_EQ(sent(sale, u"CodigoTipoVenda"_s), u"3"_s);
    EXPECT_EQ(sent(sale, u"ValorDaVenda"_s), u"13.66"_s);
    EXPECT_EQ(sent(sale, u"QuantidadeDeParcelas"_s), u"1"_s);
    EXPECT_EQ(sent(sale, u"NFCupom"_s), u"0"_s);
    EXPECT_EQ(sent(sale, u"SenhaCartao"_s), u"4321"_s);
    EXPECT_EQ(sent(sale, u"QuantidadeDeProdutos"_s), u"2"_s);
    EXPECT_EQ(sent(sale, u"Kilometragem"_s), u"0"_s);
    EXPECT_EQ(sent(sale, u"ProdutosFrota"_s), QString());
    const QByteArray body = sale.corpo;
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

    const auto confirmations = requests(u"ConfirmacaoDeTransacao3501"_s);
    ASSERT_EQ(confirmations.size(), 1u);
    EXPECT_EQ(sent(confirmations.front(), u"TipoDeTransacao"_s), u"1"_s);
    EXPECT_EQ(sent(confirmations.front(), u"Autorizacao"_s), u"998877"_s);
    EXPECT_EQ(paymentColumn(u"FPG_NSU"_s).toString(), nsu);
    EXPECT_EQ(paymentColumn(u"FPG_AUTORIZA"_s).toString(), u"998877"_s);
    EXPECT_EQ(paymentColumn(u"FPG_CARTAO"_s).toString(), u" 6037 1234 5678 "_s);
}

TEST_F(CardWindow, PrescriptionAfter2010GoesWithEveryItem) {
    answerNormally();
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->Edit1->setText(u"6037"_s);
    form->JvDateEdit1->setDate(QDate(2026, 3, 2));
    form->Edit3->setText(u"RX-55"_s);
    form->Edit3Exit();
    const QByteArray body = requests(u"Vender0310"_s).front().corpo;
    EXPECT_EQ(body.count("<DataDaReceita>02/03/2026</DataDaReceita><NumeroDareceita>RX-55</NumeroDareceita>"), 2)
        << body.toStdString();
}

// Only an answer that says approved (code 0) with its authorisation
// approves; every other answer is a refusal shown with what the provider
// said, nothing is confirmed and the payment row stays as it was.
TEST_F(CardWindow, OnlyAnApprovalWithItsAuthorisationApproves) {
    const QString silent = u"A operadora do cartão não aprovou a venda."_s;
    struct Case {
        const char* result;  // the Result element's content; nullptr: no Result at all
        QString shown;  // empty: approved
    };
    const Case cases[] = {
        {"<CodigoRetorno>0</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", {}},
        {"<CodigoRetorno>12</CodigoRetorno><Mensagem>SALDO INSUFICIENTE</Mensagem>", u"SALDO INSUFICIENTE"_s},
        {nullptr, silent},
        {"", silent},
        {"<NumeroDaAutorizacao>998877</NumeroDaAutorizacao><Mensagem>VERIFIQUE</Mensagem>", u"VERIFIQUE"_s},
        {"<CodigoRetorno></CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent},
        {"<CodigoRetorno>99999999999</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent},
        {"<CodigoRetorno>05A</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent},
        {"<CodigoRetorno>1.0</CodigoRetorno><NumeroDaAutorizacao>998877</NumeroDaAutorizacao>", silent},
        {"<CodigoRetorno>0</CodigoRetorno><NumeroDaAutorizacao> </NumeroDaAutorizacao>", silent},
    };
    std::vector<RespostaTeste> inTurn;
    for (const Case& c : cases)
        inTurn.push_back(c.result ? answer(u"Vender0310"_s, c.result)
                                  : RespostaTeste{200,
                                                  "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://"
                                                  "schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
                                                  "<Vender0310Response/></soap:Body></soap:Envelope>"});
    server->ResponderEmSequencia(u"Vender0310"_s, inTurn);
    answerNormally();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result ? c.result : "(no Result)");
        db->execute(u"update ORCAPG set FPG_AUTORIZA = null, FPG_NSU = null"_s);
        const size_t confirmations = requests(u"ConfirmacaoDeTransacao3501"_s).size();
        const bool approves = c.shown.isEmpty();
        ScriptedDialogs answers;
        if (!approves) answers.add(Answer::Ok);
        EXPECT_EQ(authorise(), approves ? 0 : 1);
        EXPECT_EQ(answers.texts(), approves ? QStringList() : QStringList{c.shown});
        EXPECT_EQ(requests(u"ConfirmacaoDeTransacao3501"_s).size(), confirmations + (approves ? 1 : 0));
        EXPECT_EQ(paymentColumn(u"FPG_AUTORIZA"_s).isNull(), !approves);
    }
}

TEST_F(CardWindow, CancellationSendsTheStoredNsuAuthorisationCardAndTheFormsKey) {
    server->Responder(u"CancelarVenda0607"_s, answer(u"CancelarVenda0607"_s, "<CodigoRetorno>0</CodigoRetorno>"));
    answerNormally();
    db->execute(
        u"update ORCAPG set FPG_NSU = '041530', FPG_AUTORIZA = ' 998877 ', FPG_CARTAO = '6037 1234' "
        "where ORC_NUMERO = :orc"_s,
        {{u"orc"_s, Document}});
    dmvend->tblorcapg->refresh();
    FormHandle<Tfrmsolucard> form = openCard(2);
    EXPECT_EQ(form->Edit1->text(), u"6037 1234"_s);
    form->Edit3Exit();
    EXPECT_EQ(form->property("resultado").toInt(), 0);
    const auto cancellations = requests(u"CancelarVenda0607"_s);
    ASSERT_EQ(cancellations.size(), 1u);
    const PedidoRecebido& cancellation = cancellations.front();
    EXPECT_EQ(sent(cancellation, u"Nsu_Guest"_s), u"41530"_s);
    EXPECT_EQ(sent(cancellation, u"Cartao"_s), u"6037 1234"_s);
    EXPECT_EQ(sent(cancellation, u"AutorizacaoDaVenda"_s), u"998877"_s);
    EXPECT_EQ(sent(cancellation, u"ValorDaVenda"_s), u"13.67"_s);
    // The key fetched in this very run, as validation and sale send it.
    EXPECT_EQ(sent(cancellation, u"ChaveAutorizacaoDiaria"_s), u"CHAVE-DO-DIA"_s);
}

TEST_F(CardWindow, CancellationRefusedOrWithoutConnectionFails) {
    server->Responder(u"CancelarVenda0607"_s, answer(u"CancelarVenda0607"_s,
                                                     "<CodigoRetorno>3</CodigoRetorno>"
                                                     "<Mensagem>VENDA JA CANCELADA</Mensagem>"));
    // The second validation finds the provider out of service.
    server->ResponderEmSequencia(
        u"ValidacaoCartao0110"_s,
        {answer(u"ValidacaoCartao0110"_s, "<CodigoRetorno>0</CodigoRetorno>"), RespostaTeste{503, "indisponivel"}});
    answerNormally();
    {
        ScriptedDialogs answers{Answer::Ok};
        FormHandle<Tfrmsolucard> form = openCard(2);
        form->Edit1->setText(u"6037"_s);
        form->Edit3Exit();
        EXPECT_EQ(form->property("resultado").toInt(), 1);
        EXPECT_EQ(answers.texts(), QStringList{u"VENDA JA CANCELADA"_s});
    }
    ScriptedDialogs answers{Answer::Ok};
    FormHandle<Tfrmsolucard> form = openCard(2);
    form->Edit1->setText(u"6037"_s);
    form->Edit3Exit();
    EXPECT_EQ(form->property("resultado").toInt(), 1);
    EXPECT_EQ(answers.texts(), QStringList{noConnection});
}

TEST_F(CardWindow, BalanceShowsTheCentsAsReais) {
    server->Responder(u"ConsultarSaldo0907"_s, answer(u"ConsultarSaldo0907"_s,
                                                      "<CodigoRetorno>0</CodigoRetorno>"
                                                      "<ValorSaldo>1234</ValorSaldo>"
                                                      "<Mensagem>SALDO DISPONIVEL</Mensagem>"));
    answerNormally();
    FormHandle<Tfrmsolucard> form = openCard(0, u"SALDO"_s);
    form->Edit1->setText(u"6037 1234"_s);
    form->BitBtn1->click();
    EXPECT_EQ(form->Memo1->toPlainText(),
              u"Solicitando a chave diária...\nValidando o Cartão...\n"
              "Aguardando Saldo...\nSaldo: 12,34\nSALDO DISPONIVEL"_s);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(sent(requests(u"ConsultarSaldo0907"_s).front(), u"Cartao"_s), u"6037 1234"_s);
    saveScreenshot(*form, u"frmsolucard"_s);
}

TEST_F(CardWindow, TwoAuthorisationsInOneMinuteGetDifferentNsus) {
    answerNormally();
    QStringList nsus;
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(authorise(), 0);
        nsus << sent(requests(u"Vender0310"_s).back(), u"Nsu_Guest"_s);
    }
    EXPECT_NE(nsus[0], nsus[1]);
    for (const QString& nsu : nsus)
        EXPECT_TRUE(QRegularExpression(u"^\\d{6}$"_s).match(nsu).hasMatch()) << nsu.toStdString();
}

TEST_F(CardWindow, NoKeyIsReadableInTheDatabaseOrTheCacheFile) {
    answerNormally();
    ASSERT_EQ(authorise(), 0);
    QFile cache(cachePath());
    ASSERT_TRUE(cache.open(QIODevice::ReadOnly));
    const QByteArray file = cache.readAll();
    EXPECT_TRUE(
        file.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<DATAPACKET Version=\"2.0\">"))
        << file.toStdString();
    EXPECT_FALSE(file.contains("CHAVE-DO-DIA"));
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
    server = std::make_unique<HttpsServidorTeste>(HttpsServidorTeste::CertificadoLocalhost(other), other, false);
    answerNormally();
    writeSettings(u"[SOLUCARD]\nURL=%1\nNAMESPACE=%2\nCA=%3\n"_s.arg(server->Url(u"/servicos.asmx"_s), Namespace,
                                                                     QDir(database.folder()).filePath(u"ca.pem"_s)));
    // Today's key is at hand: the first call is the validation.
    DailyKeyCache cache;
    ProtectedStore store(gPastaSistema);
    cache.setKey(shopToday(), u"CHAVE-DO-DIA"_s, store);
    cache.save(cachePath());
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_EQ(authorise(), 1);
    EXPECT_EQ(answers.texts(), QStringList{noConnection});
    EXPECT_TRUE(server->Pedidos().empty());
}

TEST_F(CardWindow, KeysAndButtonsSetTheResult) {
    answerNormally();
    struct Case {
        const char* what;
        std::function<void(Tfrmsolucard&)> act;
        int before, resultado;
    };
    const std::vector<Case> cases{
        {"Esc", [](Tfrmsolucard& form) { QTest::keyClick(form.Edit1, Qt::Key_Escape); }, 0, 1},
        {"Vender sem Autorizar", [](Tfrmsolucard& form) { form.BitBtn2->click(); }, 1, 0},
        {"Enter with no card",
         [](Tfrmsolucard& form) {
             form.Edit3->setFocus();
             QTest::keyClick(form.Edit3, Qt::Key_Return);
         },
         0, 0},
    };
    for (const Case& c : cases) {
        FormHandle<Tfrmsolucard> form = openCard(1);
        form->setProperty("resultado", c.before);
        c.act(*form);
        EXPECT_FALSE(form->isVisible()) << c.what;
        EXPECT_EQ(form->property("resultado").toInt(), c.resultado) << c.what;
    }
    EXPECT_TRUE(server->Pedidos().empty());
}

TEST_F(CardWindow, EnterMovesThroughTheFieldsAndTabInThePrescriptionNumberAuthorises) {
    answerNormally();
    FormHandle<Tfrmsolucard> form = openCard(1);
    form->activateWindow();
    form->Edit1->setFocus();
    QTest::keyClicks(form->Edit1, u"6037"_s);
    QTest::keyClick(form->Edit1, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->Edit2);
    QTest::keyClick(form->Edit2, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->JvDateEdit1);
    form->Edit3->setFocus();
    QTest::keyClick(form->Edit3, Qt::Key_Tab);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(requests(u"Vender0310"_s).size(), 1u);
}

}  // namespace
