/*
 * Drives the reseller and furniture quote screens through focus moves, keys, clicks and a few
 * direct handler calls, then compares the tables, the open datasets and the focus with what is
 * expected. A test opens a variant, begins a document or recalls a stored one, adds lines and goes
 * on to the closing fields. Dialog answers are scripted before the step that asks, because the
 * question comes up inside that step. Globals such as gTipoLoja and gExtReceb are set before the
 * screen is opened. Tests whose rows would break a bookkeeping invariant name the exemption at
 * their start.
 */
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/loggedinowner.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"
#include "platform/ui/screens.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/frmorcares3.h"
#include "sales/orders/quoteclosing.h"
#include "sales/orders/registration.h"
#include "sales/orders/tests/quotescreenfixture.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class QuoteScreenTest : public QuoteScreenFixture {};

TEST_F(QuoteScreenTest, FocusMovesRunTheLeaveHandlers) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    open(QuoteVariant::Reseller);
    const int number = newDocument();
    EXPECT_GT(number, 0);
    // The header is stored as soon as the document has its number, before any line exists.
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, number), 1);
}

TEST_F(QuoteScreenTest, DocumentsByTheCompanyFieldOverBothVariants) {
    // The furniture screen keeps an abandoned header, and the last one is left in entry.
    exemptFromBooks(Invariant::OrphanRows);

    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        // A step of 0 reads the Firebird generator without advancing it, so taking this reading
        // does not use up a document number.
        const qint64 before = db->value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toLongLong();
        // The exit handler is told which control takes the focus. Going to one of these three
        // buttons must not begin a document, so the generator has to stand where it was.
        for (QPushButton* button : {form->btnsair, form->BitBtn3, form->btnprocurar}) {
            moveTo(form->dblempresa);
            form->dblempresaExit(button);
        }
        EXPECT_EQ(db->value(u"select gen_id(orcamento_id, 0) from rdb$database"_s).toLongLong(), before);
        const int first = newDocument();
        const int second = newDocument();
        // Consecutive numbers show that beginning a document draws just one from the generator.
        EXPECT_EQ(second, first + 1);
        // The nameless header of the first went when the field was entered again (resellers only).
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, first),
                  form->policy().deletesAbandonedHeader ? 0 : 1);
    }
}

TEST_F(QuoteScreenTest, AnAbandonedHeaderGoesWithItsLinesButARecalledOneStays) {
    // The recalled document is written by hand, without lines.
    exemptFromBooks(Invariant::OrphanRows);

    open(QuoteVariant::Reseller);
    const int number = documentWithALine();
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 1);
    // Entering the company field again abandons the document begun here; its line must go with the
    // header, or it would be left without a parent.
    moveTo(form->dblempresa);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, number), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 0);

    // No line is added, so the header alone is what has to survive.
    storeDocument(40, 0, Client, OnAccount, u"O"_s, {});
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([](Form&) {
        NumeroOrcamento = 40;
        EmpresaOrcamento = 1;
    });
    form->btnprocurarClick();
    EXPECT_EQ(browser.timesOpened(), 1);
    // The same focus move that deleted the begun document above: what differs is only that this
    // one was recalled.
    moveTo(form->dblempresa);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 40), 1);
}

// A document begun here and left with lines typed (Esc mid-entry): leaving
// asks; "Não" stays on it, "Sim" takes it away whole, header and lines. A
// document with no line goes unasked.
TEST_F(QuoteScreenTest, LeavingADocumentWithLinesAsksAndDiscardsItWhole) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = documentWithALine();
        moveTo(form->editbar);
        {
            // Each script lives in its own block, so the No is used up and its object gone before
            // the Yes is scripted.
            ScriptedDialogs answers{Answer::No};
            QTest::keyClick(form->editbar, Qt::Key_Escape);
            EXPECT_EQ(answers.texts().size(), 1u);
        }
        EXPECT_TRUE(form->isVisible());
        // Staying must cost nothing: the posted line is still stored after the No.
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 1);
        {
            ScriptedDialogs answers{Answer::Yes};
            QTest::keyClick(form->editbar, Qt::Key_Escape);
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, number), 0);
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 0);

        // Second half, a document without lines, opened afresh because the Yes closed the screen.
        open(variant);
        const int empty = newDocument();
        moveTo(form->editbar);
        // No answer is scripted since no question is expected. The empty header still goes, on the
        // furniture screen too, although that one keeps a header abandoned through the company
        // field.
        ScriptedDialogs none;
        QTest::keyClick(form->editbar, Qt::Key_Escape);
        EXPECT_FALSE(form->isVisible());
        EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, empty), 0);
    }
}

