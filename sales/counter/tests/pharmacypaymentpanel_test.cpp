// The pharmacy counter's payment panel driven through its controls: card
// payments through the card window, the payment-grid delete, no tolerance,
// the automatic discount, the instalment panel and the print by SONOTA.

#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorlog.h"
#include "sales/counter/frmbalcao5.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/counter/tests/counterscreensteps.h"

#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PrintingPharmacy : public Tfrmbalcao5 {
public:
    int prints = 0;
    void impedido() override { ++prints; }
};

class PharmacyPaymentPanel : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        db->execute(u"insert into cfo (cfo_codigo, cfo_receber, cfo_imposto) values ('5102', 'S', 'S')"_s);
        dmvend->tblcfo->refresh();
        db->execute(u"update empresa set sonota = 'N' where emp_empresa = 1"_s);
        dmvend->tblempresa->refresh();
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, cod_operadora) "
            "values (9, 'SOLUCARD', 'S', 10)"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_autodesc) "
            "values (5, 'DESCONTO', 'S', 10)"_s);
        db->execute(
            u"insert into condicaopgto (con_codigo, cli_codigo, con_parcelas, con_juros, con_dia) "
            "values (4, 0, 3, 2, 30)"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, con_codigo) "
            "values (3, 'CREDIARIO', 'S', 4)"_s);
        addProduct({.code = 10, .preco = 100});
    }

    FormHandle<PrintingPharmacy> open() { return showCounter(new PrintingPharmacy); }
    void startSale(Tfrmbalcao0& form) {
        scan(form, u"10"_s);
        press(form, form.editbar, Qt::Key_F11);
        ASSERT_TRUE(form.Panel5->isVisible());
    }
    int payments() { return count(u"select count(*) from orcapg where orc_numero = :orc"_s, {{u"orc"_s, document}}); }

    int document = 0;
};

TEST_F(PharmacyPaymentPanel, CardPaymentsAreAuthorisedAndCancelledByTheCardWindow) {
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    StandInScreen card(u"Tfrmsolucard"_s);
    int answer = 1;
    QList<int> modes;
    QStringList origins;
    QList<Currency> amounts;
    bool withAuthorisation = true;
    card.onShow([&](Form& window) {
        modes << window.property("modo").toInt();
        origins << OrigemChamada;
        amounts << window.property("valorRecebido").value<Currency>();
        window.setProperty("resultado", answer);
        // The provider's authorisation, as the card window writes it.
        if (modes.last() == 1 && answer == 0 && withAuthorisation) {
            db->execute(u"update orcapg set fpg_autoriza = '998877' where orc_numero = :orc and fpg_codigo = 9"_s,
                        {{u"orc"_s, document}});
            dmvend->tblorcapg->refresh();
        }
    });

    // Refused: the row goes and nothing is counted as received.
    chooseForm(*form, 9);
    receive(*form, Currency(40));
    EXPECT_EQ(modes, QList<int>{1});
    EXPECT_EQ(origins, QStringList{u"BALCAO"_s});
    EXPECT_EQ(amounts, QList<Currency>{Currency(40)});
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(form->TotalRecebido, Currency());
    EXPECT_EQ(QApplication::focusWidget(), form->edit3);

    // Authorised: the row stays.
    answer = 0;
    chooseForm(*form, 9);
    receive(*form, Currency(40));
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(form->TotalRecebido, Currency(40));

    // Deleting it: the provider refuses the cancellation, the row stays.
    answer = 1;
    OrigemChamada = u"SALDO"_s;
    {
        ScriptedDialogs answers{Answer::Yes};
        press(*form, form->DBGrid2, Qt::Key_Delete);
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a exclusão deste pagamento?"_s});
    }
    EXPECT_EQ(modes.last(), 2);
    EXPECT_EQ(origins.last(), u"SALDO"_s);  // the deletion does not set it again
    EXPECT_EQ(payments(), 1);
    // Cancelled: the row goes and what is still to receive follows.
    answer = 0;
    {
        ScriptedDialogs answers{Answer::Yes};
        press(*form, form->DBGrid2, Qt::Key_Delete);
    }
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(form->TotalRecebido, Currency());
    EXPECT_EQ(form->Restante, Currency(100));
    EXPECT_EQ(card.timesOpened(), 4);

    // Sold without authorising: nothing to cancel at the provider.
    withAuthorisation = false;
    chooseForm(*form, 9);
    receive(*form, Currency(40));
    {
        ScriptedDialogs answers{Answer::Yes};
        press(*form, form->DBGrid2, Qt::Key_Delete);
    }
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(card.timesOpened(), 5);

    // "No" keeps a cash row without asking the provider.
    chooseForm(*form, 1);
    receive(*form, Currency(30));
    {
        ScriptedDialogs answers{Answer::No};
        press(*form, form->DBGrid2, Qt::Key_Delete);
    }
    EXPECT_EQ(payments(), 1);
    EXPECT_EQ(card.timesOpened(), 5);
}

