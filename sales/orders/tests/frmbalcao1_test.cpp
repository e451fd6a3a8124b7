/*
 * Drives the counter-sale screen the way an operator does, through focus moves, key presses and
 * button handlers, and then checks what reached the database, the labels and the focus. The
 * fixture prepares the company and product rows, opens the screen and offers helpers that type an
 * item, a customer or a function key. The tests share the current document through the global
 * NumeroOrcamento and the datasets of dmvend, so the row a test edits is the one the screen works
 * on. Order matters: an item creates the document, F11 moves on to customer, discount and payment,
 * and closing or giving up comes last. Messages are answered by a ScriptedDialogs object that has
 * to exist before the step that raises them.
 */
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/operatorlogin.h"
#include "app/testing/standinscreen.h"
#include "finance/cashclosing.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/report/pagemodel.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/typedrefusals.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "sales/orders/frmbalcao1.h"
#include "sales/orders/orderprints.h"
#include "sales/orders/registration.h"
#include "sales/orders/tests/quotefixture.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Fixture for a shop whose sales are typed at the keyboard. It adds an open screen to the
// QuoteFixture data, and its helpers leave fields in the order the screen expects, because much of
// the work under test happens when a field is left.
class KeyboardQuote : public QuoteFixture {
protected:
    // The rows are changed before the screen opens, so it starts on them. A test that changes the
    // company row later has to call dmvend->tblempresa->refresh() itself, because the dataset
    // keeps the row it has loaded.
    void SetUp() override {
        QuoteFixture::SetUp();
        registerSalesOrders();
        openKeyboardQuoteTerminal();
        db->execute(u"update cfo set cfo_receber = 'S' where cfo_codigo = '5102'"_s);
        db->execute(u"update empresa set emp_vendezero = 'S', sonota = 'S' where emp_empresa = 1"_s);
        // The cost has four different digits, so that the letter code made from it in the first
        // test shows which letter belongs to which digit.
        db->execute(u"update produtos set custo = '10.25' where pro_codigo = :pro"_s, {{u"pro"_s, Plain}});
        form = openScreen<Tfrmbalcao1>();
    }
    // Moves the focus and then lets pending events run, so that whatever leaving the old field and
    // entering the new one sets off is finished before the test reads a result.
    void moveTo(QWidget* control) {
        control->setFocus();
        QApplication::processEvents();
    }
    // Hands the key straight to the form's FormKeyDown, with the focus on the given control
    // because the form's reaction may depend on it. The control itself does not see the key. Tests
    // that need its own handling, such as Enter acting as Tab, use QTest::keyClick instead.
    void key(QWidget* focus, int code) {
        moveTo(focus);
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        form->FormKeyDown(event);
    }
    // A code typed and posted with a quantity and the product's price.
    void postItem(const QString& code, Currency quantity = Currency(1)) {
        // The code is looked up when the code field is left, so the focus has to be there first
        // and move to the quantity afterwards. The two exit handlers at the end are called
        // directly, in the order the operator would leave those fields.
        moveTo(form->editbar);
        form->editbar->setText(code);
        moveTo(form->dbeqtd);
        Dataset& item = *dmvend->tblitensorca;
        // A refused code leaves no row being typed, and with automatic quantity the row may be
        // posted already. In both cases there is nothing to complete, and the helper returns
        // without touching the quantity.
        if (item.state() != Dataset::State::Insert && item.state() != Dataset::State::Edit) return;
        item.fieldByName(u"ITE_QUANTIDADE"_s).setValue(currencyValue(quantity));
        form->dbeunitExit();
        form->DBEdit2Exit();
    }
    // Counts the stored lines of whichever document is current, so the result follows
    // NumeroOrcamento when the screen starts or loads another one.
    int items() { return count(u"select count(*) from itensorca where orc_numero = :orca"_s, NumeroOrcamento); }
    // Calls the exit handler with the name field as the control that receives the focus, so the
    // customer checks run wherever the focus really is. Messages they raise have to be scripted by
    // the caller.
    void setClient(int client) {
        form->dbecliente->setText(QString::number(client));
        form->dbeclienteExit(form->dbenome);
    }

    // The screen under test. Assigning a newly opened one replaces it, which the test of the
    // operator's rights uses to open the screen again under other rights.
    FormHandle<Tfrmbalcao1> form;
};

// One line of 3 units at 10,00 with 5 % IPI, followed through every stored column. The first line
// of a document is number 2.
TEST_F(KeyboardQuote, ItemsAreNumberedFromTwoAndCarryTheirProductsColumns) {
    db->execute(u"update produtos set ipi = 5 where pro_codigo = 10"_s);
    postItem(u"10"_s, Currency(3));
    ASSERT_GT(NumeroOrcamento, 0);
    const ResultSet row = db->query(
        u"select ite_item, ite_total, ite_falta, ite_totcusto, ite_nserie, ite_encomenda, ite_ipi, ite_aliqipi "
        "from itensorca where orc_numero = :orca"_s,
        {{u"orca"_s, NumeroOrcamento}});
    ASSERT_EQ(row.rows.size(), 1);
    EXPECT_EQ(row.rows[0][0].toInt(), 2);
    EXPECT_EQ(toCurrency(row.rows[0][1]), Currency(30));
    // The stock left after the line: 100 in hand less the 3 sold.
    EXPECT_EQ(toCurrency(row.rows[0][2]), Currency(97));
    EXPECT_EQ(row.rows[0][4].toString(), u"UN"_s);
    EXPECT_EQ(row.rows[0][5].toString(), u"Não"_s);
    // The IPI with the rate it was computed with, for the item's NF-e.
    EXPECT_EQ(toCurrency(row.rows[0][6]), *Currency::parse(u"1,5"));
    EXPECT_EQ(toCurrency(row.rows[0][7]), Currency(5));
    // The document total is the goods alone: 3 x 10,00 = 30,00, without the 1,50 of IPI kept on
    // the line.
    EXPECT_EQ(toCurrency(db->value(u"select onf_total from orcamento where orc_numero = :orca"_s,
                                   {{u"orca"_s, NumeroOrcamento}})),
              Currency(30));
    EXPECT_EQ(form->lbltotal->text(), u"30,00 "_s);
    // "ABCDEFGHIJ" writes the cost 10,25 as AJBE.
    gFormula = u"ABCDEFGHIJ"_s;
    postItem(u"10"_s);
    // Each digit picks the letter at its place, with 0 taking the tenth: 1 gives A, 0 gives J, 2
    // gives B and 5 gives E. The formula is set after the first item, so it is the second post
    // that writes the label.
    EXPECT_EQ(form->Label24->text(), u"AJBE"_s);
}

