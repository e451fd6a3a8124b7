// The quote screens as their operator works them (shop type RECO for the
// reseller's): the keys and clicks of a person, the database read after.

#include "acceptance/tests/operator.h"
#include "app/testing/loggedinowner.h"
#include "finance/cashclosing.h"
#include "platform/testing/amounts.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "sales/orders/tests/quotescreenfixture.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class ResellerOrder : public QuoteScreenFixture {
protected:
    static constexpr int Cashier = 4, Shift = 1;

    void SetUp() override {
        QuoteScreenFixture::SetUp();
        gTipoLoja = u"RECO"_s;
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 4, 'JOAO VENDEDOR')"_s);
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, emp_codigo) "
            "values (cast(shop_now() as date), 50, :turno, :cax, 0, 1)"_s,
            {{u"turno"_s, Shift}, {u"cax"_s, Cashier}});
        dmvend->tblvendedor->refresh();
        open(QuoteVariant::Reseller);
    }
    // A new document: the company field left with Tab, the client typed,
    // the salesperson picked.
    void startOrder(int client) {
        op::focus(form->dblempresa);
        op::tab();
        op::fill(form->dbecliente, QString::number(client));
        op::focus(form->dbenome);
        op::tab();
        ASSERT_TRUE(op::pick(form->dblvendedor, u"JOAO"_s));
    }
    // The product typed, its description kept, the quantity typed and the
    // price the screen proposes taken.
    void sell(const QString& product, const QString& quantity) {
        op::fill(form->editbar, product);
        ASSERT_EQ(QApplication::focusWidget(), form->descricao);
        op::tab();
        op::fill(form->dbeqtd, quantity);
        op::tab();
    }
    // The plan on account ("PRAZO") in `count` instalments of all there is
    // to pay, made as the amount field is left for the instalments.
    void planOnAccount(const QString& count) {
        ASSERT_TRUE(op::pick(form->dblfin, u"PRAZO"_s));
        op::fill(form->Edit1, count);
        op::focus(form->editpar);
        op::tab();
        ASSERT_EQ(QApplication::focusWidget(), form->DBGrid3);
    }
    Currency sum(const QString& sql, int number) { return toCurrency(db->value(sql, {{u"orca"_s, number}})); }
    // What the closing stored against `total`: the order's total, its plan,
    // payment lines and receivables all come to it.
    void expectClosedAt(int number, Currency total) {
        EXPECT_GT(toInt64(header(number).value(4)), 0);
        EXPECT_EQ(sum(u"select onf_total from orcamento where orc_numero = :orca"_s, number), total);
        EXPECT_EQ(sum(u"select sum(pag_valor) from pagamento where orc_numero = :orca"_s, number), total);
        EXPECT_EQ(sum(u"select sum(opg_real) from orcapg where orc_numero = :orca"_s, number), total);
        EXPECT_EQ(sum(u"select sum(ctr_debito) from receber where orc_numero = :orca"_s, number), total);
    }
    // "&Pedido" refused: the message, and nothing of the order written (the
    // payment lines a reversed order kept stay as they were).
    void expectRefusedAt(int number, const QStringList& texts, Currency total, Currency planned,
                         int paymentLines = 0) {
        EXPECT_EQ(texts.value(0),
                  u"O pedido soma R$ %1 e as parcelas R$ %2: itens, desconto ou frete mudaram depois das parcelas. "
                  "Refaça as parcelas para o total do pedido."_s.arg(total.format(2), planned.format(2)));
        EXPECT_EQ(toInt64(header(number).value(4)), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, number), paymentLines);
    }
    QVariantList header(int number) {
        return db
            ->query(u"select orc_data, orc_dtorc, orc_hora, orc_dtpedido, orc_pedido from orcamento "
                    "where orc_numero = :orca"_s,
                    {{u"orca"_s, number}})
            .rows.value(0);
    }
};

