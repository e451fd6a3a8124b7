/*
 * Drives the service-order desk, the order search and the supply list through their widgets and
 * handlers, then checks the database, the labels and the dialogs shown. One group of tests starts
 * from a fresh desk, one from an order already closed and partly received, one types a whole day's
 * work into an open cash shift, and one works on the search behind a supervisor's password.
 * Screens and tests share the global NumeroOrdem and the datasets of dmvend; a stored order is
 * loaded by setting the number and Tag 2 before FormActivate. Scripted answers must exist before
 * the action that asks, and queued events are processed before the focus is checked.
 */
#include "platform/clock/shopclock.h"
#include "service/tests/servicedesk.h"

#include "app/formrights.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "finance/plans/frmparcelas.h"
#include "finance/plans/instalmentplan.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "service/frmedos.h"
#include "service/frmedos1.h"
#include "service/frmos1.h"
#include "service/orderclosing.h"
#include "service/orderprint.h"
#include "service/ordersearch.h"
#include "platform/report/pageimage.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "service/registration.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QSpinBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// One button both starts and saves an order. The first click opens the insert and turns the
// caption into "&Gravar", which is why later tests call btnnovaClick a second time to save.
TEST_F(ServiceDesk, ANewOrderStartsWithTheWalkInClientTodayAndStateOne) {
    form->btnnovaClick();
    EXPECT_EQ(os().state(), Dataset::State::Insert);
    EXPECT_EQ(field("CLI_CODIGO").asInteger(), 1);
    EXPECT_EQ(field("EMP_CODIGO").asInteger(), 1);
    EXPECT_EQ(field("ORD_DATA").asDate(), shopToday());
    EXPECT_EQ(field("ORD_PREVISAO").asDate(), shopToday());
    // The forecast time is text of the form 14:30. Its length is checked instead of its value,
    // since the clock moves on while the test runs.
    EXPECT_EQ(field("ORD_HORAPREV").asString().size(), 5);
    EXPECT_EQ(field("ORD_STATUS").asString(), u"1"_s);
    EXPECT_EQ(form->btnnova->text(), u"&Gravar"_s);
}

// The responsible is left empty on purpose, so the second click on the button, the one that saves,
// stops at that check before the header reaches the table.
TEST_F(ServiceDesk, SavingWithoutAResponsibleSavesNothing) {
    form->btnnovaClick();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnnovaClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta o responsável pela manutenção!"_s});
    }
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 0);
}

TEST_F(ServiceDesk, SavingNumbersTheOrderAndAnEmptyPaymentFormStoresOne) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    // Leaving the payment list with nothing chosen is the step under test: the order must still
    // end up with payment form 1 in the table.
    form->dblformaExit();
    // The answer is for the question whether to print, which follows a save. Without a scripted
    // answer here the second click would meet a dialog the test has not prepared.
    ScriptedDialogs answers{Answer::No};
    form->btnnovaClick();
    EXPECT_EQ(db->value(u"select ord_formapg from ordemserv where ord_numero = 1"_s).toInt(), 1);
    // After the save the desk is free again: the shared number is back at zero and the order's
    // dataset is closed, so nothing typed next can land in the order just stored.
    EXPECT_EQ(NumeroOrdem, 0);
    EXPECT_FALSE(os().isActive());
}

// An item row carries its order's number, so the header has to be stored before the item. Leaving
// the bar code field already shows number 000001; leaving the unit price then stores one part at
// 10,00 and takes the stock from 100 to 99.
TEST_F(ServiceDesk, TheFirstItemSavesTheHeaderAndTakesStock) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    form->editbar->setText(u"10"_s);
    form->editbarExit();
    EXPECT_EQ(form->label17->text(), u"000001"_s);
    form->dbeunitExit();
    EXPECT_EQ(stock(Part), Currency(99));
    EXPECT_EQ(form->label10->text(), u"10,00"_s);
    EXPECT_EQ(dmvend->tblitos->recordCount(), 1);
}

// A new order saved by its first item is listed among the open orders at
// once; deleted, its number is not given to the next order.
TEST_F(ServiceDesk, TheFirstItemListsTheOrderAndADeletedNumberIsNotGivenAgain) {
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);  // TECNICO
    typeItem(QString::number(Part), u"1"_s);
    ASSERT_EQ(form->label17->text(), u"000001"_s);
    EXPECT_EQ(form->DBGrid2->model()->rowCount(), 1);
    // "Cancelar" clears the screen but keeps the order the first item stored, so the deletion on
    // the next line still finds order 1 and returns true.
    QTest::mouseClick(form->BitBtn5, Qt::LeftButton);  // "Cancelar"
    ASSERT_TRUE(deleteServiceOrder(*db, 1));
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);
    ScriptedDialogs answers{Answer::No};  // not printed
    QTest::mouseClick(form->btnnova, Qt::LeftButton);  // "&Gravar"
    // The table was empty after the deletion, so numbering by the highest stored number plus one
    // would have given 1 again. The 2 shows that the last number given is remembered apart from
    // the orders.
    EXPECT_EQ(db->value(u"select max(ord_numero) from ordemserv"_s).toInt(), 2);
}

// "&Bobina" and "&Custo" say why they print nothing: no order on screen, an
// order for a customer the register does not hold, a new order not saved.
TEST_F(ServiceDesk, ThePrintsSayWhyTheyPrintNothing) {
    // Both buttons go through the same three refusals. Each round ends with "Cancelar", so the
    // second button also starts with no order on the screen.
    for (QPushButton* print : {form->BitBtn7, form->BitBtn6}) {
        SCOPED_TRACE(print->text().toStdString());
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(print, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{u"A OS precisa estar na tela para ser impressa!"_s});
        }
        QTest::mouseClick(form->btnnova, Qt::LeftButton);
        {
            // Client 99 is not in the register and the offer to register it is declined, so the
            // unknown number stays in the field for the print to judge.
            ScriptedDialogs answers{Answer::No};  // not registered now
            typeOver(form->dbecliente, u"99"_s);
        }
        {
            // The order is unsaved as well at this point, yet the message is about the client: the
            // client is judged before the question whether the order is stored.
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(print, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{u"Cliente Inválido!"_s});
        }
        // With client 1 back in the field the unsaved order is the one obstacle left, which brings
        // out the third message.
        typeOver(form->dbecliente, u"1"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(print, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{u"Grave a OS antes de imprimi-la!"_s});
        }
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);  // "Cancelar"
    }
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 0);
}

// The items move stock by the rule of every sale: a kit its components, a
// group that keeps no stock nothing; deleting gives back the same.
TEST_F(ServiceDesk, ItemsMoveStockByTheRuleOfEverySale) {
    constexpr int Kit = 30, Labour = 40;
    // The group's 'N' in estoque is what keeps its products out of stock counting; product 40
    // below belongs to it.
    db->execute(u"insert into grupo (codigo, nome, estoque, gru_servico) values (3, 'MAO DE OBRA', 'N', 'S')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo, preco, qtdatual) "
                "values (30, 'KIT FILTROS', 1, 12, 0)"_s);
    // One kit holds three of part 10, so selling a kit must take three parts and leave the kit's
    // own quantity alone.
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (30, 10, 3)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo, preco, qtdatual) "
                "values (40, 'INSTALACAO', 3, 50, 0)"_s);
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    typeItem(QString::number(Part), u"2"_s);
    typeItem(QString::number(Kit), u"1"_s);
    typeItem(QString::number(Labour), u"1"_s);
    EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 3);
    // From 100 parts, two went out as a plain item and three inside the kit, which leaves 95. The
    // labour item changes no quantity.
    EXPECT_EQ(stock(Part), Currency(95));
    EXPECT_EQ(stock(Kit), Currency());
    EXPECT_EQ(stock(Labour), Currency());
    ASSERT_TRUE(dmvend->tblitos->locate(u"PRO_CODIGO"_s, Kit));
    form->dbgitens->setFocus();
    ScriptedDialogs answers{Answer::Yes};
    QTest::keyClick(form->dbgitens, Qt::Key_Delete);
    // Deleting the kit line gives back its three parts, 95 to 98, and adds nothing to the kit
    // itself. The two parts sold on their own stay out.
    EXPECT_EQ(stock(Part), Currency(98));
    EXPECT_EQ(stock(Kit), Currency());
}

