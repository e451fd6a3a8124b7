/*
 * Drives the stock count screen and checks what reaches the product's stock and the inventario
 * table, then the screens of the counted items report and of the cost correction. Some tests call
 * the form's handlers directly, others send real keys and clicks, which also exercise the focus
 * order. ScriptedDialogs supplies the answers to message boxes, so it is set up before the action
 * that asks and its scope ends before the next set of answers. The stock of Rice starts at 10, the
 * figure the refusals and abandoned counts must leave alone.
 */
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/screens.h"
#include "purchasing/frmaccusto.h"
#include "purchasing/frmajuste.h"
#include "purchasing/frmcontagem.h"
#include "purchasing/registration.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/tests/typing.h"

#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class AdjustmentScreen : public TransferFixture {
protected:
    void SetUp() override {
        TransferFixture::SetUp();
        registerPurchasing();
        form = openScreen<Tfrmajuste>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use the form
        // without checking it again.
        ASSERT_TRUE(form);
        // Set by hand so that a test can see the date outlast a save.
        form->DateEdit1->setDate(QDate(2026, 12, 1));
    }
    FormHandle<Tfrmajuste> form;
};

TEST_F(AdjustmentScreen, ACountLooksUpTheProductOnTabAndSavesOnConfirmation) {
    // A bar code with blanks around it, which must still find the product.
    form->dbedit6->setText(u" 7891000100103 "_s);
    form->dbedit6Exit(form->btnsair);  // towards "&Sair": no lookup
    EXPECT_FALSE(form->product());
    form->dbedit6Exit(form->CurrencyEdit1);
    ASSERT_EQ(form->product().value_or(0), Rice);
    EXPECT_EQ(form->DBEdit4->text(), u"ARROZ 5KG"_s);
    EXPECT_EQ(form->StaticText3->text(), u"10,000"_s);
    form->CurrencyEdit1->setValue(Currency(6));
    form->Edit1->setText(u"avaria"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravarClick();
        EXPECT_EQ(answers.shown()[0].title, u"Confirmação"_s);
    }
    EXPECT_EQ(stockOf(Rice), Currency(6));
    // Typed in small letters, stored in capitals.
    EXPECT_EQ(toText(db->value(u"select justif from inventario where produto = 101"_s)), u"AVARIA"_s);
    // A save empties the code but keeps the date, so the next product can be counted under the
    // same one.
    EXPECT_TRUE(form->dbedit6->text().isEmpty());
    EXPECT_EQ(form->DateEdit1->date(), QDate(2026, 12, 1));

    form->dbedit6->setText(u"101"_s);
    form->dbedit6Exit(form->CurrencyEdit1);
    form->CurrencyEdit1->setValue(Currency(1));
    // With No the count of 1 is dropped and the stock stays at the 6 saved before.
    ScriptedDialogs answers{Answer::No};
    form->btngravarClick();
    EXPECT_EQ(stockOf(Rice), Currency(6));
}

TEST_F(AdjustmentScreen, LeavingACountNotSavedAsksOnce) {
    typing::click(form->btnsair);  // nothing typed: no question
    EXPECT_FALSE(form->isVisible());
    // Leaving only hid the form; the handle still holds it, so the same one is shown again.
    showScreen(*form);
    typing::fill(form->dbedit6, u"101"_s);
    ASSERT_EQ(form->product().value_or(0), Rice);
    // No keeps the screen open with the product still on it, so the second pass meets the same
    // question; Yes closes it and drops the count.
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        ScriptedDialogs answers{answer};
        typing::click(form->btnsair);
        EXPECT_EQ(answers.texts().size(), 1);
        EXPECT_EQ(form->isVisible(), answer == Answer::No);
    }
    EXPECT_EQ(stockOf(Rice), Currency(10));
}

