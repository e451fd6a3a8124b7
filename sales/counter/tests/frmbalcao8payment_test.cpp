// The weighing counter's customer (F2), payment panel, closing and recall,
// driven through the screen's controls.

#include "app/datamodule.h"
#include "app/documenthold.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dbedit.h"
#include "sales/counter/cashdrawer.h"
#include "sales/counter/counterpayments.h"
#include "sales/counter/instalmentschedule.h"
#include "sales/counter/paymentpanel.h"
#include "sales/counter/recalledorder.h"
#include "sales/counter/saleclosing.h"
#include "sales/counter/tests/counterscreensteps.h"
#include "sales/counter/tests/weighingfixture.h"
#include "sales/orders/orderprints.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PrintingCounter8 : public Tfrmbalcao8 {
public:
    int prints = 0;
    void impedido() override { ++prints; }
};

class WeighingPayment : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        db->execute(u"update cfo set cfo_receber = 'S' where cfo_codigo = '5102'"_s);
        dmvend->tblcfo->refresh();
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia) "
            "values (2, 'CREDIARIO', 'N', 3, 30)"_s);
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
        addProduct(20, {{u"PRECO"_s, currencyValue(cents(3750))}});
        addProduct(30, {{u"MATERIAPRIMA"_s, u"N"_s}});  // a kit of 2 × 31 and 3 × 32
        addProduct(31);
        addProduct(32);
        db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (30, 31, 2)"_s);
        db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (30, 32, 3)"_s);
        writeParecf(u"SIMOUNAO=3\n"_s);
    }

    FormHandle<PrintingCounter8> openPrinting() {
        FormHandle<PrintingCounter8> form(new PrintingCounter8);
        form->userControl = control.get();
        showScreen(*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }

    void sell(Tfrmbalcao8& form, const QString& code) {
        enterItem(form, code);
        type(form.dbeqtd, u"1"_s, form.dbetot);
        form.editbar->setFocus();
    }
    // 37,50 and the kit at 10,00: 47,50, then F9.
    void startSale(Tfrmbalcao8& form) {
        sell(form, u"20"_s);
        sell(form, u"30"_s);
        QTest::keyClick(form.editbar, Qt::Key_F9);
        ASSERT_TRUE(form.Panel5->isVisible());
    }
    // The sale of 47,50 paid in full in cash; answers its document.
    int closedInCash(Tfrmbalcao8& form) {
        startSale(form);
        chooseForm(form, 1);
        receive(form, cents(4750));
        return lastOrder();
    }
    // "&Procurar", order `number` chosen in the browser and its reversal confirmed.
    void reverseInBrowser(Tfrmbalcao8& form, int number) {
        StandInScreen browser(u"Tfrmedorca"_s);
        browser.onShow([number](Form&) { NumeroOrcamento = number; });
        ScriptedDialogs answers{Answer::Yes};
        form.btnprocurar->click();
    }
    Currency money(const QString& sql) { return valueconversion::toCurrency(value(sql)); }
    Currency stock(int product) { return money(u"select qtdatual from produtos where pro_codigo = %1"_s.arg(product)); }
    int lastOrder() { return value(u"select max(orc_numero) from orcamento"_s).toInt(); }
    QVariant header(const QString& column) {
        return value(u"select "_s + column + u" from orcamento where orc_numero = :orc"_s, {{u"orc"_s, lastOrder()}});
    }
};

TEST_F(WeighingPayment, ACashSaleGivesChangeAndClosesTheOrder) {
    auto form = openPrinting();
    startSale(*form);
    EXPECT_TRUE(form->edit3->hasFocus());
    EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 47,50"_s);
    saveScreenshot(*form, u"frmbalcao8_payment"_s);
    chooseForm(*form, 1);
    receive(*form, cents(5000));

    const ResultSet payment = db->query(u"select fpg_codigo, opg_ordem, opg_valor, opg_real from orcapg"_s);
    ASSERT_EQ(payment.rows.size(), 1);
    EXPECT_EQ(payment.rows[0][0].toInt(), 1);
    EXPECT_EQ(payment.rows[0][1].toInt(), 1);
    EXPECT_EQ(valueconversion::toCurrency(payment.rows[0][2]), cents(5000));
    EXPECT_EQ(valueconversion::toCurrency(payment.rows[0][3]), cents(4750));
    // The payment line names the cashier, shift and day that took the money,
    // and the shift's closing counts it once.
    const ResultSet taken = db->query(u"select opg_caixa, opg_turno, opg_data from orcapg"_s);
    EXPECT_EQ(taken.rows[0][0].toInt(), 7);
    EXPECT_EQ(taken.rows[0][1].toInt(), 1);
    EXPECT_EQ(taken.rows[0][2].toDateTime().date(), shopToday());
    EXPECT_EQ(loadCashClosing(*db, shopToday(), 7, 1).salesTotal(), cents(4750));
    EXPECT_EQ(form->lbltroco->text(), u"2,50 "_s);
    EXPECT_EQ(form->Troco, cents(250));
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), db->value(u"select gen_id(pedido_id, 0) from rdb$database"_s).toInt());
    EXPECT_GT(header(u"orc_pedido"_s).toInt(), 0);
    EXPECT_EQ(header(u"orc_caixa"_s).toInt(), 7);
    EXPECT_EQ(header(u"cax_terminal"_s).toInt(), 3);
    EXPECT_EQ(header(u"cax_turno"_s).toInt(), 1);
    EXPECT_EQ(valueconversion::toCurrency(header(u"onf_total"_s)), cents(4750));
    // One settled receivable.
    const ResultSet receivable = db->query(u"select ctr_debito, ctr_credito, ctr_pgto, ctr_lcto from receber"_s);
    ASSERT_EQ(receivable.rows.size(), 1);
    EXPECT_EQ(valueconversion::toCurrency(receivable.rows[0][0]), cents(4750));
    EXPECT_EQ(valueconversion::toCurrency(receivable.rows[0][1]), cents(4750));
    EXPECT_FALSE(receivable.rows[0][2].isNull());
    EXPECT_NE(receivable.rows[0][3].toInt(), 99999999);
    // Stock down, the kit by its components.
    EXPECT_EQ(stock(20), Currency(99));
    EXPECT_EQ(stock(30), Currency(100));
    EXPECT_EQ(stock(31), Currency(98));
    EXPECT_EQ(stock(32), Currency(97));
    // The screen is ready for the next sale; the change stays in sight until
    // its first item, which starts the figures afresh.
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_TRUE(form->editbar->hasFocus());
    sell(*form, u"20"_s);
    EXPECT_EQ(QStringList({form->label40->text(), form->lblitens->text(), form->lblrecebido->text(),
                           form->lbltroco->text()}),
              QStringList({u"37,50"_s, u"001"_s, u"0,00 "_s, u"0,00 "_s}));
}