// The unit price and the item's discount % × what leaving them says: below
// zero, or a share above 100, is refused where it was typed, with the focus
// back there and nothing posted; typed right, the item posts with them.
TEST_F(KeyboardQuote, AUnitPriceBelowZeroOrADiscountOutsideAHundredIsRefusedWhereTyped) {
    // The refusals put the focus back in the field, and focus can be checked reliably just in an
    // active window. The test stops here if the window does not become active.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    moveTo(form->editbar);
    form->editbar->setText(u"10"_s);
    moveTo(form->dbeqtd);
    QTest::keyClicks(form->dbeqtd, u"2"_s);
    // Each row holds the field, the wrong entry, the message expected and the right entry that
    // replaces it. A negative share has its own message, apart from the one for more than 100. The
    // last function counts the stored items, to show that a refused entry posts nothing.
    expectRefusedWhereTyped(
        {
            {form->dbeunit, u"-5"_s, u"O valor em Unitário não pode ser negativo."_s, u"5"_s},
            {form->DBEdit1, u"150"_s, u"O valor em Desc.% deve estar entre 0 e 100."_s, u"10"_s},
            {form->DBEdit1, u"-5"_s, u"O valor em Desc.% não pode ser negativo."_s, u"10"_s},
        },
        [&](QLineEdit* edit) { moveTo(edit); }, [&] { return items(); });
    // The first Tab leaves the discount and the second leaves whatever field took the focus next,
    // so the test does not depend on which one that is. The item is expected in the table after
    // both.
    QTest::keyClick(form->DBEdit1, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(items(), 1);
    const ResultSet row = db->query(
        u"select ite_unitario, ite_perdesc, ite_desconto from itensorca where orc_numero = :orca"_s,
        {{u"orca"_s, NumeroOrcamento}});
    EXPECT_EQ(toCurrency(row.rows[0][0]), Currency(5));
    EXPECT_EQ(toCurrency(row.rows[0][1]), Currency(10));
    // The discount is the amount for the whole line: 10 % of 2 x 5,00 is 1,00.
    EXPECT_EQ(toCurrency(row.rows[0][2]), Currency(1));
}

// F8 takes the number in the code field as the quantity of the next item and shows it as -01. With
// automatic quantity, leaving the field with a code then posts the line at once, which is why the
// test does not use postItem. The sign is kept: -1 x 10,00 is -10,00.
TEST_F(KeyboardQuote, AutomaticQuantityTakesThePresetOfF8) {
    gQtdVenda = u"auto"_s;
    moveTo(form->editbar);
    form->editbar->setText(u"-1"_s);
    key(form->editbar, Qt::Key_F8);
    EXPECT_EQ(form->Label23->text(), u"-01"_s);
    form->editbar->setText(u"10"_s);
    moveTo(form->dbeqtd);
    EXPECT_EQ(toCurrency(db->value(u"select ite_quantidade from itensorca where orc_numero = :orca"_s,
                                   {{u"orca"_s, NumeroOrcamento}})),
              Currency(-1));
    EXPECT_EQ(toCurrency(db->value(u"select ite_total from itensorca where orc_numero = :orca"_s,
                                   {{u"orca"_s, NumeroOrcamento}})),
              Currency(-10));
}

TEST_F(KeyboardQuote, UnknownCodesOfferTheQuickRegistrationAndStockRulesHold) {
    // The stock is set to 0 by hand.
    exemptFromBooks(Invariant::Stock);

    db->execute(u"update empresa set emp_vendezero = 'N'"_s);
    // The screen works from the company row already loaded, so the new rule for selling without
    // stock takes effect after this refresh.
    dmvend->tblempresa->refresh();
    db->execute(u"update produtos set qtdatual = 0 where pro_codigo = :pro"_s, {{u"pro"_s, NoStockGroup}});
    {
        // Answering No leaves the unknown code without a row, and postItem returns before the
        // quantity. The braces end each script before the next one begins, so a message is matched
        // with its own step.
        ScriptedDialogs answers{Answer::No};
        postItem(u"999"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado, deseja cadastrá-lo?"_s});
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        postItem(u"11"_s);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto sem estoque"_s});
    }
    db->execute(u"update empresa set emp_vendezero = 'S'"_s);
    dmvend->tblempresa->refresh();
    postItem(u"11"_s);
    // One line in all: neither the unknown code nor the product refused for lack of stock left
    // anything behind, and the same product posts once the company allows it.
    EXPECT_EQ(items(), 1);
}

// The customer's limit is 3, and it is the item typed with four already stored that is refused.
// The first item is posted before the document has a customer; the customer is then set by hand,
// and three more items follow.
TEST_F(KeyboardQuote, TheCustomersItemLimitRefusesTheItemAfterIt) {
    db->execute(u"update cliente set cli_ip = '3' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    postItem(u"10"_s);
    // Tag marks a step the screen has left pending. It is cleared here, and again before the
    // refused item, so that the handlers start with nothing pending.
    form->Tag = 0;
    dmvend->tblorca->edit();
    dmvend->tblorca->fieldByName(u"CLI_CODIGO"_s).setValue(Client);
    dmvend->tblorca->post();
    // The customer was written into the document's dataset without going through the customer
    // field, so the customer row is loaded by hand. Closing and opening runs the query again with
    // the new parameter, which makes the limit of 3 the one in force.
    dmvend->tblcliente->setSql(u"select * from cliente where cli_codigo = :cli"_s);
    dmvend->tblcliente->setParam(u"cli"_s, Client);
    dmvend->tblcliente->close();
    dmvend->tblcliente->open();
    for (int i = 0; i < 3; ++i) postItem(u"10"_s);
    EXPECT_EQ(items(), 4);
    // Four items on a limit of three: entering the code field goes to the discount.
    EXPECT_EQ(QApplication::focusWidget(), form->CurrencyEdit2);
    ScriptedDialogs answers{Answer::Ok};
    form->Tag = 0;
    form->editbar->setText(u"10"_s);
    // Entering the code field already sends the focus on to the discount, so the refusal on
    // leaving it is reached by calling the exit handler directly. The argument is the control that
    // would receive the focus.
    form->editbarExit(form->dbeqtd);
    EXPECT_EQ(answers.texts(), QStringList{u"Esgotado o número de itens permitidos para este cliente!"_s});
    EXPECT_EQ(items(), 4);
}

// The limit is a share of the goods: 20 x 10,00 = 200,00, so a maximum of 10 % allows exactly
// 20,00. The discount can be given as an amount or as a percent, and both ways have to meet the
// same limit and the same password.
TEST_F(KeyboardQuote, ADiscountAboveTheMaximumNeedsTheSupervisor) {
    gDescontoMax = Currency(10);
    postItem(u"10"_s, Currency(20));
    key(form->editbar, Qt::Key_F11);
    ASSERT_TRUE(form->GroupBox6->isEnabled());
    // The dataset value is changed between the enter and exit handlers, as during a visit to the
    // field. A refused discount goes back to the one in force before that visit.
    form->dbedescontoEnter();
    dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).setValue(20);
    form->dbedescontoExit();
    EXPECT_FALSE(form->Panel7->isVisible());
    // The percent field follows the amount: 20,00 of 200,00 is 10.
    EXPECT_EQ(form->CurrencyEdit2->value(), Currency(10));

    form->dbedescontoEnter();
    // 20,01 is one cent above the limit, so the password panel opens and the discount stays
    // pending.
    dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).setValue(Currency::fromScaled(2001, 2));
    form->dbedescontoExit();
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(form->Tag, TagDescontoPendente);
    // The password is checked when its field is left, so the users have to be in place before the
    // focus moves away below.
    form->userControl = &newDatabaseUsers();
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClicks(form->Edit3, u"errada"_s);
        moveTo(form->CurrencyEdit2);
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    }
    // A wrong password restores the 20,00, closes the panel and clears the pending mark, so the
    // operator can go on with the order.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency(20));
    EXPECT_EQ(form->Tag, 0);
    EXPECT_FALSE(form->Panel7->isVisible());
    // Admin's password lets it through on a new database.
    form->dbedescontoEnter();
    dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).setValue(Currency::fromScaled(2001, 2));
    form->dbedescontoExit();
    QTest::keyClicks(form->Edit3, adminPassword);
    moveTo(form->CurrencyEdit2);
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency::fromScaled(2001, 2));
    EXPECT_FALSE(form->Panel7->isVisible());

    // Typed as a percent, the same maximum and password; refused, the
    // discount in force before stays.
    const auto typePercent = [&](const QString& percent) {
        moveTo(form->CurrencyEdit2);
        // The shown percent is selected so that typing replaces it. The check runs when the focus
        // moves on to the amount field, as it does for the operator.
        form->CurrencyEdit2->selectAll();
        QTest::keyClicks(form->CurrencyEdit2, percent);
        moveTo(form->dbedesconto);
    };
    typePercent(u"15"_s);
    EXPECT_TRUE(form->Panel7->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->Edit3);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClicks(form->Edit3, u"errada"_s);
        moveTo(form->CurrencyEdit2);
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    }
    // The discount kept is the 20,01 the password let through, not the 20,00 of the maximum: a
    // refusal goes back to the last accepted value, even one above the limit.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency::fromScaled(2001, 2));
    EXPECT_FALSE(form->Panel7->isVisible());
    typePercent(u"5"_s);
    EXPECT_FALSE(form->Panel7->isVisible());
    // 5 % of 200,00 is 10,00, within the limit, so no password is asked and the new percent
    // replaces the discount approved earlier.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency(10));
    typePercent(u"15"_s);
    QTest::keyClicks(form->Edit3, adminPassword);
    moveTo(form->CurrencyEdit2);
    // 15 % of 200,00 is 30,00, and the password lets it through.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency(30));
    EXPECT_EQ(form->lbldesc->text(), u"30,00 "_s);
}