// Typed as the operator does: the code, Tab, the count (or nothing), "&Gravar".
TEST_F(AdjustmentScreen, AnEmptyCountIsRefusedAndATypedZeroIsACount) {
    // The stock is set to 12 by hand.
    exemptFromBooks(Invariant::Stock);

    ASSERT_EQ(stockOf(Rice), Currency(10));
    // Not the 10 it started with, so the 12 on the screen and in the count's `anterior` can only
    // come from the stock held at that moment.
    db->execute(u"update produtos set qtdatual = 12 where pro_codigo = 101"_s);
    // A widget has the focus only while its window is active, so the hasFocus checks depend on
    // this wait.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A failed ASSERT inside the lambda leaves the lambda and not the test, which then goes on.
    const auto typeProduct = [&] {
        form->dbedit6->setFocus();
        QTest::keyClicks(form->dbedit6, u"101"_s);
        QTest::keyClick(form->dbedit6, Qt::Key_Tab);
        ASSERT_TRUE(form->CurrencyEdit1->hasFocus());
    };
    typeProduct();
    EXPECT_EQ(form->StaticText3->text(), u"12,000"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        // Nothing was typed in the count box: an empty box must not pass for a count of zero,
        // which would wipe out the stock of 12.
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe a quantidade contada!"_s});
    }
    EXPECT_EQ(stockOf(Rice), Currency(12));
    EXPECT_EQ(db->value(u"select count(*) from inventario"_s).toInt(), 0);
    EXPECT_EQ(form->DBEdit4->text(), u"ARROZ 5KG"_s);  // still on the product
    QTest::keyClicks(form->CurrencyEdit1, u"0"_s);
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Gravação?"_s});
    }
    EXPECT_EQ(stockOf(Rice), Currency(0));
    const ResultSet count = db->query(u"select contados, anterior, justif from inventario where produto = 101"_s);
    ASSERT_EQ(count.rows.size(), 1);
    EXPECT_EQ(toCurrency(count.rows[0][0]), Currency(0));
    EXPECT_EQ(toCurrency(count.rows[0][1]), Currency(12));
    // No justification was typed, so the save fills in this word.
    EXPECT_EQ(toText(count.rows[0][2]), u"CONTAGEM"_s);
}

// A negative count and an emptied name are refused, with nothing written.
TEST_F(AdjustmentScreen, ANegativeCountOrAnEmptyNameIsRefused) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->dbedit6->setFocus();
    QTest::keyClicks(form->dbedit6, u"101"_s);
    QTest::keyClick(form->dbedit6, Qt::Key_Tab);
    ASSERT_TRUE(form->CurrencyEdit1->hasFocus());
    QTest::keyClicks(form->CurrencyEdit1, u"-5"_s);
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"A quantidade contada não pode ser negativa!"_s});
    }
    // The refusal brings the operator back to the box at fault, with its text selected, so the
    // next key replaces -5.
    EXPECT_TRUE(form->CurrencyEdit1->hasFocus());
    QTest::keyClicks(form->CurrencyEdit1, u"4"_s);  // over the selected count
    QTest::keyClick(form->CurrencyEdit1, Qt::Key_Tab);
    // Tab leads from the count to the name, the box emptied next.
    ASSERT_TRUE(form->DBEdit4->hasFocus());
    form->DBEdit4->selectAll();
    QTest::keyClick(form->DBEdit4, Qt::Key_Delete);
    QTest::keyClick(form->DBEdit4, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o nome do produto!"_s});
    }
    EXPECT_TRUE(form->DBEdit4->hasFocus());
    EXPECT_EQ(stockOf(Rice), Currency(10));
    EXPECT_EQ(db->value(u"select count(*) from inventario"_s).toInt(), 0);
    // Only the box was emptied: the name reaches the product's record with a save that goes
    // through, as the new name does at the end.
    EXPECT_EQ(toText(db->value(u"select descricao from produtos where pro_codigo = 101"_s)), u"ARROZ 5KG"_s);
    // Named again, the count is taken.
    QTest::keyClicks(form->DBEdit4, u"ARROZ TIPO 1 5KG"_s);
    // The 4 typed before the refusal is still in its box, so naming the product again is enough to
    // save it.
    ScriptedDialogs answers{Answer::Yes};
    form->btngravar->click();
    EXPECT_EQ(stockOf(Rice), Currency(4));
    EXPECT_EQ(toText(db->value(u"select descricao from produtos where pro_codigo = 101"_s)), u"ARROZ TIPO 1 5KG"_s);
}

