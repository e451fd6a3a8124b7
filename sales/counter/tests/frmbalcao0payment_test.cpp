// The default counter's payment panel, instalment panel, closing and the
// ways out of a sale, driven through the screen's controls.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/operatorlogin.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/shopclockat.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorlog.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/tests/closedorderrecall.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// The counter with its print counted (and failing when asked).
class PrintingCounter : public Tfrmbalcao0 {
public:
    int prints = 0;
    bool failPrint = false;
    QString noteWhilePrinting;  // Label12 as the print ran
    void impedido() override {
        ++prints;
        noteWhilePrinting = Label12->text();
        if (failPrint) throw std::runtime_error("impressora sem papel");
    }
};

class CounterPayment : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_descon) values (2, 'CARTAO', 'S', 5)"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia) "
            "values (3, 'CREDIARIO', 'N', 3, 30)"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
        addProduct({.code = 10, .preco = 30});
        addProduct({.code = 11, .preco = Currency::fromUnits(1234'5600)});
    }

    FormHandle<PrintingCounter> openPrinting() { return showCounter(new PrintingCounter); }
    // The counter again after a round that left its sale open on the screen
    // (`left`): that sale is offered back, and declined.
    FormHandle<PrintingCounter> openLeavingTheLastSale(bool left) {
        ScriptedDialogs offered(left ? std::initializer_list<ScriptedAnswer>{Answer::No}
                                     : std::initializer_list<ScriptedAnswer>{});
        return openPrinting();
    }

    // The user-control pack of a new database, whose Admin ("adm") is the supervisor.
    std::unique_ptr<UserControl> supervisedUsers() {
        UserControlSettings settings;
        settings.initialAdminPassword = u"adm"_s;
        settings.failureDelay = std::chrono::milliseconds(0);
        auto users = std::make_unique<UserControl>(*dmvend->juxdados, settings);
        EXPECT_TRUE(users->prepare());
        return users;
    }

    // Scans the products and opens the payment panel (F9).
    void startSale(Tfrmbalcao0& form, std::initializer_list<const char*> codes) {
        for (const char* code : codes) scan(form, QString::fromLatin1(code));
        press(form, form.editbar, Qt::Key_F9);
        ASSERT_TRUE(form.Panel5->isVisible());
    }

    // JOAO's sale of one unit of product 10 on account (CREDIARIO): F7 and
    // `count` instalments typed from a month on, the list of them in focus.
    void planOnAccount(Tfrmbalcao0& form, const QString& count) {
        startSale(form, {"10"});
        chooseCustomer(form, u"20"_s);
        chooseForm(form, 3);
        press(form, form.recebido, Qt::Key_F7);
        typePlan(form, count, shopToday().addDays(30));
    }

    // Order 700 (number 55), one unit of product 10 paid 30,00 in cash,
    // closed on 01/03/2026: its payment line and its instalment.
    void addClosedCashOrder() {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, orc_tipo, "
            "orc_pedobs, orc_data) values (1, 700, 1, 'CONSUMIDOR', 55, 1, 'O', 'ENTREGAR', '2026-03-01')"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, orc_pedido) values (1, 700, 10, 1, 1, 30, 30, 55)"_s);
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real) "
            "values (1, 700, 1, 1, 30, 30)"_s);
        db->execute(
            u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_vencimento, pag_valor, fpg_codigo) "
            "values (1, 700, 1, '2026-03-01', 30, 1)"_s);
    }

    // Order 700 recalled (F6), one unit of product `code` added and the
    // payment opened (F9).
    void recallAndAdd(Tfrmbalcao0& form, const QString& code) {
        recallClosedOrder(form, 700);
        scan(form, code);
        press(form, form.editbar, Qt::Key_F9);
    }

    int payments() {
        return count(u"select count(*) from orcapg where orc_numero = :orc"_s, {{u"orc"_s, lastDocument()}});
    }
    int lastDocument() { return value(u"select max(orc_numero) from orcamento"_s).toInt(); }
    Currency money(const QString& sql, int document = 0) {
        return valueconversion::toCurrency(value(sql, document ? Params{{u"orc"_s, document}} : Params{}));
    }
    QVariant headerValue(const QString& column) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(column), {{u"orc"_s, lastDocument()}});
    }
};

TEST_F(CounterPayment, CashAboveTheTotalGivesChangeAndClosesTheSale) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseForm(*form, 1);
    EXPECT_EQ(form->recebido->value(), Currency(30));
    ScriptedDialogs answers{Answer::Yes};
    receive(*form, Currency(50));
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
    const ResultSet rows = db->query(u"select opg_valor, opg_real, opg_ordem from orcapg"_s);
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[0][0]), Currency(50));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[0][1]), Currency(30));
    EXPECT_EQ(rows.rows[0][2].toInt(), 1);
    EXPECT_EQ(form->Troco, Currency(20));
    EXPECT_EQ(form->lbltroco->text(), u"20,00 "_s);
    EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(form->prints, 1);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
    // The change stays in sight until the next sale's first item, which
    // starts the figures afresh.
    scan(*form, u"10"_s);
    EXPECT_EQ(QStringList({form->label40->text(), form->lblitens->text(), form->lblrecebido->text(),
                           form->lbltroco->text()}),
              QStringList({u"30,00"_s, u"001"_s, u"0,00 "_s, u"0,00 "_s}));
}

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo: a cash sale goes through in the
// shift of the shop's day, and its document, hour, receivable and stock
// movement are the shop's day and hour, as the operator line shows them.
TEST_F(CounterPayment, ACashSaleIsOfTheShopsDayHourAndShift) {
    int shift = 1;
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        ++shift;
        db->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                    "values (:day, 0, :turno, 7, :id)"_s,
                    {{u"day"_s, day}, {u"turno"_s, shift}, {u"id"_s, shift}});
        dmvend->tblcaixa->close();
        dmvend->tblcaixa->open();
        auto form = openPrinting();
        form->Timer1Timer();
        EXPECT_TRUE(form->label1->text().contains(c.shopInstant.toString(u"dd/MM/yyyy hh:mm"_s)))
            << form->label1->text().toStdString();
        startSale(*form, {"10"});
        chooseForm(*form, 1);
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(30));
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
        form->close();

        const int document = lastDocument();
        EXPECT_EQ(headerValue(u"orc_data"_s).toDate(), day);
        EXPECT_EQ(headerValue(u"cax_data"_s).toDate(), day);
        EXPECT_EQ(headerValue(u"cax_turno"_s).toInt(), shift);
        const QTime hour = QTime::fromString(headerValue(u"orc_hora"_s).toString().trimmed(), u"hh:mm:ss"_s);
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(hour)), 300) << hour.toString().toStdString();
        const ResultSet receivable = db->query(
            u"select ctr_data, ctr_pgto, cax_data, cax_turno from receber where orc_numero = :orc"_s,
            {{u"orc"_s, document}});
        ASSERT_EQ(receivable.rows.size(), 1);
        EXPECT_EQ(receivable.rows[0][0].toDate(), day);
        EXPECT_EQ(receivable.rows[0][1].toDate(), day);
        EXPECT_EQ(receivable.rows[0][2].toDate(), day);
        EXPECT_EQ(receivable.rows[0][3].toInt(), shift);
        const QDateTime moved =
            value(u"select max(data) from logprod where pro_codigo = 10 and venda is not null"_s).toDateTime();
        EXPECT_EQ(moved.date(), day);
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(moved.time())), 300);
    });
}