// The checks are met one at a time: each cause is set in the database, shown by its refusal and
// then removed, so a later message cannot come from an earlier cause.
TEST_F(KeyboardQuote, CustomerChecksRefuseBlockedUndocumentedAndOverdueCustomers) {
    postItem(u"10"_s);
    key(form->editbar, Qt::Key_F11);
    db->execute(u"update cliente set cli_situacao = 'S' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    {
        ScriptedDialogs answers{Answer::Ok};
        setClient(Client);
        EXPECT_EQ(answers.texts(), QStringList{u"Procurar a Administração!"_s});
    }
    db->execute(u"update cliente set cli_situacao = 'N' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    db->execute(u"update empresa set emp_docobr = 'S'"_s);
    dmvend->tblempresa->refresh();
    {
        ScriptedDialogs answers{Answer::Ok};
        setClient(Client);
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente sem CPF ou CNPJ, cadastre antes de prosseguir!!!"_s});
    }
    db->execute(u"update cliente set cli_cpf = '123.456.789-09' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    setClient(Client);  // no message

    gVencidos = 30;
    // Replaces all receivables with a single unpaid one of 10,00 that fell due the given number of
    // days ago, so the customer's oldest debt is exactly that old.
    const auto overdue = [&](int days) {
        db->execute(u"delete from receber"_s);
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_credito, ctr_data, ctr_vencto) "
            "values (1, 1, :cli, 10, 0, cast(shop_now() as date) - 60, :venc)"_s,
            {{u"cli"_s, Client}, {u"venc"_s, QDateTime(shopToday().addDays(-days), QTime())}});
    };
    // With gVencidos at 30, a debt 30 days late still passes and one 31 days late is refused. The
    // limit itself belongs to the allowed side.
    overdue(30);
    setClient(Client);
    EXPECT_TRUE(form->btnpedido->isEnabled());
    overdue(31);
    {
        ScriptedDialogs answers{Answer::Ok};
        setClient(Client);
        // The refusal also disables both ways of finishing, the order and the quote, so dismissing
        // the message is not enough to go on.
        EXPECT_FALSE(form->btnpedido->isEnabled());
        EXPECT_FALSE(form->btngravar->isEnabled());
    }
    // A release dated today enables the buttons again although the debt of 31 days is still there.
    db->execute(u"update cliente set cli_libera = 1, cli_liberacao = cast(shop_now() as date) where cli_codigo = :cli"_s,
                {{u"cli"_s, Client}});
    setClient(Client);
    EXPECT_TRUE(form->btnpedido->isEnabled());
}

