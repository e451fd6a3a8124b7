/*
 * Enters the ingredient lines of one formula item through Tfrmitform and checks the rows of
 * itensform and produtos. The screen learns which item it edits from globals, so they are set
 * before it opens, and it returns the formula's price in ValorFormula when it closes. A line runs
 * from the code in editbar, through the description in Edit2, to the potency in Edit3; leaving
 * Edit3 asks for confirmation and writes the line. Some tests call the exit handlers directly,
 * others send real keys where the focus itself matters.
 */
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmitform.h"
#include "sales/counter/tests/counterfixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class FormulaItems : public CounterFixture {
protected:
    // The products 10 and 11 are the highest codes, so a new ingredient becomes 12. The window is
    // made active at the end, because the tests with real keys need focus events.
    void SetUp() override {
        CounterFixture::SetUp();
        addProduct({.code = 10, .description = u"ACIDO GLICOLICO"_s});
        addProduct({.code = 11, .description = u"UREIA"_s});
        EmpresaOrcamento = 1;
        NumeroOrcamento = 50;
        ItemFormula = 3;
        GrupoFormula = 4;
        ValorFormula = Currency();
        Dataset& lines = *dmvend->tblitensform;
        // The keys repeat the globals set above (company 1, document 50, item 3); the two must
        // agree, or the grid would show other lines than the screen writes.
        lines.reopen({{u"emp"_s, 1}, {u"orca"_s, 50}, {u"item"_s, 3}});
        form = openScreen<Tfrmitform>();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    // Types a code, leaves it for the potency, types the potency and leaves it.
    void enterLine(const QString& code, const QString& potency) {
        // The handlers are called without moving the focus; editbarExit is told which field the
        // operator goes to. The confirmation must be scripted by the caller.
        form->editbar->setText(code);
        form->editbarExit(form->Edit3);
        form->Edit3->setText(potency);
        form->Edit3Exit();
    }
    QList<int> orders() {
        QList<int> result;
        for (const QVariantList& row :
             db->query(u"select itf_ordem from itensform where orc_numero = 50 and ite_item = 3 order by itf_ordem"_s)
                 .rows)
            result << row[0].toInt();
        return result;
    }

    FormHandle<Tfrmitform> form;
};

TEST_F(FormulaItems, LinesFollowTheHighestOrderAndNoStoresNothing) {
    {
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        enterLine(u"10"_s, u"5%"_s);
        enterLine(u"11"_s, u"10%"_s);
    }
    EXPECT_EQ(orders(), (QList<int>{1, 2}));
    EXPECT_EQ(value(u"select itf_descricao || '/' || itf_compl || '/' || pro_codigo from itensform "
                    "where itf_ordem = 1"_s),
              u"ACIDO GLICOLICO/5%/10"_s);
    // Puts the cursor on the line with order 1, the one the deletion takes.
    dmvend->tblitensform->first();
    {
        // The first answer confirms the deletion, the second the new line.
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        form->JvDBGrid1Delete();
        enterLine(u"10"_s, u"2%"_s);
    }
    // The new line gets the highest order plus one, 2 + 1 = 3. Numbering by the count of lines
    // would give 1 + 1 = 2, which is taken.
    EXPECT_EQ(orders(), (QList<int>{2, 3}));

    ScriptedDialogs answers{Answer::No};
    enterLine(u"11"_s, u"1%"_s);
    EXPECT_EQ(orders(), (QList<int>{2, 3}));
    EXPECT_TRUE(form->editbar->text().isEmpty());
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    EXPECT_TRUE(form->Edit3->text().isEmpty());
    EXPECT_EQ(answers.texts(), QStringList{u"Confirma a gravação deste item?"_s});
}

TEST_F(FormulaItems, ZeroCreatesAnIngredientInTheFormulasGroup) {
    // Code 0, blanks ignored, asks for a new ingredient and opens the description for typing.
    form->editbar->setText(u" 0 "_s);
    form->editbarExit(form->Edit2);
    EXPECT_FALSE(form->Edit2->isReadOnly());
    form->Edit2->setText(u"BASE GEL"_s);
    // Leaving the description creates the product at once, with no question, and puts its code in
    // editbar. The group 4 comes from GrupoFormula.
    form->Edit2Exit(form->Edit3);
    EXPECT_TRUE(form->Edit2->isReadOnly());
    EXPECT_EQ(form->editbar->text(), u"12"_s);
    EXPECT_EQ(
        value(u"select descricao || '/' || gru_codigo || '/' || pro_enviar from produtos where pro_codigo = 12"_s),
        u"BASE GEL/4/1"_s);
    ScriptedDialogs answers{Answer::Yes};
    form->Edit3->setText(u"QSP 100G"_s);
    form->Edit3Exit();
    EXPECT_EQ(value(u"select pro_codigo from itensform where orc_numero = 50"_s).toInt(), 12);
}