TEST_F(PharmacyPaymentPanel, NoToleranceThenThePrintBySonota) {
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    chooseForm(*form, 1);
    receive(*form, cents(9997));
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(form->Restante, cents(3));
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::Yes};
        receive(*form, cents(3));
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja imprimir o pedido?"_s});
    }
    EXPECT_EQ(form->prints, 1);
    EXPECT_FALSE(form->Panel5->isVisible());
    EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}}).toInt(), 0);

    // Any SONOTA other than "N" or "P" prints nothing and asks nothing.
    db->execute(u"update empresa set sonota = 'S' where emp_empresa = 1"_s);
    dmvend->tblempresa->refresh();
    startSale(*form);
    chooseForm(*form, 1);
    receive(*form, Currency(100));
    EXPECT_EQ(form->prints, 1);
}

// A closing the database refuses starts the payment again, with the key
// hints where "Preparando a impressão..." stood during the closing.
TEST_F(PharmacyPaymentPanel, ARefusedClosingTakesThePrintingNoteAway) {
    refuseStockChanges();
    auto form = open();
    const QString keyHints = form->Label12->text();
    startSale(*form);
    chooseForm(*form, 1);
    ErrorLogRedirect redirect(QDir(database.folder()).filePath(u"erros.log"_s));
    ScriptedDialogs answers{Answer::Ok};
    receive(*form, Currency(100));
    ASSERT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(form->Panel5->isVisible());
    EXPECT_EQ(form->Label12->text(), keyHints);
}

TEST_F(PharmacyPaymentPanel, TheFormsDiscountAndConditionFillThePanels) {
    auto form = open();
    startSale(*form);
    chooseForm(*form, 5);
    EXPECT_EQ(form->jvperdes->value(), Currency(10));
    chooseForm(*form, 3);
    saveScreenshot(*form, u"frmbalcao5_pagamento"_s);
    EXPECT_EQ(form->Edit6->text(), u"3"_s);
    EXPECT_EQ(form->Edit7->text(), u"30"_s);
    EXPECT_EQ(form->Condicao.juros, Currency(2));
}

TEST_F(PharmacyPaymentPanel, TheInstalmentPanelTakesADownPaymentAndTheInstalmentValue) {
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    chooseForm(*form, 3);
    form->btparcela->setFocus();
    form->btparcelaClick();
    ASSERT_TRUE(form->Panel2->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->DBEdit3);
    form->DBEdit3->selectAll();
    QTest::keyClicks(form->DBEdit3, u"40,00"_s);
    form->Edit6->setFocus();
    EXPECT_EQ(valueconversion::toCurrency(
                  value(u"select orc_vfinan from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}})),
              Currency(60));
    form->Edit6->setText(u"2"_s);
    form->Edit7->setText(u"10"_s);
    form->JvDateEdit2->setFocus();
    EXPECT_EQ(form->JvDateEdit2->date(), shopToday().addDays(10));
    form->editpar->setFocus();
    form->editpar->setValue(Currency(35));
    saveScreenshot(*form, u"frmbalcao5_instalments"_s);
    form->DBGrid1->setFocus();
    const ResultSet rows =
        db->query(u"select pag_ordem, pag_valor from pagamento where orc_numero = :orc order by pag_ordem"_s,
                  {{u"orc"_s, document}});
    ASSERT_EQ(rows.rows.size(), 3);
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[0][1]), Currency(40));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[1][1]), Currency(35));
    EXPECT_EQ(valueconversion::toCurrency(rows.rows[2][1]), Currency(35));
    // Enter in the grid goes back to the amount, keeping it.
    form->recebido->setValue(Currency(100));
    press(*form, form->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form->recebido);
    EXPECT_EQ(form->recebido->value(), Currency(100));
}