// A cash order is written only when its received amount is confirmed: a
// short amount is refused and Esc leaves the panel with nothing written.
TEST_F(KeyboardQuote, ACashOrderIsWrittenWhenItsReceivedAmountIsConfirmed) {
    db->execute(u"update produtos set preco = '87.5' where pro_codigo = :pro"_s, {{u"pro"_s, Plain}});
    // One sale of 87,50 for each case: 100,00 gives 12,50 back, the exact amount gives 0,00, 80,00
    // is too little, and Esc gives up the payment. The first two close the order and the other two
    // must write nothing.
    const struct {
        const char* received;  // nullptr: Esc
        const char* change;  // nullptr: nothing written
    } cases[] = {{"100,00", "12,50"}, {"87,50", "0,00"}, {"80,00", nullptr}, {nullptr, nullptr}};
    // Counts the sales closed so far, because the cash closing covers the whole day and not one
    // document.
    int cashSales = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received ? c.received : "Esc");
        postItem(u"10"_s);
        const int number = NumeroOrcamento;
        const Currency stockBefore = stock(Plain);
        // Reads the order number from the table rather than from the screen, and by the number
        // kept above, so it stays on this document whatever happens to the global. It is 0 while
        // the order is not confirmed.
        const auto pedido = [&] { return count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number); };
        key(form->editbar, Qt::Key_F9);
        ASSERT_TRUE(form->Panel5->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), form->recebido);
        // The field opens filled with the total, so an exact payment needs no typing. The order is
        // still unconfirmed while the panel waits.
        EXPECT_EQ(form->recebido->value(), Currency::fromScaled(8750, 2));
        EXPECT_EQ(pedido(), 0);
        if (!c.received) {
            QTest::keyClick(form->recebido, Qt::Key_Escape);
            EXPECT_FALSE(form->Panel5->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), form->btnpedido);
        } else {
            // Typed, and Enter moves on as Tab does.
            QTest::keyClicks(form->recebido, QString::fromLatin1(c.received));
            // The script is empty when the amount covers the total, as no message is expected
            // then. The short amount brings one message to accept.
            ScriptedDialogs answers;
            if (!c.change) answers.add(Answer::Ok);
            QTest::keyClick(form->recebido, Qt::Key_Return);
            if (c.change) {
                EXPECT_EQ(form->lbltroco->text(), QString::fromLatin1(c.change));
                EXPECT_FALSE(form->Panel5->isVisible());
                EXPECT_GT(pedido(), 0);
                EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca and ctr_pgto = cast(shop_now() as date) "
                                "and fpg_codigo = 1"_s,
                                number),
                          1);
                // The cash closing counts the sale once, by its payment line.
                EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :orca and fpg_codigo = 1 "
                                "and opg_real = 87.5"_s,
                                number),
                          1);
                const CashClosing closing = loadCashClosing(*db, shopToday(), 0, 1);
                // The expected total grows with each closed case: 87,50 after the first and 175,00
                // after the second. The receivable paid on the spot must not appear among the
                // receipts as well, or the same money would count twice.
                EXPECT_EQ(closing.salesTotal(), Currency::fromScaled(8750, 2) * ++cashSales);
                EXPECT_TRUE(closing.receipts.isEmpty());
                continue;
            }
            EXPECT_EQ(answers.texts(), QStringList{u"O valor recebido não cobre o total a pagar (87,50)!"_s});
            EXPECT_TRUE(form->Panel5->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), form->recebido);
        }
        // Reached by the short amount and by Esc; the closed orders have already gone on to the
        // next case. Neither an order number, a receivable nor a stock movement may remain.
        EXPECT_EQ(pedido(), 0);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(stock(Plain), stockBefore);
        // After a short amount the panel is still open, so it is hidden before the document is
        // given up. The next case then starts on a document of its own.
        form->Panel5->hide();
        form->BitBtn3Click();  // given up
    }
}

// F9, the quick order, confirms an order as "&Pedido" does: only for an
// operator given that button.
TEST_F(KeyboardQuote, F9ConfirmsAnOrderOnlyWithThePedidoRight) {
    // Logs in an operator with no rights; the loop then sets exactly the rights each round needs.
    OperatorLogin login({});
    for (const bool given : {false, true}) {
        SCOPED_TRACE(given ? "with the right" : "without the right");
        login.giveOnly(given ? QStringList{u"frmbalcao1/btnpedido"_s} : QStringList{});
        // The screen is opened again after the rights change, so that it is built under the rights
        // of this round and not those of the one before.
        form = openScreen<Tfrmbalcao1>();
        postItem(u"10"_s);
        ScriptedDialogs answers(given ? std::initializer_list<ScriptedAnswer>{}
                                      : std::initializer_list<ScriptedAnswer>{Answer::Ok});
        key(form->editbar, Qt::Key_F9);
        // With the right, F9 reaches the panel for the received amount; without it the panel stays
        // closed and the message names the right that is missing.
        EXPECT_EQ(form->Panel5->isVisible(), given);
        if (!given) EXPECT_EQ(answers.texts(), QStringList{u"Seu usuário não tem permissão para \"Pedido No Balcão\"."_s});
    }
}