TEST_F(ServiceDesk, AQuantityBelowOneIsRefusedAndStoresNothing) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    for (const char* typed : {"-2", "0"}) {
        SCOPED_TRACE(typed);
        ScriptedDialogs answers{Answer::Ok};
        // The first round types a whole new line. Its refusal leaves the focus in the quantity, so
        // the second round finds it there and retypes the quantity of the same line instead of
        // starting over with the bar code.
        if (QApplication::focusWidget() == form->dbeqtd) {  // the refused line, typed again
            typeOver(form->dbeqtd, QString::fromLatin1(typed));
            QTest::keyClick(form->dbeunit, Qt::Key_Tab);
            QApplication::processEvents();
        } else {
            typeItem(QString::number(Part), QString::fromLatin1(typed));
        }
        EXPECT_EQ(answers.texts(), QStringList{u"A quantidade deve ser maior que zero!"_s});
        // Besides being the behaviour wanted, the focus here decides which branch the next round
        // takes.
        EXPECT_EQ(QApplication::focusWidget(), form->dbeqtd);
        EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 0);
        EXPECT_EQ(stock(Part), Currency(100));
    }
}

// A unit price typed below zero is refused where it was typed: the focus
// back in it, no item and no stock moved; typed right, the item is stored.
TEST_F(ServiceDesk, AUnitPriceBelowZeroIsRefusedAndStoresNothing) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    form->editbar->setFocus();
    // The focus change has to be worked off before keys are sent, because the desk acts on fields
    // being left. The same holds for the other calls before a focus check.
    QApplication::processEvents();
    QTest::keyClicks(form->editbar, QString::number(Part));
    QTest::keyClick(form->editbar, Qt::Key_Tab);
    QTest::keyClicks(form->dbeqtd, u"2"_s);
    QTest::keyClick(form->dbeqtd, Qt::Key_Tab);
    QApplication::processEvents();
    // Stops the test here if the quantity did not hand the focus on; the price typed below would
    // otherwise prove nothing about this field.
    ASSERT_EQ(QApplication::focusWidget(), form->dbeunit);
    form->dbeunit->selectAll();
    QTest::keyClicks(form->dbeunit, u"-5"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->dbeunit, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Unitário não pode ser negativo."_s});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->dbeunit);
    EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 0);
    EXPECT_EQ(stock(Part), Currency(100));
    typeOver(form->dbeunit, u"5"_s);
    QApplication::processEvents();
    // The typed 5 replaces the part's list price of 10, and only now do the two parts leave the
    // stock: 100 becomes 98.
    EXPECT_EQ(toCurrency(db->value(u"select ite_unitario from itos where ord_numero = 1"_s)), Currency(5));
    EXPECT_EQ(stock(Part), Currency(98));
}

// "Recebimentos" shows another customer's account and moves the customer row:
// the closing still judges the order's own customer.
TEST_F(ServiceDesk, TheClosingJudgesTheOrdersCustomerWhateverTheReceiptsShowed) {
    // The two customers differ in cli_situacao: the order belongs to 5, who has 'S', while 6 has
    // 'N'. A closing that read whichever customer row is current would let this order through.
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao) values (5, 'ANA', 'S')"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao) values (6, 'BIA', 'N')"_s);
    storeOrder(1);
    addItem(1, Part, 1);
    // The delivery date is filled in so that the closing gets past its date check and reaches the
    // judgement of the customer.
    db->execute(u"update ordemserv set cli_codigo = 5, ord_formapg = 2, ord_entregue = cast(shop_now() as date)"_s);
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    StandInScreen receipts(u"Tfrmpgto"_s);
    receipts.onShow([](Form&) { dmvend->tblcliente->reopen({{u"cli"_s, 6}}); });
    form->BitBtn2Click();
    ASSERT_EQ(receipts.timesOpened(), 1);
    ScriptedDialogs answers{Answer::Ok};
    form->BitBtn3Click();
    EXPECT_EQ(answers.texts(), QStringList{u"Procurar a Administração!"_s});
    // The refusal comes before the sale is written, so no sales document exists.
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
}

// "Deseja emitir a OS?" Sim after a new order is closed previews that order.
TEST_F(ServiceDesk, ANewOrderClosedPreviewsWhenAskedTo) {
    form->btnnovaClick();
    field("RESP_CODIGO").setValue(7);
    typeItem(QString::number(Part), u"2"_s);
    {
        // The first attempt stops at the empty delivery date and proposes one. The second attempt
        // below therefore goes on to the questions about instalments and printing.
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn3Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
    }
    QStringList printed;
    // The preview is modal and runs inside BitBtn3Click, so the step that reads and closes it must
    // be in place before that call. The texts are copied out because the preview is gone once the
    // call returns.
    ScriptedModals preview{modalStep<ReportPreview>([&printed](ReportPreview& p) {
        for (const Page& page : p.model().pages) printed << page.texts();
        p.close();
    })};
    ScriptedDialogs answers{Answer::No, Answer::Yes};
    form->BitBtn3Click();
    EXPECT_EQ(answers.texts(), (QStringList{u"Deseja lançar as parcelas de pagamento?"_s, u"Deseja emitir a OS?"_s}));
    EXPECT_EQ(preview.shown(), QStringList{u"ReportPreview"_s});
    EXPECT_TRUE(printed.join(u' ').contains(u"FILTRO"_s)) << printed.join(u'|').toStdString();
    // Two parts at 10,00 make the 20,00 that must appear on the printed pages.
    EXPECT_TRUE(printed.join(u' ').contains(u"20,00"_s)) << printed.join(u'|').toStdString();
}

// The first closing is refused but fills in today's date, so a second one could go straight
// through. The test types yesterday in between to prove that the operator's date is the one stored
// and not the proposal.
TEST_F(ServiceDesk, ClosingAsksForTheDeliveryDateFirstThenCloses) {
    storeOrder(1);
    addItem(1, Part, 1);
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    ASSERT_TRUE(os().isActive());
    {
        ScriptedDialogs answers{Answer::Ok};
        form->BitBtn3Click();
        EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
    }
    EXPECT_EQ(field("ORD_ENTREGUE").asDate(), shopToday());
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
    // The date typed replaces the one proposed.
    QApplication::processEvents();
    // The proposal is useful only if it can be overtyped at once, so the refusal has to leave the
    // focus in the delivery date. The keys below are sent without selecting the text first.
    ASSERT_EQ(QApplication::focusWidget(), form->DBEdit8);
    const QDate yesterday = shopToday().addDays(-1);
    QTest::keyClicks(form->DBEdit8, yesterday.toString(u"dd/MM/yyyy"_s));
    EXPECT_EQ(field("ORD_ENTREGUE").asDate(), yesterday);
    {
        ScriptedDialogs answers{Answer::No, Answer::No};
        form->BitBtn3Click();
    }
    EXPECT_EQ(db->value(u"select count(*) from orcamento where ord_numero = 1"_s).toInt(), 1);
    // Declining the instalment plan does not mean no debt: the closing then writes a single
    // receivable for the order.
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1"_s).toInt(), 1);
    EXPECT_EQ(toDate(db->value(u"select ord_entregue from ordemserv where ord_numero = 1"_s)), yesterday);
}

