/*
 * Drives the reseller and furniture quote screens through closing an order, keeping a quote and
 * working the payment panel, then reads the database to see what was written. A test opens a
 * screen, gets a document worth 100 from `documentFor`, picks a payment form with `chooseForm`
 * and, where it needs a plan, calls `generate`. That order matters: the helpers act on the open
 * `form` and work by moving focus, so that the leave and enter handlers do the work. Refusals are
 * checked by the exact dialog text and by the tables and stock staying as they were.
 */
#include "acceptance/tests/operator.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/dbmemo.h"
#include "sales/orders/clientcredit.h"
#include "sales/orders/tests/quotescreenfixture.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class QuoteScreenClosingTest : public QuoteScreenFixture {
protected:
    void SetUp() override {
        QuoteScreenFixture::SetUp();
        db->execute(u"update empresa set emp_modelonota = 1 where emp_empresa = 1"_s);
    }
    // A new document for `client` with two units of Plain at 50: 100 to pay.
    int documentFor(int client) {
        // `newDocument` has already typed client 1, so only another client is typed over it. The
        // move to the name field makes the client field's leave handler run for the new code.
        const int number = newDocument();
        if (client != 1) {
            moveTo(form->dbecliente);
            typeClient(client);
            moveTo(form->dbenome);
        }
        addLine(number, Plain, 1, Currency(2), Currency(50));
        return number;
    }
    // The payment form chosen in the panel; the panel is entered from the name.
    void chooseForm(int code) {
        // Read before the focus moves: the screen without the reseller keys also gets the form
        // code written to the document's ORC_FORMAPG, besides the choice in the combo box.
        const bool reseller = form->policy().hasResellerKeys;
        // Starting from the name makes the next move a real entry into the panel, even when focus
        // was already inside it. If a plan exists, that entry asks whether to delete it.
        moveTo(form->dbenome);
        if (!reseller) dmvend->tblorca->fieldByName(u"ORC_FORMAPG"_s).setValue(code);
        moveTo(form->dblfin);
        form->dblfin->setCurrentIndex(form->dblfin->findData(code));
        // Leaving the combo box is what puts the choice through its checks; a warning there can
        // send the focus back to it.
        moveTo(form->Edit1);
    }
    // The plan generated as the amount field is left for the grid.
    void generate(const QString& count, const QString& amount) {
        // The amount is typed only after its field is entered, replacing whatever the screen
        // proposed there, and the move to the grid makes the plan. An empty amount leaves the
        // split to the screen.
        form->Edit1->setText(count);
        moveTo(form->editpar);
        form->editpar->setText(amount);
        moveTo(form->DBGrid3);
    }
    // The tests read 0 here as "still a quote": a closed document has a number above 0.
    int orderOf(int number) { return count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number); }
    // On the furniture screen a down payment is a row too, with pag_ordem 0, so a plan of two
    // instalments with an "Entrada" counts 3.
    int instalmentsOf(int number) {
        return count(u"select count(*) from pagamento where orc_numero = :orca"_s, number);
    }
};

// Both screens close the same sale in turn on one database, so what the first order did to stock
// is still there for the second.
TEST_F(QuoteScreenClosingTest, OrderClosedOnBothScreens) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const bool reseller = variant == QuoteVariant::Reseller;
        const int number = documentFor(Client);
        chooseForm(OnAccount);
        generate(u"2"_s, reseller ? u"100,00"_s : u""_s);
        EXPECT_EQ(instalmentsOf(number), 2);
        EXPECT_EQ(form->Label40->text(), u"100,00"_s);
        EXPECT_EQ(QApplication::focusWidget(), form->DBGrid3);
        ScriptedDialogs answers;
        // Only the furniture screen asks about printing, so the reseller's run has no answer
        // queued.
        if (!reseller) answers.add(Answer::No);  // "Deseja imprimir o pedido?"
        form->btnpedido->click();
        const int pedido = orderOf(number);
        EXPECT_GT(pedido, 0);
        EXPECT_EQ(form->PedidoImpressao, pedido);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_lcto <> 99999999"_s, number),
                  2);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, number), 2);
        // The company's emp_pedido equals the new order number after a reseller closing and must
        // differ from it after a furniture one; the comparison is therefore expected to give
        // `reseller` itself.
        EXPECT_EQ(db->value(u"select emp_pedido from empresa where emp_empresa = 1"_s).toInt() == pedido, reseller);
        // Stock starts at 100 and each order takes 2: 98 after the reseller's, 96 after the
        // furniture one. Changing the order of `variants` would swap these figures.
        EXPECT_EQ(stock(Plain), reseller ? Currency(98) : Currency(96));
        EXPECT_FALSE(form->btnpedido->isEnabled());
    }
}