// A sale on account of 58,00 after a discount of 2,00, its only instalment
// deleted in the panel before "&Pedido": the order is planned again with the
// form and the discount the operator chose, and its receivable stays open.
TEST_F(KeyboardQuote, AnOrderWithoutInstalmentsKeepsTheFormAndDiscountChosen) {
    // The default payment form is set before the item creates the document. The total to follow is
    // 6 x 10,00 = 60,00, less the discount of 2,00.
    gFormaPadrao = OnAccount;
    postItem(u"10"_s, Currency(6));
    const int number = NumeroOrcamento;
    key(form->editbar, Qt::Key_F11);
    ASSERT_EQ(QApplication::focusWidget(), form->dblfin);
    moveTo(form->dbecliente);
    form->dbecliente->selectAll();
    QTest::keyClicks(form->dbecliente, QString::number(Client));
    moveTo(form->dbenome);
    moveTo(form->dbedesconto);
    form->dbedesconto->selectAll();
    QTest::keyClicks(form->dbedesconto, u"2,00"_s);
    moveTo(form->dblvendedor);
    key(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(form->Panel1->isVisible());
    moveTo(form->Edit1);
    // One instalment is asked for, and the walk through the next field to the grid makes the plan.
    // The panel then shows the 58,00 left after the discount.
    QTest::keyClicks(form->Edit1, u"1"_s);
    moveTo(form->editpar);
    moveTo(form->DBGrid3);
    EXPECT_EQ(form->label40->text(), u"58,00"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::mouseClick(form->btnexcluir, Qt::LeftButton);
    }
    ASSERT_EQ(count(u"select count(*) from pagamento where orc_numero = :orca"_s, number), 0);
    QTest::mouseClick(form->btnpedido, Qt::LeftButton);
    // This panel asks for cash received, so it has to stay closed for a sale on account: opening
    // it would mean the order had been planned again as a cash sale.
    EXPECT_FALSE(form->Panel5->isVisible());
    const ResultSet header =
        db->query(u"select orc_formapg, orc_desconto, orc_pedido from orcamento where orc_numero = :orca"_s,
                  {{u"orca"_s, number}});
    ASSERT_EQ(header.rows.size(), 1);
    EXPECT_EQ(header.rows[0][0].toInt(), OnAccount);
    EXPECT_EQ(toCurrency(header.rows[0][1]), Currency(2));
    EXPECT_GT(header.rows[0][2].toInt(), 0);
    const ResultSet receivables =
        db->query(u"select ctr_debito, ctr_credito, ctr_pgto, fpg_codigo from receber where orc_numero = :orca"_s,
                  {{u"orca"_s, number}});
    ASSERT_EQ(receivables.rows.size(), 1);
    EXPECT_EQ(toCurrency(receivables.rows[0][0]), Currency(58));
    // Nothing credited and no payment date: the receivable is still owed in full.
    EXPECT_EQ(toCurrency(receivables.rows[0][1]), Currency());
    EXPECT_TRUE(receivables.rows[0][2].isNull());
    EXPECT_EQ(receivables.rows[0][3].toInt(), OnAccount);
}

// Only an order its payments and instalments cover closes; the 0,00 paths of
// the payment fields (no down payment field visited, a customer typed, F1)
// share what is owed.
TEST_F(KeyboardQuote, AnOrderClosesOnlyWhenItsPaymentsCoverIt) {
    // The stock is set back by hand between the cases.
    exemptFromBooks(Invariant::Stock);

    gFormaPadrao = OnAccount;
    // Each case sells 2 x 10,00 = 20,00. With 4,00 down, the 16,00 left makes two instalments of
    // 8,00. Without a down payment two instalments are 10,00 each, so deleting one leaves 10,00
    // uncovered and the order is refused.
    const struct {
        const char* name;
        const char* downPayment;  // nullptr: the field is not visited
        const char* instalments;
        int deleted;  // instalment rows deleted from the grid
        const char* missing;  // nullptr: the order closes
        std::vector<Currency> receivables;
    } cases[] = {
        {"one instalment, F1 straight away", nullptr, "1", 0, nullptr, {Currency(20)}},
        {"down payment and instalments for the rest", "4,00", "2", 0, nullptr,
         {Currency(4), Currency(8), Currency(8)}},
        {"an instalment deleted", nullptr, "2", 1, "10,00", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        postItem(u"10"_s, Currency(2));
        const int number = NumeroOrcamento;
        key(form->editbar, Qt::Key_F11);
        setClient(Client);
        if (c.downPayment) {
            moveTo(form->DBEdit22);
            form->DBEdit22->selectAll();
            QTest::keyClicks(form->DBEdit22, QString::fromLatin1(c.downPayment));
        }
        // Leaving the down payment may open the panel by itself.
        if (!form->Panel1->isVisible()) key(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_TRUE(form->Panel1->isVisible());
        moveTo(form->Edit1);
        form->Edit1->selectAll();
        QTest::keyClicks(form->Edit1, QString::fromLatin1(c.instalments));
        moveTo(form->Edit2);
        form->Edit2->selectAll();
        QTest::keyClicks(form->Edit2, u"0"_s);
        moveTo(form->editpar);
        moveTo(form->DBGrid3);
        for (int i = 0; i < c.deleted; ++i) {
            ScriptedDialogs answers{Answer::Yes};
            form->DBGrid3->setFocus();
            form->btnexcluirClick();
        }
        ScriptedDialogs answers;
        // A message is scripted just for the case that has to be refused; the others must close
        // without asking anything.
        if (c.missing) answers.add(Answer::Ok);
        form->btnpedidoClick();
        const ResultSet receivables = db->query(
            u"select ctr_debito from receber where orc_numero = :orca order by ctr_vencto, ctr_lcto"_s,
            {{u"orca"_s, number}});
        std::vector<Currency> debits;
        for (const QVariantList& row : receivables.rows) debits.push_back(toCurrency(row[0]));
        // Comparing the whole list checks the number of receivables as well as their amounts. For
        // the refused order the expected list is empty, so a receivable written too early fails
        // here.
        EXPECT_EQ(debits, c.receivables);
        if (c.missing) {
            EXPECT_EQ(answers.texts(),
                      QStringList{u"O pagamento não cobre o total do pedido: faltam %1."_s.arg(
                          QString::fromLatin1(c.missing))});
            EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
            EXPECT_EQ(stock(Plain), Currency(100));
            form->BitBtn3Click();  // given up
        } else {
            EXPECT_GT(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
            EXPECT_EQ(stock(Plain), Currency(98));
            // Closing took 2 units, and the next case checks the stock against 100 again. The
            // refused order needs no such step because it moved nothing.
            db->execute(u"update produtos set qtdatual = 100"_s);
        }
    }
}

TEST_F(KeyboardQuote, ADiscountBeyondTheGoodsIsRefusedWhereTyped) {
    postItem(u"10"_s, Currency(5));  // 50,00
    key(form->editbar, Qt::Key_F11);
    // One value on each side of the allowed range of 0,00 to 50,00, the total of 5 x 10,00.
    for (const char* typed : {"60,00", "-5,00"}) {
        SCOPED_TRACE(typed);
        moveTo(form->dbedesconto);
        form->dbedesconto->selectAll();
        QTest::keyClicks(form->dbedesconto, QString::fromLatin1(typed));
        // The script is created after the typing, as the message comes when the field is left and
        // not while the amount is being typed.
        ScriptedDialogs answers{Answer::Ok};
        moveTo(form->DBEdit22);
        EXPECT_EQ(answers.texts(), QStringList{u"O desconto deve ficar entre 0,00 e o total dos produtos (50,00)!"_s});
        EXPECT_EQ(QApplication::focusWidget(), form->dbedesconto);
        // The stored discount is still zero: the refused amount stays out of the document although
        // the focus is back in its field.
        EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency());
    }
}

// A scanner ends each read with Enter: in "Código" it posts the code as Tab does.
TEST_F(KeyboardQuote, EnterInTheCodeFieldActsAsTab) {
    // With automatic quantity, leaving the code field is enough to post the item, so the one Enter
    // at the end of the read is the whole entry. The keys go to the field itself and not to
    // FormKeyDown, because its own handling of Enter is under test.
    gQtdVenda = u"auto"_s;
    moveTo(form->editbar);
    QTest::keyClicks(form->editbar, u"7891000100103"_s);
    QTest::keyClick(form->editbar, Qt::Key_Return);
    EXPECT_EQ(items(), 1);
}

// The same button does two things. A document started on this screen is deleted with its lines,
// while one loaded from the database is just left, so that giving up a change cannot destroy a
// quote saved earlier.
TEST_F(KeyboardQuote, GivingUpDeletesOnlyTheDocumentMadeHere) {
    postItem(u"10"_s);
    const int made = NumeroOrcamento;
    form->BitBtn3Click();
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, made), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, made), 0);

    storeDocument(500, 0);
    addLine(500, Plain, 2, Currency(1));
    // CarregaDocumento takes the document to load from these two globals, so both are set before
    // the call.
    EmpresaOrcamento = 1;
    NumeroOrcamento = 500;
    form->CarregaDocumento();
    form->BitBtn3Click();
    // Nothing on the screen closes the quote given up: F9, F11, "&Pedido".
    {
        // The script has no answers because these keys and the click should do nothing at all.
        // They are sent to the controls as real events, so a disabled button stays out of reach as
        // it does for the operator.
        ScriptedDialogs none;
        moveTo(form->editbar);
        QTest::keyClick(form->editbar, Qt::Key_F9);
        QTest::keyClick(form->editbar, Qt::Key_F11);
        QTest::mouseClick(form->btnpedido, Qt::LeftButton);
    }
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = 500"_s), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 500"_s), 0);
    // Closing the screen is a second chance to delete the document by mistake, so the stored rows
    // are counted after it.
    form->close();
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = 500"_s), 1);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 500"_s), 1);
}