// Under "Alterar" a discount of 5,00 and another client typed; the closing
// refused for its empty delivery date keeps both, the labels still showing
// what the next closing stores: 25,00 for MARIA.
TEST_F(ServiceDesk, WhatIsTypedUnderAlterarOutlivesAClosingRefusedForItsDate) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (5, 'MARIA DA SILVA')"_s);
    storeOrder(1);
    // Three parts at 10,00 make 30,00, and the discount of 5,00 typed below brings the total to
    // the 25,00 seen on the labels and in the tables.
    addItem(1, Part, Currency(3));
    showOrder(1);
    QTest::mouseClick(form->BitBtn4, Qt::LeftButton);  // "Alterar"
    typeOver(form->DBEdit7, u"5"_s);
    typeOver(form->dbecliente, u"5"_s);
    ASSERT_EQ(form->label28->text(), u"25,00"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);  // "Fechar OS"
        EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
    }
    // A refusal that reloaded the order would put back the stored client and discount. Field
    // texts, looked-up name and total labels are all compared, as each could fall back separately.
    EXPECT_EQ(form->DBEdit7->text(), u"5,00"_s);
    EXPECT_EQ(form->dbecliente->text(), u"5"_s);
    EXPECT_EQ(form->DBEdit5->text(), u"MARIA DA SILVA"_s);
    EXPECT_EQ(form->label25->text(), u"5,00"_s);
    EXPECT_EQ(form->label28->text(), u"25,00"_s);
    closeAsShown({Answer::No, Answer::No});
    // Order, sale and receivable store the client and the amounts separately, so each is read:
    // 25,00 as the total of the order and the sale and as the debt, with client 5 in all three.
    const ResultSet order = db->query(u"select ord_desconto, ord_total, cli_codigo from ordemserv"_s);
    EXPECT_EQ(toCurrency(order.rows[0][0]), Currency(5));
    EXPECT_EQ(toCurrency(order.rows[0][1]), Currency(25));
    EXPECT_EQ(toInt64(order.rows[0][2]), 5);
    const ResultSet sale = db->query(u"select onf_total, orc_desconto, cli_codigo from orcamento"_s);
    EXPECT_EQ(toCurrency(sale.rows[0][0]), Currency(25));
    EXPECT_EQ(toCurrency(sale.rows[0][1]), Currency(5));
    EXPECT_EQ(toInt64(sale.rows[0][2]), 5);
    const ResultSet owed = db->query(u"select ctr_debito, cli_codigo from receber where ord_numero = 1"_s);
    ASSERT_EQ(owed.rows.size(), 1);
    EXPECT_EQ(toCurrency(owed.rows[0][0]), Currency(25));
    EXPECT_EQ(toInt64(owed.rows[0][1]), 5);
}

// A form "Sem Caixa" (FPG_CREDITO "C") takes no money: closing with it asks
// for no instalment plan, writes no receivable and leaves the customer owing
// nothing; the sale's payment line stands in that form.
TEST_F(ServiceDesk, AFormThatTakesNoMoneyMakesNoDebt) {
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (3, 'CONDICIONAL', 'C')"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (5, 'MARIA DA SILVA')"_s);
    // The form was inserted behind the dataset's back; without the refresh the open list of
    // payment forms would not hold form 3.
    dmvend->tblformas->refresh();
    storeOrder(1);
    db->execute(u"update ordemserv set cli_codigo = 5, ord_formapg = 3 where ord_numero = 1"_s);
    addItem(1, Part, Currency(4));
    showOrder(1);
    {
        // This first click gets the delivery date proposed. The one dialog answered here is the
        // notice that the date is missing.
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    }
    closeAsShown({Answer::No});  // only "Deseja emitir a OS?": no instalment plan is asked for
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 0);
    // A customer with no balance row gives a null sum, which coalesce turns into zero, so "no row"
    // and "a row of zero" both pass as owing nothing.
    EXPECT_EQ(toCurrency(db->value(u"select coalesce(sum(saldo), 0) from saldocli where cli_codigo = 5"_s)),
              Currency());
    const ResultSet line = db->query(u"select fpg_codigo, opg_valor from orcapg"_s);
    ASSERT_EQ(line.rows.size(), 1);
    EXPECT_EQ(toInt64(line.rows[0][0]), 3);
    // The sale is still worth its four parts at 10,00; the full 40,00 stands in its payment line
    // although nobody owes it.
    EXPECT_EQ(toCurrency(line.rows[0][1]), Currency(40));
}

// The plan is accepted, but no screen stands ready to agree one. The closing must then fall back
// to one receivable for the whole, two parts at 10,00, instead of leaving the sale without a debt.
TEST_F(ServiceDesk, WithoutAnInstalmentPlanScreenTheSingleReceivableIsWritten) {
    storeOrder(1);
    addItem(1, Part, 2);
    db->execute(u"update ordemserv set ord_entregue = cast(shop_now() as date) where ord_numero = 1"_s);
    // The update went straight to the table, so the order's dataset is reopened to carry the
    // delivery date. This also loads the order without going through FormActivate.
    dmvend->tblos->reopen({{u"ordem"_s, 1}});
    ScriptedDialogs answers{Answer::Yes, Answer::No};
    form->BitBtn3Click();
    EXPECT_EQ(toCurrency(db->value(u"select ctr_debito from receber where ord_numero = 1"_s)), Currency(20));
}

// The instalment plan is agreed before anything is written, and written in
// the closing's own transaction: a failure on the way leaves the order open
// with no sale and no receivable.
TEST_F(ServiceDesk, TheInstalmentPlanIsWrittenWithTheClosingOrNotAtAll) {
    storeOrder(1);
    addItem(1, Part, 3);
    db->execute(u"update ordemserv set ord_entregue = cast(shop_now() as date), ord_formapg = 2 where ord_numero = 1"_s);
    dmvend->tblos->reopen({{u"ordem"_s, 1}});
    Currency offered;
    StandInScreen plan(u"Tfrmparcelas"_s);
    plan.withControls([](Form& screen) { (new AmountEdit(&screen))->setObjectName(u"CurrencyEdit1"_s); })
        .onShow([&offered](Form& screen) {
            offered = screen.findChild<AmountEdit*>()->value();
            QList<PlanRow> rows;
            // Two instalments of 15,00, due one and two months from today, add up to the 30,00 of
            // the three parts.
            for (int month = 1; month <= 2; ++month) {
                PlanRow row;
                row.client = 1;
                row.entryDate = shopToday();
                row.due = shopToday().addMonths(month);
                row.debit = Currency(15);
                row.paymentForm = OnAccount;
                rows << row;
            }
            screen.setProperty("parcelas", QVariant::fromValue(rows));
            gLiberado = 0;
        });
    // Counts the sale, its receivables and its payment lines in that order, so one comparison
    // shows whether the closing was written whole or not at all.
    const auto written = [this] {
        return QList<int>{count(u"select count(*) from orcamento where ord_numero = :ord"_s, 1),
                          count(u"select count(*) from receber where ord_numero = :ord"_s, 1),
                          db->value(u"select count(*) from orcapg"_s).toInt()};
    };

    // The receivables fail while the generator G_FAIL stands at 1.
    db->executeDirect(u"create exception E_TEST 'falha'"_s);
    db->executeDirect(u"create generator G_FAIL"_s);
    db->executeDirect(
        u"create trigger T_FAIL for receber before insert as begin "
        "if (gen_id(G_FAIL, 0) = 1) then exception E_TEST; end"_s);
    // Steps the generator from 0 to 1, which arms the trigger. A generator stands outside
    // transactions, so the switch keeps its value when the failed closing is rolled back; gen_id
    // with step 0 reads it without moving it.
    db->nextGeneratorValue(u"G_FAIL"_s);
    {
        // One answer is enough: the exception leaves the closing before the question about
        // printing is reached.
        ScriptedDialogs answers{Answer::Yes};
        EXPECT_ANY_THROW(form->BitBtn3Click());
    }
    // The plan screen had been opened and offered 30,00 before the failure, so the zero counts
    // below come from the rollback and not from a closing that gave up early.
    EXPECT_EQ(plan.timesOpened(), 1);
    EXPECT_EQ(offered, Currency(30));
    EXPECT_EQ(written(), (QList<int>{0, 0, 0}));
    EXPECT_EQ(db->value(u"select ord_status from ordemserv where ord_numero = 1"_s).toString(), u"1"_s);

    // Back to 0, so the trigger lets the receivables pass and the same order can be closed for
    // real.
    db->nextGeneratorValue(u"G_FAIL"_s, -1);
    dmvend->tblos->reopen({{u"ordem"_s, 1}});
    {
        ScriptedDialogs answers{Answer::Yes, Answer::No};
        form->BitBtn3Click();
    }
    // One sale, two receivables and two payment lines: exactly one closing's worth, with nothing
    // left over from the failed attempt.
    EXPECT_EQ(written(), (QList<int>{1, 2, 2}));
    EXPECT_EQ(toCurrency(db->value(u"select sum(ctr_debito) from receber where ord_numero = 1"_s)), Currency(30));
    // Both receivables must point at the one sale just written; a receivable tied to another
    // number would not be counted and none at all would give 0.
    EXPECT_EQ(db->value(u"select count(distinct orc_numero) from receber where orc_numero = "
                        "(select orc_numero from orcamento where ord_numero = 1)"_s)
                  .toInt(),
              1);
}