// Client, salesperson, product, the form on account and "&Pedido": the
// order is dated and timed from its creation, "Total a Pagar" shows what
// there is to pay all along, the plan splits it, every receivable names its
// form, and the day's cash closing counts the sale.
TEST_F(ResellerOrder, AnOrderClosedOnAccountIsDatedPlannedWholeAndCounted) {
    const QDate today = shopToday();
    startOrder(Client);
    const int number = NumeroOrcamento;
    ASSERT_GT(number, 0);
    sell(u"10"_s, u"2"_s);  // 2 x 12,00 on account
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    ASSERT_TRUE(op::pick(form->dblfin, u"PRAZO"_s));
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    EXPECT_EQ(form->editpar->text(), u"24,00"_s);  // "Valor Recebido": the amount to split
    op::fill(form->Edit1, u"2"_s);
    op::focus(form->editpar);
    op::tab();  // into the instalments
    EXPECT_EQ(QApplication::focusWidget(), form->DBGrid3);
    EXPECT_EQ(form->Label40->text(), u"24,00"_s);
    saveScreenshot(*form, u"tfrmorcares_plan"_s);
    const ResultSet planned = db->query(
        u"select pag_valor, fpg_codigo from pagamento where orc_numero = :orca order by pag_ordem"_s,
        {{u"orca"_s, number}});
    ASSERT_EQ(planned.rows.size(), 2);
    for (const QVariantList& instalment : planned.rows) {
        EXPECT_EQ(toCurrency(instalment[0]), Currency(12));
        EXPECT_EQ(toInt64(instalment[1]), OnAccount);
    }
    op::click(form->btnpedido);
    EXPECT_EQ(form->Label40->text(), u"0,00"_s) << "the screen ready for the next document";

    const QVariantList h = header(number);
    ASSERT_EQ(h.size(), 5);
    EXPECT_EQ(toDate(h[0]), today);
    EXPECT_EQ(toDate(h[1]), today);
    EXPECT_TRUE(QTime::fromString(h[2].toString(), u"hh:mm:ss"_s).isValid());
    EXPECT_EQ(toDate(h[3]), today);
    EXPECT_GT(toInt64(h[4]), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and fpg_codigo = 2 "
                    "and ctr_debito = 12 and ctr_credito = 0"_s,
                    number),
              2);
    const CashClosing closing = loadCashClosing(*db, today, Cashier, Shift);
    ASSERT_EQ(closing.sales.size(), 1);
    EXPECT_EQ(closing.sales[0].description, u"PRAZO"_s);
    EXPECT_EQ(closing.sales[0].total, Currency(24));
}

// Items, a discount or freight changed after the instalments were made:
// "&Pedido" is refused with nothing written, and the payment panel, entered
// at once, offers to make the plan again; made for the new total, the order
// closes with its total, plan, payment lines and receivables alike, to the
// cent, and the cash closing counts them.
TEST_F(ResellerOrder, AnOrderIsNeverClosedOnAPlanMadeBeforeItChanged) {
    const struct Change {
        const char* name;
        std::function<void()> make;
        Currency total;
    } changes[] = {
        // 12,00 x 0,333 = 3,996: a line of 4,00, as shown.
        {"an item added", [&] { sell(u"10"_s, u"0,333"_s); }, Currency(28)},
        {"a discount",
         [&] {
             op::focus(form->editbar);
             op::key(Qt::Key_F11);
             op::fill(form->CurrencyEdit2, u"10"_s);
             EXPECT_EQ(form->Label40->text(), u"21,60"_s);  // shown at once
         },
         *Currency::parse(u"21,60")},
        {"freight",
         [&] {
             op::focus(form->editbar);
             op::key(Qt::Key_F11);
             op::tab();
             op::fill(form->DBEdit5, u"5,00"_s);
         },
         Currency(29)},
    };
    Currency sales;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        startOrder(Client);
        const int number = NumeroOrcamento;
        sell(u"10"_s, u"2"_s);  // 24,00
        planOnAccount(u"2"_s);
        change.make();
        const Currency stockBefore = stock(Plain);
        {
            ScriptedDialogs answers{Answer::Ok, Answer::Yes};  // then "Deseja excluir todos os pagamentos?"
            op::click(form->btnpedido);
            expectRefusedAt(number, answers.texts(), change.total, Currency(24));
            EXPECT_EQ(answers.texts().value(1), u"Deseja excluir todos os pagamentos?"_s);
        }
        EXPECT_EQ(stock(Plain), stockBefore);
        EXPECT_EQ(QApplication::focusWidget(), form->dblfin);
        planOnAccount(u"2"_s);
        op::click(form->btnpedido);
        expectClosedAt(number, change.total);
        EXPECT_EQ(sum(u"select orc_vfinan from orcamento where orc_numero = :orca"_s, number), change.total);
        sales += change.total;
    }
    const CashClosing closing = loadCashClosing(*db, shopToday(), Cashier, Shift);
    ASSERT_EQ(closing.sales.size(), 1);
    EXPECT_EQ(closing.sales[0].total, sales);
}