// A recalled cash order (30,00 taken at its closing) with one more unit:
// past the discount the amount shown to pay is what is left (30,00), and
// 40,00 received in cash give 10,00 of change, not the kept 30,00 on top.
TEST_F(CounterPayment, TheChangeOfARecalledOrderIsOfWhatIsPaidNow) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    addClosedCashOrder();
    auto form = openPrinting();
    recallAndAdd(*form, u"10"_s);
    chooseForm(*form, 1);
    form->jvdesconto->setFocus();
    form->recebido->setFocus();
    EXPECT_EQ(form->label40->text(), u"30,00"_s);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(40));
    EXPECT_EQ(form->Troco, Currency(10));
    EXPECT_EQ(form->lbltroco->text(), u"10,00 "_s);
}

TEST_F(CounterPayment, LargeChangeAndTheToleranceOfFourCents) {
    auto form = openPrinting();
    startSale(*form, {"11"});
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(1300));
    }
    EXPECT_EQ(form->Troco, cents(6544));
    EXPECT_EQ(form->prints, 0);

    startSale(*form, {"10"});
    chooseForm(*form, 1);
    receive(*form, cents(2995));
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->edit3);
    chooseForm(*form, 1);
    ScriptedDialogs answers{Answer::No};
    receive(*form, cents(2));  // 29,97 of 30,00 counts as paid
    EXPECT_FALSE(form->Panel5->isVisible());
}

TEST_F(CounterPayment, TwoFormsAreNumberedAndLeavingBackwardsRecordsNothing) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseForm(*form, 2);
    form->recebido->setValue(Currency(20));
    form->jvdesconto->setFocus();  // towards the discount
    EXPECT_EQ(payments(), 0);
    receive(*form, Currency(20));
    EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 10,00"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->edit3);
    chooseForm(*form, 1);
    EXPECT_EQ(form->recebido->value(), Currency(10));
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(10));
    const ResultSet rows = db->query(u"select fpg_codigo, opg_ordem from orcapg order by opg_ordem"_s);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0].toInt(), 2);
    EXPECT_EQ(rows.rows[0][1].toInt(), 1);
    EXPECT_EQ(rows.rows[1][1].toInt(), 2);
    EXPECT_EQ(headerValue(u"orc_formapg"_s).toInt(), 1);
}

// A discount above the form's limit takes the password of a supervisor:
// Admin's on a new database, or that of a user given the counter's total
// discount; any other password, a "root" user's among them, is refused.
TEST_F(CounterPayment, ALargeDiscountAsksForASupervisorsPassword) {
    const std::unique_ptr<UserControl> supervised = supervisedUsers();
    UserControl& users = *supervised;
    for (const auto& [login, password] : {std::pair{u"root"_s, u"r00t"_s}, std::pair{u"caixa"_s, u"cx"_s}}) {
        UCUser user;
        user.name = login.toUpper();
        user.login = login;
        const int id = users.store().add(user, password);
        if (login == u"caixa") users.store().grant(id, {u"frmbalcao0"_s, u"jvdesconto"_s});
    }
    auto form = openPrinting();
    form->userControl = &users;
    startSale(*form, {"10"});
    chooseForm(*form, 2);
    const struct {
        QString password;
        bool accepted;
    } cases[] = {{u"errada"_s, false}, {u"r00t"_s, false}, {u"cx"_s, true}, {u"adm"_s, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.password.toStdString());
        form->jvdesconto->setFocus();
        form->jvdesconto->setValue(Currency(3));  // 10 % of 30,00 with a limit of 5 %
        {
            ScriptedDialogs none;
            form->recebido->setFocus();
        }
        ASSERT_TRUE(form->Panel1->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
        QTest::keyClicks(form->Edit1, c.password);
        ScriptedDialogs answers;
        if (!c.accepted) answers.add(Answer::Ok);
        QTest::keyClick(form->Edit1, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), c.accepted ? QStringList() : QStringList{u"Senha Inválida!"_s});
        EXPECT_FALSE(form->Panel1->isVisible());
        EXPECT_EQ(gLiberado, c.accepted ? 1 : 0);
        EXPECT_EQ(QApplication::focusWidget(), c.accepted ? form->recebido : form->jvdesconto);
        EXPECT_EQ(valueconversion::toCurrency(headerValue(u"orc_desconto"_s)), c.accepted ? Currency(3) : Currency());
        if (c.accepted) {
            EXPECT_EQ(form->recebido->value(), Currency(27));
        }
        db->execute(u"update orcamento set orc_desconto = 0 where orc_numero = :orc"_s, {{u"orc"_s, lastDocument()}});
    }
    EXPECT_EQ(users.currentUser().id, 0);  // nobody was logged in

    // Form 1 sets no limit: no password whatever the percent.
    form->jvdesconto->setValue(Currency());
    chooseForm(*form, 1);
    form->jvdesconto->setFocus();
    form->jvdesconto->setValue(Currency(15));
    form->recebido->setFocus();
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(form->recebido->value(), Currency(15));
}