// On the furniture screen the down payment ("Entrada") is money received
// with the order, in the form chosen for it: its payment line and its
// receivable carry that form, so that the cash closing counts it in the
// drawer, and the plan's form only the rest. Without a form for it, or with
// one on account, nothing is closed.
TEST_F(QuoteScreenClosingTest, AFurnitureDownPaymentIsReceivedInItsOwnForm) {
    // The cash drawer of terminal 50, the one the fixture sets in `gTerminal`, with cashier 4 and
    // shift 1. `loadCashClosing` below is asked for the same cashier and shift.
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, emp_codigo) "
        "values (cast(shop_now() as date), 50, 1, 4, 0, 1)"_s);
    open(QuoteVariant::Furniture);
    const int number = documentFor(Client);  // 100,00 to pay
    op::focus(form->editbar);
    op::key(Qt::Key_F11);  // the totals
    op::fill(form->DBEdit21, u"80,00"_s);  // "Valor a Prazo"; the rest is the down payment
    EXPECT_EQ(form->DBEdit22->text(), u"20,00"_s);
    chooseForm(OnAccount);
    generate(u"2"_s, QString());
    // Two instalments on account plus the down payment's own row.
    EXPECT_EQ(instalmentsOf(number), 3);
    // The case without a form has to come first: once "PRAZO" is picked, it stays in the combo box
    // for the attempts that follow.
    const struct {
        const char* form;
        QString refusal;
    } refused[] = {{nullptr, u"Falta forma de pagamento da entrada!"_s},
                   {"PRAZO", u"Forma de pagamento inválida para a entrada!"_s}};
    for (const auto& r : refused) {
        if (r.form) ASSERT_TRUE(op::pick(form->downPaymentForm, QString::fromLatin1(r.form)));
        ScriptedDialogs answers{Answer::Ok};
        form->btnpedido->click();
        EXPECT_EQ(answers.texts(), QStringList{r.refusal});
        EXPECT_EQ(orderOf(number), 0);
        EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca"_s, number), 0);
    }
    ASSERT_TRUE(op::pick(form->downPaymentForm, u"DINHEIRO"_s));
    saveScreenshot(*form, u"tfrmorcares3_down_payment"_s);
    {
        ScriptedDialogs answers{Answer::No};  // "Deseja imprimir o pedido?"
        form->btnpedido->click();
    }
    EXPECT_GT(orderOf(number), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca and opg_ordem = 0 and fpg_codigo = 1 "
                    "and opg_real = 20"_s,
                    number),
              1);
    // The receivable of the down payment is born settled: its 20 are credited and it has a payment
    // date.
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_ordem = 0 and fpg_codigo = 1 "
                    "and ctr_credito = 20 and ctr_pgto is not null"_s,
                    number),
              1);
    // The two instalments stay open, with nothing credited; `coalesce` lets a null credit count as
    // zero.
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and fpg_codigo = 2 "
                    "and coalesce(ctr_credito, 0) = 0"_s,
                    number),
              2);
    // The sale counts whole, 100, but only the 20 received reach the drawer. They belong to the
    // sale, so they must not show up again among the receipts.
    const CashClosing closing = loadCashClosing(*db, shopToday(), 4, 1);
    EXPECT_EQ(closing.salesTotal(), Currency(100));
    EXPECT_TRUE(closing.receipts.isEmpty());
    EXPECT_EQ(closing.cashTotal(Currency()), Currency(20));
}