TEST_F(WeighingPayment, AmountsShortOfTheTotalZeroAndNegative) {
    auto form = openPrinting();
    startSale(*form);
    chooseForm(*form, 1);
    receive(*form, cents(4746));  // 0,04 short: paid
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_GT(header(u"orc_pedido"_s).toInt(), 0);

    startSale(*form);
    chooseForm(*form, 1);
    receive(*form, cents(4745));  // 0,05 short: another form
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_TRUE(form->edit3->hasFocus());
    EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 0,05"_s);
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), 0);
    chooseForm(*form, 1);
    receive(*form, Currency(-1));  // a negative amount takes the rest
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(money(u"select sum(opg_valor) from orcapg where orc_numero = %1"_s.arg(lastOrder())), cents(4750));

    startSale(*form);
    chooseForm(*form, 1);
    receive(*form, Currency());  // 0 takes the whole amount
    EXPECT_EQ(money(u"select opg_valor from orcapg where orc_numero = %1"_s.arg(lastOrder())), cents(4750));
}

TEST_F(WeighingPayment, NoCreditIsRecordedForTheWalkInCustomer) {
    auto form = openPrinting();
    startSale(*form);
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    chooseForm(*form, 2);
    receive(*form, cents(4750));
    EXPECT_EQ(answers.texts().size(), 2);
    EXPECT_TRUE(
        answers.texts().value(0).startsWith(u"Para esta forma de pagamento é necessário informar o cliente!"_s));
    EXPECT_EQ(value(u"select count(*) from orcapg"_s).toInt(), 0);
    EXPECT_TRUE(form->Panel5->isVisible());
}

TEST_F(WeighingPayment, ACreditSaleSplitsIntoWholeCentInstalments) {
    auto form = openPrinting();
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    EXPECT_EQ(header(u"cli_codigo"_s).toInt(), 20);
    startSale(*form);
    EXPECT_EQ(form->Edit9->text(), u"20"_s);
    chooseForm(*form, 2);
    receive(*form, cents(4750));
    const ResultSet rows = db->query(u"select ctr_debito, ctr_credito, ctr_vencto from receber order by ctr_vencto"_s);
    ASSERT_EQ(rows.rows.size(), 3);
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[0][0]), cents(1583));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[2][0]), cents(1584));
    EXPECT_EQ(money(u"select sum(pag_valor) from pagamento"_s), cents(4750));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[0][1]), Currency());
    EXPECT_EQ(rows.rows[0][2].toDateTime().date(), shopToday().addDays(30));
}

// A cash order reversed in the browser and closed again unchanged: nothing
// of it goes meanwhile, the cash it was paid with covers it, and it keeps its
// number, its one payment line and entry, and its stock written off once.
// The order another terminal has on its counter (the test's own connection
// holds it, as terminal 9): "Procurar" on it is told it is in use, asks
// nothing, and the order stays as it was closed.
TEST_F(WeighingPayment, AnOrderAnotherTerminalHoldsIsToldInUse) {
    auto form = openPrinting();
    const int number = closedInCash(*form);
    const int pedido = header(u"orc_pedido"_s).toInt();
    DocumentHold held;
    held.take(*db, 1, number, 9);
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([number](Form&) {
        NumeroOrcamento = number;
        EmpresaOrcamento = 1;
    });
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnprocurar->click();
        EXPECT_EQ(answers.texts(), QStringList{DocumentInUse(number, 9).message()});
    }
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), pedido);
    EXPECT_EQ(value(u"select count(*) from orcapg"_s).toInt(), 1);
    EXPECT_EQ(stock(20), Currency(99));
    held.release(*db);
}