// An order closed on account for 50,00 of which 20,00 were received.
class ClosedOrderDesk : public ServiceDesk {
protected:
    // The payment is written by hand, outside the balance row.
    ClosedOrderDesk() { exemptFromBooks(Invariant::CustomerBalance); }
    // Five parts at 10,00 make the 50,00 closed three days ago. The receipt is written next and
    // the snapshot taken last, so the 20,00 received and the 30,00 open belong to the state that
    // must survive.
    void SetUp() override {
        ServiceDesk::SetUp();
        storeOrder(1);
        addItem(1, Part, 5);
        closeServiceOrder(*db, 1, shopToday().addDays(-3), paymentFormFor(*db, OnAccount));
        db->execute(u"update receber set ctr_credito = 20, ctr_saldo = 30, ctr_pgto = cast(shop_now() as date)"_s);
        closed = snapshot();
        // Kept apart from the snapshot for the test in which the total may change but the document
        // and its numbers may not.
        document = db->query(u"select orc_numero, orc_pedido from orcamento"_s).rows;
    }
    // What the closing wrote, as text to compare.
    QStringList snapshot() {
        // Turns the sale, its items, its payment lines, the receivables and the order's closing
        // fields into lines of text, so two states compare with one equality. The order's own
        // items are not read: a test that adds one can still expect an equal snapshot. Tables that
        // may hold several rows of interest are sorted to keep the comparison stable.
        QStringList rows;
        for (const char* sql :
             {"select orc_numero, orc_pedido, onf_total from orcamento",
              "select orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total from itensorca order by 2, 3",
              "select orc_numero, fpg_codigo, opg_valor from orcapg",
              "select ctr_lcto, ctr_debito, ctr_credito, ctr_pgto from receber order by ctr_lcto",
              "select ord_entregue, ord_total, ord_status from ordemserv"})
            for (const QVariantList& row : db->query(QString::fromLatin1(sql)).rows) {
                QStringList values;
                for (const QVariant& value : row) values << value.toString();
                rows << values.join(u'|');
            }
        return rows;
    }
    void show() { showOrder(1); }
    // Shown and altered to take one more part of 10,00.
    void typeItemsAndShow() {
        // The order is shown first, then released with "Alterar", and only then is the part typed.
        // It leaves six parts in two lines, worth 60,00.
        show();
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        typeItem(QString::number(Part), u"1"_s);
    }
    QStringList closed;
    QList<QVariantList> document;
};

// The order is left once with "Cancelar" and once by closing the screen, because either way out
// could save or reopen something. Showing it must also keep the delivery date of three days ago
// instead of proposing today.
TEST_F(ClosedOrderDesk, ShowingAClosedOrderAndLeavingChangesNothing) {
    show();
    EXPECT_EQ(form->label17->text(), u"000001"_s);
    EXPECT_EQ(form->DBEdit8->text(), shopToday().addDays(-3).toString(u"dd/MM/yyyy"_s));
    form->BitBtn5Click();  // "Cancelar"
    EXPECT_EQ(snapshot(), closed);
    show();
    form->btnsairClick();
    EXPECT_EQ(snapshot(), closed);
}

// "Cancelar" takes the order off the screen: "&Fechar OS" then closes
// nothing. An order whose sale was cancelled since is not closed again.
TEST_F(ClosedOrderDesk, NothingGivenUpIsClosed) {
    // The order is shown before it is given up, so there is something the closing could wrongly
    // still hold on to.
    show();
    form->BitBtn5Click();  // "Cancelar"
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"A OS precisa estar na tela para ser fechada!"_s});
    }
    EXPECT_EQ(snapshot(), closed);

    db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date)"_s);
    closed = snapshot();
    show();
    ScriptedDialogs answers{Answer::Ok};
    QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
    // The message names the sale by its number padded to five digits, so document 1 reads 00001,
    // and by the day of the cancellation.
    EXPECT_EQ(answers.texts(),
              QStringList{u"O documento %1 foi cancelado em %2 e não pode ser fechado, recebido nem numerado."_s
                              .arg(document.value(0).value(0).toInt(), 5, 10, QChar(u'0'))
                              .arg(shopToday().toString(u"dd/MM/yyyy"_s))});
    EXPECT_EQ(snapshot(), closed);
}

// Five parts were closed for 50,00 and two more are added, so the sale becomes 70,00. The
// receivable of 50,00 holds a payment and stays as it is; only the difference, 20,00, is written
// as a new one. No date is asked for, because the order still has its delivery date.
TEST_F(ClosedOrderDesk, ClosingAgainReplacesTheSaleAndKeepsThePaidReceivable) {
    show();
    typeItem(u"10"_s, u"2"_s);
    ASSERT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 2);
    EXPECT_EQ(toCurrency(db->value(u"select max(ite_quantidade) from itos where ite_total = 20"_s)), Currency(2));
    {
        ScriptedDialogs answers{Answer::No, Answer::No};
        form->BitBtn3Click();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Deseja lançar as parcelas de pagamento?"_s, u"Deseja emitir a OS?"_s}));
    }
    // The same document, numbers kept, with today's items and total.
    EXPECT_EQ(db->query(u"select orc_numero, orc_pedido from orcamento"_s).rows, document);
    EXPECT_EQ(toCurrency(db->value(u"select onf_total from orcamento"_s)), Currency(70));
    EXPECT_EQ(db->value(u"select count(*) from itensorca"_s).toInt(), 2);
    const ResultSet receivables =
        db->query(u"select ctr_debito, ctr_credito from receber order by ctr_lcto"_s);
    ASSERT_EQ(receivables.rows.size(), 2);
    EXPECT_EQ(toCurrency(receivables.rows[0][0]), Currency(50));
    EXPECT_EQ(toCurrency(receivables.rows[0][1]), Currency(20));
    EXPECT_EQ(toCurrency(receivables.rows[1][0]), Currency(20));
    EXPECT_EQ(toDate(db->value(u"select ord_entregue from ordemserv"_s)), shopToday().addDays(-3));
}

TEST_F(ClosedOrderDesk, AClosingRefusedOrFailingHalfWayLeavesItAsItWasClosed) {
    show();
    // A discount that would leave the paid 50,00 above the total.
    form->DBEdit7->setFocus();
    form->DBEdit7->selectAll();
    QApplication::processEvents();
    // The items are worth 50,00, so the discount brings the total to 45,00, less than the
    // receivable that has to be kept.
    QTest::keyClicks(form->DBEdit7, u"5"_s);
    {
        ScriptedDialogs answers{Answer::No, Answer::Ok};
        form->BitBtn3Click();
        ASSERT_EQ(answers.texts().size(), 2);
        // Only the presence of "Lcto " is checked: the refusal must list the receivable in the
        // way, whatever its number is.
        EXPECT_TRUE(answers.texts()[1].contains(u"Lcto "_s)) << answers.texts()[1].toStdString();
    }
    EXPECT_EQ(snapshot(), closed);
    // A failure in the middle of writing the new sale.
    db->executeDirect(u"create exception E_TEST 'falha'"_s);
    // The trigger fires when the new sale's items are written, after the closing has begun to
    // replace the old one. Only a rollback of the whole can then bring the old sale back.
    db->executeDirect(u"create trigger T_FAIL for itensorca before insert as begin exception E_TEST; end"_s);
    typeItem(u"10"_s, u"1"_s);
    {
        ScriptedDialogs answers{Answer::No};
        EXPECT_ANY_THROW(form->BitBtn3Click());
    }
    EXPECT_EQ(snapshot(), closed);
}