// An "Entrada" above what the order leaves to pay would put a negative
// amount on account: refused as it is left and at "&Pedido", where nothing
// is written.
TEST_F(QuoteScreenClosingTest, AFurnitureDownPaymentAboveTheTotalIsRefused) {
    open(QuoteVariant::Furniture);
    const int number = documentFor(Client);  // 100,00 to pay
    op::focus(form->editbar);
    op::key(Qt::Key_F11);  // the totals
    op::fill(form->DBEdit21, u"80,00"_s);
    const QString refusal = u"A entrada deve ser de 0,00 até o total do pedido, 100,00!"_s;
    {
        // Leaving the field with 150 against a total of 100 would put -50 on account. Each refusal
        // has its own dialog script, so that the message on leaving and the one at the button are
        // checked apart.
        ScriptedDialogs answers{Answer::Ok};
        op::fill(form->DBEdit22, u"150,00"_s);
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->DBEdit22);
    // The amount on account keeps the 80 typed before; the refused entry does not recalculate it.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_VFINAN"_s).asCurrency(), Currency(80));
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnpedido->click();
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    EXPECT_EQ(orderOf(number), 0);
    for (const char* table : {"receber", "pagamento", "orcapg"})
        EXPECT_EQ(count(u"select count(*) from %1 where orc_numero = :orca"_s.arg(QLatin1String(table)), number), 0)
            << table;
    // The refused 150 must not reach the document's own row either, not only the tables of the
    // closing.
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca and orc_vproprio = 150"_s, number), 0);
    EXPECT_EQ(stock(Plain), Currency(100));
}