// The sale on this counter that a screen of another terminal holding nothing
// closes (the test's own connection, paid in cash there): F9 after it is
// refused as closed elsewhere, and so is the payment opened before it, whose
// line alone goes; the other terminal's payment stays whole.
TEST_F(WeighingPayment, ASaleClosedElsewhereIsNotPaidAgain) {
    // The other terminal's closing leaves the stock where it was.
    exemptFromBooks(Invariant::Stock);
    for (const bool paymentOpenBefore : {false, true}) {
        SCOPED_TRACE(paymentOpenBefore ? "payment open before" : "payment opened after");
        auto form = openPrinting();
        sell(*form, u"20"_s);
        const int number = NumeroOrcamento;
        if (paymentOpenBefore) {
            QTest::keyClick(form->editbar, Qt::Key_F9);
            ASSERT_TRUE(form->Panel5->isVisible());
        }
        recordPayment(*db, number, paymentFormTerms(*db, 1), cents(3750), cents(3750));
        SaleClosingInput elsewhere;
        elsewhere.number = number;
        elsewhere.date = elsewhere.today = shopToday();
        elsewhere.customer = 1;
        elsewhere.terminal = gTerminal;
        elsewhere.bxEst = u"N"_s;
        const int pedido = closeSale(*db, elsewhere).pedido;
        ScriptedDialogs answers{Answer::Ok};
        if (paymentOpenBefore) {
            chooseForm(*form, 1);
            receive(*form, cents(3750));
        } else {
            QTest::keyClick(form->editbar, Qt::Key_F9);
        }
        EXPECT_EQ(answers.texts(),
                  QStringList{u"A venda %1 já foi fechada em outro terminal (pedido %2): nada foi gravado aqui."_s
                                  .arg(number)
                                  .arg(pedido)});
        EXPECT_FALSE(form->Panel5->isVisible());
        EXPECT_EQ(DocumentoAberto, 0);
        EXPECT_EQ(value(u"select count(*) from orcapg where orc_numero = :orc"_s, {{u"orc"_s, number}}).toInt(), 1);
    }
}

TEST_F(WeighingPayment, AReversedOrderClosedAgainKeepsItsNumberMoneyAndStock) {
    auto form = openPrinting();
    const int number = closedInCash(*form);
    const int firstPedido = header(u"orc_pedido"_s).toInt();
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([number](Form&) {
        NumeroOrcamento = number;
        EmpresaOrcamento = 1;
    });
    {
        ScriptedDialogs answers{Answer::No};
        form->btnprocurar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente estornar este pedido?"_s});
    }
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), firstPedido);
    EXPECT_EQ(value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(stock(20), Currency(99));

    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnprocurar->click();
    }
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), firstPedido);
    EXPECT_EQ(value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) from orcapg"_s).toInt(), 1);
    EXPECT_EQ(stock(20), Currency(99));
    EXPECT_EQ(stock(31), Currency(98));
    EXPECT_EQ(NumeroOrcamento, number);

    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F9);
    EXPECT_EQ(form->StaticText2->text(), u"Restante R$ 0,00"_s);
    chooseForm(*form, 1);
    receive(*form, cents(4750));
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), firstPedido);
    EXPECT_EQ(stock(20), Currency(99));
    EXPECT_EQ(stock(31), Currency(98));
    EXPECT_EQ(value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(opg_real) as numeric(9,2)) from orcapg"_s).toString(),
              u"1:47.50"_s);
}

// A recall the operator declines leaves the order as it was closed and the
// screen as it was before the recall, with none of its items in sight: Del
// in the empty code box (a supervisor's password given), "&Desistir" and
// Ctrl+End afterwards neither delete an item nor cancel or delete the order.
TEST_F(WeighingPayment, ADeclinedRecallLeavesThePaidOrderToDelDesistirAndCtrlEnd) {
    auto form = openPrinting();
    const int number = closedInCash(*form);
    const int pedido = header(u"orc_pedido"_s).toInt();
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([number](Form&) { NumeroOrcamento = number; });
    {
        ScriptedDialogs answers{Answer::No};
        form->btnprocurar->click();
    }
    EXPECT_EQ(form->dbgitens->model()->rowCount(), 0);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_TRUE(form->btnprocurar->isEnabled());
    form->editbar->setFocus();
    form->editbar->clear();
    QTest::keyClick(form->editbar, Qt::Key_Delete);
    ASSERT_TRUE(form->Panel10->isVisible());
    {
        ScriptedDialogs none;  // not even "Deseja excluir este item?"
        QTest::keyClicks(form->Edit10, u"admin-inicial"_s);
        QTest::keyClick(form->Edit10, Qt::Key_Return);
    }
    EXPECT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 2);
    form->BitBtn2->click();
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(header(u"orc_pedido"_s).toInt(), pedido);
    EXPECT_TRUE(header(u"orc_datacancel"_s).isNull());
    EXPECT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(stock(20), Currency(99));
}