TEST_F(CounterPayment, CustomerTextAndSalesOnAccountForTheWalkInCustomer) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    form->Edit9->setFocus();
    form->Edit9->setText(u"abc"_s);
    form->Edit4->setFocus();
    EXPECT_EQ(form->Edit9->text(), u"1"_s);
    EXPECT_EQ(ClienteBalcao, 1);

    const QString message =
        u"Para esta forma de pagamento é necessário informar o cliente!\nClique em OK, tecle ESC e em seguida F2 "
        "para selecionar o cliente correto!"_s;
    {
        ScriptedDialogs answers{Answer::Ok};
        chooseForm(*form, 3);
        EXPECT_EQ(answers.texts(), QStringList{message});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        receive(*form, Currency(30));
        EXPECT_EQ(answers.texts(), QStringList{message});
    }
    EXPECT_EQ(payments(), 0);
}

TEST_F(CounterPayment, OverdueReceivablesSendTheSaleBackToTheWalkInCustomer) {
    gVencidos = 30;
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito) "
        "values (1, 1, 20, cast(shop_now() as date) - 31, 50)"_s);
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    ScriptedDialogs answers{Answer::Ok};
    chooseForm(*form, 3);
    EXPECT_EQ(
        answers.texts(),
        QStringList{
            u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s});
    EXPECT_EQ(ClienteBalcao, 1);
    EXPECT_EQ(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger(), 1);
}

TEST_F(CounterPayment, InstalmentsOnAccountBecomeReceivablesAndTheSaleDateMayMove) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 3);
    db->execute(u"update orcamento set orc_data = cast(shop_now() as date) - 1, orc_vproprio = null where orc_numero = :orc"_s,
                {{u"orc"_s, NumeroOrcamento}});
    ScriptedDialogs answers{Answer::No, Answer::No};
    receive(*form, Currency(30));
    EXPECT_EQ(answers.texts(), (QStringList{u"Manter a data original da venda?"_s, u"Deseja imprimir o pedido?"_s}));
    EXPECT_EQ(headerValue(u"orc_data"_s).toDateTime().date(), shopToday());
    EXPECT_EQ(count(u"select count(*) from pagamento"_s), 3);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 20 and ctr_credito = 0"_s), 3);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select saldo from saldocli where cli_codigo = 20"_s)), Currency(30));
}

// The receipts screen opened during a sale moves the customer row to the
// account it shows; the sale's customer still gets its own next billing date.
TEST_F(CounterPayment, TheReceiptsOpenedDuringASaleLeaveTheSalesCustomerItsBillingDate) {
    const QDate today = shopToday();
    const QDate billing(today.year(), today.month(), 10), other(today.year(), today.month(), 1);
    db->execute(u"update cliente set cli_vencimento = :venc where cli_codigo = 20"_s,
                {{u"venc"_s, QDateTime(billing, QTime())}});
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_vencimento) "
                "values (21, 'MARIA', 'N', 0, :venc)"_s,
                {{u"venc"_s, QDateTime(other, QTime())}});
    StandInScreen receipts(u"Tfrmpgto"_s);
    receipts.onShow([](Form&) { dmvend->tblcliente->reopen({{u"cli"_s, 21}}); });  // another account shown
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    form->BitBtn301->click();
    ASSERT_EQ(receipts.timesOpened(), 1);
    EXPECT_EQ(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger(), 20);  // the sale's again
    chooseForm(*form, 3);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(30));
    ASSERT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(value(u"select cli_vencimento from cliente where cli_codigo = 20"_s).toDateTime().date(),
              billing.addMonths(1));
    EXPECT_EQ(value(u"select cli_vencimento from cliente where cli_codigo = 21"_s).toDateTime().date(), other);
}

// Part in cash, the rest on account: the cash closing counts the cash once,
// with the sale, and the instalments on account as sales of their form, not
// as money received.
TEST_F(CounterPayment, CashTakenWithASaleOnAccountIsCountedOnceInTheCashClosing) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 1);
    receive(*form, Currency(10));
    chooseForm(*form, 3);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(20));
    ASSERT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 20 and ctr_credito = 10"_s), 1);
    const CashClosing closing = loadCashClosing(*db, shopToday(), 7, 1);
    EXPECT_TRUE(closing.receipts.isEmpty());
    EXPECT_EQ(closing.receiptsTotal(), Currency());
    EXPECT_EQ(closing.cashTotal(Currency()), Currency(10));
}

// Typed as the operator does, Tab after each field: a form on account opens
// the instalment panel as soon as the discount amount is left, the discount
// shows in "Desconto no Total", and once the panel closes the amount
// received offered is what is left to pay.
TEST_F(CounterPayment, LeavingTheDiscountOnAccountOpensTheInstalmentsAndKeepsTheAmountLeft) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"3"_s);
    QTest::keyClick(form->edit3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->jvperdes);
    EXPECT_FALSE(form->Panel2->isVisible());
    QTest::keyClick(form->jvperdes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->jvdesconto);
    EXPECT_FALSE(form->Panel2->isVisible());
    QTest::keyClicks(form->jvdesconto, u"3"_s);
    QTest::keyClick(form->jvdesconto, Qt::Key_Tab);
    EXPECT_TRUE(form->Panel2->isVisible());
    saveScreenshot(*form, u"frmbalcao0_parcelas"_s);
    EXPECT_EQ(form->lbldesc->text(), u"3,00 "_s);
    EXPECT_EQ(form->jvperdes->value(), Currency(10));
    press(*form, form->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->recebido);
    EXPECT_EQ(form->recebido->value(), Currency(27));
}