// Enter on an empty code looks for no product: no question to register one,
// and the code box keeps the keys.
TEST_F(QuoteScreenTest, AnEmptyCodeLooksForNoProduct) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = newDocument();
        moveTo(form->editbar);
        ScriptedDialogs none;
        // The lookup runs when the code box is left, so the focus has to be there before moving on
        // to the control that opens a line.
        form->editbar->setFocus();
        moveTo(lineTrigger());
        // On failure the texts of the unexpected dialogs are printed, which tells at once which
        // question came up.
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
        EXPECT_EQ(QApplication::focusWidget(), form->editbar);
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 0);
    }
}

TEST_F(QuoteScreenTest, AMissingLabelFileIsWrittenByTheResellerScreen) {
    const QString path = gPastaSistema + u"confetq.ini"_s;
    // A file left by an earlier run would hide whether the screen writes one, so it is removed
    // first.
    QFile::remove(path);
    // The furniture screen goes first: once the reseller screen has written the file, its absence
    // could no longer be checked.
    open(QuoteVariant::Furniture);
    EXPECT_FALSE(QFile::exists(path));
    open(QuoteVariant::Reseller);
    QFile file(path);
    // Opened without text mode, so the carriage returns reach the comparison unchanged and the
    // line endings are checked as well.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(),
              QByteArray("[Dados]\r\nPorta=\\\\127.0.0.1\\ARGOX\r\nDPI=0\r\nFonte=2\r\nAvanco=600\r\nImppedido=1\r\n"));
    // The printer setting matches the Imppedido=1 just written, so the first opening already works
    // with the defaults.
    EXPECT_EQ(form->ImpressoraPedido, 1);
}

TEST_F(QuoteScreenTest, RecallOverBothVariants) {
    // Receivables written by hand, outside the balance row, some for quotes. The documents move no stock.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::ReceivableOfGoneDocument);
    exemptFromBooks(Invariant::Stock);

    // One stored document and how its recall should go. A pedido of 0 makes it a quote, other
    // values a closed order that has to be reversed before it can be edited.
    struct Case {
        const char* name;
        QuoteVariant variant;
        int pedido;
        int formaPg;
        const char* extReceb;
        int client;
        bool partlyPaid;
        // Answers in the order the dialogs come up: none for a quote, a lone Ok for a user without
        // rights, a Yes for a reversal that goes through, and Yes then Ok when money received
        // stops it after the question.
        std::vector<ScriptedAnswer> answers;
        // True when the receivable is deleted and the stock returned; false when both must stay as
        // they were.
        bool reversed;
    };
    const QString question = u"Esta venda já foi confirmada, deseja realmente estorná-la?"_s;
    const Case cases[] = {
        {"quote", QuoteVariant::Reseller, 0, OnAccount, "N", Client, false, {}, false},
        {"conditional order", QuoteVariant::Reseller, 9, Conditional, "S", Client, false, {Answer::Yes}, true},
        {"order without rights", QuoteVariant::Reseller, 9, OnAccount, "S", Client, false, {Answer::Ok}, false},
        {"paid, N", QuoteVariant::Reseller, 9, Conditional, "N", Client, true, {Answer::Yes, Answer::Ok}, false},
        // Money received is never deleted, whatever EXTRECEB lets through.
        {"paid, N, client 1", QuoteVariant::Reseller, 9, Conditional, "N", 1, true, {Answer::Yes, Answer::Ok}, false},
        {"furniture quote", QuoteVariant::Furniture, 0, OnAccount, "N", Client, false, {}, false},
        {"furniture order", QuoteVariant::Furniture, 9, OnAccount, "S", Client, false, {Answer::Yes}, true},
        {"furniture paid, S",
         QuoteVariant::Furniture,
         9,
         OnAccount,
         "S",
         Client,
         true,
         {Answer::Yes, Answer::Ok},
         false},
        {"furniture paid, N, client 1",
         QuoteVariant::Furniture,
         9,
         OnAccount,
         "N",
         1,
         true,
         {Answer::Yes, Answer::Ok},
         false},
    };
    int number = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh number for each case, because the documents of earlier cases stay in the tables.
        ++number;
        gExtReceb = QString::fromLatin1(c.extReceb);
        storeDocument(number, c.pedido, c.client, c.formaPg);
        // The lines are numbered 7 and 3 on purpose: recalling a quote must renumber them 1 and 2,
        // which the end of the loop checks.
        addLine(number, Plain, 7, 2);
        addLine(number, NoStockGroup, 3, 1);
        addReceivable(number, number, Currency(100), c.partlyPaid ? Currency(30) : Currency());
        // Read after the rows are written and before the recall, so any difference comes from the
        // recall alone.
        const Currency stockBefore = stock(Plain);
        open(c.variant);
        ScriptedDialogs answers;
        for (const ScriptedAnswer& answer : c.answers) answers.add(answer);
        recall(number);
        // One refusal, naming the entry paid.
        if (c.partlyPaid) {
            // The refusal is the second dialog, after the question. value() gives an empty string
            // if it did not come, so the comparison fails cleanly instead of reading past the
            // list.
            EXPECT_EQ(answers.texts().value(1),
                      u"Este pedido tem recebimentos que não podem ser apagados:\n"
                      "Lcto %1, venc. %2, valor 100,00, pago 30,00\n"
                      "Estorne esses recebimentos antes de continuar."_s
                          .arg(count(u"select ctr_lcto from receber where orc_numero = :orca"_s, number))
                          .arg(shopToday().addDays(30).toString(u"dd/MM/yyyy"_s)))
                << answers.texts().value(1).toStdString();
        }
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), c.reversed ? 0 : 1);
        // A reversal gives back the 2 pieces of the Plain line; a refused one, or a plain quote,
        // leaves the stock alone.
        EXPECT_EQ(stock(Plain), c.reversed ? stockBefore + Currency(2) : stockBefore);
        if (c.pedido == 0) {
            const ResultSet lines = db->query(
                u"select ite_item from itensorca where orc_numero = :orca "
                "order by ite_item"_s,
                {{u"orca"_s, number}});
            ASSERT_EQ(lines.rows.size(), 2);
            EXPECT_EQ(lines.rows[0][0].toInt(), 1);
            EXPECT_EQ(lines.rows[1][0].toInt(), 2);
            // A recalled quote can still be turned into an order.
            EXPECT_TRUE(form->btnpedido->isEnabled());
        }
    }
}