// JOAO bought on account in three instalments and paid the first in part,
// then whole: confirming the reversal is refused naming it, and the order,
// its receivables and its stock stay as they were.
TEST_F(WeighingPayment, MoneyReceivedRefusesTheReversal) {
    // The payment is written by hand, in no shift and past the balance.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::MoneyWithoutShift);

    auto form = openPrinting();
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    startSale(*form);
    chooseForm(*form, 2);
    receive(*form, cents(4750));
    const int number = lastOrder();
    const int pedido = header(u"orc_pedido"_s).toInt();
    const int first = value(u"select min(ctr_lcto) from receber"_s).toInt();
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([number](Form&) { NumeroOrcamento = number; });
    for (const Currency paid : {cents(500), cents(1583)}) {
        SCOPED_TRACE(paid.toPlain().toStdString());
        db->execute(u"update receber set ctr_credito = :paid, ctr_pgto = cast(shop_now() as date) where ctr_lcto = :lcto"_s,
                    {{u"paid"_s, currencyValue(paid)}, {u"lcto"_s, first}});
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btnprocurar->click();
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_EQ(answers.texts().at(1),
                  u"Este pedido tem recebimentos que não podem ser apagados:\nLcto %1, venc. %2, valor 15,83, pago %3\n"
                  "Estorne esses recebimentos antes de continuar."_s.arg(first)
                      .arg(shopToday().addDays(30).toString(u"dd/MM/yyyy"_s))
                      .arg(paid == cents(500) ? u"5,00"_s : u"15,83"_s));
        EXPECT_EQ(header(u"orc_pedido"_s).toInt(), pedido);
        EXPECT_EQ(value(u"select count(*) from receber"_s).toInt(), 3);
        EXPECT_EQ(money(u"select sum(ctr_credito) from receber"_s), paid);
        EXPECT_EQ(stock(20), Currency(99));
        EXPECT_EQ(DocumentoAberto, 0);
        form->BitBtn2->click();
        form->editbar->setFocus();
        QTest::keyClick(form->editbar, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(header(u"orc_pedido"_s).toInt(), pedido);
        EXPECT_TRUE(header(u"orc_datacancel"_s).isNull());
    }
}

TEST_F(WeighingPayment, TheCreditLimitOfF2ComparesTheBalance) {
    // The balance row is written by hand, for receivables the test does not write.
    exemptFromBooks(Invariant::CustomerBalance);

    db->execute(u"update cliente set cli_limite = 500 where cli_codigo = 20"_s);
    db->execute(u"update or insert into saldocli (cli_codigo, saldo) values (20, 500)"_s);
    auto form = openPrinting();
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    EXPECT_EQ(ClienteBalcao, 20);
    db->execute(u"update saldocli set saldo = 500.01 where cli_codigo = 20"_s);
    ScriptedDialogs answers{Answer::Ok};
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    EXPECT_EQ(answers.texts(), QStringList{u"Saldo insuficiente, procurar a administração!"_s});
    EXPECT_EQ(ClienteBalcao, 1);
}

TEST_F(WeighingPayment, OverdueReceivablesRefuseUnlessReleasedUntilToday) {
    gVencidos = 30;
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_credito, ctr_data, ctr_vencto) "
        "values (1, 99999999, 20, 10, 0, :d, :d)"_s,
        {{u"d"_s, shopToday().addDays(-31)}});
    auto form = openPrinting();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->editbar->setText(u"20"_s);
        QTest::keyClick(form->editbar, Qt::Key_F2);
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(ClienteBalcao, 1);
    }
    db->execute(u"update cliente set cli_libera = 1, cli_liberacao = :d where cli_codigo = 20"_s,
                {{u"d"_s, shopToday()}});
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    EXPECT_EQ(ClienteBalcao, 20);
}

TEST_F(WeighingPayment, ThePanelsButtonsOpenTheirScreens) {
    StandInScreen account(u"Tfrmpgcli"_s), receipts(u"Tfrmpgto"_s), shift(u"Tfrmcaixa"_s), browser(u"Tfrmedorca"_s);
    auto form = openPrinting();
    QTest::keyClick(form->editbar, Qt::Key_F11);  // no items: the documents browser
    EXPECT_EQ(browser.timesOpened(), 1);
    EXPECT_EQ(gPro, u"COND"_s);
    form->BitBtn301->click();
    EXPECT_EQ(receipts.timesOpened(), 1);
    EXPECT_EQ(OrigemChamada, u"BC"_s);
    form->BitBtn1->click();
    EXPECT_EQ(shift.timesOpened(), 1);
    form->saldo1DblClick();
    EXPECT_EQ(account.timesOpened(), 1);
}

TEST_F(WeighingPayment, ASaleStartedOnAnotherDayMayTakeTodaysDate) {
    auto form = openPrinting();
    sell(*form, u"20"_s);
    db->execute(u"update orcamento set orc_data = :d"_s, {{u"d"_s, shopToday().addDays(-2)}});
    QTest::keyClick(form->editbar, Qt::Key_F9);
    chooseForm(*form, 1);
    ScriptedDialogs answers{Answer::No};
    receive(*form, cents(3750));
    EXPECT_EQ(answers.texts(), QStringList{u"Manter a data original da venda?"_s});
    EXPECT_EQ(header(u"orc_data"_s).toDateTime().date(), shopToday());
}