// JOAO buys product 10 (100,00) on CREDIARIO, on account, with a down payment.
class PharmacyDownPayment : public PharmacyPaymentPanel {
protected:
    void SetUp() override {
        PharmacyPaymentPanel::SetUp();
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
        db->execute(
            u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel, con_codigo) "
            "values (2, 'CREDIARIO', 'N', 'N', 4)"_s);
    }
    // "&Parcelar Venda": the down payment (as it stands when `amount` is
    // none) in `downPaymentForm`, the rest of 60,00 in `count` instalments.
    void plan(Tfrmbalcao0& form, const char* amount, const char* downPaymentForm, int count) {
        form.btparcela->setFocus();
        form.btparcelaClick();
        EXPECT_EQ(QApplication::focusWidget(), form.DBEdit3);
        if (amount) {
            form.DBEdit3->selectAll();
            QTest::keyClicks(form.DBEdit3, QString::fromLatin1(amount));
        }
        form.downPaymentForm->setFocus();
        form.downPaymentForm->selectAll();
        QTest::keyClicks(form.downPaymentForm, QString::fromLatin1(downPaymentForm));
        form.Edit6->setFocus();
        form.Edit6->setText(QString::number(count));
        form.Edit7->setText(u"0"_s);
        form.JvDateEdit2->setFocus();
        form.editpar->setFocus();
        form.editpar->setValue(Currency(60) / count);
        form.DBGrid1->setFocus();
    }
    // The sale's payment lines: order, form and what each pays.
    QStringList lines() {
        QStringList shown;
        for (const QVariantList& row :
             db->query(u"select opg_ordem, fpg_codigo, opg_real from orcapg where orc_numero = :orc order by 1"_s,
                       {{u"orc"_s, document}})
                 .rows)
            shown << u"%1 %2 %3"_s.arg(row[0].toInt())
                         .arg(row[1].toInt())
                         .arg(valueconversion::toCurrency(row[2]).format(2));
        return shown;
    }
    // The rest received on account, and the sale closed: the down payment
    // is in the drawer under its form, the crediário has the rest.
    void closeAndCount(Tfrmbalcao0& form) {
        press(form, form.DBGrid1, Qt::Key_Return);
        {
            ScriptedDialogs answers{Answer::No};  // no print
            receive(form, Currency());
        }
        EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}}).toInt(),
                  0);
        EXPECT_EQ(lines(), (QStringList{u"0 1 40,00"_s, u"1 2 60,00"_s}));
        EXPECT_EQ(count(u"select count(*) from receber where ctr_titular = 'Entrada' and fpg_codigo = 1 "
                        "and ctr_credito = 40 and ctr_pgto is not null"_s),
                  1);
        const CashClosing closing = loadCashClosing(*db, shopToday(), 7, 1);
        EXPECT_EQ(closing.salesTotal(), Currency(100));
        EXPECT_TRUE(closing.receipts.isEmpty());
        EXPECT_EQ(closing.cashTotal(Currency()), Currency(40));
    }
};

