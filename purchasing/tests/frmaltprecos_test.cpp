/*
 * Checks the screen that suggests sale prices from a goods receipt: a receipt is loaded into rows,
 * rows are marked or given a typed price, and a confirmation writes the marked ones to the
 * products. SetUp stores a receipt with two lines, so the tests have one row to change and another
 * to compare with. load() calls the exit handlers directly, while the test of refused prices goes
 * through real keys and focus. A confirmed change empties the screen, so the receipt has to be
 * loaded again for another round.
 */
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"
#include "purchasing/frmaltprecos.h"
#include "purchasing/pricechanges.h"
#include "purchasing/registration.h"
#include "purchasing/tests/receiptfixture.h"
#include "purchasing/tests/typing.h"
#include "platform/text/numberformat.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class PriceChangeScreen : public ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        registerPurchasing();
        storeHeader();
        commit(line(Rice, 1, Currency(2), Currency(6)));
        commit(line(EmptyFlagGroup, 2, Currency(1), Currency(4)));
        // Turns on the 10 % of Simples that the expected price of 8.8889 depends on.
        db->execute(u"update empresa set emp_simples = '1', emp_alsimples = 10"_s);
        form = openScreen<Tfrmaltprecos>();
    }
    // Follows the operator's order: the supplier is checked when its box is left, and the receipt
    // is looked up when the last box is left.
    void load(const QString& supplier = u"7"_s, const QString& number = u"123"_s) {
        form->dbedit12->setText(supplier);
        form->DBEdit12Exit(true);
        form->Edit3->setText(number);
        form->Edit5->setText(u"1"_s);
        form->Edit5Exit(true);
    }

    FormHandle<Tfrmaltprecos> form;
};

TEST_F(PriceChangeScreen, LoadsTheReceiptAndWritesTheMarkedPrices) {
    // Holds a single answer, for the confirmation: loading this receipt shows no message.
    ScriptedDialogs answers{Answer::Yes};
    load();
    // The code typed as 7 is filled with zeros to six digits.
    EXPECT_EQ(form->dbedit12->text(), u"000007"_s);
    EXPECT_EQ(form->lblfornecedor->text(), u"DISTRIBUIDORA"_s);
    ASSERT_EQ(form->rows().size(), 2);
    EXPECT_EQ(form->DBGrid1->rowCount(), 2);
    EXPECT_EQ(form->lbldescricao->text(), u"ARROZ"_s);
    // Landed 6, no margin stored: price 8 over the receipt cost 6, then 10 % of Simples.
    const PriceChangeRow first = form->rows().first();
    EXPECT_EQ(first.custon, Currency(6));
    // The margin is taken over the cost: (8 - 6) / 6 = 33.3333 %.
    EXPECT_EQ(first.margem, *Currency::parsePlain(u"33.3333"));
    // The 10 % is a share of the final price, not an addition to 8: 8 / 0.9 = 8.8889, where 8 x
    // 1.1 would give 8.80.
    EXPECT_EQ(first.precon, *Currency::parsePlain(u"8.8889"));
    form->DBGrid1->setCurrentCell(0, 0);
    form->DBGrid1KeyDown(Qt::Key_Space);
    EXPECT_TRUE(form->rows().first().alterar);
    form->BitBtn1Click();
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma alteração dos preços marcados?"_s});
    // The row keeps four decimals and the product three, so 8.8889 is stored as 8.889.
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), first.precon.rounded(3));
    // The second row was not marked, so its product keeps its price and cost.
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"CUSTO"_s), Currency(4));
    EXPECT_TRUE(form->rows().isEmpty());
    EXPECT_TRUE(form->dbedit12->text().isEmpty());
}

TEST_F(PriceChangeScreen, ATypedPriceAndTheWarningOfAnAdjustedReceipt) {
    // Flags the receipt as already adjusted; the screen warns but still loads it.
    db->execute(u"update compra set com_alterpr = 'S'"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        load();
        EXPECT_EQ(
            answers.texts(),
            QStringList{u"Esta nota já foi reajustada, tome cuidado para não refazer reajustes já efetuados!!!"_s});
    }
    EXPECT_FALSE(form->lblcuidado->isHidden());
    form->DBGrid1->setCurrentCell(1, 0);
    // Return opens the panel to type a price for the current row; leaving the box puts the price
    // into the row, marks it and hides the panel.
    form->DBGrid1KeyDown(Qt::Key_Return);
    EXPECT_FALSE(form->Panel1->isHidden());
    form->CurrencyEdit1->setText(u"9,90"_s);
    form->CurrencyEdit1Exit();
    EXPECT_TRUE(form->Panel1->isHidden());
    EXPECT_EQ(form->rows().at(1).precon, *Currency::parsePlain(u"9.9"));
    EXPECT_TRUE(form->rows().at(1).alterar);
    form->resize(1280, 800);
    saveScreenshot(*form, u"frmaltprecos"_s);
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
    // No writes nothing.
    ScriptedDialogs answers{Answer::No};
    // The row holds 9.90 and is marked, yet without a Yes the product stays at 8.
    form->BitBtn1Click();
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
}