TEST_F(WeighingPayment, AComandaIsClosedUnderItsFormAndReopenedByF2) {
    writeParecf(u"SIMOUNAO=3\nCONVENIENCIA=5\n"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (5, 'COMANDA', 'S')"_s);
    auto form = openPrinting();
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);  // no tab yet: nothing is loaded, nothing is said
    sell(*form, u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F9);  // closed at once under form 5
    const int tab = value(u"select max(orc_numero) from orcamento where orc_formapg = 5"_s).toInt();
    ASSERT_GT(tab, 0);
    const int firstPedido = value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, tab}}).toInt();
    EXPECT_GT(firstPedido, 0);
    EXPECT_EQ(value(u"select cli_codigo from orcamento where orc_numero = :n"_s, {{u"n"_s, tab}}).toInt(), 20);
    EXPECT_EQ(stock(20), Currency(99));
    EXPECT_FALSE(form->Panel5->isVisible());

    form = openPrinting();  // the next customer's visit: a counter opened afresh
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);  // the tab comes back, as it was closed until closed again
    EXPECT_EQ(NumeroOrcamento, tab);
    EXPECT_EQ(form->label40->text().trimmed(), u"37,50"_s) << "the tab's total to pay is shown";
    EXPECT_EQ(form->lblitens->text(), u"001"_s);
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, tab}}).toInt(), firstPedido);
    EXPECT_EQ(stock(20), Currency(99));
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F9);
    EXPECT_EQ(form->lbltroco->text().trimmed(), u"0,00"_s) << "no change on a tab closed on account";
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :n"_s, {{u"n"_s, tab}}).toInt(), firstPedido);
    EXPECT_EQ(stock(20), Currency(99));
}

TEST_F(WeighingPayment, ThePrintIsAskedOrNotBySettings) {
    struct Case {
        const char* parecf;
        int vias;
        std::optional<Answer> answer;
        int prints;
    };
    const Case cases[] = {{"SIMOUNAO=2\n", 1, std::nullopt, 1},
                          {"SIMOUNAO=2\n", 0, std::nullopt, 0},
                          {"SIMOUNAO=0\n", 1, Answer::Yes, 1},
                          {"SIMOUNAO=1\n", 1, Answer::No, 0},
                          {"SIMOUNAO=3\n", 1, std::nullopt, 0}};
    for (const Case& c : cases) {
        writeParecf(QString::fromLatin1(c.parecf));
        gViasBobina = c.vias;
        auto form = openPrinting();
        startSale(*form);
        chooseForm(*form, 1);
        ScriptedDialogs answers = c.answer ? ScriptedDialogs{*c.answer} : ScriptedDialogs{};
        receive(*form, cents(4750));
        EXPECT_EQ(form->prints, c.prints) << c.parecf << c.vias;
        EXPECT_EQ(answers.texts().size(), c.answer ? 1 : 0) << c.parecf;
    }
}

// Typed as the operator does, Tab after each field: a form on account opens
// the instalment panel as soon as the discount amount (the first of the two
// here) is left, the discount shows in "Desconto no Total", and once the
// panel closes the amount received offered is what is left to pay.
TEST_F(WeighingPayment, LeavingTheDiscountOnAccountOpensTheInstalmentsAndKeepsTheAmountLeft) {
    auto form = openPrinting();
    startSale(*form);
    chooseCustomer(*form, u"20"_s);
    form->edit3->setFocus();
    form->edit3->selectAll();
    QTest::keyClicks(form->edit3, u"2"_s);
    QTest::keyClick(form->edit3, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->jvdesconto);
    EXPECT_FALSE(form->Panel2->isVisible());
    QTest::keyClicks(form->jvdesconto, u"7,5"_s);
    QTest::keyClick(form->jvdesconto, Qt::Key_Tab);
    EXPECT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(form->lbldesc->text(), u"7,50 "_s);
    form->DBGrid1->setFocus();
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    EXPECT_FALSE(form->Panel2->isVisible());
    EXPECT_EQ(form->recebido->value(), Currency(40));
}

// The instalments open with the cursor in "Número de Parcelas" and their
// date shown without a selection, so nothing typed seems to go there; Esc
// closes them and goes back to "Forma Pagto". Opened again after a date was
// typed, the date still shows no selection.
TEST_F(WeighingPayment, TheInstalmentsOpenOnTheirCountAndEscGoesBackToTheForm) {
    auto form = openPrinting();
    startSale(*form);
    chooseCustomer(*form, u"20"_s);
    const auto openInstalments = [&] {
        form->edit3->setFocus();
        form->edit3->selectAll();
        QTest::keyClicks(form->edit3, u"2"_s);
        QTest::keyClick(form->edit3, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), form->jvdesconto);
        QTest::keyClick(form->jvdesconto, Qt::Key_Tab);
        ASSERT_TRUE(form->Panel2->isVisible());
    };
    const QLineEdit* dateText = form->JvDateEdit2->findChild<QLineEdit*>();
    for (int opened = 0; opened < 2; ++opened) {
        SCOPED_TRACE(opened);
        openInstalments();
        QApplication::processEvents();  // the panel painted, as the operator sees it
        EXPECT_EQ(QApplication::focusWidget(), form->Edit6);
        EXPECT_FALSE(dateText->hasSelectedText()) << dateText->selectedText().toStdString();
        if (opened == 0) {
            form->JvDateEdit2->setFocus();
            QTest::keyClicks(form->JvDateEdit2, shopToday().addDays(10).toString(u"ddMMyyyy"_s));
            form->Edit6->setFocus();
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_FALSE(form->Panel2->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form->edit3);
    }
}

