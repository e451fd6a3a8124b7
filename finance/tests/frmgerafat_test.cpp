/*
 * Runs the billing screen against orders written straight into ORCAMENTO and checks the RECEBER
 * rows it produces. A test seeds clients and orders, fills the period and client boxes, presses
 * the start button and answers the closing message. The message, the widgets and the stored debits
 * are then compared with the same hand-made orders.
 */
#include "app/datamodule.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "finance/billing/frmgerafat.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class BillingScreen : public BooksChecked<DataModuleFixture> {
protected:
    // The orders billed are written by hand, without items or payment lines.
    BillingScreen() {
        // BooksChecked would otherwise hold these orders to invariants that such bare rows do not
        // meet.
        exemptFromBooks(Invariant::OrphanRows);
        exemptFromBooks(Invariant::SalePayments);
    }
    void SetUp() override { startDataModule(u"TERMINAL=3\n"_s); }
};

TEST_F(BillingScreen, IniciarBillsTheClientsOrdersAndCloses) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
    // Orders 101 and 102 belong to client 10 and 103 to client 11, so billing client 10 must take
    // two orders of 10,00, or 20,00, and leave the third alone.
    for (int order : {101, 102, 103})
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
            "onf_total) values (1, :n, :cli, '2026-03-05', :n, 'O', 10)"_s,
            {{u"n"_s, order}, {u"cli"_s, order == 103 ? 11 : 10}});
    FormHandle<Tfrmgerafat> screen(new Tfrmgerafat);
    showScreen(*screen);
    screen->edtdata1->setDate({2026, 3, 1});
    screen->edtdata2->setDate({2026, 3, 31});
    screen->edtvenc1->setDate({2026, 4, 10});
    QTest::keyClicks(screen->edtcliente, u"10"_s);
    saveScreenshot(*screen, u"tfrmgerafat"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        screen->btniniciar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Processo Concluído!\n2 pedido(s) faturado(s): R$ 20,00."_s});
    }
    // The form hides when done, but its widgets are still read below.
    EXPECT_FALSE(screen->isVisible());
    // The bar counts the orders billed, not the clients.
    EXPECT_EQ(screen->ProgressBar1->value(), 2);
    EXPECT_TRUE(screen->lbltempo->text().contains(u" - "_s));
    // Two orders of the same client become a single entry of 20,00.
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber where cli_codigo = 10"_s).value<Currency>(),
              *Currency::parse(u"20"));
}

TEST_F(BillingScreen, ATypedClientThatDoesNotExistIsRefusedAndAnOrderPaidAtItsClosingIsNotBilled) {
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
    const QDate today = shopToday();
    // Dated today because this test leaves the period boxes as the screen opens them, and the last
    // run has to find both orders.
    for (int order : {101, 102})
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
            "onf_total) values (1, :n, 10, :d, :n, 'O', 95)"_s,
            {{u"n"_s, order}, {u"d"_s, QDateTime(today, QTime())}});
    // Order 102 was paid in cash at its closing.
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
        "ctr_credito, ctr_pgto) values (1, gen_id(GCTRLCTO, 1), 102, 10, :d, :d, 95, 95, :d)"_s,
        {{u"d"_s, QDateTime(today, QTime())}});
    FormHandle<Tfrmgerafat> screen(new Tfrmgerafat);
    showScreen(*screen);
    // One text that is no number and one number without a client: both get the same refusal. The
    // box is cleared first because keyClicks adds to what is there.
    for (const QString& typed : {u"abc"_s, u"99"_s}) {
        screen->edtcliente->clear();
        QTest::keyClicks(screen->edtcliente, typed);
        ScriptedDialogs answers{Answer::Ok};
        screen->btniniciar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente não encontrado!"_s}) << typed.toStdString();
    }
    EXPECT_TRUE(screen->isVisible());
    EXPECT_TRUE(screen->lbltempo->text().isEmpty());
    // The one row is the payment of order 102 written above, so the refused runs added nothing.
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 1);

    // An empty box is every client.
    screen->edtcliente->clear();
    {
        ScriptedDialogs answers{Answer::Ok};
        screen->btniniciar->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"Processo Concluído!\n1 pedido(s) faturado(s): R$ 95,00.\n"
                              "1 pedido(s) já lançado(s) por inteiro na conta do cliente ficaram fora do faturamento."_s});
    }
    // Order 101 adds a debit of 95 and order 102 stays at 95 - 95 = 0. Billing 102 as well would
    // leave 190.
    EXPECT_EQ(
        db->value(u"select sum(ctr_debito) - sum(ctr_credito) from receber where cli_codigo = 10"_s).value<Currency>(),
        *Currency::parse(u"95"));
}

}  // namespace