// The down payment an order's closing took, settled at once, is money of the
// shift that took it: whatever EXTRECEB says, the reversal is refused naming
// it, and the order stays closed with its payment lines and receivables.
TEST_F(QuoteScreenTest, ADownPaymentTakenAtTheClosingKeepsTheOrder) {
    // The documents are written by hand, moving no stock.
    exemptFromBooks(Invariant::Stock);

    int number = 150;
    for (const QuoteVariant variant : variants) {
        for (const char* extReceb : {"S", "N"}) {
            SCOPED_TRACE(std::to_string(int(variant)) + extReceb);
            ++number;
            // Set before the screen opens, and tried with both values because neither may let the
            // reversal through.
            gExtReceb = QString::fromLatin1(extReceb);
            // The reseller screen lets a user without rights reverse only a conditional sale.
            const int form = variant == QuoteVariant::Reseller ? Conditional : OnAccount;
            storeDocument(number, 9, Client, form);
            addLine(number, Plain, 1, 2);
            // A sale of 100: instalment 0 is the down payment of 20 in cash, instalment 1 the
            // other 80 a month later.
            writeInstalments(*db, 1, number,
                             {{0, shopToday(), Currency(20), Cash, u"ENTRADA"_s},
                              {1, shopToday().addMonths(1), Currency(80), form, u"PRAZO"_s}});
            writePaymentLines(*db, 1, number, form, readInstalments(*db, 1, number), Cash);
            // The receivables mirror the instalments: 20 fully paid and 80 with nothing received,
            // so only the first can block the reversal.
            addReceivable(number, number, Currency(20), Currency(20));
            addReceivable(number, number, Currency(80), Currency());
            // Turns the paid entry into the closing's down payment: order 0, due and settled
            // today. It is picked by its credit of 20, which the open entry does not have.
            db->execute(u"update receber set ctr_ordem = 0, ctr_pgto = cast(shop_now() as date), ctr_vencto = cast(shop_now() as date) "
                        "where orc_numero = :orca and ctr_credito = 20"_s,
                        {{u"orca"_s, number}});
            const int downPayment =
                count(u"select ctr_lcto from receber where orc_numero = :orca and ctr_credito = 20"_s, number);
            const Currency stockBefore = stock(Plain);
            open(variant);
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            recall(number);
            // Fatal on purpose: at(1) below needs both dialogs to have come up.
            ASSERT_EQ(answers.texts().size(), 2);
            EXPECT_EQ(answers.texts().at(1),
                      u"Este pedido tem recebimentos que não podem ser apagados:\n"
                      "Lcto %1, venc. %2, valor 20,00, pago 20,00\n"
                      "Estorne esses recebimentos antes de continuar."_s.arg(downPayment)
                          .arg(shopToday().toString(u"dd/MM/yyyy"_s)))
                << answers.texts().at(1).toStdString();
            // The order number, both receivables, the 20 received, the payment lines and the stock
            // are checked one after the other, so a reversal that stopped halfway would show.
            EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 9);
            EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 2);
            EXPECT_EQ(column(u"select sum(ctr_credito) from receber where orc_numero = :orca"_s, number), Currency(20));
            EXPECT_EQ(column(u"select opg_real from orcapg where orc_numero = :orca and opg_ordem = 0 "
                             "and fpg_codigo = 1"_s,
                             number),
                      Currency(20));
            EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = :orca"_s, number), 2);
            EXPECT_EQ(stock(Plain), stockBefore);
        }
    }
}

