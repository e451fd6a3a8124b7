/*
 * Drives the statement and listing screens as an operator would, with the dialogs they raise
 * answered by scripts. Each test shows a screen, checks the state it opens in, fills it in and
 * prints. Where the printer dialog is cancelled, the screen still ends with Tag at 1, and two of
 * the tests go on to call FormActivate, which closes a screen so marked. A scripted answer must
 * exist before the action that raises its dialog, hence the small blocks around those actions.
 */
#include "app/datamodule.h"
#include "app/testing/datamodulefixture.h"
#include "finance/statements/frmextcompleto.h"
#include "finance/statements/frmextratocli.h"
#include "finance/statements/frmrchq.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/textprint/textpreview.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class StatementScreen : public DataModuleFixture {
protected:
    // Client 10 is the one the tests type or list, and it starts with no entries; a test that
    // needs some inserts its own.
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
    }
};

TEST_F(StatementScreen, TheClientsNameOrAMessageAndF11PrintsThenTheScreenCloses) {
    FormHandle<Tfrmextratocli> screen(new Tfrmextratocli);
    showScreen(*screen);
    EXPECT_TRUE(screen->rbvenda->isChecked());
    EXPECT_TRUE(screen->rbfiltroemissao->isChecked());
    screen->edtcodigo->setText(u"10"_s);
    EXPECT_TRUE(screen->edtcodigoExit());
    EXPECT_EQ(screen->lblnome->text(), u"MARIA DA SILVA"_s);
    saveScreenshot(*screen, u"tfrmextratocli"_s);
    screen->edtcodigo->setText(u"77"_s);
    {
        // No client 77 exists, so leaving the field must raise one message and return false. The
        // answer is queued first because the message is modal and would otherwise wait for an
        // operator.
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_FALSE(screen->edtcodigoExit());
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente não encontrado!"_s});
    }
    // A valid code goes back in before printing, since the screen was left holding the rejected
    // one.
    screen->edtcodigo->setText(u"10"_s);
    {
        ScriptedDialogs answers{Answer::Cancel};  // the printer dialog
        QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        EXPECT_TRUE(screen->FormKeyDown(f11));
    }
    // Tag is set by the printing itself, even with the printer dialog cancelled; the screen stays
    // open until its next activation, called by hand here.
    EXPECT_EQ(screen->Tag, 1);
    screen->FormActivate();
    EXPECT_FALSE(screen->isVisible());
}

// An entry owed with no credit at all, as "Incluir" on the account stores
// it, is open: "Omitir contas pagas", ticked as the screen opens, keeps it
// and its client in the statement.
TEST_F(StatementScreen, OmitirContasPagasKeepsAnOpenEntryWithNoCredit) {
    // ctr_credito is left out, so it is null and not zero. In SQL a comparison with null is never
    // true, so a filter that simply compared debit with credit would drop this entry.
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, his_codigo) "
                "values (1, gen_id(gctrlcto, 1), 10, current_date, current_date, 80, 0)"_s);
    FormHandle<Tfrmextratocli> screen(new Tfrmextratocli);
    showScreen(*screen);
    ASSERT_TRUE(screen->chkomitir->isChecked());
    screen->edtcodigo->setFocus();
    // Typed and left with Tab, so the field's own exit handling runs, unlike the first test, which
    // calls edtcodigoExit directly.
    QTest::keyClicks(screen->edtcodigo, u"10"_s);
    QTest::keyClick(screen->edtcodigo, Qt::Key_Tab);
    QString previewed;
    {
        ScriptedDialogs answers{Answer::Ok};  // the printer dialog: preview
        // The text is taken while the preview is still open, and closing it is what lets the click
        // on the print button return.
        ScriptedModals preview{modalStep<TextPreview>([&](TextPreview& p) {
            previewed = p.shownText();
            p.close();
        })};
        QTest::mouseClick(screen->btnimprimir, Qt::LeftButton);
    }
    EXPECT_TRUE(previewed.contains(u"MARIA DA SILVA"_s)) << previewed.toStdString();
    EXPECT_TRUE(previewed.contains(u"80,00"_s)) << previewed.toStdString();
}

TEST_F(StatementScreen, TheListingPrintsAndTheScreenClosesOnItsNextActivation) {
    FormHandle<Tfrmrchq> screen(new Tfrmrchq);
    showScreen(*screen);
    EXPECT_TRUE(screen->rbvencimento->isChecked());
    EXPECT_TRUE(screen->rbreceber->isChecked());
    saveScreenshot(*screen, u"tfrmrchq"_s);
    {
        ScriptedDialogs answers{Answer::Cancel};  // the printer dialog
        screen->btnimprimir->click();
    }
    EXPECT_EQ(screen->Tag, 1);
    screen->FormActivate();
    EXPECT_FALSE(screen->isVisible());
}

TEST_F(StatementScreen, TheCompleteStatementListsTheClientsToChooseFrom) {
    // The 'S' in cli_enviaconta is the one setting that sets this client apart from client 10, and
    // it is why she starts out chosen below.
    db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_enviaconta) values (11, 'ANA LIMA', 'S')"_s);
    for (int client : {10, 11})
        db->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                    "ctr_credito) values (1, gen_id(gctrlcto, 1), :c, cast(shop_now() as date), cast(shop_now() as date), 80, 0)"_s,
                    {{u"c"_s, client}});
    FormHandle<Tfrmextcompleto> screen(new Tfrmextcompleto);
    showScreen(*screen);
    screen->btnselecionarClick();
    ASSERT_EQ(screen->clients().size(), 2);
    // The list runs by name and not by code: ANA LIMA, code 11, comes before MARIA DA SILVA, code
    // 10.
    EXPECT_EQ(screen->clients()[0].name, u"ANA LIMA"_s);
    EXPECT_TRUE(screen->clients()[0].chosen);
    EXPECT_FALSE(screen->clients()[1].chosen);
    // Row 1 of the grid is clients()[1], so toggling the current row must choose the client who
    // started unchosen.
    screen->grdclientes->selectRow(1);
    screen->toggleCurrent();
    EXPECT_TRUE(screen->clients()[1].chosen);
    // Two clicks choose everyone and then no one, so even Ana, chosen from the start, ends up
    // unchosen.
    screen->chktodos->click();
    screen->chktodos->click();
    EXPECT_FALSE(screen->clients()[0].chosen);
    saveScreenshot(*screen, u"tfrmextcompleto"_s);
    {
        ScriptedDialogs answers{Answer::Cancel};  // the printer dialog
        screen->btnimprimir->click();
    }
    EXPECT_EQ(screen->Tag, 1);
}

}  // namespace