// A down payment is money taken now, in its own form: a payment of the sale
// beside the plan's, so that the cash closing counts it in the drawer under
// that form and the crediário only for the rest. Planned again, it replaces
// its payment; a form on account is refused for it; its payment deleted, the
// sale has no down payment.
TEST_F(PharmacyDownPayment, ADownPaymentIsTakenInItsOwnFormAndCountedInTheDrawer) {
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 2);
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};  // leaving the form, then the plan refused
        plan(*form, "40,00", "2", 2);
        EXPECT_EQ(answers.texts(), QStringList(2, u"Forma de pagamento inválida para a entrada!"_s));
    }
    EXPECT_EQ(payments(), 0);
    plan(*form, "40,00", "1", 2);
    EXPECT_EQ(form->downPaymentFormName->text(), u"DINHEIRO"_s);
    saveScreenshot(*form, u"frmbalcao5_down_payment"_s);
    plan(*form, "40,00", "1", 3);  // planned again
    EXPECT_EQ(lines(), QStringList{u"0 1 40,00"_s});
    EXPECT_EQ(form->lblrecebido->text().trimmed(), u"40,00"_s);
    press(*form, form->DBGrid1, Qt::Key_Return);
    form->edit3->setFocus();
    {
        ScriptedDialogs answers{Answer::Yes};
        press(*form, form->DBGrid2, Qt::Key_Delete);
    }
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(form->TotalRecebido, Currency());
    EXPECT_EQ(
        count(u"select count(*) from pagamento where orc_numero = :orc and pag_ordem = 0"_s, {{u"orc"_s, document}}),
        0);
    EXPECT_EQ(valueconversion::toCurrency(
                  value(u"select orc_vproprio from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}})),
              Currency());
    plan(*form, "40,00", "1", 3);
    closeAndCount(*form);
    EXPECT_EQ(count(u"select count(*) from receber where fpg_codigo = 2 and coalesce(ctr_credito, 0) = 0"_s), 3);
}

// A document recalled with a down payment (ORC_VPROPRIO) takes it the same
// way when its plan is made.
TEST_F(PharmacyDownPayment, ARecalledDocumentsDownPaymentIsTakenInItsOwnForm) {
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, orc_tipo, "
        "cfo_codigo, orc_data, orc_vproprio, orc_vfinan) values (1, 800, 20, 'JOAO', 0, 2, 'O', '5102', cast(shop_now() as date), "
        "40, 60)"_s);
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
        "ite_unitv, ite_total) values (1, 800, 10, 1, 1, 100, 100, 100)"_s);
    auto form = open();
    typeAndPress(*form, u"800"_s, Qt::Key_F6);
    document = NumeroOrcamento;
    ASSERT_EQ(document, 800);
    press(*form, form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->Panel5->isVisible());
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 2);
    plan(*form, nullptr, "1", 2);
    EXPECT_EQ(form->DBEdit3->text(), u"40,00"_s);
    EXPECT_EQ(lines(), QStringList{u"0 1 40,00"_s});
    closeAndCount(*form);
}

// Two instalments of 30,00 typed for a sale of 100,00 do not close it: the
// message names the 40,00 missing and nothing of the closing is written.
// Planned again by the form's condition, the sale closes.
TEST_F(PharmacyPaymentPanel, InstalmentsShortOfTheSaleDoNotClose) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (20, 'JOAO', 'N', 0)"_s);
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    chooseCustomer(*form, u"20"_s);
    chooseForm(*form, 3);
    form->btparcela->setFocus();
    form->btparcelaClick();
    ASSERT_TRUE(form->Panel2->isVisible());
    form->Edit6->setFocus();
    form->Edit6->setText(u"2"_s);
    form->Edit7->setText(u"0"_s);
    form->JvDateEdit2->setFocus();
    form->editpar->setFocus();
    form->editpar->setValue(Currency(30));
    form->DBGrid1->setFocus();
    ASSERT_EQ(count(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, document}}), 2);
    press(*form, form->DBGrid1, Qt::Key_Return);
    {
        ScriptedDialogs answers{Answer::Ok};
        receive(*form, Currency(100));
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts()[0].contains(u"faltam R$ 40,00"_s)) << answers.texts()[0].toStdString();
    }
    EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}}).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from receber"_s), 0);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select qtdatual from produtos where pro_codigo = 10"_s)),
              Currency(100));
    EXPECT_TRUE(form->Panel5->isVisible());

    press(*form, form->recebido, Qt::Key_F7);
    ASSERT_EQ(count(u"select count(*) from pagamento where orc_numero = :orc"_s, {{u"orc"_s, document}}), 3);
    press(*form, form->DBGrid1, Qt::Key_Return);
    ScriptedDialogs answers{Answer::No};
    receive(*form, Currency());
    EXPECT_GT(value(u"select orc_pedido from orcamento where orc_numero = :orc"_s, {{u"orc"_s, document}}).toInt(), 0);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 20"_s), 3);
}