// A document whose receivable a customer paid on in part, then whole, or
// that holds the down payment a closing took: "Sim" to replacing its
// receivables at "Pedido" is refused naming it, and nothing of the closing
// is written.
TEST_F(QuoteScreenTest, ClosingNeverReplacesReceivablesWithMoneyReceived) {
    int number = 200;
    for (const QuoteVariant variant : variants) {
        // Three kinds of money received: 30 of 100, the whole 100, and the whole 100 as a down
        // payment. The last two differ only in ctr_ordem.
        for (const auto& [paid, downPayment] : {std::pair{30, false}, {100, false}, {100, true}}) {
            SCOPED_TRACE(std::to_string(int(variant)) + " " + std::to_string(paid) + (downPayment ? " down" : ""));
            ++number;
            storeDocument(number, 0, Client, OnAccount);
            addLine(number, Plain, 1, 2, Currency(50));
            writeInstalments(*db, 1, number,
                             {{1, shopToday().addMonths(1), Currency(100), OnAccount, u"PRAZO"_s}});
            addReceivable(number, number, Currency(100), Currency(paid));
            // The due date is fixed so that the expected message can be written out. An order of 0
            // marks the down payment; otherwise it is left null.
            db->execute(u"update receber set ctr_pgto = cast(shop_now() as date), ctr_vencto = '2027-03-10', ctr_ordem = :ordem "
                        "where orc_numero = :orca"_s,
                        {{u"orca"_s, number}, {u"ordem"_s, downPayment ? QVariant(0) : QVariant()}});
            const int lcto = count(u"select ctr_lcto from receber where orc_numero = :orca"_s, number);
            const Currency stockBefore = stock(Plain);
            open(variant);
            // Recalled before any answer is scripted: the document is still a quote, so recalling
            // it asks nothing and both answers are kept for the closing.
            recall(number);
            ScriptedDialogs answers{Answer::Yes, Answer::Ok};
            form->btnpedidoClick();
            ASSERT_EQ(answers.texts().size(), 2);
            EXPECT_TRUE(answers.texts().at(0).startsWith(u"Os pagamentos já foram lançados anteriormente"_s));
            EXPECT_EQ(answers.texts().at(1),
                      u"Este pedido tem recebimentos que não podem ser apagados:\n"
                      "Lcto %1, venc. 10/03/2027, valor 100,00, pago %2,00\n"
                      "Estorne esses recebimentos antes de continuar."_s.arg(lcto)
                          .arg(paid));
            // Still 0, so no order number was given out: the refusal comes before the document is
            // turned into an order.
            EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, number), 0);
            EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, number), 1);
            EXPECT_EQ(stock(Plain), stockBefore);
        }
    }
}

TEST_F(QuoteScreenTest, LinesArePricedTaxedAndTotalledOverBothVariants) {
    // The full reduction takes the ICMS base to zero, so the 18 % rate yields nothing, while IPI
    // does not depend on that base and is still charged.
    db->execute(u"update produtos set aliquota = 18, reducao = 100, ipi = 5 where pro_codigo = :pro"_s,
                {{u"pro"_s, Plain}});
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = newDocument();
        enterProduct(u"10"_s);
        EXPECT_EQ(form->PrecoProduto, Currency(12));  // PRPRAZO
        // The typed price replaces the proposed 12. 3 x 1,3333 is 3,9999, stored as 4,00.
        postLine(Currency(3), *Currency::parse(u"1,3333"));
        const ResultSet line = db->query(
            u"select ite_total, ite_baseicms, ite_icms, ite_item, ite_ipi, ite_aliqipi from itensorca "
            "where orc_numero = :orca"_s,
            {{u"orca"_s, number}});
        ASSERT_EQ(line.rows.size(), 1);
        EXPECT_EQ(toCurrency(line.rows[0][0]), Currency(4));  // 3,9999 to the cent
        EXPECT_EQ(toCurrency(line.rows[0][1]), Currency());
        EXPECT_EQ(toCurrency(line.rows[0][2]), Currency());
        EXPECT_EQ(line.rows[0][3].toInt(), 1);
        EXPECT_EQ(toCurrency(line.rows[0][4]), *Currency::parse(u"0,2"));  // 4,00 at 5 %, with its rate
        EXPECT_EQ(toCurrency(line.rows[0][5]), Currency(5));
        // The header total is the goods alone; the 0,20 of IPI is kept on the line and not added
        // here.
        EXPECT_EQ(dmvend->tblorca->fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(4));
    }
}