// Reopened, an order whose receivables were paid keeps items worth what was
// received: a deletion that would leave less is refused and changes nothing.
TEST_F(ClosedOrderDesk, AnItemThePaidMoneyNeedsIsNotDeleted) {
    typeItemsAndShow();
    EXPECT_EQ(toCurrency(db->value(u"select ord_total from ordemserv"_s)), Currency(60));  // the lines' sum
    // The added part has moved the stored total to 60,00, so the snapshot from the setup no longer
    // fits and a new one becomes the state to keep.
    closed = snapshot();
    ASSERT_TRUE(dmvend->tblitos->locate(u"ITE_NITEM"_s, 1));  // the 50,00 closed with
    form->dbgitens->setFocus();
    {
        // Yes confirms the deletion and Ok closes the refusal that follows it, so the check
        // against the paid money runs after the operator has confirmed.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        QTest::keyClick(form->dbgitens, Qt::Key_Delete);
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_TRUE(answers.texts()[1].startsWith(u"Esta O.S. tem parcelas já pagas que somam mais que o novo total "
                                                  "de 10,00:\nLcto "_s))
            << answers.texts()[1].toStdString();
    }
    EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 2);
    // Of 100 parts five and one are out. If the refused deletion had touched the stock, this would
    // read 99.
    EXPECT_EQ(stock(Part), Currency(94));
    EXPECT_EQ(snapshot(), closed);
    // The part added after the closing may go: 50,00 still covers the 20,00.
    ASSERT_TRUE(dmvend->tblitos->locate(u"ITE_NITEM"_s, 2));
    ScriptedDialogs answers{Answer::Yes};
    QTest::keyClick(form->dbgitens, Qt::Key_Delete);
    EXPECT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 1), 1);
    EXPECT_EQ(stock(Part), Currency(95));
}

// The discount may run from nothing to the value of the items, both ends included. With items of
// 50,00, 60 lies above the range and -5 below it; the whole 50 is taken and brings the total to
// 0,00.
TEST_F(ClosedOrderDesk, ADiscountBeyondTheItemsOrBelowZeroIsRefusedWhereTyped) {
    show();
    for (const char* typed : {"60", "-5"}) {
        SCOPED_TRACE(typed);
        form->DBEdit7->setFocus();
        QApplication::processEvents();
        form->DBEdit7->selectAll();
        QTest::keyClicks(form->DBEdit7, QString::fromLatin1(typed));
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->DBEdit7, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(answers.texts(), QStringList{u"O desconto deve ficar entre 0,00 e o valor dos itens (50,00)!"_s});
        EXPECT_EQ(QApplication::focusWidget(), form->DBEdit7);
        // The refused amount must not reach the order's field. Otherwise a later save would store
        // it although the label still showed 50,00.
        EXPECT_EQ(field("ORD_DESCONTO").asCurrency(), Currency());
        EXPECT_EQ(form->label28->text(), u"50,00"_s);
    }
    // The whole of the items is a discount it can take.
    form->DBEdit7->selectAll();
    QTest::keyClicks(form->DBEdit7, u"50"_s);
    QTest::keyClick(form->DBEdit7, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_EQ(form->label28->text(), u"0,00"_s);
}

// A number can outlive its order, for example when the order has been deleted. Loading it must
// leave no dataset open and set the shared number back to zero, so that nothing later works on an
// order that does not exist.
TEST_F(ServiceDesk, ANumberNamingNoOrderEmptiesTheScreen) {
    NumeroOrdem = 42;
    form->Tag = 2;
    form->FormActivate();
    EXPECT_FALSE(os().isActive());
    EXPECT_EQ(NumeroOrdem, 0);
    EXPECT_TRUE(form->label17->text().isEmpty());
}

// The list was filled when the form opened, before the order was stored, so it is refreshed to
// have a row to colour. Taking the mark back writes the window colour's name and does not clear
// the column.
TEST_F(ServiceDesk, F9TakesTheColourMarkBack) {
    storeOrder(1);
    form->query3->refresh();
    ASSERT_EQ(form->query3->recordCount(), 1);
    form->colourListedOrder(u"clBlack"_s);
    EXPECT_EQ(db->value(u"select ord_cor from ordemserv"_s).toString(), u"clBlack"_s);
    form->colourListedOrder(u"clWindow"_s);
    EXPECT_EQ(db->value(u"select ord_cor from ordemserv"_s).toString(), u"clWindow"_s);
}

// Showing another order would drop the one being typed. The refusal alone is not enough: the
// dataset must also still be inserting, or what was entered would be lost behind the message.
TEST_F(ServiceDesk, TheListRefusesAnotherOrderWhileOneIsBeingEntered) {
    storeOrder(1);
    form->query3->refresh();
    form->btnnovaClick();
    ScriptedDialogs answers{Answer::Ok};
    form->showListedOrder();
    EXPECT_EQ(answers.texts(), QStringList{u"Conclua a O.S. que está na tela antes de visualizar uma outra!"_s});
    EXPECT_EQ(os().state(), Dataset::State::Insert);
}

TEST_F(ServiceDesk, TheMenuScreensAreRegistered) {
    // Screens are opened by these class names, so one that is missing from the registry would show
    // up only when its menu entry is used.
    for (const char* name : {"Tfrmos1", "Tfrmedos", "Tfrmedos1"}) EXPECT_TRUE(isScreenRegistered(QLatin1String(name)));
    // The rights of the menu know the entries by these names.
    for (const auto& [caption, name] :
         {std::pair{"Ordens de Serviço", "OSSimplificada1"}, std::pair{"Suprimento para O.S.", "O1"}}) {
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        EXPECT_EQ(entry->name, QLatin1String(name));
    }
    // The control is looked up by its object name, so renaming it in the form breaks this check.
    EXPECT_TRUE(form->findChild<UCControls*>(u"UCControls1"_s));
}

// A day at the desk: the terminal's shift opened, an order typed in and
// saved, shown again from the list, altered to take a part, and closed with
// an instalment plan whose down payment is taken in cash.
class DeskDay : public ServiceDesk {
protected:
    static constexpr int Cashier = 7, Shift = 2, Client = 5;
    const QDate today = shopToday();

    void SetUp() override {
        ServiceDesk::SetUp();
        registerScreen<Tfrmparcelas>();
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao) values (5, 'MARIA DA SILVA', 'N')"_s);
        // Opens the shift with 50,00 in the drawer, for today and this terminal. A closing finds
        // the shift through such a row, and the cash counts further down start from its 50,00.
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, emp_codigo) "
            "values (cast(shop_now() as date), :term, :turno, :cax, 50, 1)"_s,
            {{u"term"_s, gTerminal}, {u"turno"_s, Shift}, {u"cax"_s, Cashier}});
    }

    // "&Nova", the header typed, "&Gravar", no print.
    void enterOrder() {
        QTest::mouseClick(form->btnnova, Qt::LeftButton);
        typeOver(form->dbecliente, QString::number(Client));
        // An entry date two days back differs from the proposed one, so a later step that reset it
        // to today would be noticed.
        typeOver(form->DBEdit9, today.addDays(-2).toString(u"dd/MM/yyyy"_s));
        // Typed in small letters on purpose; the order is expected to store this text in capitals.
        typeOver(form->DBEdit2, u"bomba dagua"_s);
        form->dblock1->setFocus();
        QTest::keyClick(form->dblock1, Qt::Key_Down);  // TECNICO, the only one
        typeOver(form->DBMemo2, u"Vazamento no selo"_s);
        typeOver(form->DBMemo3, u"Trocar o selo"_s);
        form->dblforma->setFocus();
        // The list picks the entry starting with the letter typed, here PRAZO.
        QTest::keyClicks(form->dblforma, u"P"_s);  // PRAZO
        ScriptedDialogs answers{Answer::No};
        QTest::mouseClick(form->btnnova, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja emitir a OS?"_s});
    }

    // The order shown from the list, "Alterar", a part of 20,00, then
    // "&Fechar OS" twice: the delivery date proposed, then the closing with a
    // plan of 5,00 down in cash and one instalment, or the plan `agree` makes.
    void alterAndClose(std::function<void(Tfrmparcelas&)> agree = {}) {
        // The order was saved after the list was filled, so the refresh is needed before Return
        // can show it.
        form->query3->refresh();
        form->DBGrid2->setFocus();
        QTest::keyClick(form->DBGrid2, Qt::Key_Return);
        ASSERT_EQ(form->label17->text(), u"000001"_s);
        QTest::mouseClick(form->BitBtn4, Qt::LeftButton);
        typeItem(QString::number(Part), u"2"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{u"Preencha a data de entrega!"_s});
        }
        // The answers are used up in the order the questions come: a plan is wanted, the plan is
        // confirmed, nothing is printed. The second is asked from within the plan screen, so this
        // list must outlive the modal step.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes, Answer::No};
        if (!agree)
            agree = [](Tfrmparcelas& plan) {
                typeOver(plan.edtcarencia, u"30"_s);  // the first instalment falls due in 30 days
                typeOver(plan.edtentrada, u"5"_s);
                plan.cmbentrada->setFocus();
                QTest::keyClicks(plan.cmbentrada, u"D"_s);  // DINHEIRO
                QTest::mouseClick(plan.btncalcular, Qt::LeftButton);
            };
        // The plan screen is modal and runs inside the click further down. `agree` fills it in,
        // and the confirming click is common to all plans. The 20,00 it is offered are the two
        // parts at 10,00.
        ScriptedModals modals{modalStep<Tfrmparcelas>([&agree](Tfrmparcelas& plan) {
            EXPECT_EQ(plan.CurrencyEdit1->value(), Currency(20));
            agree(plan);
            QTest::mouseClick(plan.btnconfirmar, Qt::LeftButton);
        })};
        QTest::mouseClick(form->BitBtn3, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja lançar as parcelas de pagamento?"_s,
                                                u"Deseja formalizar este parcelamento?"_s, u"Deseja emitir a OS?"_s}));
    }

    // Keyed by column name, so two states can be compared over the whole row without listing its
    // columns; a column added to the table later is compared as well. An order that is not stored
    // gives an empty map.
    QVariantMap storedOrder() {
        const ResultSet row = db->query(u"select * from ordemserv where ord_numero = 1"_s);
        QVariantMap columns;
        if (row.rows.isEmpty()) return columns;
        for (int i = 0; i < row.columns.size(); ++i) columns.insert(row.columns.at(i).name, row.rows[0][i]);
        return columns;
    }
};