// A 70,00 sale on crediário planned by the operator in four instalments, one
// of them deleted: the closing is refused and the screen stays as it was
// (form, amounts, no change, nothing received); F11 starts the payment
// again with the form kept, and the sale planned again whole closes with
// its receivables open.
TEST_F(CounterPayment, ARefusedClosingLeavesThePaymentAsTheOperatorLeftIt) {
    addProduct({.code = 12, .preco = 70});
    auto form = openPrinting();
    startSale(*form, {"12"});
    chooseCustomer(*form, u"20"_s);
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"3"_s);
    QTest::keyClick(form->edit3, Qt::Key_Tab);
    QTest::keyClick(form->jvperdes, Qt::Key_Tab);
    QTest::keyClick(form->jvdesconto, Qt::Key_Tab);  // on account: the instalments open
    ASSERT_TRUE(form->Panel2->isVisible());
    typePlan(*form, u"4"_s, shopToday().addMonths(1));
    ASSERT_EQ(count(u"select count(*) from pagamento"_s), 4);
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        QTest::mouseClick(form->btnexcluir, Qt::LeftButton);
        EXPECT_EQ(form->label40->text(), u"52,50"_s);
        press(*form, form->DBGrid1, Qt::Key_Return);
        EXPECT_EQ(form->recebido->value(), Currency(70));
        QTest::keyClick(form->recebido, Qt::Key_Return);
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_TRUE(answers.texts()[1].contains(u"faltam R$ 17,50"_s)) << answers.texts()[1].toStdString();
    }
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(form->edit3->text(), u"3"_s);
    EXPECT_EQ(form->lbltroco->text(), u"0,00 "_s);
    EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 70,00"_s);
    EXPECT_EQ(form->TotalRecebido, Currency());
    EXPECT_EQ(QApplication::focusWidget(), form->recebido);
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(count(u"select count(*) from pagamento"_s), 3);
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(headerValue(u"orc_pedido"_s).toInt(), 0);

    // "F11 - Concluir Venda" from the panel: the payment from the customer on.
    QTest::keyClick(form->recebido, Qt::Key_F11);
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit9);
    EXPECT_EQ(form->edit3->text(), u"3"_s);
    EXPECT_EQ(payments(), 0);

    press(*form, form->Edit9, Qt::Key_F7);
    ASSERT_TRUE(form->Panel2->isVisible());
    typePlan(*form, u"4"_s, shopToday().addMonths(1));
    press(*form, form->DBGrid1, Qt::Key_Return);
    ScriptedDialogs answers{Answer::No};
    form->recebido->selectAll();
    QTest::keyClicks(form->recebido, u"0"_s);
    QTest::keyClick(form->recebido, Qt::Key_Return);
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
    EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where fpg_codigo <> 3"_s), 0);
    EXPECT_EQ(count(u"select count(*) from pagamento where fpg_codigo <> 3"_s), 0);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 20 and coalesce(ctr_credito, 0) = 0 "
                    "and ctr_pgto is null"_s),
              4);
    EXPECT_EQ(count(u"select count(*) from receber where ctr_pgto > cast(shop_now() as date)"_s), 0);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select saldo from saldocli where cli_codigo = 20"_s)), Currency(70));
}

// On account with a CFOP that writes no receivables (or none registered, as
// on a new database) the sale is refused and nothing of it is written; paid
// at once it closes.
TEST_F(CounterPayment, ASaleOnAccountThatWouldWriteNoReceivableIsRefused) {
    struct Case {
        const char* name;
        QString change, expected;
    };
    const Case cases[] = {
        {"CFOP not registered", u"delete from cfo where cfo_codigo = '5102'"_s,
         u"Venda a prazo não gravada: o CFOP 5102 da venda não está cadastrado"_s},
        {"CFOP without receivables", u"update cfo set cfo_receber = 'N' where cfo_codigo = '5102'"_s,
         u"Venda a prazo não gravada: o CFOP 5102 da venda não gera contas a receber"_s},
    };
    auto form = openPrinting();
    const auto stock = [&] {
        return valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 10"_s));
    };
    for (const Case& c : cases) {
        const Currency before = stock();
        db->execute(u"update or insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S') "
                    "matching (cfo_codigo)"_s);
        db->execute(c.change);
        dmvend->tblcfo->refresh();
        form->FormShow();
        startSale(*form, {"10"});
        chooseCustomer(*form, u"20"_s);
        chooseForm(*form, 3);
        {
            ScriptedDialogs answers{Answer::Ok};
            receive(*form, Currency(30));
            ASSERT_EQ(answers.texts().size(), 1) << c.name;
            EXPECT_TRUE(answers.texts()[0].startsWith(c.expected)) << answers.texts()[0].toStdString();
        }
        EXPECT_EQ(count(u"select count(*) from receber"_s), 0) << c.name;
        EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, lastDocument()}}), 0)
            << c.name;
        EXPECT_EQ(headerValue(u"orc_pedido"_s).toInt(), 0) << c.name;
        EXPECT_EQ(stock(), before) << c.name;

        // Paid at once, nothing is owed: the sale closes.
        chooseForm(*form, 1);
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(30));
        EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0) << c.name;
    }
}

TEST_F(CounterPayment, TheInstalmentPanelSplitsTheTypedPlan) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 3);
    press(*form, form->recebido, Qt::Key_F7);
    ASSERT_TRUE(form->Panel2->isVisible());
    EXPECT_FALSE(form->Panel5->isEnabled());
    form->Edit6->setText(u"3"_s);
    form->Edit7->setText(u"0"_s);
    form->JvDateEdit2->setFocus();
    form->JvDateEdit2->setDate(QDate(2027, 1, 31));
    form->DBGrid1->setFocus();
    const ResultSet rows = db->query(u"select pag_vencimento, pag_valor from pagamento order by pag_ordem"_s);
    ASSERT_EQ(rows.rows.size(), 3);
    EXPECT_EQ(rows.rows[1][0].toDateTime().date(), QDate(2027, 2, 28));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[2][1]), Currency(10));
    EXPECT_EQ(form->TotalAPagar, Currency(30));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir esses dados de pagamento?"_s});
    }
    EXPECT_EQ(form->TotalAPagar, Currency(20));
    EXPECT_EQ(form->label40->text(), u"20,00"_s);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) saveScreenshot(*form, u"frmbalcao0_parcelas"_s);
    press(*form, form->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->recebido);
}

TEST_F(CounterPayment, QuotesAndPrintSettings) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    form->CheckBox1->setChecked(true);
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::Yes};
        receive(*form, Currency(30));
    }
    EXPECT_EQ(form->prints, 1);
    EXPECT_EQ(form->NumeroPedido, 0);
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 10"_s)),
              Currency(100));

    for (auto [vias, simOuNao] : {std::pair{0, 2}, std::pair{1, 3}}) {
        gViasBobina = vias;
        writeParecf(u"[PARAM]\nSIMOUNAO=%1\n"_s.arg(simOuNao));
        form->FormShow();
        startSale(*form, {"10"});
        chooseForm(*form, 1);
        ScriptedDialogs none;
        receive(*form, Currency(30));
    }
    EXPECT_EQ(form->prints, 1);

    // A failing print is told; the sale stays closed.
    gViasBobina = 1;
    writeParecf(u"[PARAM]\nSIMOUNAO=2\n"_s);
    form->FormShow();
    form->failPrint = true;
    startSale(*form, {"10"});
    chooseForm(*form, 1);
    ScriptedDialogs answers{Answer::Ok};
    receive(*form, Currency(30));
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts()[0].contains(u"impressora sem papel"_s));
    EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
}