// "Excluir Item" of the furniture screen asks as Del does on the reseller's.
TEST_F(QuoteScreenTest, DeletingALineAsksFirst) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        open(variant);
        const int number = newDocument();
        for (int line = 0; line < 2; ++line) {
            enterProduct(u"10"_s);
            postLine(Currency(1), Currency(10));
        }
        // Counts in the table at each call, so it shows what was really deleted and not what the
        // grid displays.
        const auto lines = [&] { return count(u"select count(*) from itensorca where orc_numero = :orca"_s, number); };
        ASSERT_EQ(lines(), 2);
        // Deletes the way each screen offers: the Del key in the reseller's grid, or a click on
        // the first row and then the button on the furniture screen. A failed ASSERT in here
        // leaves only the lambda, not the test.
        const auto deleteSelected = [&] {
            if (variant == QuoteVariant::Reseller) {
                moveTo(form->dbgitens);
                QTest::keyClick(form->dbgitens, Qt::Key_Delete);
                return;
            }
            const QModelIndex first = form->dbgitens->model()->index(0, 0);
            // visualRect is in viewport coordinates, so the click goes to the viewport and not to
            // the grid itself.
            QTest::mouseClick(form->dbgitens->viewport(), Qt::LeftButton, {},
                              form->dbgitens->visualRect(first).center());
            ASSERT_TRUE(form->btnexcluit->isEnabled());
            QTest::mouseClick(form->btnexcluit, Qt::LeftButton);
        };
        {
            ScriptedDialogs answers{Answer::No};
            deleteSelected();
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja excluir o produto selecionado desta venda?"_s});
        }
        // The No must leave both lines stored, or the single line expected after the Yes would
        // prove nothing.
        EXPECT_EQ(lines(), 2);
        {
            ScriptedDialogs answers{Answer::Yes};
            deleteSelected();
        }
        EXPECT_EQ(lines(), 1);
        // One of two lines of 10 is gone, and the header total has followed from 20 to 10.
        EXPECT_EQ(dmvend->tblorca->fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(10));
        EXPECT_EQ(QApplication::focusWidget(), form->editbar);
    }
}

// The code box keeps the last code, so one more Tab opens an empty line: Del
// on it drops that line and leaves the one posted before it.
TEST_F(QuoteScreenTest, DeletingTheLineBeingTypedLeavesThePostedOne) {
    for (const QuoteVariant variant : variants) {
        SCOPED_TRACE(int(variant));
        // A new line of the reseller's screen starts in its description, the list still at hand.
        gTipoLoja = variant == QuoteVariant::Reseller ? u"RECO"_s : u"MADE"_s;
        open(variant);
        // Leaves one posted line worth 20, the total that must still stand at the end.
        const int number = documentWithALine();
        if (variant == QuoteVariant::Furniture) {
            // The posted line clicked: its code goes back into the code box.
            const QModelIndex first = form->dbgitens->model()->index(0, 0);
            QTest::mouseClick(form->dbgitens->viewport(), Qt::LeftButton, {},
                              form->dbgitens->visualRect(first).center());
        } else {
            moveTo(form->editbar);
        }
        ASSERT_EQ(form->editbar->text(), u"10"_s);
        // Leaving the code box with the old code still in it opens another line, though the user
        // typed nothing.
        moveTo(lineTrigger());
        // The rest depends on this state: without a line in entry, Del would act on the posted
        // one.
        ASSERT_EQ(dmvend->tblitensorca->state(), Dataset::State::Insert);
        ScriptedDialogs answers{Answer::Yes};
        if (variant == QuoteVariant::Reseller) {
            moveTo(form->dbgitens);
            QTest::keyClick(form->dbgitens, Qt::Key_Delete);
        } else {
            ASSERT_TRUE(form->btnexcluit->isEnabled());
            QTest::mouseClick(form->btnexcluit, Qt::LeftButton);
        }
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 1);
        // The dropped line leaves the dataset browsing, with the posted one as its single record.
        EXPECT_EQ(dmvend->tblitensorca->state(), Dataset::State::Browse);
        EXPECT_EQ(dmvend->tblitensorca->recordCount(), 1);
        EXPECT_EQ(dmvend->tblorca->fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(20));
        // The total shown on the screen has to agree with the header field, not only with the
        // table.
        EXPECT_EQ(form->CurrencyEdit1->value(), Currency(20));
    }
}