// With SCREENSHOT_DIR set, the screen with two items and its payment panel are saved there.
TEST_F(WeighingPayment, ScreenshotsOfASaleAndItsPaymentPanel) {
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    auto form = openPrinting();
    sell(*form, u"20"_s);
    sell(*form, u"30"_s);
    saveScreenshot(*form, u"frmbalcao8"_s);
    QTest::keyClick(form->editbar, Qt::Key_F9);
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 1);
    saveScreenshot(*form, u"frmbalcao8_pagamento"_s);
}

TEST_F(WeighingPayment, ThePanelOfInstalmentsIncludesAltersAndDeletesRows) {
    auto form = openPrinting();
    startSale(*form);
    form->btparcela->click();
    ASSERT_TRUE(form->Panel2->isVisible());
    EXPECT_FALSE(form->Panel5->isEnabled());
    EXPECT_TRUE(form->Edit6->hasFocus());
    saveScreenshot(*form, u"frmbalcao8_instalments"_s);
    const auto rows = [&] {
        return value(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, NumeroOrcamento}})
            .toInt();
    };
    const auto include = [&](const QDate& due, const QString& amount, Answer answer) {
        form->BTNINCLUIR->click();
        EXPECT_EQ(form->BTNINCLUIR->text(), u"&Gravar"_s);
        EXPECT_FALSE(form->DBGrid1->isEnabled());
        EXPECT_TRUE(form->DBEVALOR->isEnabled());
        type(form->DBEVENCIMENTO, due.toString(u"dd/MM/yyyy"_s), form->DBEVALOR);
        type(form->DBEVALOR, amount, form->DBEdit4);
        ScriptedDialogs answers{answer};
        form->BTNINCLUIR->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar os dados do pagamento?"_s});
        EXPECT_EQ(form->BTNINCLUIR->text(), u"&Incluir"_s);
        EXPECT_TRUE(form->DBGrid1->isEnabled());
        EXPECT_FALSE(form->DBEVALOR->isEnabled());
    };
    const QDate first = shopToday().addDays(30);
    include(first, u"20,00"_s, Answer::Yes);
    include(first.addDays(30), u"27,50"_s, Answer::Yes);
    include(first.addDays(60), u"5,00"_s, Answer::No);  // given up: not stored
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(form->label40->text(), u"47,50"_s);
    EXPECT_EQ(value(u"select max(pag_ordem) from pagamento"_s).toInt(), 2);

    dmvend->tblpagamento->first();
    form->btnalterar->click();
    EXPECT_EQ(form->BTNINCLUIR->text(), u"&Gravar"_s);
    type(form->DBEVALOR, u"25,00"_s, form->DBEdit4);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->BTNINCLUIR->click();
    }
    // The instalment after it takes the difference: the plan still comes to
    // the amount to pay.
    EXPECT_EQ(money(u"select pag_valor from pagamento where pag_ordem = 1"_s), cents(2500));
    EXPECT_EQ(money(u"select pag_valor from pagamento where pag_ordem = 2"_s), cents(2250));
    EXPECT_EQ(form->label40->text(), u"47,50"_s);

    dmvend->tblpagamento->first();
    {
        ScriptedDialogs answers{Answer::No};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir esses dados de pagamento?"_s});
    }
    EXPECT_EQ(rows(), 2);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluir->click();
    }
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(form->label40->text(), u"22,50"_s);
    EXPECT_TRUE(form->BTNINCLUIR->hasFocus());
}

