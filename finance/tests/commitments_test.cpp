/*
 * Checks the screen that lists open supplier debts and client receivables for a date range, with a
 * total under each list. SetUp stores entries in every state of payment, and open() shows the
 * form, which fills its lists from them. Two tests follow the way out to an account screen,
 * replaced by a StandInScreen, and check the globals that carry the chosen entry there. What is
 * owed is the debit less the credit, and entries with nothing left to pay drop out of both the
 * list and the total.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "finance/frmcompro.h"
#include "finance/tests/financefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/screenshot.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/maskedit.h"
#include "reportkit/filterboxes.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Commitments : public FinanceFixture {
protected:
    // A report's rules, on rows of the test's own making.
    Commitments() { leaveBooksUnchecked(); }
    void SetUp() override {
        start(3);
        addSupplier(8, u"PAPELARIA"_s);
        addClient(20, u"ANA"_s);
        // A null credit and a credit of 0, as in the next entry, both mean that nothing has been
        // paid.
        payable(1, 100, QVariant());
        payable(2, 40, 0);
        payable(3, 70, 10);  // paid in part: 60,00 still owed
        payable(4, 55, QVariant(), today.addDays(1));  // out of the range
        payable(5, 30, 30);  // paid
        // 25 - 40 is -15. Were it not left out, it would lower the total from 200,00 to 185,00.
        payable(6, 25, 40);  // paid beyond its value
        receivable(300, QVariant());
        receivable(20, 20);  // received
        receivable(100, 40);  // received in part: 60,00 still owed
    }
    // An invalid due date means today. The credit is a QVariant so that a test can store null as
    // well as a number.
    void payable(int entry, int debit, const QVariant& credit, const QDate& due = {}) {
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito, ctp_credito) "
            "values (1, :l, 8, :v, :d, :c)"_s,
            {{u"l"_s, entry}, {u"v"_s, due.isValid() ? due : today}, {u"d"_s, debit}, {u"c"_s, credit}});
    }
    // Each receivable is due today and belongs to client 20, so the account test gets the same
    // client whichever row is current.
    void receivable(int debit, const QVariant& credit) {
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito, ctr_credito) "
            "values (1, 99999999, 20, :v, :d, :c)"_s,
            {{u"v"_s, today}, {u"d"_s, debit}, {u"c"_s, credit}});
    }
    // Leaves the date range as the form sets it on opening; the tests count on it including today
    // but not tomorrow.
    FormHandle<Tfrmcompro> open() {
        FormHandle<Tfrmcompro> form(new Tfrmcompro);
        showScreen(*form);
        return form;
    }
};

// The amounts a list's grid shows (its last column), in text order.
QStringList shownAmounts(DBGrid* grid) {
    const QAbstractItemModel& model = *grid->model();
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row)
        shown << model.index(row, model.columnCount() - 1).data().toString().trimmed();
    // Sorting makes the comparison independent of the grid's row order. It is a text sort, so
    // 100,00 comes before 40,00.
    shown.sort();
    return shown;
}

TEST_F(Commitments, OpenEntriesAreListedAndTotalledByWhatIsStillOwed) {
    auto form = open();
    EXPECT_EQ(shownAmounts(form->grdpagar), (QStringList{u"100,00"_s, u"40,00"_s, u"60,00"_s}));
    // 100 + 40 + 60, the last being 70 less the 10 already paid.
    EXPECT_EQ(form->lbltotpagar->text(), u"200,00"_s);
    EXPECT_EQ(shownAmounts(form->grdreceber), (QStringList{u"300,00"_s, u"60,00"_s}));
    EXPECT_EQ(form->lbltotreceber->text(), u"360,00"_s);
    QApplication::processEvents();
    saveScreenshot(*form, u"frmcompro"_s);
}

TEST_F(Commitments, AStartAfterTheEndShowsNothing) {
    auto form = open();
    // The range runs from tomorrow back to today. The lists reload in the exit handler of the
    // second date, so it is called after both are set.
    setTypedDate(form->edtdata1, today.addDays(1));
    setTypedDate(form->edtdata2, today);
    form->edtdata2Exit();
    EXPECT_TRUE(form->tblpagar->isEmpty());
    EXPECT_TRUE(form->tblreceber->isEmpty());
    EXPECT_EQ(form->lbltotpagar->text(), u"0,00"_s);
    EXPECT_EQ(form->lbltotreceber->text(), u"0,00"_s);
}

TEST_F(Commitments, PayingTheChosenEntryRemovesItOnReturn) {
    StandInScreen account(u"Tfrmpgfor"_s);
    // Runs when the grid opens the account screen. It checks the globals set by the caller, then
    // pays the entry in the database so that the list has something to refresh on return.
    account.onShow([this](Form&) {
        EXPECT_EQ(OrigemChamada, u"COM"_s);
        EXPECT_EQ(CodigoSelecionado, 8);
        EXPECT_EQ(FornecedorPagamento, u"PAPELARIA"_s);
        db->execute(u"update pagar set ctp_credito = ctp_debito where ctp_lcto = :l"_s,
                    {{u"l"_s, LancamentoSelecionado}});
    });
    auto form = open();
    form->tblpagar->locate(u"CTP_LCTO"_s, 2);
    form->grdpagar->setFocus();
    // The key goes through the grid itself, so this also covers the link between Enter and the
    // account screen.
    QTest::keyClick(form->grdpagar, Qt::Key_Return);
    EXPECT_EQ(account.timesOpened(), 1);
    EXPECT_EQ(LancamentoSelecionado, 2);
    EXPECT_EQ(form->tblpagar->recordCount(), 2);
    // 200,00 less the 40,00 of entry 2, which shows that the list and total were read again after
    // the screen closed.
    EXPECT_EQ(form->lbltotpagar->text(), u"160,00"_s);
}

TEST_F(Commitments, AReceivableOpensTheClientAccount) {
    StandInScreen account(u"Tfrmpgcli"_s);
    // Starts at -1 so that the expected 0 can come only from the screen having been shown.
    int tag = -1;
    account.onShow([&tag](Form& screen) { tag = screen.Tag; });
    auto form = open();
    form->grdreceberDblClick();
    EXPECT_EQ(account.timesOpened(), 1);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(OrigemChamada, u"COM"_s);
    EXPECT_EQ(EmpresaReceber, u"01"_s);
    EXPECT_EQ(CodigoSelecionado, 20);
    EXPECT_EQ(DescricaoCliFor, u"20 - ANA"_s);
    // The entry number is taken from the current row, not from the 99999999 used in the insert.
    EXPECT_EQ(LancamentoSelecionado, form->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger());
}

}  // namespace
