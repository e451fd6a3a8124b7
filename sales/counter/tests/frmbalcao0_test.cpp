/*
 * Drives the default counter, Tfrmbalcao0, by keys, scans and clicks, and checks what it shows,
 * what it stores and which document stays open. A test sets up ini text, globals and products,
 * opens the counter, then types as the operator does and compares widgets with table rows.
 * CounterScreen adds the reads of stored rows, and ClosedOrder builds on it with an order already
 * closed. The globals NumeroOrcamento, DocumentoAberto and ClienteBalcao carry the current sale
 * between screen and checks. ScriptedDialogs holds the answers to the messages a step should
 * raise, so it must exist before that step.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/amounts.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/registration.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Reads back what the counter stored. The item helpers look at the whole itensorca table, whatever
// the document, so a test that starts a second sale has to drop the first one's items before it
// counts.
class CounterScreen : public CounterFixture {
protected:
    // Takes the row by its zero-based place in ite_item order. A row that is not there reads as
    // -999, so it fails the comparison instead of passing for a zero amount. The column goes into
    // the SQL text because a parameter can't stand for a name.
    Currency itemValue(const QString& column, int row = 0) {
        const ResultSet rows = db->query(u"select %1 from itensorca order by ite_item"_s.arg(column));
        return rows.rows.size() > row ? valueconversion::toCurrency(rows.rows[row][0]) : Currency(-999);
    }
    // Follows NumeroOrcamento as it stands at the time of the call, so it must be called while the
    // document of interest is still the current one.
    QVariant headerValue(const QString& column) {
        return value(u"select %1 from orcamento where orc_numero = :orc"_s.arg(column), {{u"orc"_s, NumeroOrcamento}});
    }
    int items() { return count(u"select count(*) from itensorca"_s); }
    Currency stock(int product) {
        return valueconversion::toCurrency(
            value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
    }
};

// Showing.

TEST_F(CounterScreen, ShowingWithoutParecfTakesTheDefaults) {
    auto form = openCounter();
    const BalcaoSettings& s = form->settings();
    EXPECT_EQ(s.serie, u"XXX"_s);
    EXPECT_EQ(s.nItemX, u"ITEM"_s);
    EXPECT_EQ(s.cadastra, u"N"_s);
    EXPECT_EQ(s.unitNao, u"S"_s);
    EXPECT_EQ(s.conveniencia, 1);
    EXPECT_EQ(s.prDiversos, 0);
    // This setting is checked in its global, which showing the screen has to fill, while the ones
    // above are read from the form's own settings.
    EXPECT_EQ(gSatReferen, u"N"_s);
    EXPECT_FALSE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->windowTitle(), u"Vendas no Balcão"_s);
    EXPECT_TRUE(form->label1->text().startsWith(u"ANA - "_s)) << form->label1->text().toStdString();
}

TEST_F(CounterScreen, ANewDocumentTakesTheSerieAndItsFixedValues) {
    writeParecf(u"[PARAM]\nSERIE=ABC\n"_s);
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    // Stops here when no document was made, as the header reads below would then look for number
    // 0.
    ASSERT_GT(NumeroOrcamento, 0);
    EXPECT_EQ(headerValue(u"onf_serie"_s).toString(), u"ABC"_s);
    EXPECT_EQ(headerValue(u"orc_tipo"_s).toString(), u"O"_s);
    EXPECT_EQ(headerValue(u"cfo_codigo"_s).toString(), u"5102"_s);
    EXPECT_EQ(headerValue(u"orc_formapg"_s).toInt(), 1);
    EXPECT_EQ(headerValue(u"emp_codigo"_s).toInt(), 1);
    EXPECT_EQ(headerValue(u"fun_codigo"_s).toInt(), 7);
    EXPECT_EQ(headerValue(u"cli_codigo"_s).toInt(), 1);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_FALSE(form->btnsair->isEnabled());
}

TEST_F(CounterScreen, PreSaleModeTicksQuoteModeWithItsCaption) {
    writeParecf(u"[PARAM]\nPREVENDA=S\n"_s);
    auto form = openCounter();
    EXPECT_TRUE(form->CheckBox1->isChecked());
    EXPECT_EQ(form->windowTitle(), u"PRE-VENDA"_s);
}

TEST_F(CounterScreen, AShiftWithoutSalespersonShowsCaixaOnTheClock) {
    // The shift now points to code 99, and the clock label has to start with the plain caption
    // where the default test finds "ANA - ".
    db->execute(u"update caixa set cax_codigo = 99"_s);
    auto form = openCounter();
    EXPECT_TRUE(form->label1->text().startsWith(u"Caixa.... - "_s)) << form->label1->text().toStdString();
}

// Keys.

TEST_F(CounterScreen, F8SetsTheNextQuantity) {
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    // A negative quantity is accepted here and waits in QuantidadePendente for the next item. The
    // scan below shows that in manual entry it isn't put into the row, whose quantity still reads
    // zero.
    typeAndPress(*form, u"-2"_s, Qt::Key_F8);
    EXPECT_EQ(form->QuantidadePendente, Currency(-2));
    gQtdVenda = u"1"_s;  // manual entry: the exchange's quantity waits in the row
    scan(*form, u"12345"_s);
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_QUANTIDADE"_s).asCurrency(), Currency());

    // With gTela at "M" the same -2 is refused with a message, and the pending quantity goes to 1,
    // not back to its earlier value. Text that is no number leaves it at zero, shown as "00".
    gTela = u"M"_s;
    {
        ScriptedDialogs answers{Answer::Ok};
        typeAndPress(*form, u"-2"_s, Qt::Key_F8);
        EXPECT_EQ(answers.texts(), QStringList{u"Venda negativa proibida!"_s});
    }
    EXPECT_EQ(form->QuantidadePendente, Currency(1));
    typeAndPress(*form, u"abc"_s, Qt::Key_F8);
    EXPECT_EQ(form->QuantidadePendente, Currency());
    EXPECT_EQ(form->Label23->text(), u"00"_s);
}

TEST_F(CounterScreen, EscClosesOnlyWithoutADocument) {
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    press(*form, form->editbar, Qt::Key_Escape);
    // The handle tests false once its form is gone, so this stops the test before the next line
    // would use a closed screen.
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    // Ctrl+End drops the open document, after which the same Esc is free to close the screen.
    press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(DocumentoAberto, 0);
    press(*form, form->editbar, Qt::Key_Escape);
    // Closing may destroy the form or just hide it; either counts as closed.
    EXPECT_TRUE(!form || !form->isVisible());
}

// Two lines posted, a third code and Enter: the line waiting for its quantity
// is given up without a word by Esc, by Shift+Tab back to the code and by a
// click on the lines; the lines posted stay, and Del then reaches the grid.
TEST_F(CounterScreen, ALineWithoutItsQuantityIsGivenUpWithoutAWord) {
    addProduct({.code = 12345, .preco = 4});
    addProduct({.code = 22, .preco = 9});
    gQtdVenda = u"1"_s;  // the quantity typed for each line
    auto form = openCounter();
    // Types with real key events, so the screen's own key and focus handlers run, and checks that
    // Enter on the code leads to the quantity field, from which the ways of giving up start.
    const auto typeLine = [&](const QString& code) {
        form->editbar->setFocus();
        QTest::keyClicks(form->editbar, code);
        QTest::keyClick(form->editbar, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), form->dbeqtd) << code.toStdString();
    };
    for (int line = 0; line < 2; ++line) {
        typeLine(u"12345"_s);
        QTest::keyClicks(form->dbeqtd, u"1"_s);
        // Enter walks from field to field until the line is posted and the focus is back on the
        // code. The limit of five steps keeps a broken focus chain from looping for ever; the item
        // count below then fails.
        for (int step = 0; step < 5 && QApplication::focusWidget() != form->editbar; ++step)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(items(), 2);
    // An item view takes its mouse events on the viewport, and visualRect gives viewport
    // coordinates, so the click goes there and not to the grid itself.
    const auto clickTheLines = [&] {
        const QRect first = form->dbgitens->visualRect(form->dbgitens->model()->index(0, 1));
        QTest::mouseClick(form->dbgitens->viewport(), Qt::LeftButton, {}, first.center());
    };
    // The click comes last on purpose: it leaves the focus in the grid, which the check after the
    // loop and the Del key rely on. std::function lets the differing lambdas share one array.
    const std::pair<const char*, std::function<void()>> ways[] = {
        {"Esc", [&] { QTest::keyClick(form->dbeqtd, Qt::Key_Escape); }},
        {"Shift+Tab", [&] { QTest::keyClick(form->dbeqtd, Qt::Key_Backtab, Qt::ShiftModifier); }},
        {"a click on the lines", clickTheLines},
    };
    for (const auto& [way, giveUp] : ways) {
        SCOPED_TRACE(way);
        typeLine(u"22"_s);
        // Without a row really being inserted, the checks after giving up would pass without
        // proving anything.
        ASSERT_EQ(dmvend->tblitensorca->state(), Dataset::State::Insert);
        // No answer is scripted because no message may appear; one that did would show up in
        // texts().
        ScriptedDialogs none;
        giveUp();
        EXPECT_TRUE(none.texts().isEmpty()) << none.texts().join(u'|').toStdString();
        EXPECT_EQ(dmvend->tblitensorca->state(), Dataset::State::Browse);
        EXPECT_EQ(items(), 2);
        EXPECT_TRUE(form->isVisible());
    }
    EXPECT_EQ(QApplication::focusWidget(), form->dbgitens);
    QTest::keyClick(form->dbgitens, Qt::Key_Delete);
    EXPECT_TRUE(form->Panel10->isVisible()) << "Del did not reach the lines";  // the supervisor's password
}

TEST_F(CounterScreen, F6WithADocumentOpenDoesNothingAndF9WantsItems) {
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    {
        ScriptedDialogs answers{Answer::Ok};
        press(*form, form->editbar, Qt::Key_F9);
        EXPECT_EQ(answers.texts(), QStringList{u"Esta venda não contém itens para ser fechada!"_s});
    }
    scan(*form, u"12345"_s);
    const int open = NumeroOrcamento;
    // With a sale open F6 must leave both the document number and the typed "1" untouched, so the
    // key neither recalls nor clears the field.
    typeAndPress(*form, u"1"_s, Qt::Key_F6);
    EXPECT_EQ(NumeroOrcamento, open);
    EXPECT_EQ(form->editbar->text(), u"1"_s);
}

// Code resolution.

TEST_F(CounterScreen, APriceLabelGivesItsProductTotalAndQuantityButIsABarCodeForCome) {
    addProduct({.code = 123, .preco = 5});
    addProduct({.code = 999, .preco = 2, .barcode = u"2012300012506"_s});
    auto form = openCounter();
    // The label stands for product 123 and a total of 12.50. At a price of 5 the quantity is 12.50
    // / 5 = 2.5. units() counts in ten-thousandths, so 12'5000 is 12.50.
    scan(*form, u"2012300012506"_s);
    EXPECT_EQ(itemValue(u"pro_codigo"_s), Currency(123));
    EXPECT_EQ(itemValue(u"ite_total"_s), units(12'5000));
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), units(2'5000));

    // For store type COME the same digits are looked up as a bar code and find product 999. The
    // sale is still open, so this item is row 1.
    gTipoLoja = u"COME"_s;
    scan(*form, u"2012300012506"_s);
    EXPECT_EQ(itemValue(u"pro_codigo"_s, 1), Currency(999));
}

TEST_F(CounterScreen, APriceLabelOnAnUnpricedProductWaitsForThePrice) {
    addProduct({.code = 123});
    auto form = openCounter();
    // The product has no price to divide the label's total by, so nothing is posted: the focus
    // waits on the unit price and no quantity is left pending for a later item.
    scan(*form, u"2012300012506"_s);
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(QApplication::focusWidget(), form->dbeunit);
    EXPECT_EQ(form->QuantidadePendente, Currency());
}

TEST_F(CounterScreen, FiveDigitsAreACodeAndSevenABarCodeFirst) {
    addProduct({.code = 12345, .preco = 1});
    addProduct({.code = 7891234, .preco = 2});
    addProduct({.code = 5, .preco = 3, .barcode = u"7891234"_s});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    // Two products answer to 7891234, one by its code and product 5 by its bar code. The bar code
    // wins while it exists; once it is set to null below, the same digits fall through to the
    // product code.
    scan(*form, u"7891234"_s);
    EXPECT_EQ(itemValue(u"pro_codigo"_s, 0), Currency(12345));
    EXPECT_EQ(itemValue(u"pro_codigo"_s, 1), Currency(5));
    db->execute(u"update produtos set pro_codbarras = null where pro_codigo = 5"_s);
    scan(*form, u"7891234"_s);
    EXPECT_EQ(itemValue(u"pro_codigo"_s, 2), Currency(7891234));
}

TEST_F(CounterScreen, TheLeadingZerosGoOnlyFromTheCodeThatStartsASale) {
    writeParecf(u"[SAT]\nSATREFEREN=B\n"_s);
    addProduct({.code = 8, .preco = 1, .barcode = u"11178912345"_s});
    auto form = openCounter();
    // The stored bar code has 11 digits and the scan has two zeros in front of it. With no sale
    // open the zeros are dropped and the product is found; the second scan, made inside the sale,
    // keeps them and finds nothing.
    scan(*form, u"0011178912345"_s);
    EXPECT_EQ(items(), 1);
    ScriptedDialogs answers{Answer::Ok};
    scan(*form, u"0011178912345"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro!"_s});
    EXPECT_EQ(items(), 1);
}

TEST_F(CounterScreen, FourLettersOpenTheLookup) {
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup.onShow([](Form&) { TextoSelecionado = u"12345"_s; });
    auto form = openCounter();
    // Three letters must open nothing; the fourth opens the lookup once, without Enter.
    QTest::keyClicks(form->editbar, u"ARR"_s);
    EXPECT_EQ(lookup.timesOpened(), 0);
    QTest::keyClicks(form->editbar, u"O"_s);
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(form->editbar->text(), u"12345"_s);
}

TEST_F(CounterScreen, NoStockRefusedWhenTheCompanySellsNothingWithoutStock) {
    // 'N' in emp_vendezero is what turns the refusal on for the product below, whose stock is
    // zero.
    db->execute(u"update empresa set emp_vendezero = 'N'"_s);
    addProduct({.code = 12345, .preco = 4, .qtdatual = 0});
    auto form = openCounter();
    ScriptedDialogs answers{Answer::Ok};
    scan(*form, u"12345"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Produto sem estoque!"_s});
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(DocumentoAberto, 1);  // the document made for it stays open, empty
}

TEST_F(CounterScreen, AnUnknownCodeOffersTheQuickRegistration) {
    writeParecf(u"[PARAM]\nCADASTRA=S\n"_s);
    StandInScreen registration(u"Tfrmprodrap1"_s);
    bool inserting = false;
    // The handler runs while the scan is still in progress, so it can see that the counter put the
    // product table into insertion before opening the screen. It cancels that insertion so no
    // half-filled product is left behind, and returns 777 as the code registered.
    registration.onShow([&](Form&) {
        inserting = dmvend->tblproduto->state() == Dataset::State::Insert;
        dmvend->tblproduto->cancel();
        TextoSelecionado = u"777"_s;
    });
    auto form = openCounter();
    ScriptedDialogs answers{Answer::Yes};
    scan(*form, u"54321"_s);
    EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro, deseja cadastrá-lo?"_s});
    EXPECT_EQ(registration.timesOpened(), 1);
    EXPECT_TRUE(inserting);
    EXPECT_EQ(form->editbar->text(), u"777"_s);
}

// Codes longer than any product's (a GS1 code, a misread, a pasted text)
// are not found: no database error, and no sale starts for them; in a sale
// under way they find nothing either.
TEST_F(CounterScreen, CodesLongerThanAnyProductsAreNotFound) {
    addProduct({.code = 12345, .preco = 4, .barcode = u"78912345678901234567"_s});
    // The lengths run from 21 to 200 characters, in digits alone and with letters mixed in, so
    // that both kinds of code are tried past the 20 characters of the bar code above.
    const QString codes[] = {u"789123456789012345678"_s,  // 21 digits: the bar code above and one more
                             u"7891234567890123456789012"_s,
                             u"35261234567890123456789012345678901234567890"_s,
                             u"7"_s + QString(199, u'9'),
                             u"789ABC45678901234567X"_s,
                             u"7891234567890ABCDEFGHIJKL"_s,
                             u"3526ABCD567890123456789012345678901234567890"_s,
                             u"78"_s + QString(198, u'Z')};
    auto form = openCounter();
    // Clears the field first, so that what a refused code left there can't join the next one.
    const auto type = [&](const QString& code) {
        form->editbar->clear();
        QTest::keyClicks(form->editbar, code);
        QTest::keyClick(form->editbar, Qt::Key_Return);
    };
    // A refusal must leave no trace: no open document, no header row, and the buttons of an idle
    // counter still enabled. The code's length identifies a failing case.
    for (const QString& code : codes) {
        ScriptedDialogs answers{Answer::Ok};
        type(code);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro!"_s}) << code.size();
        EXPECT_EQ(DocumentoAberto, 0) << code.size();
        EXPECT_EQ(count(u"select count(*) from orcamento"_s), 0) << code.size();
        EXPECT_TRUE(form->btnsair->isEnabled() && form->BitBtn300->isEnabled()) << code.size();
    }
    // The 20-character bar code is found, and starts the sale.
    type(u"78912345678901234567"_s);
    EXPECT_EQ(DocumentoAberto, 1);
    // The same codes again with a sale open: each gets the message, and the sale stays the one
    // document there is.
    for (const QString& code : codes) {
        ScriptedDialogs answers{Answer::Ok};
        type(code);
        EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado no cadastro!"_s}) << code.size();
    }
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(count(u"select count(*) from orcamento"_s), 1);
}

// Posting.

TEST_F(CounterScreen, EachScanIsARowOrAddsToOneByNitemx) {
    addProduct({.code = 12345, .preco = 4});
    {
        // This first counter lives in its own block so that it is gone before the ini file changes
        // and a new one is opened to read it. Ctrl+End drops its sale, whose two rows would
        // otherwise be counted below.
        auto form = openCounter();
        scan(*form, u"12345"_s);
        scan(*form, u"12345"_s);
        EXPECT_EQ(items(), 2);
        press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);
    }
    writeParecf(u"[PARAM]\nNITEMX=SOMA\n"_s);
    auto form = openCounter();
    scan(*form, u"12345"_s);
    scan(*form, u"12345"_s);
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), Currency(2));
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(8));
    // The label counts units, not rows: one row with quantity 2 reads "002".
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
}

// The totals follow the items posted by a scan; an item written elsewhere
// (here straight through the items dataset) makes the next scan read them all.
TEST_F(CounterScreen, TheTotalsFollowTheScansAndAnItemWrittenElsewhere) {
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    scan(*form, u"12345"_s);
    EXPECT_EQ(form->lbltotal->text(), u"8,00 "_s);
    EXPECT_EQ(form->lblitens->text(), u"002"_s);
    // The first row becomes 5 units for 10.00, behind the totals' back. After the next scan the
    // total must be 10 + 4 + 4 = 18 and the count 5 + 1 + 1 = 7; adding the new item to the old
    // figures would give 12 and 3.
    Dataset& written = *dmvend->tblitensorca;
    written.first();
    written.edit();
    written.fieldByName(u"ITE_QUANTIDADE"_s).setValue(Currency(5));
    written.fieldByName(u"ITE_TOTAL"_s).setValue(Currency(10));
    written.post();
    scan(*form, u"12345"_s);
    EXPECT_EQ(form->lbltotal->text(), u"18,00 "_s);
    EXPECT_EQ(form->lblitens->text(), u"007"_s);
}

TEST_F(CounterScreen, SaleByValueAndPendingQuantityInAutoMode) {
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    // F7 asks for 10.00 worth of the next product: at a price of 4 that is 2.5 units. The value is
    // used up by that item, so the next one follows its own F8 quantity, 3 x 4 = 12.
    typeAndPress(*form, u"10"_s, Qt::Key_F7);
    scan(*form, u"12345"_s);
    EXPECT_EQ(itemValue(u"ite_quantidade"_s), units(2'5000));
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(10));
    typeAndPress(*form, u"3"_s, Qt::Key_F8);
    scan(*form, u"12345"_s);
    EXPECT_EQ(itemValue(u"ite_quantidade"_s, 1), Currency(3));
    EXPECT_EQ(itemValue(u"ite_total"_s, 1), Currency(12));
}

TEST_F(CounterScreen, ASaleByValueOfAnUnpricedProductWaitsForThePrice) {
    addProduct({.code = 12345});
    auto form = openCounter();
    // A value can't become a quantity without a price. Nothing is posted, the pending value is
    // cleared so it can't reach a later item, and the focus waits on the price.
    typeAndPress(*form, u"10"_s, Qt::Key_F7);
    scan(*form, u"12345"_s);
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(form->ValorPendente, Currency());
    EXPECT_EQ(QApplication::focusWidget(), form->dbeunit);
}

TEST_F(CounterScreen, ResaleCustomersAndLargeQuantitiesTakeTheWholesalePrice) {
    // The normal price is 10 and the wholesale price 8, from a quantity of 3 on. One unit
    // therefore costs 10 and exactly 3 units cost 8 each, so the limit itself is included.
    addProduct({.code = 12345, .preco = 10, .tab2preco = 8, .acimade = 3});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 0), Currency(10));
    typeAndPress(*form, u"3"_s, Qt::Key_F8);
    scan(*form, u"12345"_s);
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 1), Currency(8));
    db->execute(u"update cliente set cli_tipo = 'R' where cli_codigo = 1"_s);
    // The update above went straight to the database, so the customer dataset has to be read again
    // before the counter can see type 'R'. A single unit then gets the wholesale price as well.
    dmvend->tblcliente->refresh();
    scan(*form, u"12345"_s);
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 2), Currency(8));
}

// Both promotions run from yesterday to tomorrow by the shop's clock and replace the price of 10,
// with 7 and 6. A pro_qtde of 0 means no limit, and its pro_vendidos stays at zero; with a limit
// of 5, the unit sold is counted.
TEST_F(CounterScreen, APromotionWithoutLimitIsNotCounted) {
    addProduct({.code = 12345, .preco = 10});
    addProduct({.code = 12346, .preco = 10});
    db->execute(
        u"insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov, pro_qtde, pro_vendidos, pro_data) "
        "values (12345, cast(shop_now() as date) - 1, cast(shop_now() as date) + 1, 7, 0, 0, cast(shop_now() as date))"_s);
    db->execute(
        u"insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov, pro_qtde, pro_vendidos, pro_data) "
        "values (12346, cast(shop_now() as date) - 1, cast(shop_now() as date) + 1, 6, 5, 0, cast(shop_now() as date))"_s);
    auto form = openCounter();
    scan(*form, u"12345"_s);
    scan(*form, u"12346"_s);
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 0), Currency(7));
    EXPECT_EQ(itemValue(u"ite_unitario"_s, 1), Currency(6));
    EXPECT_EQ(value(u"select ite_promocao from itensorca where pro_codigo = 12345"_s).toString(), u"S"_s);
    EXPECT_EQ(valueconversion::toCurrency(value(u"select pro_vendidos from promocao where pro_codigo = 12345"_s)),
              Currency());
    EXPECT_EQ(valueconversion::toCurrency(value(u"select pro_vendidos from promocao where pro_codigo = 12346"_s)),
              Currency(1));
}

TEST_F(CounterScreen, ATypedDiscountStoresItsPercentage) {
    // Manual entry keeps the row open so a discount can be typed. One off a price of 10 is stored
    // as 10 per cent, leaving 9.00: ICMS at 18 per cent of that is 1.62 and IPI at 5 per cent is
    // 0.45.
    gQtdVenda = u"1"_s;
    addProduct({.code = 12345, .preco = 10, .aliquota = 18, .ipi = 5});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    ASSERT_EQ(QApplication::focusWidget(), form->dbeqtd);
    form->dbeqtd->selectAll();
    QTest::keyClicks(form->dbeqtd, u"1"_s);
    form->DBEdit2->setFocus();
    form->DBEdit2->selectAll();
    QTest::keyClicks(form->DBEdit2, u"1"_s);
    // Reaching the total field is what posts the row, and the focus then returns to the code for
    // the next item.
    form->dbetot->setFocus();
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(itemValue(u"ite_perdesc"_s), Currency(10));
    EXPECT_EQ(itemValue(u"ite_total"_s), Currency(9));
    EXPECT_EQ(itemValue(u"ite_baseicms"_s), Currency(9));
    EXPECT_EQ(itemValue(u"ite_icms"_s), units(1'6200));
    // The IPI with the rate it was computed with, for the item's NF-e.
    EXPECT_EQ(itemValue(u"ite_ipi"_s), units(4500));
    EXPECT_EQ(itemValue(u"ite_aliqipi"_s), Currency(5));
    EXPECT_EQ(QApplication::focusWidget(), form->editbar);
}

TEST_F(CounterScreen, UntaxedProductsAndNegativeCommissions) {
    // The salesperson earns 5 per cent, so 0.50 on an item of 10.00. A product's own negative
    // commission gives zero, neither a negative amount nor the salesperson's rate. Neither product
    // has a tax rate, so ICMS and its base are zero too.
    db->execute(u"update funcionario set fun_comissao = 5"_s);
    addProduct({.code = 12345, .preco = 10});
    addProduct({.code = 12346, .preco = 10, .comissao = -3});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    scan(*form, u"12346"_s);
    EXPECT_EQ(itemValue(u"ite_icms"_s), Currency());
    EXPECT_EQ(itemValue(u"ite_baseicms"_s), Currency());
    EXPECT_EQ(itemValue(u"ite_comissao"_s, 0), units(5000));
    EXPECT_EQ(itemValue(u"ite_comissao"_s, 1), Currency());
    EXPECT_EQ(itemValue(u"ite_totcusto"_s, 0), Currency(1));
    EXPECT_EQ(value(u"select ite_encomenda from itensorca where pro_codigo = 12345"_s).toString(), u"Não"_s);
}

// Deleting an item takes a supervisor's password (Admin's on a new
// database); a wrong one, or that of a plain user named "exclu", keeps it.
TEST_F(CounterScreen, DeletingAnItemTakesASupervisorsPassword) {
    UserControlSettings settings;
    settings.initialAdminPassword = u"adm"_s;
    // No delay after a wrong password, or the two refusals below would slow the test.
    settings.failureDelay = std::chrono::milliseconds(0);
    // Declared before the form, which keeps a pointer to it, so that it is destroyed after the
    // form.
    UserControl users(*dmvend->juxdados, settings);
    ASSERT_TRUE(users.prepare());
    UCUser exclu;
    exclu.name = u"EXCLU"_s;
    exclu.login = u"exclu"_s;
    users.store().add(exclu, u"apagar"_s);
    addProduct({.code = 12345, .preco = 4});
    auto form = openCounter();
    form->userControl = &users;
    scan(*form, u"12345"_s);
    // "errada" is nobody's password here, while "apagar" is the right one of a user who is no
    // supervisor; both get the same message. After each refusal the panel is hidden, the field is
    // empty and key preview is on, so the next attempt starts from a clean state.
    for (const QString& refused : {u"errada"_s, u"apagar"_s}) {
        press(*form, form->dbgitens, Qt::Key_Delete);
        ASSERT_TRUE(form->Panel10->isVisible());
        ASSERT_EQ(QApplication::focusWidget(), form->Edit10);
        QTest::keyClicks(form->Edit10, refused);
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->Edit10, Qt::Key_Return);
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
        EXPECT_EQ(items(), 1);
        EXPECT_FALSE(form->Panel10->isVisible());
        EXPECT_TRUE(form->Edit10->text().isEmpty());
        EXPECT_TRUE(form->keyPreview());
    }
    press(*form, form->dbgitens, Qt::Key_Delete);
    QTest::keyClicks(form->Edit10, u"adm"_s);
    // The right password leads to one more dialog, and the item goes once that is answered Yes.
    ScriptedDialogs answers{Answer::Yes};
    QTest::keyClick(form->Edit10, Qt::Key_Return);
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(items(), 0);
    EXPECT_EQ(users.currentUser().id, 0);  // nobody was logged in
}

// Documents.

TEST_F(CounterScreen, F2RefusesCustomersByLimitBlockOverdueAndEndedRelease) {
    // The balance row is written by hand, for receivables the test does not write.
    exemptFromBooks(Invariant::CustomerBalance);

    // Turns on the overdue check with 30 days of grace: a debt due 30 days ago passes, one due 31
    // days ago is refused.
    gVencidos = 30;
    const QDate today = shopToday();
    // Customer 10 owes 150 against a limit of 100, and customer 11 is blocked by cli_situacao 'S'.
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_limite, cli_situacao, cli_libera) "
        "values (10, 'LIMITE', 100, 'N', 0)"_s);
    db->execute(u"insert into saldocli (cli_codigo, saldo) values (10, 150)"_s);
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera) values (11, 'BLOQ', 'S', 0)"_s);
    // Each of these three owes 50. Customer 13's debt is due 30 days ago and the others' 31.
    // Customer 14 alone has the release flag set, but its date ended yesterday, so the release no
    // longer helps.
    for (int code : {12, 13, 14}) {
        db->execute(
            u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_liberacao) "
            "values (:cli, 'DEVE', 'N', :libera, :ate)"_s,
            {{u"cli"_s, code}, {u"libera"_s, code == 14 ? 1 : 0}, {u"ate"_s, QDateTime(today.addDays(-1), QTime())}});
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito) "
            "values (1, :lcto, :cli, :venc, 50)"_s,
            {{u"lcto"_s, code},
             {u"cli"_s, code},
             {u"venc"_s, QDateTime(today.addDays(code == 13 ? -30 : -31), QTime())}});
    }
    const QString overdue =
        u"Não será possível concluir esta venda, favor pedir ao cliente para que se dirija a administração!"_s;
    struct Case {
        int code;
        QString message;
    };
    const Case cases[] = {{10, u"Saldo insuficiente, procurar a administração!"_s},
                          {11, u"Procurar a Administração!"_s},
                          {12, overdue},
                          {13, {}},
                          {14, overdue}};
    auto form = openCounter();
    for (const Case& c : cases) {
        ScriptedDialogs answers;
        // An accepted customer must raise no message, so no answer is scripted for that case.
        if (!c.message.isEmpty()) answers.add(Answer::Ok);
        typeAndPress(*form, QString::number(c.code), Qt::Key_F2);
        EXPECT_EQ(answers.texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message}) << c.code;
        // A refusal puts the counter back on customer 1, not on the one chosen before: 14 is tried
        // right after 13 was accepted, and 1 is still expected.
        EXPECT_EQ(ClienteBalcao, c.message.isEmpty() ? c.code : 1) << c.code;
    }
    // The refused F2 also cleared the flag of the release that had ended.
    EXPECT_EQ(value(u"select cli_libera from cliente where cli_codigo = 14"_s).toInt(), 0);
    EXPECT_EQ(DocumentoAberto, 0);  // with the overdue check on F2 starts no sale
}

TEST_F(CounterScreen, F2WithTheCheckOffStartsASaleForTheTypedCustomer) {
    db->execute(
        u"insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_endnumero, cli_situacao, cli_libera) "
        "values (20, 'JOAO', 'RUA A', '123456789', 'N', 0)"_s);
    auto form = openCounter();
    // With gVencidos not set by the test, F2 opens a document at once for the customer typed. The
    // address is stored as street and number, the number cut to its first seven characters:
    // 123456789 becomes 1234567.
    typeAndPress(*form, u"20"_s, Qt::Key_F2);
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(headerValue(u"cli_codigo"_s).toInt(), 20);
    EXPECT_EQ(headerValue(u"orc_endereco"_s).toString(), u"RUA A 1234567"_s);
    EXPECT_EQ(form->Edit5->text(), u"20 - JOAO"_s);
}

TEST_F(CounterScreen, F6RecallsByNumberButNotACancelledDocument) {
    // Documents written by hand without items.
    exemptFromBooks(Invariant::OrphanRows);

    // Documents 500 and 501 differ just in orc_datacancel, so that date alone must keep F6 from
    // taking 500 up.
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
        "orc_datacancel) values (1, 500, 1, 'CONSUMIDOR', 0, 1, cast(shop_now() as date))"_s);
    db->execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg) "
        "values (1, 501, 1, 'CONSUMIDOR', 0, 1)"_s);
    auto form = openCounter();
    typeAndPress(*form, u"500"_s, Qt::Key_F6);
    EXPECT_EQ(NumeroOrcamento, 0);
    EXPECT_EQ(DocumentoAberto, 0);
    typeAndPress(*form, u"501"_s, Qt::Key_F6);
    EXPECT_EQ(NumeroOrcamento, 501);
    EXPECT_EQ(DocumentoAberto, 1);
}

// The newest of the customer's tabs; a newer order of the tab's form made
// elsewhere is no tab.
TEST_F(CounterScreen, ConvenienceF6OpensTheCustomersNewestTab) {
    // Documents written by hand without items.
    exemptFromBooks(Invariant::OrphanRows);

    writeParecf(u"[PARAM]\nCONVENIENCIA=3\n"_s);
    db->execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (3, 'CONTA', 'N')"_s);
    // Two rows are tabs of form 3, 600 and 601. 602 is marked as a tab but has form 1, and 603 has
    // form 3 but a null mark, which the empty string is turned into when bound. Both have higher
    // numbers than 601, so picking simply the newest document would fail.
    for (auto [number, form, tab] : {std::tuple{600, 3, u"S"_s}, std::tuple{601, 3, u"S"_s}, std::tuple{602, 1, u"S"_s},
                                     std::tuple{603, 3, QString()}})
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_nome, orc_pedido, orc_formapg, "
            "orc_comanda) values (1, :orc, 1, 'CONSUMIDOR', 1, :form, :tab)"_s,
            {{u"orc"_s, number}, {u"form"_s, form}, {u"tab"_s, tab.isEmpty() ? QVariant() : QVariant(tab)}});
    auto form = openCounter();
    // In this mode the number typed before F6 is the customer's code, not a document's.
    typeAndPress(*form, u"1"_s, Qt::Key_F6);
    EXPECT_EQ(NumeroOrcamento, 601);
    EXPECT_EQ(DocumentoAberto, 1);
}

// What F6 says of closed order 700 (order 55).
const QString ClosedByF6 = u"Esta venda já foi fechada: é o pedido 55.\nDeseja realmente estornar este pedido?"_s;

// A closed order: two units of product 5 (stock 10 after the sale), an open
// receivable, an instalment and a payment.
class ClosedOrder : public CounterScreen {
protected:
    // The closed order is written by hand, moving no stock.
    ClosedOrder() { exemptFromBooks(Invariant::Stock); }
    // The base set-up runs first, as it provides the database these rows go into. The instalment
    // and the payment, 20 each, are added here to complete what addClosedOrder wrote.
    void SetUp() override {
        CounterScreen::SetUp();
        addClosedOrder();
        db->execute(u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 700, 1, 20)"_s);
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) "
            "values (1, 700, 1, 1, 20)"_s);
    }
    // Passes while order 700 keeps its order number, its single row in each of the four tables,
    // and product 5 its stock of 10. A reopening that gave back the two units or deleted rows too
    // early would fail one of these.
    void expectAsClosed() {
        EXPECT_EQ(value(u"select orc_pedido from orcamento where orc_numero = 700"_s).toInt(), 55);
        EXPECT_EQ(stock(5), Currency(10));
        for (const char* table : {"itensorca", "receber", "orcapg"})
            EXPECT_EQ(count(u"select count(*) from %1 where orc_numero = 700"_s.arg(QLatin1String(table))), 1) << table;
        EXPECT_EQ(count(u"select count(*) from pagamento where orc_numero = 700"_s), 1);
    }
};

// F6 with a closed order's number says it is closed before it is taken up:
// declined, nothing is open and the order is as it was.
TEST_F(ClosedOrder, F6SaysTheSaleIsClosed) {
    auto form = openCounter();
    // No declines the reversal, so unlike the tests that answer Yes, no document may be open
    // afterwards.
    ScriptedDialogs answers{Answer::No};
    typeAndPress(*form, u"700"_s, Qt::Key_F6);
    EXPECT_EQ(answers.texts(), QStringList{ClosedByF6});
    EXPECT_EQ(DocumentoAberto, 0);
    expectAsClosed();
}

TEST_F(ClosedOrder, ARecalledOrderDroppedKeepsAllItsRows) {
    auto form = openCounter();
    {
        ScriptedDialogs answers{Answer::Yes};
        typeAndPress(*form, u"700"_s, Qt::Key_F6);
        EXPECT_EQ(answers.texts(), QStringList{ClosedByF6});
    }
    EXPECT_EQ(DocumentoAberto, 1);
    // Taking the order up just notes its number as pending; the database is untouched, as the next
    // check but one shows. The old rows are due to be replaced when the order is closed again, not
    // before.
    EXPECT_EQ(form->pendingReopening(), 700);
    EXPECT_EQ(form->lbltotal->text(), u"20,00"_s);
    expectAsClosed();
    press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);  // Ctrl+End never removes a closed order
    EXPECT_EQ(DocumentoAberto, 0);
    expectAsClosed();
}

// Confirmed, the reversal deletes nothing of what the order was closed with:
// it is taken up as a recall takes it, and "&Desistir" leaves it as closed.
TEST_F(ClosedOrder, TheReversalConfirmedInTheBrowserLeavesTheOrderUntilItIsClosedAgain) {
    StandInScreen browser(u"Tfrmedorca"_s);
    // Stands for the operator picking order 700: the browser hands its choice back through
    // NumeroOrcamento.
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    auto form = openCounter();
    ScriptedDialogs answers{Answer::Yes};
    form->btnprocurarClick();
    EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente estornar este pedido?"_s});
    EXPECT_EQ(DocumentoAberto, 1);
    EXPECT_EQ(form->pendingReopening(), 700);
    expectAsClosed();
    QTest::mouseClick(form->btndesistir, Qt::LeftButton);
    expectAsClosed();
}

TEST_F(ClosedOrder, DecliningTheReversalLeavesTheOrderUntilItIsClosedAgain) {
    StandInScreen browser(u"Tfrmedorca11"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    auto form = openCounter();
    ScriptedDialogs answers{Answer::No};
    // This goes through the other browser, Tfrmedorca11. Answering No still takes the order up,
    // with the reopening pending and the rows in place, so the answer doesn't decide whether the
    // order is shown.
    form->btncondicionaisClick();
    EXPECT_EQ(form->pendingReopening(), 700);
    expectAsClosed();
}

// The customer paid the order's receivable (on account) in part, then whole,
// after the sale: reversing, reopening or recalling it is refused naming the
// entry, and neither "&Desistir" nor Ctrl+End afterwards touches the order.
TEST_F(ClosedOrder, MoneyReceivedOnTheOrderKeepsItClosed) {
    // The payment is written by hand, in no shift.
    exemptFromBooks(Invariant::MoneyWithoutShift);

    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    auto form = openCounter();
    const QString question = u"Deseja realmente estornar este pedido?"_s;
    // One way of reaching the order: the action, the answers it needs, and the questions asked
    // before the refusal. The last answer in each case is the Ok to the refusal itself.
    struct Case {
        const char* name;
        std::function<void()> recall;
        QList<ScriptedAnswer> answers;
        QStringList questions;
    };
    // The browser asks about the reversal first and refuses after either answer. By number the
    // refusal comes at once, so that case lists no question.
    const Case cases[] = {
        {"reversal confirmed", [&] { form->btnprocurarClick(); }, {Answer::Yes, Answer::Ok}, {question}},
        {"reversal declined", [&] { form->btnprocurarClick(); }, {Answer::No, Answer::Ok}, {question}},
        {"recall by number", [&] { typeAndPress(*form, u"700"_s, Qt::Key_F6); }, {Answer::Ok}, {}},
    };
    // Form 2 may already be in the database, so it is updated or inserted, whichever applies.
    db->execute(
        u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) "
        "values (2, 'CREDIARIO', 'N') matching (fpg_codigo)"_s);
    db->execute(u"update pagamento set fpg_codigo = 2 where orc_numero = 700"_s);  // sold on account
    db->execute(u"update receber set ctr_titular = '01' where orc_numero = 700"_s);
    // 8 of the 20 owed is a part payment and 20 the whole. The refusal must name the same entry
    // both times, with the amount paid as the one difference.
    for (const int paid : {8, 20}) {
        db->execute(
            u"update receber set fpg_codigo = 2, ctr_vencto = '2027-01-10', ctr_credito = :paid, "
            "ctr_pgto = cast(shop_now() as date) where orc_numero = 700"_s,
            {{u"paid"_s, currencyValue(Currency(paid))}});
        const QString refusal =
            u"Este pedido tem recebimentos que não podem ser apagados:\n"
            "Lcto 1, venc. 10/01/2027, valor 20,00, pago %1,00\n"
            "Estorne esses recebimentos antes de continuar."_s.arg(paid);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name + std::to_string(paid));
            {
                ScriptedDialogs answers;
                // The answers are copied into a fresh script for each case, so none is left over
                // for the next.
                for (const ScriptedAnswer& answer : c.answers) answers.add(answer);
                c.recall();
                EXPECT_EQ(answers.texts(), c.questions + QStringList{refusal});
            }
            EXPECT_EQ(DocumentoAberto, 0);
            EXPECT_EQ(form->pendingReopening(), 0);
            expectAsClosed();
            // With no document taken up, giving up by button and by key must find nothing to act
            // on. If the refused order had stayed current, either could cancel it, which the null
            // orc_datacancel below rules out.
            form->btndesistir->click();
            press(*form, form->editbar, Qt::Key_End, Qt::ControlModifier);
            expectAsClosed();
            EXPECT_TRUE(value(u"select orc_datacancel from orcamento where orc_numero = 700"_s).isNull());
        }
    }
}

// An order with a fiscal coupon is shown, not reopened: giving up afterwards
// leaves it closed, not cancelled.
TEST_F(ClosedOrder, GivingUpAfterADeclinedRecallLeavesTheOrder) {
    // A coupon number on the order is what separates this case from the ones above, where the
    // order is taken up for reopening.
    db->execute(u"update orcamento set onf_cupom = 12 where orc_numero = 700"_s);
    StandInScreen browser(u"Tfrmedorca"_s);
    browser.onShow([](Form&) { NumeroOrcamento = 700; });
    auto form = openCounter();
    {
        ScriptedDialogs answers{Answer::No};
        form->btnprocurarClick();
    }
    // The order was shown after the No, so this is the moment a giving-up could wrongly cancel it;
    // both its rows and its null cancel date are checked.
    form->btndesistir->click();
    expectAsClosed();
    EXPECT_TRUE(value(u"select orc_datacancel from orcamento where orc_numero = 700"_s).isNull());
}

// Wiring.

TEST_F(CounterScreen, PedidoDeVendaOpensThisScreenForOtherStoreTypes) {
    // Registers the screen first, as saleScreenFor only names a screen. An empty type and an
    // unlisted one such as FARMACIA lead here as well. The types are compared whole: COMP belongs
    // here, COMPAX does not.
    registerCounterSales();
    EXPECT_TRUE(isScreenRegistered(u"Tfrmbalcao0"_s));
    for (const QString& type : {u"LOJA"_s, u"COME"_s, u""_s, u"FARMACIA"_s, u"COMP"_s})
        EXPECT_EQ(saleScreenFor(type), u"Tfrmbalcao0"_s) << type.toStdString();
    for (const QString& type : {u"QUIT"_s, u"RECO"_s, u"DISTRO"_s, u"FARMA"_s, u"MADE"_s, u"COMPAX"_s})
        EXPECT_NE(saleScreenFor(type), u"Tfrmbalcao0"_s) << type.toStdString();
}

TEST_F(CounterScreen, FunctionKeysOpenThePickers) {
    StandInScreen customers(u"Tfrmccli"_s), prices(u"Tfrmconsulta"_s), suppliers(u"Tfrmcfor"_s), lookup(u"Tfrmcpro"_s);
    customers.onShow([](Form&) { CodigoSelecionado = 1; });
    // The supplier picker returns its choice as text, which must arrive in the code field.
    suppliers.onShow([](Form&) { TextoSelecionado = u"42"_s; });
    auto form = openCounter();
    press(*form, form->editbar, Qt::Key_F2);
    press(*form, form->editbar, Qt::Key_F3);
    press(*form, form->editbar, Qt::Key_F4);
    EXPECT_EQ(form->editbar->text(), u"42"_s);
    press(*form, form->editbar, Qt::Key_F5);
    EXPECT_EQ(customers.timesOpened(), 1);
    EXPECT_EQ(prices.timesOpened(), 1);
    EXPECT_EQ(suppliers.timesOpened(), 1);
    EXPECT_EQ(lookup.timesOpened(), 1);
}

// While an item is typed the black panel names its product, the unit price
// shows as money as the other amounts do, and the name goes with the sale.
TEST_F(CounterScreen, TheProductBeingSoldIsNamedAndItsPriceShownAsMoney) {
    // Any line has to wait for its quantity here, which keeps the product on screen long enough to
    // check its name and price.
    gQtdVenda = u"DIGITA"_s;
    addProduct({.code = 12345, .description = u"ARROZ TIPO 1 5KG"_s, .preco = units(24'9000)});
    addProduct({.code = 12346, .description = u"FEIJAO CARIOCA 1KG"_s, .preco = units(8'4900)});
    addProduct({.code = 12347, .description = u"CAFE"_s, .preco = units(8'4950)});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    EXPECT_EQ(form->lblproduto->text(), u"ARROZ TIPO 1 5KG"_s);
    QTest::keyClicks(form->dbeqtd, u"2"_s);
    for (int step = 0; step < 5 && QApplication::focusWidget() != form->editbar; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(items(), 1);
    EXPECT_EQ(form->dbeunit->text(), u"24,90"_s);
    EXPECT_EQ(form->lblproduto->text(), u"ARROZ TIPO 1 5KG"_s);
    scan(*form, u"12346"_s);
    EXPECT_EQ(form->lblproduto->text(), u"FEIJAO CARIOCA 1KG"_s);
    EXPECT_EQ(form->dbeunit->text(), u"8,49"_s);
    // Going back to the code gives up the line still waiting for its quantity, so the next scan
    // starts a new one.
    form->editbar->setFocus();
    scan(*form, u"12347"_s);
    EXPECT_EQ(form->dbeunit->text(), u"8,495"_s);  // a price past the cents keeps its decimals
    form->editbar->setFocus();
    {
        ScriptedDialogs answers{Answer::Ok};
        scan(*form, u"999"_s);
    }
    EXPECT_TRUE(form->lblproduto->text().isEmpty());  // no product, no name
    scan(*form, u"12346"_s);
    // Giving up the sale must clear the name that the scan just above put back.
    form->btndesistir->click();
    EXPECT_TRUE(form->lblproduto->text().isEmpty());
}

// An item posted and a second being typed: the grid shows both, the first
// with what it holds; the price typed shows as money once posted.
TEST_F(CounterScreen, TheItemsPostedStayInTheGridWhileTheNextIsTyped) {
    addProduct({.code = 12345, .description = u"ARROZ"_s, .preco = 4});
    // No price is given, so the second scan stops on the unit price with its row still being
    // inserted.
    addProduct({.code = 123, .description = u"QUEIJO"_s});
    auto form = openCounter();
    const QAbstractItemModel* grid = form->dbgitens->model();
    auto cell = [grid](int row, int column) { return grid->data(grid->index(row, column)).toString(); };
    scan(*form, u"12345"_s);
    scan(*form, u"123"_s);
    ASSERT_EQ(QApplication::focusWidget(), form->dbeunit);
    // The point typed appears as a comma, and the field keeps the digits as typed, "25,9". The
    // grid already formats the same value as "25,90", and its second row is the one not yet
    // posted.
    QTest::keyClicks(form->dbeunit, u"25.9"_s);
    EXPECT_EQ(form->dbeunit->text(), u"25,9"_s);  // as typed
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(QStringList({cell(0, 0), cell(0, 1), cell(0, 2), cell(0, 3), cell(0, 5)}),
              QStringList({u"12345"_s, u"ARROZ "_s, u"1,000"_s, u"4,00"_s, u"4,00"_s}));
    EXPECT_EQ(QStringList({cell(1, 0), cell(1, 1), cell(1, 3)}), QStringList({u"123"_s, u"QUEIJO "_s, u"25,90"_s}));

    // Enter moves on until the row is posted and the focus is back on the code, in five steps at
    // most.
    for (int step = 0; step < 5 && QApplication::focusWidget() != form->editbar; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(items(), 2);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(0, 3), u"4,00"_s);
    EXPECT_EQ(cell(1, 3), u"25,90"_s);
    // Once posted, the edit field shows the price with its cents too, and the dataset's edit text
    // agrees with it.
    EXPECT_EQ(form->dbeunit->text(), u"25,90"_s);
    EXPECT_EQ(dmvend->tblitensorca->fieldByName(u"ITE_UNITARIO"_s).editText(), u"25,90"_s);
}

TEST_F(CounterScreen, ClosingWhileAnItemIsTypedClosesOnThePostedItemsAlone) {
    addProduct({.code = 12345, .description = u"ARROZ"_s, .preco = 4});
    addProduct({.code = 123, .description = u"QUEIJO"_s});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    scan(*form, u"123"_s);  // not confirmed: without a price, the operator is on it
    ASSERT_EQ(dmvend->tblitensorca->state(), Dataset::State::Insert);
    {
        ScriptedDialogs answers;
        // F9 is pressed in the field the operator is on, the price, and not in the code field. The
        // open row is dropped without a message, so the amount to pay is the 4.00 of the posted
        // item and not a total with an unpriced line in it.
        press(*form, QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_TRUE(answers.texts().isEmpty()) << answers.texts().join(u'|').toStdString();
    }
    EXPECT_EQ(items(), 1);
    EXPECT_EQ(form->CurrencyEdit1->value(), Currency(4));  // what is paid for: the rice alone
}

// With SCREENSHOT_DIR set, the screen with three items is saved there.
TEST_F(CounterScreen, ScreenshotWithThreeItems) {
    // Skipped unless asked for, as it produces a picture and checks nothing.
    if (qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) GTEST_SKIP() << "SCREENSHOT_DIR not set";
    addProduct({.code = 12345, .description = u"ARROZ TIPO 1 5KG"_s, .preco = units(24'9000)});
    addProduct({.code = 12346, .description = u"FEIJAO CARIOCA 1KG"_s, .preco = units(8'4900)});
    addProduct({.code = 12347, .description = u"OLEO DE SOJA 900ML"_s, .preco = units(6'9900)});
    auto form = openCounter();
    scan(*form, u"12345"_s);
    // Gives the second item a quantity of 2, so the picture shows a line whose total differs from
    // its unit price.
    typeAndPress(*form, u"2"_s, Qt::Key_F8);
    scan(*form, u"12346"_s);
    scan(*form, u"12347"_s);
    form->editbar->setFocus();
    saveScreenshot(*form, u"frmbalcao0"_s);
}

}  // namespace