// JOAO's tab closed with F9 under its form, CREDIARIO (2), brought back by
// his code and one item added: F11 shows in "Forma Pagto" the form the list
// stands on, not the one the tab's closing left there, and what "Parcelar
// Venda" (F7 at once) plans and the amount received records is that form.
TEST_F(WeighingPayment, TheFormRecordedIsTheFormShown) {
    writeParecf(u"SIMOUNAO=3\nCONVENIENCIA=2\n"_s);
    auto form = openPrinting();
    const auto f2 = [&] {
        form->editbar->setFocus();
        form->editbar->setText(u"20"_s);
        QTest::keyClick(form->editbar, Qt::Key_F2);
    };
    f2();
    sell(*form, u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F9);
    const int tab = lastOrder();
    ASSERT_GT(header(u"orc_pedido"_s).toInt(), 0);
    const int keptLine = value(u"select max(opg_ordem) from orcapg"_s).toInt();
    const int keptInstalment = value(u"select max(pag_ordem) from pagamento"_s).toInt();
    f2();
    ASSERT_EQ(NumeroOrcamento, tab);
    sell(*form, u"31"_s);
    QTest::keyClick(form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    const QString shown = form->edit3->text();
    EXPECT_EQ(typedCode(shown, -1), form->tblformas->fieldByName(u"FPG_CODIGO"_s).asInteger());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    ASSERT_TRUE(form->Panel2->isVisible());
    typePlan(*form, u"3"_s, shopToday().addDays(30));
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    receive(*form, Currency());
    ASSERT_FALSE(form->Panel5->isVisible());
    const Params key{{u"orc"_s, tab}, {u"fpg"_s, typedCode(shown, -1)}, {u"line"_s, keptLine},
                     {u"instalment"_s, keptInstalment}};
    EXPECT_EQ(value(u"select count(*) || '/' || sum(iif(fpg_codigo = :fpg, 1, 0)) from orcapg "
                    "where orc_numero = :orc and opg_ordem > :line"_s,
                    key)
                  .toString(),
              u"1/1"_s);
    EXPECT_EQ(value(u"select count(*) || '/' || sum(iif(fpg_codigo = :fpg, 1, 0)) from pagamento "
                    "where orc_numero = :orc and pag_ordem > :instalment"_s,
                    key)
                  .toString(),
              u"3/3"_s);
    EXPECT_EQ(value(u"select orc_formapg from orcamento where orc_numero = :orc"_s, key).toInt(), typedCode(shown, -1));
}

// JOAO's order of 47,50 closed on account, reversed in the browser and
// planned again in two instalments after 30 days' grace with nothing left to
// pay: none is written, the operator is told, and the order closes again
// with its one receivable, no instalment nor receivable of 0,00.
TEST_F(WeighingPayment, NothingLeftToPayPlansNoInstalmentOfNothing) {
    auto form = openPrinting();
    form->editbar->setText(u"20"_s);
    QTest::keyClick(form->editbar, Qt::Key_F2);
    startSale(*form);
    chooseForm(*form, 2);
    form->btparcela->click();
    typePlan(*form, u"1"_s, shopToday().addDays(30));
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    receive(*form, Currency());
    ASSERT_FALSE(form->Panel5->isVisible());
    const int number = lastOrder();
    ASSERT_EQ(value(u"select count(*) from receber"_s).toInt(), 1);
    reverseInBrowser(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F9);
    form->btparcela->click();
    {
        ScriptedDialogs answers{Answer::Ok};
        typePlan(*form, u"2"_s, shopToday().addDays(30), u"30"_s);
        EXPECT_EQ(answers.texts(), QStringList{NothingToSplit});
    }
    QTest::keyClick(form->DBGrid1, Qt::Key_Return);
    receive(*form, Currency());
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(pag_valor) as numeric(9,2)) from pagamento"_s).toString(),
              u"1:47.50"_s);
    EXPECT_EQ(value(u"select count(*) || ':' || cast(sum(ctr_debito) as numeric(9,2)) from receber"_s).toString(),
              u"1:47.50"_s);
}

// A cash order of 47,50 reversed in the browser and its 37,50 item taken out
// with a supervisor's password: F9 and F11 are refused at once, before the
// panel shows anything to pay or give back; "&Desistir" puts it back.
TEST_F(WeighingPayment, ARecallBelowWhatWasPaidIsRefusedBeforeItShowsAnAmount) {
    auto form = openPrinting();
    const int number = closedInCash(*form);
    reverseInBrowser(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    dmvend->tblitensorca->first();
    form->dbgitens->setFocus();
    QTest::keyClick(form->dbgitens, Qt::Key_Delete);
    QTest::keyClicks(form->Edit10, u"admin-inicial"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::keyClick(form->Edit10, Qt::Key_Return);
    }
    ASSERT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 1);
    for (const Qt::Key key : {Qt::Key_F9, Qt::Key_F11}) {
        form->editbar->setFocus();
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->editbar, key);
        EXPECT_EQ(answers.texts(), QStringList{belowKeptRefusal({1, 1, cents(4750)}, Currency(10))});
        EXPECT_FALSE(form->Panel5->isVisible());
        EXPECT_EQ(form->lbltroco->text().trimmed(), u"0,00"_s);
    }
    form->BitBtn2->click();
    EXPECT_EQ(value(u"select count(*) from itensorca"_s).toInt(), 2);
}

// Goods of 47,50 taken on approval ("CONDICIONAL", a form that takes no
// money), then reversed in the browser and paid in cash with F9: nothing of
// the conditional is a payment kept, the 47,50 is paid once, and the stock
// left once.
TEST_F(WeighingPayment, AConditionalTakenUpAgainIsPaidAfreshOnce) {
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (9, 'CONDICIONAL', 'C')"_s);
    dmvend->tblformas->refresh();
    auto form = openPrinting();
    startSale(*form);
    chooseForm(*form, 9);
    receive(*form, cents(4750));
    ASSERT_FALSE(form->Panel5->isVisible());
    const int number = lastOrder();
    const Currency stockTaken = stock(20);
    reverseInBrowser(*form, number);
    ASSERT_EQ(NumeroOrcamento, number);
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F9);
    ASSERT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(form->DBGrid2->model()->rowCount(), 0);
    chooseForm(*form, 1);
    receive(*form, cents(4750));
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_EQ(value(u"select list(fpg_codigo || ':' || cast(opg_real as numeric(9,2))) from orcapg "
                    "where orc_numero = :orc"_s,
                    {{u"orc"_s, number}})
                  .toString(),
              u"1:47.50"_s);
    EXPECT_EQ(value(u"select count(*) from pagamento where orc_numero = :orc and fpg_codigo = 9"_s,
                    {{u"orc"_s, number}})
                  .toInt(),
              0);
    EXPECT_EQ(stock(20), stockTaken);
}