TEST_F(CounterPayment, AClosingThatFailsLeavesTheSaleToBePaidAgain) {
    refuseStockChanges();
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseForm(*form, 1);
    const QString log = QDir(database.folder()).filePath(u"erros.log"_s);
    {
        ErrorLogRedirect redirect(log);
        ScriptedDialogs answers{Answer::Ok};
        receive(*form, Currency(30));
        ASSERT_EQ(answers.texts().size(), 1);
        // The database's own words go to the log; the operator reads what to do.
        EXPECT_TRUE(answers.texts()[0].startsWith(u"A venda não foi gravada: o banco de dados recusou"_s));
        EXPECT_FALSE(answers.texts()[0].contains(u"estoque recusado"_s));
    }
    QFile written(log);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().contains("estoque recusado"));
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from pagamento"_s), 0);

    db->executeDirect(u"drop trigger refuse_stock"_s);
    chooseForm(*form, 1);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(30));
    EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from receber"_s), 1);
}

// "Preparando a impressão..." stands while the sale is closed and printed,
// and goes once the closing ends, whether the print went out or failed.
TEST_F(CounterPayment, ThePrintingNoteGoesWhenTheClosingEnds) {
    const QString keyHints = u"CTRL + F8 - Habilita Modelo   CTRL + F10 - Habilita Orçamento "_s;
    auto form = openPrinting();
    EXPECT_EQ(form->Label12->text(), keyHints);
    for (const bool failPrint : {false, true}) {
        SCOPED_TRACE(failPrint ? "print failed" : "printed");
        form->failPrint = failPrint;
        startSale(*form, {"10"});
        chooseForm(*form, 1);
        ScriptedDialogs answers{Answer::Yes};
        if (failPrint) answers.add(Answer::Ok);
        receive(*form, Currency(30));
        EXPECT_EQ(form->noteWhilePrinting, u"Preparando a impressão..."_s);
        EXPECT_EQ(form->Label12->text(), keyHints);
    }
}

TEST_F(CounterPayment, DesistirCancelsANewSaleOrLeavesItByDesistirdel) {
    auto form = openPrinting();
    scan(*form, u"10"_s);
    const int dropped = NumeroOrcamento;
    form->btndesistir->click();
    EXPECT_TRUE(
        value(u"select orc_datacancel from orcamento where orc_numero = :orc"_s, {{u"orc"_s, dropped}}).isValid());
    EXPECT_EQ(DocumentoAberto, 0);

    QFile ini(QDir(database.folder()).filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("DESISTIRDEL=S\n");
    ini.close();
    form->FormShow();
    scan(*form, u"10"_s);
    const int kept = NumeroOrcamento;
    form->btndesistir->click();
    EXPECT_FALSE(
        value(u"select orc_datacancel from orcamento where orc_numero = :orc"_s, {{u"orc"_s, kept}}).isValid());
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, {{u"orc"_s, kept}}), 1);
}

TEST_F(CounterPayment, ARecalledOrderDroppedLosesTheItemsAddedToIt) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    addClosedCashOrder();
    auto form = openPrinting();
    recallAndAdd(*form, u"11"_s);  // the payment start clears the payments
    press(*form, form->edit3, Qt::Key_Escape);
    form->btndesistir->click();
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 700"_s), 1);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = 700"_s), 1);
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = 700"_s).toInt(), 55);
    EXPECT_FALSE(value(u"select orc_datacancel from orcamento where orc_numero = 700"_s).isValid());
    EXPECT_EQ(value(u"select orc_pedobs from orcamento where orc_numero = 700"_s).toString(), u"ENTREGAR"_s);
    EXPECT_EQ(value(u"select orc_data from orcamento where orc_numero = 700"_s).toDateTime().date(), QDate(2026, 3, 1));
}

// The instalment a recalled order was closed with (its cash, paid) is listed
// with the rest's: "Excluir" and "Alterar" on it are refused by its amount
// and due date, and it stays; a new instalment still goes.
TEST_F(CounterPayment, TheInstalmentsARecalledOrderWasClosedWithStay) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    addClosedCashOrder();
    auto form = openPrinting();
    recallAndAdd(*form, u"10"_s);
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 3);
    press(*form, form->recebido, Qt::Key_F7);
    ASSERT_TRUE(form->Panel2->isVisible());
    form->Edit6->setText(u"1"_s);
    form->JvDateEdit2->setFocus();
    form->DBGrid1->setFocus();
    ASSERT_EQ(count(u"select count(*) from pagamento where orc_numero = 700"_s), 2);

    const QString refusal = u"Este pedido já foi fechado com a parcela de R$ 30,00 com vencimento em 01/03/2026, que "
                            "fica como está: ela não pode ser excluída nem alterada.\nTecle \"Desistir\" para deixar "
                            "o pedido como estava."_s;
    dmvend->tblpagamento->first();
    for (QPushButton* button : {form->btnexcluir, form->btnalterar}) {
        ScriptedDialogs answers{Answer::Ok};
        button->click();
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    EXPECT_EQ(valueconversion::toCurrency(
                  value(u"select pag_valor from pagamento where orc_numero = 700 and pag_ordem = 1"_s)),
              Currency(30));
    dmvend->tblpagamento->last();
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluir->click();
    }
    EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = 700"_s), 1);
    press(*form, form->DBGrid1, Qt::Key_Return);
    form->btndesistir->click();
}