// An order closed on three instalments and brought back ("&Procurar", its
// reversal confirmed: a quote again, its plan kept), a line added: "&Pedido"
// is refused until the plan is made for the new total.
TEST_F(ResellerOrder, ARecalledOrderWithALineAddedIsClosedOnlyOnANewPlan) {
    const LoggedInOwner owner;  // who reverses an order on account here
    open(QuoteVariant::Reseller);
    startOrder(Client);
    const int number = NumeroOrcamento;
    sell(u"10"_s, u"3"_s);  // 36,00
    planOnAccount(u"3"_s);
    op::click(form->btnpedido);
    expectClosedAt(number, Currency(36));
    {
        ScriptedDialogs answers{Answer::Yes};  // the reversal
        recall(number);
    }
    EXPECT_EQ(toInt64(header(number).value(4)), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
    EXPECT_EQ(sum(u"select sum(pag_valor) from pagamento where orc_numero = :orca"_s, number), Currency(36));
    op::focus(form->editbar);
    sell(u"10"_s, u"1"_s);  // 48,00
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Yes};
        op::click(form->btnpedido);
        expectRefusedAt(number, answers.texts(), Currency(48), Currency(36), 3);
    }
    planOnAccount(u"3"_s);
    op::click(form->btnpedido);
    expectClosedAt(number, Currency(48));
}

// A plan whose form's condition charges interest comes to more than the
// order: it stands while the order still leaves to pay the amount it was made
// for, and a discount given after it is refused, the issue date walked
// through included. (The interest is not on the order's total: its payment
// lines come to more than it.)
TEST_F(ResellerOrder, APlanWithInterestStandsOnlyForTheAmountItWasMadeFor) {
    exemptFromBooks(Invariant::SalePayments);
    db->execute(u"insert into condicaopgto (con_codigo, cli_codigo, con_parcelas, con_juros) values (5, 0, 2, 2)"_s);
    db->execute(u"update formapg set con_codigo = 5 where fpg_codigo = :fpg"_s, {{u"fpg"_s, OnAccount}});
    open(QuoteVariant::Reseller);
    startOrder(Client);
    const int number = NumeroOrcamento;
    sell(u"10"_s, u"2"_s);  // 24,00
    planOnAccount(u"2"_s);  // 4 %: 24,96
    EXPECT_EQ(sum(u"select sum(pag_valor) from pagamento where orc_numero = :orca"_s, number), cents(2496));
    op::focus(form->editbar);
    op::key(Qt::Key_F11);
    op::fill(form->CurrencyEdit2, u"10"_s);  // 21,60 to pay
    op::tab();
    op::tab();  // the issue date, entered and left
    {
        ScriptedDialogs answers{Answer::Ok, Answer::Yes};
        op::click(form->btnpedido);
        expectRefusedAt(number, answers.texts(), cents(2160), cents(2496));
    }
    planOnAccount(u"2"_s);  // 21,60 and 4 %: 22,46
    op::click(form->btnpedido);
    EXPECT_GT(toInt64(header(number).value(4)), 0);
    EXPECT_EQ(sum(u"select onf_total from orcamento where orc_numero = :orca"_s, number), cents(2160));
    EXPECT_EQ(sum(u"select sum(ctr_debito) from receber where orc_numero = :orca"_s, number), cents(2246));
}

// On the furniture screen: a line added after the plan of "Entrada" and
// instalments; the plan made again keeps the down payment and spreads the
// rest.
TEST_F(ResellerOrder, AFurnitureOrderIsNeverClosedOnAPlanMadeBeforeItChanged) {
    open(QuoteVariant::Furniture);
    startOrder(Client);
    const int number = NumeroOrcamento;
    const auto sellFurniture = [&](const QString& quantity) {
        op::fill(form->editbar, u"10"_s);
        ASSERT_EQ(QApplication::focusWidget(), form->dbeqtd);
        op::fill(form->dbeqtd, quantity);
        for (int field = 0; field < 4 && QApplication::focusWidget() != form->editbar; ++field) op::tab();
        ASSERT_EQ(QApplication::focusWidget(), form->editbar) << "the line was not posted";
    };
    sellFurniture(u"2"_s);
    const Currency first = sum(u"select sum(ite_total) from itensorca where orc_numero = :orca"_s, number);
    op::key(Qt::Key_F11);
    op::tab();
    op::tab();
    op::tab();  // "Valor a Prazo": all of it
    op::fill(form->DBEdit21, first.format(2));
    op::fill(form->DBEdit22, u"5,00"_s);  // "Entrada"
    ASSERT_TRUE(op::pick(form->downPaymentForm, u"DINHEIRO"_s));
    ASSERT_TRUE(op::pick(form->dblfin, u"PRAZO"_s));
    op::fill(form->Edit1, u"2"_s);
    op::focus(form->editpar);
    op::tab();
    ASSERT_EQ(sum(u"select sum(pag_valor) from pagamento where orc_numero = :orca"_s, number), first);
    op::focus(form->editbar);
    sellFurniture(u"1"_s);
    const Currency total = sum(u"select sum(ite_total) from itensorca where orc_numero = :orca"_s, number);
    {
        ScriptedDialogs answers{Answer::Ok};
        op::click(form->btnpedido);
        expectRefusedAt(number, answers.texts(), total, first);
    }
    EXPECT_EQ(QApplication::focusWidget(), form->Edit1);
    op::fill(form->Edit1, u"2"_s);
    op::focus(form->editpar);
    op::tab();  // the plan made again
    {
        ScriptedDialogs answers{Answer::No};  // "Deseja imprimir o pedido?"
        op::click(form->btnpedido);
    }
    expectClosedAt(number, total);
    EXPECT_EQ(sum(u"select pag_valor from pagamento where orc_numero = :orca and pag_ordem = 0"_s, number),
              Currency(5));
    const CashClosing closing = loadCashClosing(*db, shopToday(), Cashier, Shift);
    EXPECT_EQ(closing.salesTotal(), total);
    EXPECT_EQ(closing.cashTotal(Currency()), Currency(5));
}