// A document given up elsewhere (cancelled) is not taken up again, and one
// cancelled while on the screen is not closed: nothing is written.
TEST_F(KeyboardQuote, ACancelledDocumentIsNeitherLoadedNorClosed) {
    storeDocument(800, 0);
    addLine(800, Plain, 2, Currency(1));
    db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = 800"_s);
    // The message shows the document number with five digits, so 800 reads 00800, and the day of
    // the cancellation, which is today.
    const QString refusal = u"O documento 00800 foi cancelado em %1 e não pode ser fechado, recebido nem numerado."_s
                                .arg(shopToday().toString(u"dd/MM/yyyy"_s));
    {
        ScriptedDialogs answers{Answer::Ok};
        moveTo(form->editbar);
        form->editbar->setText(QString::number(Client));
        key(form->editbar, Qt::Key_F6);
        EXPECT_EQ(answers.texts(), QStringList{refusal});
    }
    // No document was taken up: the open document is 0 and the quote cannot be saved.
    EXPECT_EQ(DocumentoAberto, 0);
    EXPECT_FALSE(form->btngravar->isEnabled());

    postItem(u"10"_s);
    const int made = NumeroOrcamento;
    // The cancellation goes straight to the table while the screen still shows the document as
    // open, so ConfirmaPedido can refuse it just by looking at the stored row.
    db->execute(u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = :orca"_s,
                {{u"orca"_s, made}});
    ScriptedDialogs answers{Answer::Ok};
    EXPECT_FALSE(form->ConfirmaPedido());
    EXPECT_EQ(answers.texts().size(), 1);
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, made), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, made), 0);
    EXPECT_EQ(stock(Plain), Currency(100));
}

TEST_F(KeyboardQuote, F6FindsTheNewestOpenQuoteOfTheCustomer) {
    // Quotes written by hand, without lines.
    exemptFromBooks(Invariant::OrphanRows);

    // The second argument is the order number, so 600 is already a confirmed order and F6 has
    // nothing to load. The quotes 601 and 602 have 0 there and are open.
    storeDocument(600, 15);
    moveTo(form->editbar);
    form->editbar->setText(QString::number(Client));
    key(form->editbar, Qt::Key_F6);
    EXPECT_FALSE(form->btngravar->isEnabled());
    EXPECT_EQ(DocumentoAberto, 0);
    storeDocument(601, 0);
    storeDocument(602, 0);
    form->editbar->setText(QString::number(Client));
    key(form->editbar, Qt::Key_F6);
    // Of the two open quotes, the one with the higher number is taken.
    EXPECT_EQ(NumeroOrcamento, 602);
    EXPECT_TRUE(form->btngravar->isEnabled());
}

TEST_F(KeyboardQuote, AConfirmedOrderLoadedIsReversedOnceAsked) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    storeDocument(700, 33);
    addLine(700, Plain, 2, Currency(1));
    addReceivable(700, 1, Currency(10), Currency());
    EmpresaOrcamento = 1;
    NumeroOrcamento = 700;
    // Loading a confirmed order asks first, and Yes undoes the confirmation: the order number goes
    // back to 0 and its unpaid receivable is deleted.
    ScriptedDialogs answers{Answer::Yes};
    form->CarregaDocumento();
    EXPECT_EQ(answers.texts(), QStringList{u"Esta venda já foi confirmada, deseja realmente estorná-la?"_s});
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = 700"_s), 0);
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 700"_s), 0);
    // The reversal gives the unit back. The order was written by hand and took nothing from the
    // 100 in stock, so the result is 101.
    EXPECT_EQ(stock(Plain), Currency(101));
}