TEST_F(PharmacyPaymentPanel, ClosingTheScreenRemovesANewSaleOnlyAsDesistirDoes) {
    auto form = open();
    scan(*form, u"10"_s);
    const int fresh = NumeroOrcamento;
    const auto rows = [&](const QString& table, int number) {
        return count(u"select count(*) from %1 where orc_numero = :orc"_s.arg(table), {{u"orc"_s, number}});
    };
    ASSERT_EQ(rows(u"itensorca"_s, fresh), 1);
    // A card payment the provider will not cancel keeps the sale.
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, fpg_autoriza) "
        "values (1, :orc, 9, 1, 100, 100, '123456')"_s,
        {{u"orc"_s, fresh}});
    StandInScreen card(u"Tfrmsolucard"_s);
    int answer = 1;
    card.onShow([&](Form& window) { window.setProperty("resultado", answer); });
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_TRUE(form->FormCloseQuery());
    }
    EXPECT_EQ(rows(u"orcamento"_s, fresh), 1);
    EXPECT_EQ(rows(u"orcapg"_s, fresh), 1);
    // Cancelled at the provider: the new sale goes with its rows.
    answer = 0;
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(card.timesOpened(), 2);
    for (const QString& table : {u"orcamento"_s, u"itensorca"_s, u"orcapg"_s}) EXPECT_EQ(rows(table, fresh), 0);

    // A recalled document stays.
    scan(*form, u"10"_s);
    const int recalled = NumeroOrcamento;
    form->DocumentoRecuperado = 1;
    EXPECT_TRUE(form->FormCloseQuery());
    EXPECT_EQ(rows(u"orcamento"_s, recalled), 1);
    EXPECT_EQ(rows(u"itensorca"_s, recalled), 1);
}

// From "Recebido" a click into the discount's percent goes back to it:
// nothing is received until the operator moves on with Enter.
TEST_F(PharmacyPaymentPanel, AClickIntoThePercentFromRecebidoRecordsNothing) {
    auto form = open();
    startSale(*form);
    document = NumeroOrcamento;
    chooseForm(*form, 1);
    typeReceived(*form, u"100"_s);
    goBackFromReceived(*form, form->jvperdes);
    EXPECT_EQ(payments(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->jvperdes);
    EXPECT_EQ(DocumentoAberto, 1);
    ScriptedDialogs answers{Answer::No};
    moveOnFromReceived(*form, Qt::Key_Return);
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_EQ(payments(), 1);
}

// "Total de Itens" counts the items of the document on the screen: a recalled
// one's, not the last sale's.
TEST_F(PharmacyPaymentPanel, TheItemCountFollowsARecall) {
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
                "values (1, 800, 1, 0, 1, 'O')"_s);
    db->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
                "ite_total) values (1, 800, 10, 1, 2, 100, 200)"_s);
    auto form = open();
    for (int i = 0; i < 3; ++i) scan(*form, u"10"_s);
    EXPECT_EQ(form->lblitens->text(), u"003"_s);
    press(*form, form->editbar, Qt::Key_F11);
    chooseForm(*form, 1);
    {
        ScriptedDialogs answers{Answer::No};
        receive(*form, Currency(300));
    }
    ASSERT_EQ(DocumentoAberto, 0);
    typeAndPress(*form, u"800"_s, Qt::Key_F6);
    ASSERT_EQ(NumeroOrcamento, 800);
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
}

}  // namespace