// A document the documents browser cancelled: not taken up again for work,
// and "&Pedido" on one cancelled meanwhile by another terminal is refused
// with nothing written, on both screens.
TEST_F(ResellerOrder, ACancelledDocumentIsNeverTakenUpClosedOrReversed) {
    // The documents are written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    const QString since = shopToday().toString(u"dd/MM/yyyy"_s);
    int number = 300;
    for (const QuoteVariant variant : variants) {
        for (const int pedido : {0, 9}) {
            SCOPED_TRACE(std::to_string(int(variant)) + " pedido " + std::to_string(pedido));
            ++number;
            storeDocument(number, pedido, Client, Cash);
            addLine(number, Plain, 1, Currency(2));
            db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :orca"_s,
                        {{u"orca"_s, number}});
            const Currency stockBefore = stock(Plain);
            open(variant);
            ScriptedDialogs answers{Answer::Ok};
            recall(number);
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O documento %1 foi cancelado em %2 e não pode ser fechado, recebido nem numerado."_s
                                      .arg(number, 5, 10, QChar(u'0'))
                                      .arg(since)});
            EXPECT_FALSE(form->btnpedido->isEnabled());
            EXPECT_FALSE(form->btngravar->isEnabled());
            EXPECT_EQ(stock(Plain), stockBefore);  // a cancelled order is not reversed again
        }
    }

    // Cancelled on another terminal while this one still shows it.
    open(QuoteVariant::Reseller);
    startOrder(Client);
    const int onScreen = NumeroOrcamento;
    sell(u"10"_s, u"1"_s);
    ASSERT_TRUE(op::pick(form->dblfin, u"DINHEIRO"_s));
    op::fill(form->Edit1, u"1"_s);
    db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :orca"_s,
                {{u"orca"_s, onScreen}});
    const Currency stockBefore = stock(Plain);
    ScriptedDialogs answers{Answer::Ok};
    op::click(form->btnpedido);
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_TRUE(answers.texts().value(0).startsWith(u"O documento %1 foi cancelado"_s.arg(onScreen, 5, 10, QChar(u'0'))));
    EXPECT_EQ(toInt64(header(onScreen).value(4)), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, onScreen), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, onScreen), 0);
    EXPECT_EQ(stock(Plain), stockBefore);
}

// "&Desistir" ends the work on the document: asked, the new document goes
// with its lines, and nothing on the screen closes anything afterwards,
// neither the buttons nor their keys nor F11, on both screens; no money or
// stock moved.
TEST_F(ResellerOrder, GivingUpLeavesNothingThatCloses) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = documentWithALine();
        saveScreenshot(*form, variant == QuoteVariant::Reseller ? u"tfrmorcares_line"_s : u"tfrmorcares3_line"_s);
        const Currency stockBefore = stock(Plain);
        {
            ScriptedDialogs answers{Answer::Yes};
            op::click(form->BitBtn3);  // "&Desistir"
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O documento %1 não foi gravado. Deseja descartá-lo com os itens digitados?"_s.arg(
                          number)});
        }
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(QApplication::focusWidget(), form->dblempresa);
        EXPECT_FALSE(form->btnpedido->isEnabled());
        EXPECT_FALSE(form->btngravar->isEnabled());
        ScriptedDialogs none;
        QTest::keyClick(form, Qt::Key_P, Qt::AltModifier);
        QTest::keyClick(form, Qt::Key_O, Qt::AltModifier);
        op::click(form->btnpedido);
        EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(stock(Plain), stockBefore);
    }
}

}  // namespace