// Each case breaks one condition of the closing and expects its message alone, with no order
// number, instalments, receivables or stock movement left behind.
TEST_F(QuoteScreenClosingTest, AClosingRefusedWritesNothing) {
    open(QuoteVariant::Reseller);
    struct Case {
        const char* name;
        int client;
        QString count;
        QString message;
    } cases[] = {
        {"unknown client", 999, u"1"_s, u"Cliente Inválido!"_s},
        {"credit for the walk-in client", 1, u"1"_s, u"Forma de pagamento inválida para este cliente!"_s},
        {"no instalments", Client, u"0"_s, u"Informe um número de parcelas maior que zero!"_s},
        {"not a number", Client, u"x"_s, u"Informe um número de parcelas maior que zero!"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Client 999 cannot be typed at the start, so the document is made for a valid client and
        // the code is swapped just before the closing.
        const int number = documentFor(c.client == 999 ? Client : c.client);
        {
            ScriptedDialogs warned;  // the panel's warning as the form is left
            if (c.client == 1) warned.add(Answer::Ok);
            chooseForm(OnAccount);
        }
        // Writing the field directly skips the client field's handlers, so it is the closing
        // itself that meets the client code.
        dmvend->tblorca->edit();
        dmvend->tblorca->fieldByName(u"CLI_CODIGO"_s).setValue(c.client);
        // The count is set without moving the focus, so no plan is made beforehand. "x" is refused
        // like 0, as not being a number above zero.
        form->Edit1->setText(c.count);
        ScriptedDialogs answers{Answer::Ok};
        form->btnpedido->click();
        EXPECT_EQ(answers.texts(), QStringList{c.message});
        EXPECT_EQ(orderOf(number), 0);
        EXPECT_EQ(instalmentsOf(number), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(stock(Plain), Currency(100));
    }
}

// The client is still good when the form is chosen and the plan made, and is blocked only
// afterwards. The closing has to look at the client's present state, not rely on the check the
// panel made.
TEST_F(QuoteScreenClosingTest, AClientBlockedSinceCannotCloseOnCredit) {
    open(QuoteVariant::Reseller);
    const int number = documentFor(Client);
    chooseForm(OnAccount);
    generate(u"2"_s, u"100"_s);
    // Changed straight in the database, as another terminal would, so the open screen is not told.
    db->execute(u"update cliente set cli_situacao = 'S' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    ScriptedDialogs answers{Answer::Ok};
    form->btnpedido->click();
    EXPECT_EQ(answers.texts(), QStringList{creditRefusalMessage(CreditRefusal::Blocked)});
    EXPECT_EQ(orderOf(number), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
    EXPECT_EQ(stock(Plain), Currency(100));
}

// Keeping a quote stores its date and its plan but gives no order number, and cancelling the print
// dialog does not undo it.
TEST_F(QuoteScreenClosingTest, QuoteKeptOnBothScreens) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = documentFor(Client);
        // A leftover order number, so that the 0 expected below shows that keeping the quote
        // clears it.
        form->PedidoImpressao = 7;
        // No plan is generated here: the three instalments found below are made by the button from
        // this count.
        form->Edit1->setText(u"3"_s);
        {
            ScriptedDialogs printDialog{Answer::Cancel};  // the quote's print, on the dot-matrix printer
            form->btngravar->click();
        }
        EXPECT_EQ(form->PedidoImpressao, 0);
        EXPECT_EQ(form->NumeroImpressao, number);
        EXPECT_EQ(db->value(u"select orc_dtorc from orcamento where orc_numero = :orca"_s, {{u"orca"_s, number}})
                      .toDateTime()
                      .date(),
                  shopToday());
        EXPECT_EQ(instalmentsOf(number), 3);
        EXPECT_EQ(orderOf(number), 0);
        EXPECT_FALSE(form->btngravar->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), form->dblempresa);
    }
}

// One walk through the panel, each step starting from the focus and the plan the step before it
// left.
TEST_F(QuoteScreenClosingTest, ResellerPaymentPanel) {
    open(QuoteVariant::Reseller);
    const int number = documentFor(Client);
    chooseForm(OnAccount);
    EXPECT_EQ(form->editpar->text(), u"100,00"_s);
    // Part of the amount: the rest is offered for another form.
    generate(u"1"_s, u"60"_s);
    // 100 less the 60 planned leaves 40, and the focus returns to the form instead of going on to
    // the grid.
    EXPECT_EQ(form->editpar->text(), u"40,00"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->dblfin);
    saveScreenshot(*form, u"quote_payment_panel"_s);
    // Re-entering the panel offers to delete what was generated.
    {
        ScriptedDialogs answers{Answer::Yes};
        // The focus is already on the form, so it has to leave the panel first for the entry to
        // ask its question.
        moveTo(form->dbenome);
        moveTo(form->dblfin);
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir todos os pagamentos?"_s});
    }
    EXPECT_EQ(instalmentsOf(number), 0);
    // A rounding shortfall goes onto the first instalment.
    moveTo(form->Edit1);
    // Unlike the 40 above, a gap of 3 cents is not offered for another form but absorbed: the
    // first instalment becomes 50,01 and the second is 49,99, together 100.
    generate(u"2"_s, u"99,97"_s);
    EXPECT_EQ(column(u"select sum(pag_valor) from pagamento where orc_numero = :orca"_s, number), Currency(100));
    EXPECT_EQ(column(u"select pag_valor from pagamento where orc_numero = :orca and pag_ordem = 1"_s, number),
              *Currency::parse(u"50,01"));
    EXPECT_EQ(QApplication::focusWidget(), form->DBGrid3);
    // Enter counts the instalments; Ctrl+F9 deletes them all.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    EXPECT_TRUE(form->FormKeyDown(enter));
    EXPECT_EQ(form->Edit1->text(), u"02"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->DBMemo2);
    {
        // Going back to the grid from the memo enters the panel again; answering No keeps both
        // instalments.
        ScriptedDialogs kept{Answer::No};
        moveTo(form->DBGrid3);
    }
    EXPECT_EQ(instalmentsOf(number), 2);
    moveTo(form->DBGrid3);
    ScriptedDialogs answers{Answer::Yes};
    QKeyEvent ctrlF9(QEvent::KeyPress, Qt::Key_F9, Qt::ControlModifier);
    EXPECT_TRUE(form->FormKeyDown(ctrlF9));
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir todos os pagamentos?"_s});
    EXPECT_EQ(instalmentsOf(number), 0);
    EXPECT_EQ(form->Label40->text(), u"100,00"_s);  // still what there is to pay
    EXPECT_EQ(QApplication::focusWidget(), form->dblfin);
}

// Two plans of one instalment each, in different forms, add up to the 100 to pay, and a third
// instalment is then typed by hand.
TEST_F(QuoteScreenClosingTest, SingleInstalmentsFollowTheirForm) {
    open(QuoteVariant::Reseller);
    const int number = documentFor(Client);
    chooseForm(Cash);
    generate(u"1"_s, u"40"_s);
    // Set directly and not through `chooseForm`, whose way round by the name would enter the panel
    // afresh and offer to delete the cash instalment.
    form->dblfin->setCurrentIndex(form->dblfin->findData(OnAccount));
    moveTo(form->Edit1);
    generate(u"1"_s, u"60"_s);
    EXPECT_EQ(instalmentsOf(number), 2);
    // The combo box follows the current row: going back to instalment 1 shows Cash again, though
    // OnAccount was picked last.
    dmvend->tblpagamento->locate(u"PAG_ORDEM"_s, 1);
    EXPECT_EQ(form->dblfin->keyValue().toInt(), Cash);
    // A typed instalment.
    ScriptedDialogs answers{Answer::Yes};
    // The button works in two clicks: the first starts the new instalment and turns its caption
    // into "&Gravar", the second posts it.
    form->BTNINCLUIR->click();
    EXPECT_EQ(form->BTNINCLUIR->text(), u"&Gravar"_s);
    dmvend->tblpagamento->fieldByName(u"PAG_VENCIMENTO"_s).setValue(QDateTime(shopToday(), QTime()));
    dmvend->tblpagamento->fieldByName(u"PAG_VALOR"_s).setValue(Currency(5));
    form->BTNINCLUIR->click();
    EXPECT_EQ(instalmentsOf(number), 3);
    // The typed instalment takes the next number, 3, without being given one.
    EXPECT_EQ(count(u"select max(pag_ordem) from pagamento where orc_numero = :orca"_s, number), 3);
    // 40 + 60 + 5: a typed instalment may take the plan above the 100 to pay.
    EXPECT_EQ(form->TotalPagamentos, Currency(105));
    EXPECT_EQ(form->Label40->text(), u"100,00"_s);  // what there is to pay, whatever the instalments
}

// A limit of exactly 1,00 warns while 1,01 does not, although the order of 100 is far above both.
// The warning thus hangs on the value 1,00 itself, not on the limit being exceeded.
TEST_F(QuoteScreenClosingTest, ACreditLimitOfOneWarns) {
    for (const char* limit : {"1,00", "1,01"}) {
        SCOPED_TRACE(limit);
        // The limit is stored before the screen opens and the document is made, so both work with
        // the new value.
        db->execute(u"update cliente set cli_limite = :l where cli_codigo = :cli"_s,
                    {{u"l"_s, currencyValue(*Currency::parse(QString::fromLatin1(limit)))}, {u"cli"_s, Client}});
        open(QuoteVariant::Reseller);
        documentFor(Client);
        const bool warns = QString::fromLatin1(limit) == u"1,00";
        ScriptedDialogs answers;
        if (warns) answers.add(Answer::Ok);
        chooseForm(OnAccount);
        EXPECT_EQ(answers.texts().size(), warns ? 1 : 0);
        // `chooseForm` ends by moving to the instalment count, so focus found on the form means
        // the warning sent it back.
        if (warns) {
            EXPECT_EQ(QApplication::focusWidget(), form->dblfin);
        }
    }
}

}  // namespace