// Paid in part, then whole, or taken whole as the down payment at its
// closing: the reversal is refused naming the entry and the order stays as
// it was closed.
TEST_F(KeyboardQuote, AConfirmedOrderWithMoneyReceivedIsNotReversed) {
    // The closed order is written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    storeDocument(700, 33);
    addLine(700, Plain, 2, Currency(1));
    addReceivable(700, 1, Currency(10), Currency());
    // Three rounds on the same order: 4,00 of the 10,00 received, all of it received, and all of
    // it as the down payment, which is marked by ctr_ordem 0. The order can be used again because
    // each refusal has to leave it as it was.
    for (const auto& [paid, downPayment] : {std::pair{4, false}, {10, false}, {10, true}}) {
        SCOPED_TRACE(downPayment);
        // The due date is fixed so that the message can be compared word for word; for the rounds
        // that are not a down payment the empty QVariant stores a null in ctr_ordem.
        db->execute(u"update receber set ctr_credito = :c, ctr_pgto = cast(shop_now() as date), ctr_vencto = '2027-03-10', "
                    "ctr_ordem = :ordem where orc_numero = 700"_s,
                    {{u"c"_s, currencyValue(Currency(paid))}, {u"ordem"_s, downPayment ? QVariant(0) : QVariant()}});
        const int lcto = count(u"select ctr_lcto from receber where orc_numero = 700"_s);
        EmpresaOrcamento = 1;
        NumeroOrcamento = 700;
        // Two messages are expected in this order: the question, answered Yes, and then the
        // refusal that lists the entry. Agreeing to the reversal is not enough to delete money
        // already received.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->CarregaDocumento();
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"Esta venda já foi confirmada, deseja realmente estorná-la?"_s,
                               u"Este pedido tem recebimentos que não podem ser apagados:\n"
                               "Lcto %1, venc. 10/03/2027, valor 10,00, pago %2,00\n"
                               "Estorne esses recebimentos antes de continuar."_s.arg(lcto)
                                   .arg(paid)}));
        EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = 700"_s), 33);
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 700"_s), 1);
        EXPECT_EQ(stock(Plain), Currency(100));
        EXPECT_EQ(DocumentoAberto, 0);
    }
}

TEST_F(KeyboardQuote, PrintsGoWhereTheCompanySays) {
    // The receipt printer's port is a plain file in the system folder, so the test can read back
    // what was printed.
    const QString port = QDir(gPastaSistema).filePath(u"bobina.txt"_s);
    gBobina = port;
    gBobinaM = u"EPSON"_s;
    gViasBobina = 2;
    db->execute(u"update empresa set emp_tipoorca = 3, emp_fantasia = 'LOJA', emp_telefone = '4000'"_s);
    dmvend->tblempresa->refresh();
    postItem(u"10"_s);
    key(form->editbar, Qt::Key_F11);
    // Sets one instalment and makes the plan without opening the payment panel, so the quote has
    // its payment rows when it is saved.
    form->Edit1->setText(u"1"_s);
    form->GeraParcelas();
    {
        // Two copies are configured, so the screen asks before printing the second one. No leaves
        // it at the first.
        ScriptedDialogs answers{Answer::No};
        form->btngravarClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja emitir a segunda via?"_s});
    }
    QFile roll(port);
    ASSERT_TRUE(roll.open(QIODevice::ReadOnly));
    EXPECT_TRUE(roll.readAll().contains("Orcamento:"));

    // The A4 form of another screen, asked for by name.
    db->execute(u"update empresa set emp_tipoorca = 2"_s);
    dmvend->tblempresa->refresh();
    StandInScreen pedido1(u"Tfrmpedido1"_s);
    int documents = 0;
    bool canSend = false;
    // The values are copied while the print screen is being shown, as the dataset and the property
    // are meant for it at that moment. It should find exactly one document loaded and a usable
    // function for sending it.
    pedido1.onShow([&](Form& shown) {
        documents = dmvend->tblorca->recordCount();
        canSend = bool(shown.property("enviar").value<OrderPrintForm::Send>());
    });
    postItem(u"10"_s);
    const int number = NumeroOrcamento;
    key(form->editbar, Qt::Key_F11);
    form->Edit1->setText(u"1"_s);
    form->GeraParcelas();
    form->btngravarClick();
    EXPECT_EQ(pedido1.timesOpened(), 1);
    EXPECT_EQ(documents, 1);
    EXPECT_TRUE(canSend);

    // Its e-mail: the quote as PDF in temp, with the presets.
    form->NumeroImpressao = number;
    PageModel pages;
    pages.pages.emplace_back();
    const ReportMailPresets presets = form->prepareQuoteMail(pages);
    // The number is filled with zeros to six digits, so quote 12 would be orcamento000012.pdf. The
    // path is left in the global ArquivoAnexo.
    EXPECT_EQ(ArquivoAnexo, QDir(gPastaSistema).filePath(u"temp/orcamento%1.pdf"_s.arg(number, 6, 10, QChar(u'0'))));
    EXPECT_TRUE(QFile::exists(ArquivoAnexo));
    EXPECT_EQ(presets.text, u"Prezado Cliente, em anexo orçamento conforme solicitação!"_s);
    // The trade name and the telephone come from the company row written at the top of the test.
    EXPECT_EQ(presets.message, u"LOJA"_s);
    EXPECT_EQ(presets.greeting, u"4000"_s);
}