TEST_F(FormulaItems, TheGridRenamesTheIngredientAndReEnteringUpdatesTheLine) {
    {
        ScriptedDialogs answers{Answer::Yes};
        enterLine(u"10"_s, u"5%"_s);
    }
    form->JvDBGrid1->setFocus();
    form->JvDBGrid1F5();
    // F5 in the grid unlocks the description of the current line; the product's new name is held
    // back until the potency is left and confirmed.
    EXPECT_FALSE(form->Edit2->isReadOnly());
    form->Edit2->setText(u"ACIDO GLICOLICO 70"_s);
    form->Edit2Exit(form->Edit3);
    // Nothing is renamed before the operator confirms the line.
    EXPECT_EQ(value(u"select descricao from produtos where pro_codigo = 10"_s).toString(), u"ACIDO GLICOLICO"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->Edit3->setText(u"8%"_s);
        form->Edit3Exit();
    }
    EXPECT_EQ(value(u"select descricao from produtos where pro_codigo = 10"_s).toString(), u"ACIDO GLICOLICO 70"_s);
    form->JvDBGrid1->setFocus();
    // A double click loads the line back into the fields. Storing it then updates that line, so
    // the count below stays at 1.
    form->JvDBGrid1DblClick();
    EXPECT_EQ(form->Edit3->text(), u"8%"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->Edit3->setText(u"9%"_s);
        form->Edit3Exit();
    }
    EXPECT_EQ(count(u"select count(*) from itensform"_s), 1);
    EXPECT_EQ(value(u"select itf_descricao || '/' || itf_compl from itensform"_s).toString(),
              u"ACIDO GLICOLICO 70/9%"_s);
    // A code typed after an update adds a line again.
    {
        ScriptedDialogs answers{Answer::Yes};
        enterLine(u"11"_s, u"1%"_s);
    }
    EXPECT_EQ(count(u"select count(*) from itensform"_s), 2);
}

// F5 on a line, the description changed, Tab: the product keeps its name
// until "Sim", and an empty name is refused, never written.
TEST_F(FormulaItems, TheGridsRenameWritesNothingBeforeSimAndNeverAnEmptyName) {
    {
        ScriptedDialogs answers{Answer::Yes};
        enterLine(u"10"_s, u"5%"_s);
    }
    const auto renameTo = [this](const QString& description) {
        form->JvDBGrid1->setFocus();
        QTest::keyClick(form->JvDBGrid1, Qt::Key_F5);
        form->Edit2->selectAll();
        QTest::keyClicks(form->Edit2, description);
        // Typing an empty text sends no key and would leave the old name selected, so it is
        // deleted explicitly.
        if (description.isEmpty()) QTest::keyClick(form->Edit2, Qt::Key_Delete);
        QTest::keyClick(form->Edit2, Qt::Key_Tab);
    };
    const auto name = [this] { return value(u"select descricao from produtos where pro_codigo = 10"_s).toString(); };

    renameTo(u"ACIDO 70"_s);
    EXPECT_EQ(name(), u"ACIDO GLICOLICO"_s);
    {
        // Answering no drops the new name along with the line's change.
        ScriptedDialogs answers{Answer::No};
        QTest::keyClick(form->Edit3, Qt::Key_Tab);
    }
    EXPECT_EQ(name(), u"ACIDO GLICOLICO"_s);

    {
        ScriptedDialogs answers{Answer::Ok};
        renameTo({});
        EXPECT_EQ(answers.texts(), QStringList{u"Informe a descrição do produto!"_s});
    }
    // The refusal brings the focus back to the description, although Tab had left it.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_EQ(name(), u"ACIDO GLICOLICO"_s);
    {
        // It cannot be left for another field until it has a name.
        ScriptedDialogs answers{Answer::Ok};
        form->JvDBGrid1->setFocus();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe a descrição do produto!"_s});
    }
    EXPECT_EQ(QApplication::focusWidget(), form->Edit2);
    EXPECT_EQ(name(), u"ACIDO GLICOLICO"_s);
    // The stored formula line keeps its description as well, not just the product.
    EXPECT_EQ(value(u"select itf_descricao from itensform"_s).toString(), u"ACIDO GLICOLICO"_s);
}

TEST_F(FormulaItems, PosologyKeepsEnterAndEscStillSetsThePrice) {
    form->RichEdit1->setFocus();
    QTest::keyClicks(form->RichEdit1, u"1 vez"_s);
    // Return has to break the line inside the posology instead of moving on to the next field.
    QTest::keyClick(form->RichEdit1, Qt::Key_Return);
    QTest::keyClicks(form->RichEdit1, u"ao dia"_s);
    EXPECT_EQ(form->RichEdit1->toPlainText(), u"1 vez\nao dia"_s);
    if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) {
        ScriptedDialogs answers{Answer::Yes, Answer::Yes};
        enterLine(u"10"_s, u"5%"_s);
        enterLine(u"11"_s, u"10%"_s);
        form->setWindowTitle(u"FORMULA CREME"_s);
        form->CurrencyEdit1->setValue(Currency(35));
        saveScreenshot(*form, u"frmitform"_s);
    }
    // Set again outside the optional screenshot block, so the price is 35 whether or not a picture
    // was taken.
    form->CurrencyEdit1->setValue(Currency(35));
    form->editbar->setFocus();
    // Esc closes the screen from the code field, and the price must still reach ValorFormula on
    // that way out.
    QTest::keyClick(form->editbar, Qt::Key_Escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(ValorFormula, Currency(35));
}

TEST_F(FormulaItems, AnUnknownCodeLeavesTheFields) {
    form->editbar->setText(u"999"_s);
    form->editbarExit(form->Edit3);
    EXPECT_TRUE(form->Edit2->text().isEmpty());
    // No dialog is scripted here, as an empty ingredient must not lead to the confirmation.
    form->Edit3Exit();  // nothing to confirm without an ingredient
    EXPECT_EQ(count(u"select count(*) from itensform"_s), 0);
}

TEST_F(FormulaItems, F5OnTheCodeSearchesTheProductRegister) {
    StandInScreen lookup(u"Tfrmcpro"_s);
    // The register hands back its choice as text in TextoSelecionado, which the screen copies to
    // the code field.
    lookup.onShow([](Form&) { TextoSelecionado = u"11"_s; });
    form->editbar->setFocus();
    QTest::keyClick(form->editbar, Qt::Key_F5);
    EXPECT_EQ(lookup.timesOpened(), 1);
    EXPECT_EQ(form->editbar->text(), u"11"_s);
}

}  // namespace