TEST_F(AdjustmentScreen, AnUnknownProductIsTold) {
    ScriptedDialogs answers{Answer::Ok};
    form->dbedit6->setText(u"999"_s);
    form->dbedit6Exit(form->CurrencyEdit1);
    EXPECT_EQ(answers.texts(), QStringList{u"Produto não encontrado!"_s});
    // After the message the form holds no product, so there is nothing a count could be saved to.
    EXPECT_FALSE(form->product());
}

TEST_F(AdjustmentScreen, F5AsksTheLookupForTheCodeAndF7OpensTheBarCodes) {
    StandInScreen lookup(u"Tfrmcpro"_s);
    int lookupTag = 0;
    // The tag is read while the lookup is being shown, as the form must have set it by then. The
    // choice comes back through the global TextoSelecionado, which the form copies into the code
    // box.
    lookup.onShow([&](Form& shown) {
        lookupTag = shown.Tag;
        TextoSelecionado = u"102"_s;
    });
    form->dbedit6KeyDown(Qt::Key_F5);
    EXPECT_EQ(lookupTag, 10);
    EXPECT_EQ(form->dbedit6->text(), u"102"_s);
    StandInScreen barCodes(u"Tfrmcodbar"_s);
    form->CurrencyEdit1KeyDown(Qt::Key_F7);
    EXPECT_EQ(barCodes.timesOpened(), 1);
    StandInScreen report(u"Tfrmcontagem"_s);
    form->BitBtn1Click();
    EXPECT_EQ(report.timesOpened(), 1);
}

TEST_F(AdjustmentScreen, Screenshot) {
    form->dbedit6->setText(u"101"_s);
    form->dbedit6Exit(form->CurrencyEdit1);
    saveScreenshot(*form, u"frmajuste"_s);
    // The screen must fit a display 1280 pixels wide.
    EXPECT_LE(form->minimumSizeHint().width(), 1280);
}

TEST_F(AdjustmentScreen, TheCountedItemsReportStaysWhenItsSetUpIsCancelled) {
    // SetUp opened the count screen, which this test does not use.
    form.reset();
    auto report = openScreen<Tfrmcontagem>();
    ASSERT_TRUE(report);
    ScriptedDialogs answers{Answer::Cancel};
    report->BitBtn1Click();
    // Cancelling the set-up ends the report there, with no second dialog, and the operator can
    // start it again from the same screen.
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown()[0].title, u"Setup do Relatório"_s);
    EXPECT_TRUE(report->isVisible());
}

// Derives from TransferFixture and not from AdjustmentScreen, so no count screen is opened and the
// test opens its own form.
class CostCorrectionScreen : public TransferFixture {};

TEST_F(CostCorrectionScreen, ARunEndsWithItsMessage) {
    auto form = openScreen<Tfrmaccusto>();
    ASSERT_TRUE(form);
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, orc_data) values (1, 1, '2026-11-02')"_s);
    // The zero cost makes the item qualify; its 2 units end at a cost of 4, so 2 each.
    db->execute(
        u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total, "
        "ite_totcusto) values (1, 1, 101, 1, 2, 10, 0)"_s);
    form->DateEdit1->setDate(QDate(2026, 11, 1));
    form->DateEdit2->setDate(QDate(2026, 11, 30));
    ScriptedDialogs answers{Answer::Ok};
    form->btngravarClick();
    // The closing message is the single dialog of the run: it starts without asking for
    // confirmation.
    EXPECT_EQ(answers.texts(), QStringList{u"Operação concluída!"_s});
    EXPECT_EQ(answers.shown()[0].title, u"Fim"_s);
    EXPECT_EQ(toCurrency(db->value(u"select ite_totcusto from itensorca"_s)), Currency(4));
    EXPECT_TRUE(form->Gauge1->isVisible());
    saveScreenshot(*form, u"frmaccusto"_s);
}

}  // namespace