TEST_F(QuoteScreenTest, ACashPriceFormProposesThePrice) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    // Sets up the chain the price depends on: the client's usual payment form, and that form
    // marked V for the cash price.
    db->execute(u"update formapg set fpg_preco = 'V' where fpg_codigo = :fpg"_s, {{u"fpg"_s, OnAccount}});
    db->execute(u"update cliente set fpg_formapg = :fpg where cli_codigo = :cli"_s,
                {{u"fpg"_s, OnAccount}, {u"cli"_s, Client}});
    open(QuoteVariant::Reseller);
    newDocument();
    moveTo(form->dbecliente);
    typeClient(Client);
    // Leaving the client field is what runs its handler, so the product is entered only after this
    // move.
    moveTo(form->dbenome);
    enterProduct(u"10"_s);
    // 10 is the cash price; without the client's payment form the same product proposes 12.
    EXPECT_EQ(form->PrecoProduto, Currency(10));
}

TEST_F(QuoteScreenTest, TheClientsItemLimitForcesTheClosingStep) {
    // The client's item limit is read from this text column, here three lines.
    db->execute(u"update cliente set cli_ip = '3' where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    open(QuoteVariant::Reseller);
    const int number = newDocument();
    moveTo(form->dbecliente);
    typeClient(Client);
    moveTo(form->dbenome);
    // Four lines against a limit of three: the fourth must still be accepted, with Tag at 0 before
    // each is posted.
    for (int line = 1; line <= 4; ++line) {
        enterProduct(u"10"_s);
        ASSERT_EQ(form->Tag, 0) << line;
        postLine(Currency(1), Currency(10));
        ASSERT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), line);
    }
    // The limit acts when the code box is entered, so the focus goes away to the grid and comes
    // back.
    moveTo(form->dbgitens);
    moveTo(form->editbar);
    // More lines than allowed: straight to the closing, which adds no line.
    EXPECT_EQ(QApplication::focusWidget(), form->CurrencyEdit2);
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(40));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 4);
}

// On both quote screens a unit price typed below zero (by the owner, whom
// the reseller's screen lets type over the price it proposes) is refused
// where it was typed, with the focus back there and no line posted; typed
// right, the line posts with it.
TEST_F(QuoteScreenTest, AUnitPriceBelowZeroIsRefusedWhereTyped) {
    // Kept for the whole test, since the reseller screen lets only some users type over the
    // proposed price.
    const LoggedInOwner owner;
    for (QuoteVariant variant : variants) {
        open(variant);
        SCOPED_TRACE(form->metaObject()->className());
        // Key events and hasFocus() depend on the window being active, so the test waits for that
        // before typing.
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        const int number = newDocument();
        enterProduct(u"10"_s);
        moveTo(form->dbeqtd);
        form->dbeqtd->selectAll();
        QTest::keyClicks(form->dbeqtd, u"2"_s);
        moveTo(form->dbeunit);
        form->dbeunit->selectAll();
        QTest::keyClicks(form->dbeunit, u"-5"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            // Tab leaves the price, which on a good value would post the line; the script has to
            // be in place by then because the refusal opens at once.
            QTest::keyClick(form->dbeunit, Qt::Key_Tab);
            EXPECT_EQ(answers.texts(), QStringList{u"O valor em Unitário não pode ser negativo."_s});
        }
        EXPECT_TRUE(form->dbeunit->hasFocus());
        EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, number), 0);
        // Typed over the refused text, with no dialog expected: the document and the quantity of 2
        // are still in entry, so correcting the price is enough.
        form->dbeunit->selectAll();
        QTest::keyClicks(form->dbeunit, u"5"_s);
        QTest::keyClick(form->dbeunit, Qt::Key_Tab);
        // With a single line the sum is its price, so 5 shows both that the line was posted and
        // that the refused -5 left nothing behind.
        EXPECT_EQ(column(u"select sum(ite_unitario) from itensorca where orc_numero = :orca"_s, number), Currency(5));
    }
}