// A sale of 30,00 closed in cash with 0,50 off, recalled by its number, one
// more unit added and paid again with F11, the operator going on through
// "%" and "R$" as they stand: the order keeps its discount, and the cash
// taken now is the unit's 30,00, not 30,50.
TEST_F(CounterPayment, ARecalledOrderKeepsItsDiscountUnlessTheOperatorChangesIt) {
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseForm(*form, 1);
    form->jvdesconto->setFocus();
    QTest::keyClicks(form->jvdesconto, u"0,50"_s);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, cents(2950));
    }
    const int number = lastDocument();
    ASSERT_EQ(valueconversion::toCurrency(headerValue(u"orc_desconto"_s)), cents(50));
    recallClosedOrder(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    scan(*form, u"10"_s);
    press(*form, form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    for (QWidget* field : {static_cast<QWidget*>(form->jvperdes), static_cast<QWidget*>(form->jvdesconto)})
        press(*form, field, Qt::Key_Tab);
    EXPECT_EQ(form->jvdesconto->value(), cents(50));
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(30));
    }
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(valueconversion::toCurrency(headerValue(u"orc_desconto"_s)), cents(50));
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(opg_real) as numeric(9,2)) || ':' || "
                    "cast(max(opg_real) as numeric(9,2)) from orcapg where orc_numero = :orc"_s,
                    {{u"orc"_s, number}})
                  .toString(),
              u"2:59.50:30.00"_s);
}

// JOAO's 2 × 5,00 closed on account in one instalment, recalled by its
// number and planned again (F9, "Parcelar Venda", two instalments after 30
// days' grace) with nothing left to pay: no instalment of 0,00 is written,
// the operator is told, and closing again writes no receivable of 0,00.
TEST_F(CounterPayment, NothingLeftToPayPlansNoInstalmentOfNothing) {
    addProduct({.code = 13, .preco = 5});
    auto form = openPrinting();
    startSale(*form, {"13", "13"});
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 3);
    press(*form, form->recebido, Qt::Key_F7);
    typePlan(*form, u"1"_s, shopToday().addDays(30));
    press(*form, form->DBGrid1, Qt::Key_Return);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency());
    }
    const int number = lastDocument();
    ASSERT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    recallClosedOrder(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    press(*form, form->editbar, Qt::Key_F9);
    press(*form, form->edit3, Qt::Key_F7);
    ASSERT_TRUE(form->Panel2->isVisible());
    {
        ScriptedDialogs answers{Answer::Ok};
        typePlan(*form, u"2"_s, shopToday().addDays(30), u"30"_s);
        EXPECT_EQ(answers.texts(), QStringList{NothingToSplit});
    }
    EXPECT_EQ(count(u"select count(*) from pagamento where pag_valor = 0"_s), 0);
    press(*form, form->DBGrid1, Qt::Key_Return);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency());
    }
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(pag_valor) as numeric(9,2)) from pagamento"_s).toString(),
              u"1:10.00"_s);
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(ctr_debito) as numeric(9,2)) from receber"_s).toString(),
              u"1:10.00"_s);
}

// A sale of two units paid 60,00 in cash, recalled by its number and one
// unit taken out with a supervisor's password: F9 is refused at once,
// before the panel shows anything to pay or give back.
TEST_F(CounterPayment, ARecallBelowWhatWasPaidIsRefusedBeforeItShowsAnAmount) {
    const std::unique_ptr<UserControl> users = supervisedUsers();
    addProduct({.code = 14, .preco = 30});
    auto form = openPrinting();
    form->userControl = users.get();
    startSale(*form, {"10", "14"});
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(60));
    }
    const int number = lastDocument();
    recallClosedOrder(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    press(*form, form->dbgitens, Qt::Key_Delete);
    QTest::keyClicks(form->Edit10, u"adm"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::keyClick(form->Edit10, Qt::Key_Return);
    }
    ASSERT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, {{u"orc"_s, number}}), 1);
    {
        ScriptedDialogs answers{Answer::Ok};
        press(*form, form->editbar, Qt::Key_F9);
        EXPECT_EQ(answers.texts(), QStringList{belowKeptRefusal({1, 1, Currency(60)}, Currency(30))});
    }
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_FALSE(form->label40->text().contains(u'-'));
    EXPECT_EQ(form->lbltroco->text().trimmed(), u"0,00"_s);
    form->btndesistir->click();
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orc"_s, {{u"orc"_s, number}}), 2);
}

TEST_F(CounterPayment, CashRecebimentoAndBalanceOpenTheirScreens) {
    StandInScreen caixa(u"Tfrmcaixa"_s), pgto(u"Tfrmpgto"_s), pgcli(u"Tfrmpgcli"_s);
    QString origin, caption, description;
    pgto.onShow([&](Form&) { origin = OrigemChamada; });
    pgcli.withControls([](Form& screen) { (new QPushButton(&screen))->setObjectName(u"btnincluir"_s); })
        .onShow([&](Form& screen) {
            caption = screen.findChild<QPushButton*>(u"btnincluir"_s)->text();
            description = DescricaoCliFor;
            EXPECT_EQ(CodigoSelecionado, 20);
            EXPECT_EQ(EmpresaReceber, u"01"_s);
        });
    caixa.onShow([this](Form&) {
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
            "values (cast(shop_now() as date), 0, 2, 9, 2)"_s);
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 9, 'BIA')"_s);
    });
    auto form = openPrinting();
    form->BitBtn300->click();
    EXPECT_EQ(caixa.timesOpened(), 1);
    EXPECT_EQ(form->NomeVendedor, u"BIA"_s);
    form->BitBtn301->click();
    EXPECT_EQ(pgto.timesOpened(), 1);
    EXPECT_EQ(origin, u"BC"_s);

    db->execute(u"update caixa set cax_data = cast(shop_now() as date) - 1"_s);
    dmvend->tblcaixa->refresh();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn301->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta Turno!!"_s});
    }
    EXPECT_EQ(pgto.timesOpened(), 1);
    gTerminal = 50;
    form->BitBtn301->click();
    EXPECT_EQ(pgto.timesOpened(), 2);

    db->execute(u"update cliente set cli_cpf = '123', cli_telefone = '555' where cli_codigo = 20"_s);
    dmvend->tblcliente->reopen({{u"cli"_s, 20}});
    form->saldo1DblClick();
    EXPECT_EQ(pgcli.timesOpened(), 1);
    EXPECT_EQ(caption, u"&Incluir"_s);
    EXPECT_EQ(description, u"20 - JOAO - 123 - 555"_s);
}