TEST_F(DeskDay, ClosingKeepsEveryFieldTheOperatorDidNotChange) {
    enterOrder();
    QVariantMap saved = storedOrder();
    ASSERT_EQ(toText(saved.value(u"ORD_SINALIZADO"_s)), u"Vazamento no selo"_s);
    ASSERT_EQ(toDate(saved.value(u"ORD_DATA"_s)), today.addDays(-2));
    alterAndClose();
    QVariantMap closed = storedOrder();
    // take() reads a value and removes it, so the three fields the closing may change are checked
    // here and leave the map; the next loop removes them from the saved side too. What is left
    // must be the same before and after.
    EXPECT_EQ(toDate(closed.take(u"ORD_ENTREGUE"_s)), today);
    EXPECT_EQ(toText(closed.take(u"ORD_STATUS"_s)), u"5"_s);
    EXPECT_EQ(toCurrency(closed.take(u"ORD_TOTAL"_s)), Currency(20));
    for (const char* changed : {"ORD_ENTREGUE", "ORD_STATUS", "ORD_TOTAL"}) saved.remove(QLatin1String(changed));
    for (auto it = saved.cbegin(); it != saved.cend(); ++it)
        EXPECT_EQ(closed.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(toInt64(closed.value(u"RESP_CODIGO"_s)), 7);
    EXPECT_EQ(toText(closed.value(u"ORD_SOLUCAO"_s)), u"Trocar o selo"_s);
    // Entered as "bomba dagua"; the capitals come from saving the order, not from closing it.
    EXPECT_EQ(toText(closed.value(u"ORD_EQUIPAMENTO"_s)), u"BOMBA DAGUA"_s);
}

TEST_F(DeskDay, TheSaleAndTheMoneyOfAClosingAreTheOpenShifts) {
    enterOrder();
    alterAndClose();
    // The sale must carry cashier, shift, terminal and date together, because the cash closing
    // gathers its sales by the shift and would miss one with a part of this key wrong.
    const ResultSet sale = db->query(u"select orc_caixa, cax_turno, cax_terminal, cax_data from orcamento"_s);
    ASSERT_EQ(sale.rows.size(), 1);
    EXPECT_EQ(sale.rows[0][0].toInt(), Cashier);
    EXPECT_EQ(sale.rows[0][1].toInt(), Shift);
    EXPECT_EQ(sale.rows[0][2].toInt(), gTerminal);
    EXPECT_EQ(toDate(sale.rows[0][3]), today);
    // The down payment taken and the instalment left owed: both entries of this shift.
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1 and cax_codigo = :cax and "
                        "cax_turno = :turno and cax_data = cast(shop_now() as date)"_s,
                        {{u"cax"_s, Cashier}, {u"turno"_s, Shift}})
                  .toInt(),
              2);
    // The down payment comes first by ctr_ordem: 5,00 received today. The second entry is the
    // remaining 15,00 of the 20,00, with nothing received on it.
    const ResultSet entries =
        db->query(u"select ctr_debito, ctr_credito, ctr_pgto from receber where ord_numero = 1 order by ctr_ordem"_s);
    ASSERT_EQ(entries.rows.size(), 2);
    EXPECT_EQ(toCurrency(entries.rows[0][1]), Currency(5));
    EXPECT_EQ(toDate(entries.rows[0][2]), today);
    EXPECT_EQ(toCurrency(entries.rows[1][0]), Currency(15));
    EXPECT_EQ(toCurrency(entries.rows[1][1]), Currency());

    const CashClosing closing = loadCashClosing(*db, today, Cashier, Shift);
    QStringList sales;
    for (const ClosingFormLine& line : closing.sales) sales << line.description + u' ' + line.total.format(2);
    // The sale is split by payment form, so the 5,00 in cash is not also counted under PRAZO; the
    // two lines add up to the 20,00 sold.
    EXPECT_EQ(sales, (QStringList{u"PRAZO 15,00"_s, u"DINHEIRO 5,00"_s}));
    EXPECT_EQ(closing.salesTotal(), Currency(20));
    // The down payment is in the drawer once: as the sale's, not again as a receipt.
    EXPECT_TRUE(closing.receipts.isEmpty());
    // The drawer held 50,00 and took in the 5,00 down payment. The 15,00 on account is a sale but
    // no cash.
    EXPECT_EQ(closing.cashTotal(Currency(50)), Currency(55));
}