TEST_F(QuoteScreenTest, AnEmptyLastPricesPanelSetsZero) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    open(QuoteVariant::Reseller);
    newDocument();
    enterProduct(u"10"_s);
    static_cast<AmountEdit*>(form->dbeqtd)->setValue(Currency(1));
    // The quantity is put in the field as well as in the editor, so the line's data holds it
    // whether or not the editor has passed it on.
    dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).setValue(Currency(1));
    moveTo(form->dbeunit);
    form->showLastPrices();
    EXPECT_TRUE(form->Panel6->isVisible());
    // With no earlier price to choose, accepting closes the panel and puts zero in the unit price,
    // replacing the one proposed for the product.
    form->lastPriceChosen(true);
    EXPECT_FALSE(form->Panel6->isVisible());
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_UNITARIO"_s).asCurrency(), Currency());
}

TEST_F(QuoteScreenTest, FurnitureSizeAndFitting) {
    // The screen is left with its document in entry, its header before its lines.
    exemptFromBooks(Invariant::OrphanRows);

    open(QuoteVariant::Furniture);
    newDocument();
    enterProduct(u"10"_s);
    Dataset& line = *dmvend->tblitensorca;
    // Values go straight into the dataset and the exit handlers are called by hand, so the test
    // covers the calculation and not the typing.
    line.fieldByName(u"ITE_ALTURA"_s).setValue(Currency(2));
    form->DBEdit6Exit();
    // A size of 2 on a price of 10 gives 20.
    EXPECT_EQ(line.fieldByName(u"ITE_UNITARIO"_s).asCurrency(), Currency(20));
    // The fitting is a percentage of the sized price: 10 % of 20 adds 2, making 22, so the size
    // has to be worked out first.
    line.fieldByName(u"ITE_ACRESCIMO"_s).setValue(Currency(10));
    form->DBEdit7Exit();
    form->DBEdit8Exit();
    EXPECT_EQ(line.fieldByName(u"ITE_UNITARIO"_s).asCurrency(), Currency(22));
    EXPECT_EQ(line.fieldByName(u"PRO_DESCRICAO"_s).asString(), u"PRODUTO 10 APARELHADO");
}

TEST_F(QuoteScreenTest, ARefusedClientKeepsTheFocus) {
    // The screen is left with its document in entry; the balance row is written by hand, for receivables the test does not write.
    exemptFromBooks(Invariant::OrphanRows);
    exemptFromBooks(Invariant::CustomerBalance);

    // Limit and balance are both 1000: reaching the limit is already enough for a refusal.
    db->execute(u"update cliente set cli_limite = 1000 where cli_codigo = :cli"_s, {{u"cli"_s, Client}});
    db->execute(u"insert into saldocli (cli_codigo, saldo) values (:cli, 1000)"_s, {{u"cli"_s, Client}});
    open(QuoteVariant::Reseller);
    newDocument();
    moveTo(form->dbecliente);
    typeClient(Client);
    // Scripted only now because the check runs when the client field is left, not while the code
    // is typed.
    ScriptedDialogs answers{Answer::Ok};
    moveTo(form->dbenome);
    EXPECT_EQ(answers.texts(), QStringList{u"Saldo insuficiente, procurar a administração!"_s});
    EXPECT_EQ(QApplication::focusWidget(), form->dbecliente);
    // The client's name is filled in although the client was refused; only the focus is held back.
    EXPECT_EQ(dmvend->tblorca->fieldByName(u"ORC_NOME"_s).asString(), u"MARIA DA SILVA");
}

TEST_F(QuoteScreenTest, DiscountAndFreight) {
    open(QuoteVariant::Reseller);
    newDocument();
    enterProduct(u"10"_s);
    // 4 x 50 gives goods of 200, the base for the figures that follow.
    postLine(Currency(4), Currency(50));
    moveTo(form->editbar);
    form->closingStep();
    Dataset& header = *dmvend->tblorca;
    // 10 % of 200 becomes a discount of 20 once the percent field is left.
    form->CurrencyEdit2->setValue(Currency(10));
    moveTo(form->dbedesconto);
    EXPECT_EQ(header.fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency(20));
    moveTo(form->DBEdit5);
    header.fieldByName(u"ONF_VALORFRETE"_s).setValue(Currency(15));
    moveTo(form->DBEdit16);
    // 200 less 20 plus 15 of freight is 195, worked out when the freight field is left.
    EXPECT_EQ(header.fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency(195));
    EXPECT_EQ(form->Label40->text(), u"195,00");
    EXPECT_EQ(header.fieldByName(u"ORC_DATA"_s).asDate(), shopToday());
    // A percent typed after a value leaves the value.
    moveTo(form->CurrencyEdit2);
    // 50 % would be 100 if it were applied; the discount already there must stay at 20.
    form->CurrencyEdit2->setValue(Currency(50));
    moveTo(form->dbedesconto);
    EXPECT_EQ(header.fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency(20));
}