// F7 in the payment panel presses "Parcelar Venda": it opens the instalments
// only for an operator given that button, and tells the others why not.
TEST_F(CounterPayment, F7PlansInstalmentsOnlyWithParcelarVenda) {
    OperatorLogin login({});
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        login.giveOnly(given ? QStringList{u"frmbalcao0/btparcela"_s} : QStringList{});
        auto form = openLeavingTheLastSale(given);
        EXPECT_EQ(form->btparcela->isEnabled(), given);
        startSale(*form, {"10"});
        ScriptedDialogs answers(given ? std::initializer_list<ScriptedAnswer>{}
                                      : std::initializer_list<ScriptedAnswer>{Answer::Ok});
        press(*form, form->Edit9, Qt::Key_F7);
        EXPECT_EQ(form->Panel2->isVisible(), given);
        if (!given) EXPECT_EQ(answers.texts(), QStringList{u"Seu usuário não tem permissão para \"Parcelar Venda\"."_s});
    }
}

// Leaving the discount of a sale on account opens the instalments by itself;
// for an operator who may give the discount but not "Parcelar Venda" it does
// not, and nothing is said: the closing plans them.
TEST_F(CounterPayment, TheDiscountLeftOnAccountPlansInstalmentsOnlyWithParcelarVenda) {
    OperatorLogin login({});
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        const QString discount = u"frmbalcao0/jvdesconto"_s;
        login.giveOnly(given ? QStringList{discount, u"frmbalcao0/btparcela"_s} : QStringList{discount});
        auto form = openLeavingTheLastSale(given);
        startSale(*form, {"10"});
        chooseCustomer(*form, u"20"_s);
        form->edit3->setFocus();
        form->edit3->setText(u"3"_s);
        form->jvdesconto->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), form->jvdesconto);
        form->recebido->setFocus();
        EXPECT_EQ(form->Panel2->isVisible(), given);
    }
}

// JOAO pays 30,00 with a cheque (a form on account, one instalment due at
// once): leaving the discount brings the instalments, where the operator
// alters the cheque's row with its number and holder. The closing writes
// them on the receivable, the holder in capitals as "Cheques Recebidos"
// looks it up.
TEST_F(CounterPayment, AChequesNumberAndHolderTypedInItsInstalmentReachItsReceivable) {
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia) "
                "values (4, 'CHEQUE', 'N', 1, 0)"_s);
    dmvend->tblformas->refresh();
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"20"_s);
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"4"_s);
    form->jvdesconto->setFocus();
    form->recebido->setFocus();
    ASSERT_TRUE(form->Panel2->isVisible());
    typePlan(*form, u"1"_s, shopToday());
    ASSERT_EQ(form->DBGrid1->model()->rowCount(), 1);
    form->btnalterar->click();
    for (const auto& [field, text] : {std::pair{form->DBEdit4, u"123456"_s}, std::pair{form->DBEdit6, u"maria souza"_s}}) {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    {
        ScriptedDialogs answers{Answer::Yes};
        form->BTNINCLUIR->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar os dados do pagamento?"_s});
    }
    press(*form, form->DBGrid1, Qt::Key_Return);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(30));
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
    }
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(value(u"select count(*) || ':' || ctr_cheque || ':' || ctr_titular1 || ':' || "
                    "cast(ctr_debito as numeric(9,2)) from receber group by ctr_cheque, ctr_titular1, ctr_debito"_s)
                  .toString(),
              u"1:123456:MARIA SOUZA:30.00"_s);
}

// From "Recebido" the operator goes back by a click or Shift+Tab to name the
// customer, the salesperson, the observations or the discount: nothing is
// received and the sale stays open. Enter then closes it as shown.
TEST_F(CounterPayment, GoingBackFromRecebidoRecordsNothingAndOnlyMovingOnCloses) {
    auto form = openPrinting();
    const std::vector<std::pair<const char*, QWidget*>> backs{
        {"Cliente", form->Edit9},     {"the customer's name", form->lblcliente},
        {"Vendedor", form->Edit4},    {"the first observation", form->Edit2},
        {"the second observation", form->Edit8}, {"the discount %", form->jvperdes},
        {"Shift+Tab", nullptr}};
    startSale(*form, {"10"});
    chooseForm(*form, 1);
    for (const auto& [name, back] : backs) {
        SCOPED_TRACE(name);
        typeReceived(*form, u"50"_s);
        goBackFromReceived(*form, back);
        EXPECT_EQ(payments(), 0);
        EXPECT_TRUE(form->Panel5->isVisible());
        EXPECT_EQ(DocumentoAberto, 1);
        if (back) EXPECT_EQ(QApplication::focusWidget(), back);
    }
    ScriptedDialogs answers{Answer::No};
    const int sale = NumeroOrcamento;
    typeReceived(*form, u"50"_s);
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_EQ(money(u"select sum(opg_valor) from orcapg where orc_numero = :orc"_s, sale), Currency(50));
    EXPECT_EQ(form->lbltroco->text(), u"20,00 "_s);
}

// JOAO's sale planned on account (CREDIARIO, one instalment), then "1" typed
// in "Forma Pagto" without Enter and "Recebido" clicked: the sale is paid in
// cash, and the plan of the form left goes with it. Nothing stays owed.
TEST_F(CounterPayment, AFormChangedAfterThePlanTakesThePlanAway) {
    auto form = openPrinting();
    planOnAccount(*form, u"1"_s);
    press(*form, form->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(count(u"select count(*) from pagamento where fpg_codigo = 3"_s), 1);
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"1"_s);
    QTest::mouseClick(form->recebido, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form->recebido);
    ScriptedDialogs answers{Answer::No};
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_GT(headerValue(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from pagamento where fpg_codigo <> 1"_s), 0);
    EXPECT_EQ(value(u"select list(fpg_codigo || ':' || cast(ctr_debito - ctr_credito as numeric(9,2))) from receber"_s)
                  .toString(),
              u"1:0.00"_s);
}

// MARIA (10 %) plans two instalments, then gives 20 %: the plan is typed
// again for what is now to pay, and the document, its instalments and her
// receivables say the same.
TEST_F(CounterPayment, ADiscountChangedAfterThePlanPlansItAgain) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_desconto) "
                "values (21, 'MARIA', 'N', 0, 10)"_s);
    auto form = openPrinting();
    startSale(*form, {"10"});
    chooseCustomer(*form, u"21"_s);
    const auto tabFrom = [&](QWidget* field) {
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Tab);
    };
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"3"_s);
    tabFrom(form->edit3);
    tabFrom(form->jvperdes);
    tabFrom(form->jvdesconto);
    ASSERT_TRUE(form->Panel2->isVisible());
    const QDate first = shopToday().addDays(30);
    typePlan(*form, u"2"_s, first);
    press(*form, form->DBGrid1, Qt::Key_Return);
    ASSERT_EQ(money(u"select sum(pag_valor) from pagamento"_s), Currency(27));

    QTest::mouseClick(form->jvperdes, Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), form->jvperdes);
    form->jvperdes->selectAll();
    QTest::keyClicks(form->jvperdes, u"20"_s);
    tabFrom(form->jvperdes);
    tabFrom(form->jvdesconto);
    if (form->Panel2->isVisible()) press(*form, form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(form->label40->text(), u"24,00"_s);
    EXPECT_EQ(value(u"select list(cast(pag_valor as numeric(9,2))) from pagamento"_s).toString(), u"12.00,12.00"_s);
    EXPECT_EQ(value(u"select min(pag_vencimento) from pagamento"_s).toDateTime().date(), first);
    ScriptedDialogs answers{Answer::No};
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_EQ(valueconversion::toCurrency(headerValue(u"orc_desconto"_s)), Currency(6));
    EXPECT_EQ(valueconversion::toCurrency(headerValue(u"onf_total"_s)), Currency(24));
    EXPECT_EQ(money(u"select sum(ctr_debito) from receber where cli_codigo = 21"_s), Currency(24));
}