// The plan's first due date is the grace days shown, 30 for PRAZO; an
// instalment due today is received now, as the down payment is, with its
// form: the cash closing counts it in the drawer, and what stays owed keeps
// the form it was sold on.
TEST_F(DeskDay, AnInstalmentIsReceivedOnlyWhenItFallsDueTodayAndTheClosingCountsIt) {
    // The orders are deleted by hand between the cases, the stock their parts took kept.
    exemptFromBooks(Invariant::Stock);

    // One plan of two instalments and what it should lead to. A null text means the field is not
    // touched, which lets a case check the value the screen proposes or leave the down payment
    // out.
    struct Case {
        const char* name;
        const char* graceDays;  // nullptr: as shown
        const char* downPayment;
        QStringList messages;  // of "&Calcular Parcelas"
        Currency received;  // on the first instalment
        QDate firstDue;
    };
    const QString formMissing = u"A parcela que vence hoje é recebida agora: falta forma de pagamento da entrada!"_s;
    // All orders are worth 20,00. A down payment of 4,00 leaves 16,00, so each instalment is 8,00;
    // without one each is 10,00. An amount is expected as received only where zero grace days make
    // the first instalment fall due today.
    const Case cases[] = {
        {"grace days as shown", nullptr, "4", {}, {}, today.addDays(30)},
        {"first instalment due today", "0", "4", {}, Currency(8), today},
        {"due today without a down payment", "0", nullptr, {formMissing}, Currency(10), today},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows that refer to a sale or an order go before the sale or order itself, so no step
        // leaves something pointing at a row already gone.
        db->execute(u"delete from receber"_s);
        db->execute(u"delete from orcapg"_s);
        db->execute(u"delete from itensorca"_s);
        db->execute(u"delete from orcamento"_s);
        db->execute(u"delete from itos"_s);
        db->execute(u"delete from ordemserv"_s);
        db->execute(u"update empresa set emp_os = null"_s);  // numbering from 1 again
        // The old screen is destroyed before the new one opens, so no order or dataset of the
        // previous case is carried over.
        form.reset();
        form = openScreen<Tfrmos1>();
        enterOrder();
        alterAndClose([&](Tfrmparcelas& plan) {
            EXPECT_EQ(plan.edtcarencia->value(), 30);
            EXPECT_EQ(plan.edtvencto->date(), today.addDays(30));
            if (c.graceDays) typeOver(plan.edtcarencia, QString::fromLatin1(c.graceDays));
            typeOver(plan.edtparcelas, u"2"_s);
            if (c.downPayment) typeOver(plan.edtentrada, QString::fromLatin1(c.downPayment));
            const auto cashForm = [&] {
                plan.cmbentrada->setFocus();
                QTest::keyClicks(plan.cmbentrada, u"D"_s);  // DINHEIRO
            };
            if (c.downPayment) cashForm();
            {
                ScriptedDialogs answers;
                // As many answers as messages are expected. For the cases without a message the
                // list stays empty, and the comparison below then demands that nothing was asked.
                for (qsizetype i = 0; i < c.messages.size(); ++i) answers.add(Answer::Ok);
                QTest::mouseClick(plan.btncalcular, Qt::LeftButton);
                EXPECT_EQ(answers.texts(), c.messages);
            }
            // A refused calculation must leave no rows behind, or the plan could be confirmed
            // without a payment form. Once the form is chosen the same click succeeds.
            if (!c.messages.isEmpty()) {
                EXPECT_TRUE(plan.rows().isEmpty());
                cashForm();
                QTest::mouseClick(plan.btncalcular, Qt::LeftButton);
            }
        });
        // Leaves out the down payment, which is marked 'Entrada'. The coalesce matters: comparing
        // a null ctr_titular would be neither true nor false and would drop an ordinary instalment
        // from the result.
        const ResultSet entries = db->query(
            u"select ctr_debito, ctr_credito, ctr_pgto, ctr_vencto, fpg_codigo from receber where ord_numero = 1 "
            "and coalesce(ctr_titular, '') <> 'Entrada' order by ctr_vencto"_s);
        ASSERT_EQ(entries.rows.size(), 2);
        const QVariantList& first = entries.rows[0];
        EXPECT_EQ(toDate(first[3]), c.firstDue);
        EXPECT_EQ(toCurrency(first[1]), c.received);
        // Payment date and amount received go together: an instalment has a date exactly when
        // money came in on it.
        EXPECT_EQ(first[2].isNull(), c.received.isZero());
        EXPECT_EQ(toInt64(first[4]), c.received.isZero() ? OnAccount : 1);  // received with DINHEIRO
        EXPECT_EQ(toCurrency(entries.rows[1][1]), Currency());
        EXPECT_EQ(toInt64(entries.rows[1][4]), OnAccount);
        // No payment dated ahead, none without its form.
        EXPECT_EQ(db->value(u"select count(*) from receber where ctr_pgto > cast(shop_now() as date) or fpg_codigo is null"_s)
                      .toInt(),
                  0);

        const Currency down = c.downPayment ? Currency(4) : Currency();
        const CashClosing closing = loadCashClosing(*db, today, Cashier, Shift);
        EXPECT_EQ(closing.salesTotal(), Currency(20));
        QStringList receipts;
        for (const ClosingFormLine& line : closing.receipts) receipts << line.description + u' ' + line.total.format(2);
        // An instalment received today counts as a receipt, while the down payment belongs to the
        // sale and does not appear here. Where nothing was received the list has to be empty.
        EXPECT_EQ(receipts, c.received.isZero() ? QStringList() : QStringList{u"DINHEIRO "_s + c.received.format(2)});
        // With the opening 50,00 the three cases come to 54,00, 62,00 and 60,00: the down payment
        // of 4,00 alone, 4,00 with an instalment of 8,00, and an instalment of 10,00 alone.
        EXPECT_EQ(closing.cashTotal(Currency(50)), Currency(50) + down + c.received);
    }
}

// The search lists each order with its entry date: one closed with a plan,
// and one whose part was picked in the product lookup while it was new.
TEST_F(DeskDay, TheSearchListsTheEntryDateOfEveryOrder) {
    enterOrder();
    alterAndClose();
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = QString::number(Part); });
    QTest::mouseClick(form->btnnova, Qt::LeftButton);
    form->dblock1->setFocus();
    QTest::keyClick(form->dblock1, Qt::Key_Down);
    form->editbar->setFocus();
    QApplication::processEvents();
    QTest::keyClick(form->editbar, Qt::Key_F5);
    ASSERT_EQ(lookup.timesOpened(), 1);
    form->activateWindow();  // the window system gives the desk its focus back
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), form->editbar);
    QTest::keyClick(form->editbar, Qt::Key_Tab);
    QApplication::processEvents();
    QTest::keyClick(form->dbeqtd, Qt::Key_Tab);
    QTest::keyClick(form->dbeunit, Qt::Key_Tab);
    // Makes sure the new order was stored as number 2 with its part before the search is opened;
    // otherwise a missing row would look like a fault of the list.
    ASSERT_EQ(count(u"select count(*) from itos where ord_numero = :ord"_s, 2), 1);

    auto search = openScreen<Tfrmedos>();
    const QAbstractItemModel& list = *search->DBGrid1->model();
    ASSERT_EQ(list.rowCount(), 2);
    // The newest order comes first, so row 0 is order 2, entered today, and row 1 is the order
    // entered with a date two days back. Column 1 holds the entry date.
    EXPECT_EQ(list.index(0, 1).data().toString(), today.toString(u"dd/MM/yyyy"_s));  // order 2
    EXPECT_EQ(list.index(1, 1).data().toString(), today.addDays(-2).toString(u"dd/MM/yyyy"_s));
}