TEST_F(KeyboardQuote, TypedInstalmentsAreIncludedAlteredAndDeletedFromTheGrid) {
    postItem(u"10"_s, Currency(2));
    key(form->editbar, Qt::Key_F11);
    moveTo(form->DBEdit22);
    moveTo(form->Edit1);
    // The plan starts with one instalment for the whole 20,00, which is the first row the typed
    // ones are added to.
    form->Edit1->setText(u"1"_s);
    form->GeraParcelas();
    form->showPanel1(16);
    // Reads the rows from the table on each call, so it shows what has been saved and not what is
    // still being typed in the fields.
    auto rows = [&] {
        return db->query(
            u"select pag_ordem, pag_vencimento, pag_valor, pag_banco, pag_titular, fpg_codigo, pag_documento "
            "from pagamento where orc_numero = :orc order by pag_ordem"_s,
            {{u"orc"_s, NumeroOrcamento}});
    };
    // Replaces the content of a field: the old text is selected first, so the typed keys do not
    // join on to it.
    auto type = [&](QLineEdit* edit, const QString& text) {
        moveTo(edit);
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };

    // "+" opens a new row after the last, its fields instead of the grid.
    key(form->DBGrid3, Qt::Key_Plus);
    EXPECT_EQ(form->BTNINCLUIR->text(), u"&Gravar"_s);
    EXPECT_FALSE(form->DBGrid3->isEnabled());
    EXPECT_FALSE(form->DBEdit20->isEnabled());
    EXPECT_TRUE(form->DBEVALOR->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), form->DBEVENCIMENTO);
    type(form->DBEVENCIMENTO, u"20/02/2025"_s);
    {
        // Without an amount the row is not saved: it stays being typed.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        // Two messages follow each other: the question whether to save, and then the complaint
        // about the missing amount. The second is the one compared, and the button still reads
        // Gravar because the row remains open.
        form->BTNINCLUIRClick();
        EXPECT_EQ(answers.texts().value(1), u"Informe o vencimento e o valor da parcela!"_s);
        EXPECT_EQ(form->BTNINCLUIR->text(), u"&Gravar"_s);
        EXPECT_EQ(rows().rows.size(), 1);
    }
    type(form->DBEVALOR, u"10,005"_s);
    type(form->DBEdit3, u"341"_s);
    type(form->DBEdit5, u"JOSE"_s);
    moveTo(form->dblforma);
    const int prazo = form->dblforma->findText(u"PRAZO"_s);
    form->dblforma->setCurrentIndex(prazo);
    // Setting the index from code does not emit activated, which Qt keeps for a choice made by the
    // user, so the signal is sent by hand for the screen to take up the form.
    emit form->dblforma->activated(prazo);
    saveScreenshot(*form, u"frmbalcao1_panel1_typed"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->BTNINCLUIRClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja gravar os dados do pagamento?"_s});
    }
    ResultSet saved = rows();
    ASSERT_EQ(saved.rows.size(), 2);
    const QVariantList& typed = saved.rows[1];
    EXPECT_EQ(typed[0].toInt(), 2);
    EXPECT_EQ(typed[1].toDateTime().date(), QDate(2025, 2, 20));
    // The typed 10,005 is stored as 10,01, rounded to the cent.
    EXPECT_EQ(toCurrency(typed[2]), Currency::fromScaled(1001, 2));  // whole cents
    EXPECT_EQ(typed[3].toString(), u"341"_s);
    EXPECT_EQ(typed[4].toString(), u"JOSE"_s);
    EXPECT_EQ(typed[5].toInt(), 2);
    // The panel's total takes in the new row: 20,00 + 10,01 = 30,01.
    EXPECT_EQ(form->label40->text(), u"30,01"_s);
    saveScreenshot(*form, u"frmbalcao1_panel1_saved"_s);
    EXPECT_EQ(form->BTNINCLUIR->text(), u"&Incluir"_s);
    EXPECT_TRUE(form->DBGrid3->isEnabled());
    EXPECT_FALSE(form->DBEVALOR->isEnabled());

    // "a" alters the current row, the document too; No keeps it as it was.
    key(form->DBGrid3, Qt::Key_A);
    EXPECT_TRUE(form->DBEdit20->isEnabled());
    type(form->DBEdit20, u"123"_s);
    type(form->DBEVALOR, u"99,00"_s);
    {
        ScriptedDialogs answers{Answer::No};
        form->BTNINCLUIRClick();
    }
    // Answering No drops the typed 99,00, and the saved row keeps its 10,01. The alteration has to
    // be started again for the next attempt.
    EXPECT_EQ(toCurrency(rows().rows[1][2]), Currency::fromScaled(1001, 2));
    key(form->DBGrid3, Qt::Key_A);
    type(form->DBEdit20, u"123"_s);
    // Calling the button's handler directly moves no focus, so the test itself leaves the document
    // field before saving.
    moveTo(form->DBEdit3);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->BTNINCLUIRClick();
    }
    EXPECT_EQ(rows().rows[1][6].toInt(), 123);

    // Deleting asks, and the total follows.
    {
        ScriptedDialogs answers{Answer::No};
        form->btnexcluirClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir esses dados de pagamento?"_s});
    }
    EXPECT_EQ(rows().rows.size(), 2);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluirClick();
    }
    EXPECT_EQ(rows().rows.size(), 1);
    // With the row of 10,01 gone, the total is back to the first instalment of 20,00.
    EXPECT_EQ(form->label40->text(), u"20,00"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->BTNINCLUIR);

    // Enter in the grid leaves the panel for the down payment only when set so.
    gEnterTelaPg = u"N"_s;
    key(form->DBGrid3, Qt::Key_Return);
    EXPECT_TRUE(form->Panel1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->DBGrid3);
    gEnterTelaPg = u"S"_s;
    key(form->DBGrid3, Qt::Key_Return);
    EXPECT_FALSE(form->Panel1->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->DBEdit22);
}

TEST_F(KeyboardQuote, SaleEntryOfKeyboardShopsOpensTheScreenAndItsReceivables) {
    postItem(u"10"_s, Currency(2));
    key(form->editbar, Qt::Key_F11);
    EXPECT_TRUE(form->GroupBox6->isEnabled());
    EXPECT_EQ(form->lbltotal->text(), u"20,00 "_s);
    saveScreenshot(*form, u"frmbalcao1"_s);
    form->showPanel1(16);
    saveScreenshot(*form, u"frmbalcao1_panel1"_s);
    // The receipts move the customer row to the account they show; the
    // document reads its own customer again.
    setClient(Client);
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (77, 'OUTRA CONTA')"_s);
    StandInScreen payments(u"Tfrmpgto"_s);
    // While the receipts screen is shown it moves the shared customer dataset to account 77, as
    // looking at another account would. The document is expected to be back on its own customer
    // once BitBtn1Click returns.
    payments.onShow([](Form&) { dmvend->tblcliente->reopen({{u"cli"_s, 77}}); });
    form->BitBtn1Click();
    EXPECT_EQ(payments.timesOpened(), 1);
    EXPECT_EQ(dmvend->tblcliente->fieldByName(u"CLI_CODIGO"_s).asInteger(), Client);
    gTipoLoja = u"COMPA_CALHA"_s;
    // Takes the place of the screen under the name openSaleScreen asks for, so the test sees which
    // screen this type of shop opens without building a second real one.
    StandInScreen screen(u"Tfrmbalcao1"_s);
    openSaleScreen();
    EXPECT_EQ(screen.timesOpened(), 1);
}

}  // namespace