TEST_F(PriceChangeScreen, RefusesAnUnknownSupplierOrReceipt) {
    ScriptedDialogs answers{Answer::Ok, Answer::Ok};
    form->dbedit12->setText(u"99"_s);
    form->DBEdit12Exit(true);
    // A refused supplier must not block the screen: a valid one can be typed next, and then the
    // receipt number is what fails.
    load(u"7"_s, u"999"_s);
    EXPECT_EQ(answers.texts(), (QStringList{u"Fornecedor Inválido"_s, u"Nota não encontrada!"_s}));
    EXPECT_TRUE(form->rows().isEmpty());
}

TEST_F(PriceChangeScreen, MenuOpensTheScreen) {
    EXPECT_TRUE(isScreenRegistered(u"Tfrmaltprecos"_s));
    form.reset();
    // Takes the real screen's place under its name, so the test sees just that the menu entry
    // leads there.
    StandInScreen standIn(u"Tfrmaltprecos"_s);
    const MenuEntry* entry = menuEntry(u"Sugestão de Preços pela Entrada"_s);
    ASSERT_TRUE(entry);
    ScriptedDialogs none;
    openMenuScreen(*entry);
    EXPECT_EQ(standIn.timesOpened(), 1);
}

// A mistyped or negative new price, typed as a person does: the message, the
// row as it was, and nothing written by a confirmation after it.
TEST_F(PriceChangeScreen, AnUnreadableOrNegativePriceIsRefusedOnTheSpot) {
    const struct {
        // The first text has the letter O where a zero belongs, so it is no number; the second is
        // a number, but below zero. They get different messages.
        const char16_t* typed;
        const char16_t* refusal;
    } cases[] = {{u"2O,00", u"'2O,00' não é um valor válido."}, {u"-5", u"O valor não pode ser negativo."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.typed).toStdString());
        db->execute(u"update compra set com_alterpr = null"_s);  // adjusted by the case before
        typing::fill(form->dbedit12, u"7"_s);
        typing::fill(form->Edit3, u"123"_s);
        typing::fill(form->Edit5, u"1"_s);
        ASSERT_EQ(form->rows().size(), 2);
        // Leaving the last box loads the rows and moves the focus to the grid, so the Return below
        // reaches the grid and opens the price box.
        ASSERT_TRUE(form->DBGrid1->hasFocus());
        // A copy, not a reference, so it keeps the values from before the typing.
        const PriceChangeRow before = form->rows().at(0);
        typing::press(Qt::Key_Return);
        ASSERT_TRUE(form->CurrencyEdit1->hasFocus());
        {
            ScriptedDialogs answers{Answer::Ok};
            // Typing replaces the price already in the box instead of adding to it.
            form->CurrencyEdit1->selectAll();
            QTest::keyClicks(form->CurrencyEdit1, QString::fromUtf16(c.typed));
            typing::press(Qt::Key_Return);
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)});
        }
        EXPECT_TRUE(form->Panel1->isHidden());
        EXPECT_EQ(form->rows().at(0).precon, before.precon);
        EXPECT_EQ(form->rows().at(0).prprazo, before.prprazo);
        // The refused price must not mark the row, or the Yes below would write it to the product.
        EXPECT_FALSE(form->rows().at(0).alterar);
        // The cell shows two decimals of the four the row holds, and must be back at the price
        // from before the typing.
        EXPECT_EQ(form->DBGrid1->item(0, 9)->text(), formatFloat(u"###0.00", before.precon));
        ScriptedDialogs answers{Answer::Yes};
        typing::click(form->BitBtn1);
        // Cash and term price are both as the receipt left them, 8 and 9, although the answer was
        // Yes.
        EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(8));
        EXPECT_EQ(amountOf(Rice, u"PRPRAZO"_s), Currency(9));
    }
}

}  // namespace