// Three instalments of 10,00: the second altered to 12,00 leaves 8,00 on the
// third; the last altered to 9,00 takes the difference from those before it.
// A single instalment cannot change alone: refused, it stays as it was.
TEST_F(CounterPayment, AnInstalmentChangedKeepsThePlanAtTheAmountToPay) {
    auto form = openPrinting();
    planOnAccount(*form, u"3"_s);
    const auto alter = [&](int row, const QString& amount, std::initializer_list<ScriptedAnswer> replies) {
        form->DBGrid1->setFocus();
        QTest::keyClick(form->DBGrid1, Qt::Key_Home, Qt::ControlModifier);
        for (int i = 0; i < row; ++i) QTest::keyClick(form->DBGrid1, Qt::Key_Down);
        QTest::mouseClick(form->btnalterar, Qt::LeftButton);
        form->DBEVALOR->setFocus();
        form->DBEVALOR->selectAll();
        QTest::keyClicks(form->DBEVALOR, amount);
        ScriptedDialogs answers(replies);
        QTest::mouseClick(form->BTNINCLUIR, Qt::LeftButton);
        return answers.texts();
    };
    const auto plan = [&] {
        return value(u"select list(cast(pag_valor as numeric(9,2))) from pagamento"_s).toString();
    };
    alter(1, u"12,00"_s, {Answer::Yes});
    EXPECT_EQ(plan(), u"10.00,12.00,8.00"_s);
    EXPECT_EQ(form->label40->text(), u"30,00"_s);
    alter(2, u"9,00"_s, {Answer::Yes});
    EXPECT_EQ(plan(), u"9.50,11.50,9.00"_s);
    ScriptedDialogs answers{Answer::No};
    press(*form, form->DBGrid1, Qt::Key_Return);
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_EQ(money(u"select sum(ctr_debito) from receber"_s), Currency(30));

    planOnAccount(*form, u"1"_s);
    const QStringList told = alter(0, u"31,00"_s, {Answer::Yes, Answer::Ok});
    ASSERT_EQ(told.size(), 2);
    EXPECT_TRUE(told[1].startsWith(u"As parcelas precisam somar o total a pagar de R$ 30,00"_s)) << told[1].toStdString();
    EXPECT_EQ(value(u"select list(cast(pag_valor as numeric(9,2))) from pagamento where orc_numero = :orc"_s,
                    {{u"orc"_s, NumeroOrcamento}})
                  .toString(),
              u"30.00"_s);
}

// MARIA chosen with F2, the counter left with Esc: the next counter sells to
// the walk-in customer.
TEST_F(CounterPayment, LeavingTheCounterLeavesItsCustomerBehind) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (21, 'MARIA', 'N', 0)"_s);
    {
        StandInScreen picker(u"Tfrmccli"_s);
        picker.onShow([](Form&) { CodigoSelecionado = 21; });
        auto form = openPrinting();
        press(*form, form->editbar, Qt::Key_F2);
        ASSERT_TRUE(form->Edit5->text().contains(u"MARIA"_s));
        press(*form, form->editbar, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
    }
    auto form = openPrinting();
    scan(*form, u"10"_s);
    EXPECT_FALSE(form->Edit5->text().contains(u"MARIA"_s));
    press(*form, form->editbar, Qt::Key_F11);
    EXPECT_EQ(form->Edit9->text(), u"1"_s);
    chooseForm(*form, 1);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency(30));
    EXPECT_EQ(headerValue(u"cli_codigo"_s).toInt(), 1);
}

// "Total de Itens" and "Estoque" show the document on the screen: a recalled
// order its items, a closed sale the stock it left.
TEST_F(CounterPayment, TheItemCountAndTheStockFollowTheRecallAndTheSale) {
    auto form = openPrinting();
    startSale(*form, {"10", "10"});
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
    EXPECT_EQ(form->st3->text(), u"100,000"_s);
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(60));
    }
    EXPECT_EQ(form->st3->text(), u"98,000"_s);
    // A sale left open with three units.
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
                "values (1, 800, 1, 0, 1, 'O')"_s);
    db->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
                "ite_total) values (1, 800, 10, 1, 3, 30, 90)"_s);
    typeAndPress(*form, u"800"_s, Qt::Key_F6);
    ASSERT_EQ(NumeroOrcamento, 800);
    EXPECT_EQ(form->lblitens->text(), u"003"_s);
    EXPECT_EQ(form->st3->text(), u"0,000"_s);
}

// With SCREENSHOT_DIR set, the payment panel is saved there.
TEST_F(CounterPayment, ScreenshotOfThePaymentPanel) {
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    auto form = openPrinting();
    startSale(*form, {"10", "11"});
    chooseForm(*form, 2);
    receive(*form, Currency(20));
    form->Edit2->setText(u"ENTREGAR NA PORTARIA"_s);
    saveScreenshot(*form, u"frmbalcao0_pagamento"_s);
}

}  // namespace
