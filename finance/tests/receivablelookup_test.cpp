/*
 * Runs the two search screens for receivables, one by holder or cheque and one by bank number,
 * over two entries of one client. A search starts when its field loses the focus, so
 * typeAndLeave() types and then moves the focus on; the rows found are read from the screen's
 * qrypesq. Opening the account shows a modal form, so the checks on it sit in a ScriptedModals
 * step set up before the click or key that opens it.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/menuentries.h"
#include "finance/frmpgcli.h"
#include "finance/lookups/receivablelookup.h"
#include "finance/registration.h"
#include "platform/db/dataset.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class ReceivableLookups : public DataModuleFixture {
protected:
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_telefone) values (10, 'MARIA', '1133334444')"_s);
        addEntry(u"JOAO DA SILVA"_s, 555, u"000123"_s);
        addEntry(u"ANA SOUZA"_s, 556, u"000124"_s);
        registerFinance();
    }
    int addEntry(const QString& holder, int cheque, const QString& bankNumber) {
        const int lcto = int(db->nextGeneratorValue(u"GCTRLCTO"_s));
        // Both dates come from the database's shop_now(), so the entry falls due today by that
        // clock, and the credit of 0 leaves its 50 open.
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
            "ctr_credito, ctr_titular1, ctr_cheque, ctr_nossonum) values (1, :l, 10, cast(shop_now() as date), "
            "cast(shop_now() as date), 50, 0, :t, :c, :n)"_s,
            {{u"l"_s, lcto}, {u"t"_s, holder}, {u"c"_s, cheque}, {u"n"_s, bankNumber}});
        return lcto;
    }
    // Types into a search field and leaves it, as the operator does.
    static void typeAndLeave(QLineEdit* field, const QString& text, QWidget* next) {
        // Qt gives the focus to a widget only in the active window, so the window is activated and
        // events run first; otherwise no focus-out would follow, and no search.
        field->activateWindow();
        QApplication::processEvents();
        field->setFocus();
        field->setText(text);
        next->setFocus();
        QApplication::processEvents();
    }
};

TEST_F(ReceivableLookups, AHolderMatchesAnywhereAndAChequeByItsNumber) {
    FormHandle<Tfrmtitular> screen(new Tfrmtitular);
    showScreen(*screen);
    typeAndLeave(screen->edttitular, u"DA SIL"_s, screen->edtcheque);
    EXPECT_EQ(screen->qrypesq->recordCount(), 1);
    EXPECT_EQ(screen->qrypesq->fieldByName(u"CTR_CHEQUE"_s).asInteger(), 555);
    saveScreenshot(*screen, u"tfrmtitular"_s);
    // 556 belongs to ANA SOUZA, so the DA SIL typed before must not narrow this search.
    typeAndLeave(screen->edtcheque, u"556"_s, screen->btnsair);
    ASSERT_EQ(screen->qrypesq->recordCount(), 1);
    EXPECT_EQ(screen->qrypesq->fieldByName(u"CTR_CHEQUE"_s).asInteger(), 556);
    // Letters in the number field find nothing instead of raising an error.
    typeAndLeave(screen->edtcheque, u"ABC"_s, screen->btnsair);
    EXPECT_EQ(screen->qrypesq->recordCount(), 0);
}

TEST_F(ReceivableLookups, TheBankNumberFindsTheEntryAndDetailsOpenTheAccountOnIt) {
    FormHandle<Tfrmbaixa> screen(new Tfrmbaixa);
    showScreen(*screen);
    typeAndLeave(screen->edtnossonum, u"999999"_s, screen->btnsair);
    EXPECT_EQ(screen->qrypesq->recordCount(), 0);
    typeAndLeave(screen->edtnossonum, u"000124"_s, screen->btnsair);
    ASSERT_EQ(screen->qrypesq->recordCount(), 1);
    const int entry = screen->qrypesq->fieldByName(u"CTR_LCTO"_s).asInteger();
    saveScreenshot(*screen, u"tfrmbaixa"_s);
    ScriptedModals modals{modalStep<Tfrmpgcli>([entry](Tfrmpgcli& account) {
        EXPECT_EQ(account.Tag, 78);
        EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger(), entry);
        EXPECT_EQ(account.windowTitle().left(7), u"10 - MA"_s);
    })};
    screen->btndetalhesClick();
    // The search field is emptied once the account closes, ready for the next number.
    EXPECT_TRUE(screen->edtnossonum->text().isEmpty());
}

// "Tecle Barra de Espaço para baixar esta parcela": Space in the bank number
// screen's grid opens the account on the instalment as Enter does; the
// cheque screen, which says nothing of it, gives Space no action.
TEST_F(ReceivableLookups, SpaceOpensTheAccountOnTheInstalmentWhereTheScreenSaysSo) {
    FormHandle<Tfrmbaixa> screen(new Tfrmbaixa);
    showScreen(*screen);
    typeAndLeave(screen->edtnossonum, u"000124"_s, screen->btnsair);
    ASSERT_EQ(screen->qrypesq->recordCount(), 1);
    // The focus was sent to btnsair, so the search itself has moved it to the grid; the key press
    // below needs it there.
    ASSERT_TRUE(screen->dbpesq->hasFocus());
    const int entry = screen->qrypesq->fieldByName(u"CTR_LCTO"_s).asInteger();
    {
        // The inner block ends this script before the second one is made for the cheque screen.
        ScriptedModals modals{modalStep<Tfrmpgcli>([entry](Tfrmpgcli& account) {
            EXPECT_EQ(account.Tag, 78);
            EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger(), entry);
        })};
        QTest::keyClick(screen->dbpesq, Qt::Key_Space);
        EXPECT_EQ(modals.shown(), QStringList{u"Tfrmpgcli"_s});
    }
    EXPECT_TRUE(screen->edtnossonum->text().isEmpty());

    FormHandle<Tfrmtitular> cheques(new Tfrmtitular);
    showScreen(*cheques);
    typeAndLeave(cheques->edtcheque, u"556"_s, cheques->btnsair);
    ASSERT_TRUE(cheques->dbpesq->hasFocus());
    // An empty script: Space must open no form at all, so shown() has to stay empty.
    ScriptedModals none;
    QTest::keyClick(cheques->dbpesq, Qt::Key_Space);
    EXPECT_TRUE(none.shown().isEmpty());
}

}  // namespace