// The search with the user control of a new database: only the Admin login.
class OrderSearchScreen : public ServiceOrderFixture {
protected:
    static inline const QString adminPassword = QStringLiteral("admin-inicial");
    void SetUp() override {
        ServiceOrderFixture::SetUp();
        UserControlSettings settings;
        settings.initialAdminPassword = adminPassword;
        // No wait after a wrong password, so the tests that type one do not slow down.
        settings.failureDelay = std::chrono::milliseconds(0);
        users = std::make_unique<UserControl>(*dmvend->juxdados, settings);
        ASSERT_TRUE(users->prepare());
        search = openScreen<Tfrmedos>();
        // The screen is given its user control after it has opened, so a test that opens the
        // screen again has to set it again.
        search->userControl = users.get();
    }
    void typePassword(const QString& password) {
        // The password panel shows only after a deletion or a reopening was asked for; typing
        // before that would go into a hidden field. The exit handler is called directly, so these
        // tests do not depend on the window having the focus.
        ASSERT_TRUE(search->Panel2->isVisible());
        QTest::keyClicks(search->Edit1, password);
        search->Edit1Exit();
    }

    // Declared before the screen, so it is destroyed after it: the screen keeps a plain pointer to
    // this object.
    std::unique_ptr<UserControl> users;
    FormHandle<Tfrmedos> search;
};

TEST_F(OrderSearchScreen, AcceptingAnOpenOrderHandsItBack) {
    storeOrder(1);
    storeOrder(2);
    search->tblos->refresh();
    // The search puts the newest order first and the cursor on it. An open order needs no
    // password, so accepting it passes its number on at once.
    ASSERT_EQ(search->tblos->fieldByName(u"ORD_NUMERO"_s).asInteger(), 2);
    search->btnaceitarClick();
    EXPECT_EQ(NumeroOrdem, 2);
}

// The password is judged before the deletion is confirmed: a wrong one ends with a single message,
// and the question whether to delete does not come up.
TEST_F(OrderSearchScreen, AWrongSupervisorPasswordDeletesNothing) {
    storeOrder(1);
    search->tblos->refresh();
    search->btnexcluirClick();
    ScriptedDialogs answers{Answer::Ok};
    typePassword(u"errada"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 1);
}

// The supervisor's password typed for a deletion and given up with a click on
// "Sair" deletes nothing and asks nothing; Enter with it still deletes.
TEST_F(OrderSearchScreen, APasswordGivenUpWithSairDeletesNothing) {
    storeOrder(1);
    search->tblos->refresh();
    search->activateWindow();
    // Here the password field must lose the focus through a real click, which happens only in an
    // active window; hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(search.get()));
    search->btnexcluirClick();
    ASSERT_TRUE(search->Panel2->isVisible());
    ASSERT_EQ(QApplication::focusWidget(), search->Edit1);
    QTest::keyClicks(search->Edit1, adminPassword);
    {
        // No answers are prepared: "Sair" takes the focus from the password field, and that exit
        // must not be taken for a confirmed password.
        ScriptedDialogs answers;
        QTest::mouseClick(search->btnsair, Qt::LeftButton);
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 1);

    // The screen was left, so a fresh one is opened. The same password followed by Return now
    // shows that the test above did not pass merely because the password was refused.
    search = openScreen<Tfrmedos>();
    search->userControl = users.get();
    search->btnexcluirClick();
    QTest::keyClicks(search->Edit1, adminPassword);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::keyClick(search->Edit1, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir esta O.S.?"_s});
    }
    EXPECT_EQ(db->value(u"select count(*) from ordemserv"_s).toInt(), 0);
}

// A closed order is handed back with Admin's password on a new database and
// keeps its sale and receivables: the desk replaces them when it closes again.
TEST_F(OrderSearchScreen, AClosedOrderIsReopenedWithThePasswordOfAUserWhoMayDoIt) {
    storeOrder(1);
    addItem(1, Part, 2);
    closeServiceOrder(*db, 1, shopToday(), paymentFormFor(*db, OnAccount));
    search->tblos->refresh();
    // Cleared first, so that a number found there later can only have come from the search.
    NumeroOrdem = 0;
    {
        // The question about reopening comes before the password. Declining to check the password
        // text would leave the order unreturned, which the zero below confirms for the wrong one.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        search->btnaceitarClick();
        typePassword(u"errada"_s);
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Esta O.S. já foi fechada, deseja reabri-la?"_s, u"Senha Inválida!"_s}));
    }
    EXPECT_EQ(NumeroOrdem, 0);
    {
        ScriptedDialogs answers{Answer::Yes};
        search->btnaceitarClick();
        typePassword(adminPassword);
    }
    EXPECT_EQ(NumeroOrdem, 1);
    // Reopening hands over the number and nothing more. Deleting the sale here would lose it if
    // the operator then left the desk without closing the order again.
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select count(*) from orcamento where ord_numero = 1"_s).toInt(), 1);
}

TEST_F(OrderSearchScreen, TheSupplyListHandsOverOnlyTheToggledItem) {
    storeOrder(1);
    addItem(1, Part, 1);
    // The same part twice, so the lines differ in their item number alone and a hand-over that
    // went by product would mark both.
    addItem(1, Part, 1);
    auto supply = openScreen<Tfrmedos1>();
    ASSERT_EQ(supply->tblitos->recordCount(), 2);
    supply->tblitos->first();
    const int item = supply->tblitos->fieldByName(u"ITE_NITEM"_s).asInteger();
    ScriptedDialogs answers{Answer::Yes};
    supply->handOver();
    EXPECT_EQ(db->value(u"select count(*) from itos where ite_entregue is not null"_s).toInt(), 1);
    EXPECT_FALSE(db->value(u"select ite_entregue from itos where ite_nitem = :i"_s, {{u"i"_s, item}}).isNull());
    // Both lines stay in view after the hand-over, although a fresh run of supplyListSql would
    // leave out the marked one.
    EXPECT_EQ(supply->tblitos->recordCount(), 2);
}

}  // namespace

namespace {

// Pictures of the screens and of the A4 print for a developer to look at:
// SCREENSHOT_DIR names the folder they go to.
TEST_F(ServiceDesk, Screenshots) {
    // Without the variable the text is empty and the test is skipped, so ordinary runs write no
    // pictures.
    const QString folder = qEnvironmentVariable("SCREENSHOT_DIR");
    if (folder.isEmpty()) GTEST_SKIP();
    storeOrder(1);
    db->execute(
        u"update ordemserv set ord_equipamento = 'BOMBA DAGUA', ord_nserie = 'SN 4471', "
        "ord_sinalizado = 'Vazamento no selo e ruído ao ligar', ord_solucao = 'Troca do selo mecânico', "
        "ord_previsao = cast(shop_now() as date), ord_horaprev = '14:30', ord_cor = '$0080FFFF' where ord_numero = 1"_s);
    addItem(1, Part, 2);
    // A service with its own price beside a part, so the pictures show both kinds of line; the
    // total is 20,00 plus 45,00.
    addItem(1, Service, 1, Currency(45));
    storeOrder(2);
    db->execute(
        u"update ordemserv set ord_cliente = 'MARIA DA SILVA', ord_previsao = cast(shop_now() as date), "
        "ord_horaprev = '09:00' where ord_numero = 2"_s);
    form->query3->refresh();
    NumeroOrdem = 1;
    form->Tag = 2;
    form->FormActivate();
    form->resize(1270, 760);
    saveScreenshot(*form, u"tfrmos1"_s);
    auto search = openScreen<Tfrmedos>();
    search->btnselecaoClick();
    saveScreenshot(*search, u"tfrmedos"_s);
    auto supply = openScreen<Tfrmedos1>();
    saveScreenshot(*supply, u"tfrmedos1"_s);
    const PageModel pages = serviceOrderPages(u"Tfrmordem"_s, 1);
    EXPECT_TRUE(renderPage(pages.pages.front(), 100).save(QDir(folder).filePath(u"tfrmordem.png"_s)));
    // The narrow roll is drawn at 150 where the A4 page gets 100, which keeps its small print
    // readable in the picture.
    const PageModel roll = serviceOrderPages(u"Tfrmordembob"_s, 1);
    EXPECT_TRUE(renderPage(roll.pages.front(), 150).save(QDir(folder).filePath(u"tfrmordembob.png"_s)));
}

}  // namespace