// The prints of a closed sale as the company and the terminal choose them.
class WeighingPrint : public WeighingPayment {
protected:
    void SetUp() override {
        WeighingPayment::SetUp();
        registerOrderPrints();
        writeParecf(u"SIMOUNAO=2\n"_s);
        gViasBobina = 1;
        gBobinaM.clear();
    }
    void TearDown() override {
        gTipoLoja.clear();
        WeighingPayment::TearDown();
    }
    void printAs(int tipoPedido) {
        db->execute(u"update empresa set emp_tipopedido = :t"_s, {{u"t"_s, tipoPedido}});
        dmvend->tblempresa->refresh();
    }
    // A cash sale of 47,50 paid in full on the real screen.
    void sellAndPay() {
        auto form = openCounter();
        startSale(*form);
        chooseForm(*form, 1);
        receive(*form, cents(4750));
        EXPECT_FALSE(form->Panel5->isVisible());
    }
};

TEST_F(WeighingPrint, TheA4OrderIsTheLargeTitleOneForFurnitureShopsWithTheEmailOfThePreview) {
    printAs(2);
    for (const QString& store : {u""_s, u"MADE"_s}) {
        gTipoLoja = store;
        StandInScreen a4(u"Tfrmpedido"_s), large(u"Tfrmpedido1"_s);
        bool sendSet = false;
        for (StandInScreen* screen : {&a4, &large})
            screen->onShow(
                [&](Form& shown) { sendSet = bool(shown.property("enviar").value<OrderPrintForm::Send>()); });
        sellAndPay();
        EXPECT_EQ(a4.timesOpened(), store.isEmpty() ? 1 : 0) << store.toStdString();
        EXPECT_EQ(large.timesOpened(), store.isEmpty() ? 0 : 1) << store.toStdString();
        EXPECT_TRUE(sendSet);
    }
}

TEST_F(WeighingPrint, TheReceiptIsPrintedAgainForEachCopyAsked) {
    printAs(3);
    gViasBobina = 3;
    // The print dialog is cancelled each time: nothing reaches a printer.
    ScriptedDialogs answers{Answer::Cancel, Answer::Yes, Answer::Cancel, Answer::No};
    sellAndPay();
    ASSERT_EQ(answers.shown().size(), 4u);
    EXPECT_EQ(answers.shown()[0].kind, DialogKind::Printer);
    EXPECT_EQ(answers.shown()[1].text, u"Deseja imprimir a via 02?"_s);
    EXPECT_EQ(answers.shown()[1].title, u"Pedido"_s);
    EXPECT_EQ(answers.shown()[2].kind, DialogKind::Printer);
    EXPECT_EQ(answers.shown()[3].text, u"Deseja imprimir a via 03?"_s);
}

TEST_F(WeighingPrint, TheDrawerOpensOnItsButtonAndOnAPaidSale) {
    writeParecf(u"SIMOUNAO=3\nGAVETA=S\nGAVLPT=LPT2\nGAVMOD=EPSON\n"_s);
    const QString drawer = QDir(database.folder()).filePath(u"gaveta.bin"_s);
    {
        QFile ini(QDir(database.folder()).filePath(u"juxdados.ini"_s));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write((u"\n[PORTAS]\nLPT2=file:"_s + drawer + u"\n"_s).toUtf8());
    }
    const auto written = [&] {
        QFile file(drawer);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toHex(' ') : QByteArray();
    };
    {
        auto form = openCounter();
        form->BitBtn3->click();
        EXPECT_EQ(written(), "1b 70 00 30 32 0d 0a");
    }
    QFile::remove(drawer);
    sellAndPay();
    EXPECT_EQ(written(), "1b 70 00 30 32 0d 0a");
}

TEST(CashDrawer, TheBytesOfEachModel) {
    EXPECT_EQ(drawerBytes(u"EPSON"_s).toHex(' '), "1b 70 00 30 32 0d 0a");
    EXPECT_EQ(drawerBytes(u"BEMATECH"_s).toHex(' '), "1d f9 20 00 1b 74 08 1b 76 8c 0d 0a");
    EXPECT_EQ(drawerBytes(u"DARUMA"_s).toHex(' '), "1b 26 30 0c 30 0d 0a");
}

// From "Recebido" (5,00 in cash typed) a click into "Cliente", the
// customer's name, "Vendedor", either observation line, or Shift+Tab, goes
// back: nothing is received and the sale stays open. Enter then closes it.
TEST_F(WeighingPayment, GoingBackFromRecebidoRecordsNothingAndOnlyMovingOnCloses) {
    auto form = openPrinting();
    startSale(*form);
    chooseForm(*form, 1);
    const std::vector<std::pair<const char*, QWidget*>> backs{
        {"Cliente", form->Edit9},  {"the customer's name", form->lblcliente},
        {"Vendedor", form->Edit4}, {"the first observation", form->Edit2},
        {"the second observation", form->Edit8}, {"Shift+Tab", nullptr}};
    for (const auto& [name, back] : backs) {
        SCOPED_TRACE(name);
        typeReceived(*form, u"5"_s);
        goBackFromReceived(*form, back);
        EXPECT_EQ(value(u"select count(*) from orcapg"_s).toInt(), 0);
        EXPECT_TRUE(form->Panel5->isVisible());
        EXPECT_EQ(DocumentoAberto, 1);
    }
    typeReceived(*form, u"50"_s);
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select sum(opg_valor) from orcapg"_s)), Currency(50));
}

}  // namespace