// Items of 50,00: a discount above them, or below 0, is refused where typed
// on both screens, and nothing negative reaches the document.
TEST_F(QuoteScreenTest, ADiscountBeyondTheGoodsIsRefusedWhereTyped) {
    for (QuoteVariant variant : {QuoteVariant::Reseller, QuoteVariant::Furniture}) {
        SCOPED_TRACE(variant == QuoteVariant::Reseller ? "reseller" : "furniture");
        open(variant);
        newDocument();
        enterProduct(u"10"_s);
        postLine(Currency(1), Currency(50));
        moveTo(form->editbar);
        form->closingStep();
        Dataset& header = *dmvend->tblorca;
        // One value on each side of the permitted range of 0,00 to 50,00.
        for (const char* typed : {"60,00", "-5,00"}) {
            SCOPED_TRACE(typed);
            moveTo(form->dbedesconto);
            // Selecting first makes the keys replace what is there; on the second round that is
            // the refused 60,00.
            form->dbedesconto->selectAll();
            QTest::keyClicks(form->dbedesconto, QString::fromLatin1(typed));
            ScriptedDialogs answers{Answer::Ok};
            moveTo(form->DBEdit5);
            EXPECT_EQ(answers.texts(), QStringList{u"O desconto deve ficar entre 0,00 e o total dos produtos (50,00)!"_s});
            EXPECT_EQ(QApplication::focusWidget(), form->dbedesconto);
            // The focus alone is not enough: the refused amount must not have reached the header
            // either.
            EXPECT_EQ(header.fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency());
        }
        // A percent above 100 is refused as well.
        moveTo(form->CurrencyEdit2);
        form->CurrencyEdit2->selectAll();
        QTest::keyClicks(form->CurrencyEdit2, u"120"_s);
        {
            ScriptedDialogs answers{Answer::Ok};
            // The percent is checked on leaving its field, before it is turned into an amount, so
            // the message speaks of 100 % and not of the goods.
            moveTo(form->dbedesconto);
            EXPECT_EQ(answers.texts(), QStringList{u"O desconto deve ficar entre 0 e 100%!"_s});
        }
        EXPECT_EQ(header.fieldByName(u"ORC_DESCONTO"_s).asCurrency(), Currency());
        // The whole of the goods leaves 0,00 to pay.
        moveTo(form->dbedesconto);
        form->dbedesconto->selectAll();
        // The upper bound itself is allowed: 50,00 off goods of 50,00 is accepted and the total
        // becomes zero.
        QTest::keyClicks(form->dbedesconto, u"50,00"_s);
        moveTo(form->DBEdit5);
        EXPECT_EQ(header.fieldByName(u"ONF_TOTAL"_s).asCurrency(), Currency());
    }
}

TEST_F(QuoteScreenTest, ScreenKeys) {
    open(QuoteVariant::Reseller);
    // Stands in for the browser that F4 opens, so the key can be tested without the real screen.
    StandInScreen browser(u"Tfrmedorca"_s);
    QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
    // The handler reports the key as dealt with, and gPro is set along with the opening of the
    // browser.
    EXPECT_TRUE(form->FormKeyDown(f4));
    EXPECT_EQ(gPro, u"COND");
    EXPECT_EQ(browser.timesOpened(), 1);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    // The panel of last prices takes precedence over closing: with it shown the same Esc leaves
    // the screen open, and once it is hidden Esc closes it.
    form->Panel6->show();
    form->FormKeyDown(esc);
    EXPECT_TRUE(form->isVisible());  // not while the last prices are shown
    form->Panel6->hide();
    form->FormKeyDown(esc);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(QuoteScreenTest, SaleEntryOpensTheScreenOfTheStoreType) {
    // RECO and DISTRO share the reseller screen; only MADE leads to the furniture one.
    for (const char* type : {"RECO", "DISTRO", "MADE"}) {
        gTipoLoja = QString::fromLatin1(type);
        const QString screen = gTipoLoja == u"MADE" ? u"Tfrmorcares3"_s : u"Tfrmorcares"_s;
        ASSERT_TRUE(isScreenRegistered(screen));
        // Made anew for each store type, so the count of openings starts again from zero.
        StandInScreen standIn(screen);
        openSaleScreen();
        EXPECT_EQ(standIn.timesOpened(), 1) << type;
    }
}

}  // namespace
