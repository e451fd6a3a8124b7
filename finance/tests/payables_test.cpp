/*
 * Exercises a supplier's account screen and the chooser that leads to it: entering, paying,
 * deleting and cancelling payables, with the running balance that must follow each change. The
 * account screen learns its supplier from two global variables, which have to be set before it is
 * created. Its edits go through the shared tblpagar dataset, so tests either type into the widgets
 * or set the dataset's fields, then check the stored row with SQL. One button both starts and
 * saves an entry, and its caption tells which of the two comes next.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/standinscreen.h"
#include "finance/frmpagfor.h"
#include "finance/frmpgfor.h"
#include "finance/tests/financefixture.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbcheckbox.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/dblookupcombobox.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class Payables : public FinanceFixture {
protected:
    // Supplier 8 is an ordinary one; supplier 9 carries the type C that makes it a current
    // account. Both are added after the data module has started, so its supplier dataset is
    // refreshed to pick them up.
    void SetUp() override {
        start(3);
        addSupplier(8, u"PAPELARIA"_s);
        addSupplier(9, u"CONTA CORRENTE"_s, u"C"_s);
        addShift(today, 3, 2);
        dmvend->tblfornec->refresh();
    }
    // Sets the globals before the form is built, as the chooser does. The name is PAPELARIA for
    // every supplier passed in, so only the code selects the account.
    FormHandle<Tfrmpgfor> open(int supplier) {
        CodigoSelecionado = supplier;
        FornecedorPagamento = u"PAPELARIA"_s;
        FormHandle<Tfrmpgfor> form(new Tfrmpgfor);
        showScreen(*form);
        return form;
    }
    // "&Incluir" with company 1 and a debit, then the fields `fill` sets, then "&Gravar".
    void include(Tfrmpgfor& form, const std::function<void(Dataset&)>& fill = {}) {
        // The first click opens a new entry and the second one saves it. Values go straight into
        // the dataset, so the checks tied to the edits are not exercised here. `fill` runs last
        // and can therefore override the company, the due date and the debit of 150.
        form.btnincluir->click();
        Dataset& p = *dmvend->tblpagar;
        p.fieldByName(u"EMP_CODIGO"_s).setValue(1);
        p.fieldByName(u"CTP_VENCTO"_s).setValue(today.addDays(10));
        p.fieldByName(u"CTP_DEBITO"_s).setValue(150);
        if (fill) fill(p);
        form.btnincluir->click();
    }
    // The column name is pasted into the SQL while the entry number is bound, so pass only literal
    // column names.
    QVariant column(const QString& name, int entry) {
        return db->value(u"select %1 from pagar where ctp_lcto = :l"_s.arg(name), {{u"l"_s, entry}});
    }
    // The highest number is the newest entry, since the generator counts upwards. On an empty
    // table the null maximum reads as 0.
    int lastEntry() { return db->value(u"select max(ctp_lcto) from pagar"_s).toInt(); }
    // Entry 50 of PAPELARIA, 140,00 open, due in ten days, its account in front.
    FormHandle<Tfrmpgfor> openOnAnOpenEntry() {
        // The row is stored before the screen opens, so the screen loads it with the account.
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito) values (1, 50, 8, :v, 140)"_s,
            {{u"v"_s, today.addDays(10)}});
        auto form = open(8);
        // Focus checks and typed keys need an active window. This is an EXPECT because a gtest
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        return form;
    }
};

TEST_F(Payables, ANewEntryTakesTheGeneratorsNumberTheSupplierAndTheShift) {
    auto form = open(8);
    EXPECT_EQ(form->windowTitle(), u"PAPELARIA"_s);
    EXPECT_EQ(CodigoFornecedorExtrato, u"8"_s);
    include(*form);
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);
    const int entry = lastEntry();
    EXPECT_NE(entry, 99999999);
    // Stepping the generator by 0 reads its current value without using up a number.
    EXPECT_EQ(entry, int(db->value(u"select gen_id(paglcto, 0) from rdb$database"_s).toLongLong()));
    EXPECT_EQ(column(u"for_codigo"_s, entry).toInt(), 8);
    EXPECT_EQ(column(u"ctp_term"_s, entry).toInt(), 3);
    EXPECT_EQ(column(u"ctp_docaixa"_s, entry).toString(), u"N"_s);
    EXPECT_EQ(column(u"ctp_dttrab"_s, entry).toDate(), today);
    // Stamped with the shift although it is not paid.
    EXPECT_EQ(column(u"cax_codigo"_s, entry).toInt(), 7);
    EXPECT_EQ(column(u"cax_turno"_s, entry).toInt(), 2);
    EXPECT_EQ(column(u"cax_data"_s, entry).toDate(), today);
    // The balance is credit less debit, so an unpaid 150 stands at -150.
    EXPECT_EQ(column(u"ctp_saldo"_s, entry).value<Currency>(), Currency(-150));
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
    EXPECT_EQ(dmvend->tblpagar->recordCount(), 1);
    saveScreenshot(*form, u"frmpgfor"_s);
}

TEST_F(Payables, ACreditWithoutADateIsPaidToday) {
    auto form = open(8);
    // Only the credit is set. The payment date is left empty for the save to fill in, and 150 -
    // 150 brings the balance to zero.
    include(*form, [](Dataset& p) { p.fieldByName(u"CTP_CREDITO"_s).setValue(150); });
    const int entry = lastEntry();
    EXPECT_EQ(column(u"ctp_dtpg"_s, entry).toDate(), today);
    EXPECT_EQ(column(u"ctp_saldo"_s, entry).value<Currency>(), Currency(0));
}

TEST_F(Payables, AnEditedEntryIsStampedOnlyWhenPaidOnTheShiftsDay) {
    // `paid` is the payment date entered, and `stamped` tells whether the save should write the
    // shift into the entry. The shift's day is today.
    struct Case {
        QDate paid;
        bool stamped;
    };
    for (const Case& c : {Case{today.addDays(-3), false}, Case{today, true}}) {
        // Entry 50 is written anew for each case. The insert leaves the shift columns null, so a
        // value found there later can only come from the save.
        db->execute(u"delete from pagar"_s);
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito) "
            "values (1, 50, 8, :v, 80)"_s,
            {{u"v"_s, today}});
        auto form = open(8);
        // Paying puts the existing entry into edit: the button turns to saving and the company can
        // no longer be changed.
        form->btnbaixar->click();
        EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
        EXPECT_FALSE(form->cmbempresa->isEnabled());
        Dataset& p = *dmvend->tblpagar;
        p.fieldByName(u"CTP_CREDITO"_s).setValue(80);
        p.fieldByName(u"CTP_DTPG"_s).setValue(c.paid);
        form->btnincluir->click();
        EXPECT_EQ(column(u"cax_turno"_s, 50).isNull(), !c.stamped) << c.paid.toString().toStdString();
        EXPECT_EQ(column(u"ctp_dtpg"_s, 50).toDate(), c.paid);
    }
}

// "Baixar Conta" typed as the operator does: 100, then 140, then back to 0.
TEST_F(Payables, APaymentTakenBackToNothingLeavesTheEntryOpen) {
    auto form = openOnAnOpenEntry();
    // Each amount replaces the one before; payments are not added up. After 100 and then 140 the
    // stored credit is 140, not 240.
    for (const char* typed : {"100", "140", "0"}) {
        form->btnbaixar->click();
        // The payment button has to put the cursor in the credit field, or the typed amount would
        // go elsewhere.
        ASSERT_TRUE(form->edtcredito->hasFocus());
        QTest::keyClicks(form->edtcredito, QString::fromLatin1(typed));
        QTest::keyClick(form->edtcredito, Qt::Key_Tab);
        form->btnincluir->click();
        EXPECT_EQ(column(u"ctp_credito"_s, 50).value<Currency>(), *Currency::parse(QString::fromLatin1(typed)));
    }
    // With the credit back at 0 no payment date may remain, and the balance returns to 0 - 140 =
    // -140.
    EXPECT_TRUE(column(u"ctp_dtpg"_s, 50).isNull());
    EXPECT_EQ(column(u"ctp_saldo"_s, 50).value<Currency>(), Currency(-140));
}

// F9 ("Sair - F9") while a payment is typed asks before dropping it: No
// keeps the screen and the payment as typed, Yes closes and stores nothing.
TEST_F(Payables, F9WhileAPaymentIsTypedAsksBeforeDroppingIt) {
    auto form = openOnAnOpenEntry();
    QTest::mouseClick(form->btnbaixar, Qt::LeftButton);
    ASSERT_TRUE(form->edtcredito->hasFocus());
    QTest::keyClicks(form->edtcredito, u"30"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    form->chkcaixa->setFocus();
    // Changes a second field, so that the test can see the whole edit survive the No, not just the
    // amount.
    QTest::keyClick(form->chkcaixa, Qt::Key_Space);  // "Pago com o caixa"
    {
        ScriptedDialogs answers{Answer::No};
        // The key goes to whichever widget holds the focus, as it would from a real keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
        EXPECT_EQ(answers.texts(), QStringList{u"Descartar as alterações não gravadas?"_s});
    }
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    // Tab had already formatted the typed 30, and that text must still be there after the No.
    EXPECT_EQ(form->edtcredito->text(), u"30,00"_s);
    EXPECT_TRUE(form->chkcaixa->isChecked());
    {
        ScriptedDialogs answers{Answer::Yes};
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    }
    EXPECT_FALSE(form->isVisible());
    // The entry never had a credit, and the null column reads as a zero amount.
    EXPECT_EQ(column(u"ctp_credito"_s, 50).value<Currency>(), Currency());
    EXPECT_TRUE(column(u"ctp_dtpg"_s, 50).isNull());
}

TEST_F(Payables, ACurrentAccountSupplierGetsTodayInTheThreeDates) {
    auto form = open(9);
    form->btnincluir->click();
    Dataset& p = *dmvend->tblpagar;
    // The dates are there as soon as the entry is opened, before anything is typed.
    for (const QString& date : {u"CTP_VENCTO"_s, u"CTP_DATA"_s, u"CTP_DTPG"_s})
        EXPECT_EQ(p.fieldByName(date).asDate(), today) << date.toStdString();
    // The cancel handler is called directly, and the entry with its three dates must not reach the
    // table.
    form->btncancelarClick();
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
}

TEST_F(Payables, ACompanyIsRequiredBeforeTheDueDate) {
    auto form = open(8);
    form->btnincluir->click();
    // The exit handler is called directly and shows its message during the call, so the answer is
    // prepared first.
    ScriptedDialogs answers{Answer::Ok};
    form->cmbempresaExit();
    EXPECT_EQ(answers.texts(), QStringList{u"Preenchimento Obrigatório"_s});
}

// "Gravar" straight after "Incluir": the empty company (and due date) named, nothing stored.
TEST_F(Payables, SavingWithoutCompanyOrDueDateNamesTheFieldAndStoresNothing) {
    auto form = open(8);
    form->btnincluir->click();
    // Emptied on purpose so that company and due date are both missing. Only the company is named,
    // which shows that it is checked first.
    dmvend->tblpagar->fieldByName(u"CTP_VENCTO"_s).clear();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe a Empresa antes de gravar!"_s});
    }
    EXPECT_EQ(form->focusWidget(), form->cmbempresa);
    // Filling in the company on the entry still open leaves the due date as the next field to be
    // named.
    dmvend->tblpagar->fieldByName(u"EMP_CODIGO"_s).setValue(1);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o Vencimento antes de gravar!"_s});
    }
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
}

// The fixture's shift belongs to terminal 3, so neither terminal tried here has one. 101 works
// without it, while 100 gets the message and its screen does not stay open.
TEST_F(Payables, TerminalsUpToAHundredNeedTodaysShift) {
    struct Case {
        int terminal;
        bool works;
    };
    for (const Case& c : {Case{101, true}, Case{100, false}}) {
        startDataModule(u"TERMINAL=%1\n"_s.arg(c.terminal));
        // The message appears while the screen is opening, so the script is created before open().
        // Terminal 101 expects no dialog and gets an empty script.
        ScriptedDialogs answers = c.works ? ScriptedDialogs{} : ScriptedDialogs{Answer::Ok};
        auto form = open(8);
        EXPECT_EQ(form->isVisible(), c.works) << c.terminal;
        if (!c.works) {
            EXPECT_EQ(answers.texts(),
                      QStringList{u"Não foi efetuada a abertura do dia em MOVIMENTO -> ABERTURA DO CAIXA"_s});
        }
    }
}

TEST_F(Payables, DeletingAsksFirstAndRecomputesTheBalances) {
    auto form = open(8);
    include(*form);
    include(*form, [](Dataset& p) { p.fieldByName(u"CTP_DEBITO"_s).setValue(50); });
    const int second = lastEntry();
    // The second entry carries the first one's balance: -150 - 50 = -200.
    EXPECT_EQ(column(u"ctp_saldo"_s, second).value<Currency>(), Currency(-200));
    {
        ScriptedDialogs answers{Answer::No};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
        EXPECT_EQ(answers.shown().front().title, u"Confirmação"_s);
    }
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 2);
    // Moves to the entry of 150, so that the deletion takes that one and leaves the second.
    dmvend->tblpagar->first();
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btnexcluir->click();
    }
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);
    // With the 150 gone the remaining balance must be worked out again: 0 - 50 = -50, not the
    // stored -200.
    EXPECT_EQ(column(u"ctp_saldo"_s, second).value<Currency>(), Currency(-50));

    // An entry paid in part is named before it goes with its money.
    db->execute(u"update pagar set ctp_credito = 20, ctp_dtpg = ctp_vencto"_s);
    // The payment was written by SQL behind the dataset's back, so the rows are read again before
    // the button looks at them.
    dmvend->tblpagar->refresh();
    {
        ScriptedDialogs answers{Answer::No};
        form->btnexcluir->click();
        ASSERT_EQ(answers.texts().size(), 1);
        // The due date sits between the two checked parts of the message. It depends on today, so
        // it is left out of the comparison.
        EXPECT_TRUE(answers.texts().front().startsWith(
            u"Este lançamento tem pagamento registrado, que será apagado com ele:\nLcto %1, venc. "_s.arg(second)));
        EXPECT_TRUE(
            answers.texts().front().endsWith(u", valor 50,00, pago 20,00\nDeseja realmente excluir este registro?"_s));
    }
    EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 1);
}

// The grid lists the entries in the order their balance runs: each row's
// "Saldo" is the row above's with its own credit less its debit.
TEST_F(Payables, TheBalanceRunsDownTheRows) {
    auto form = open(8);
    // The entries are typed as 90, 362, 452 and 12345678. By issue date the order is 362, 452,
    // 12345678, 90, and by due date 362, 12345678, 452, 90. The three orders differ, so a grid
    // sorted by one and balanced by another fails the test.
    struct Entry {
        int issuedDaysAgo, dueInDays;
        int debit, credit;
    };
    // Issued in one order, due in another.
    for (const Entry& e : {Entry{1, 30, 90, 0}, Entry{9, 5, 362, 0}, Entry{5, 20, 0, 452}, Entry{3, 12, 12345678, 0}})
        include(*form, [&](Dataset& p) {
            p.fieldByName(u"CTP_DATA"_s).setValue(today.addDays(-e.issuedDaysAgo));
            p.fieldByName(u"CTP_VENCTO"_s).setValue(today.addDays(e.dueInDays));
            p.fieldByName(u"CTP_DEBITO"_s).setValue(e.debit);
            // Entries without a credit leave the field untouched instead of storing 0. The one
            // with a credit has its default debit of 150 replaced by 0.
            if (e.credit) p.fieldByName(u"CTP_CREDITO"_s).setValue(e.credit);
        });
    const QAbstractItemModel& grid = *form->DBGrid1->model();
    ASSERT_EQ(grid.rowCount(), 4);
    // Finds the column by its title, so the grid's columns may move. Thousands dots are removed
    // before parsing and an empty cell counts as zero. An unknown title or unreadable text gives
    // -1.
    const auto cell = [&](int row, const QString& title) {
        for (int c = 0; c < grid.columnCount(); ++c)
            if (grid.headerData(c, Qt::Horizontal).toString() == title) {
                const QString shown = grid.index(row, c).data().toString().remove(u'.');
                return shown.isEmpty() ? Currency() : Currency::parse(shown).value_or(Currency(-1));
            }
        return Currency(-1);
    };
    Currency running;
    for (int row = 0; row < grid.rowCount(); ++row) {
        // Every row must add its own amounts to the balance of the row above; the first row starts
        // from zero.
        running += cell(row, u"Crédito"_s) - cell(row, u"Débito"_s);
        EXPECT_EQ(cell(row, u"Saldo"_s), running) << row;
    }
    // Checks the total against the amounts entered, since rows could agree with each other and
    // still be wrong: 452 - 12346130 = -12345678.
    EXPECT_EQ(running, Currency(452) - Currency(90 + 362 + 12345678));
}

TEST_F(Payables, TheChooserOpensTheAccountOfTheSupplierOnEnter) {
    // Takes the place of the account screen, so this test sees only what the chooser hands over.
    StandInScreen account(u"Tfrmpgfor"_s);
    int chosen = 0;
    QString name;
    // The globals are copied at the moment the screen is shown, which is when a real account
    // screen would need them.
    account.onShow([&](Form&) {
        chosen = CodigoSelecionado;
        name = FornecedorPagamento;
    });
    FormHandle<Tfrmpagfor> chooser(new Tfrmpagfor);
    showScreen(*chooser);
    chooser->Edit1->setText(u"pap"_s);
    // The change handler is called directly with the search text. Three lower-case letters are
    // enough to find PAPELARIA.
    chooser->Edit1Change(u"pap"_s);
    QTest::keyClick(chooser->Edit1, Qt::Key_Return);
    EXPECT_EQ(account.timesOpened(), 1);
    EXPECT_EQ(chosen, 8);
    EXPECT_EQ(name, u"PAPELARIA"_s);
    saveScreenshot(*chooser, u"frmpagfor"_s);
}

}  // namespace

// "Incluir" typed as a person does, amounts × what "Gravar" says: an entry
// with a negative amount or none is refused with everything typed still on
// screen and nothing stored; the same entry mended is saved whole.
TEST_F(Payables, AnEntryNeedsAPositiveAmountKeptThroughARefusedSave) {
    auto form = open(8);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Replaces a field's text the way a person would. Delete is needed for the empty case, where
    // no key is typed that would overwrite the selected text.
    auto type = [](QLineEdit* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    ASSERT_TRUE(form->cmbempresa->hasFocus());
    // The arrow key picks a company from the list without opening it.
    QTest::keyClick(form->cmbempresa, Qt::Key_Down);
    type(form->edtvencto, today.addDays(10).toString(u"ddMMyyyy"_s));
    type(form->edtdocumento, u"NF77"_s);
    // One refused save per row: what is typed, the message expected, the field that must get the
    // focus, and the debit as shown afterwards. An untouched debit stays empty, while a typed 0 is
    // formatted as 0,00.
    const struct {
        const char16_t* debit;
        const char16_t* credit;
        const char16_t* refusal;
        QLineEdit* focus;
        const char16_t* shown;  // what "Débito" still shows
    } cases[] = {
        {u"", u"", u"Informe o valor do lançamento em Débito ou Crédito!", form->edtdebito, u""},
        {u"0", u"0", u"Informe o valor do lançamento em Débito ou Crédito!", form->edtdebito, u"0,00"},
        {u"-50,00", u"", u"O valor em Débito não pode ser negativo.", form->edtdebito, u"-50,00"},
        {u"50,00", u"-20", u"O valor em Crédito não pode ser negativo.", form->edtcredito, u"50,00"},
    };
    // All four cases work on the same pending entry, with no cancel in between, so each refusal
    // also shows that the earlier ones left it usable.
    for (const auto& c : cases) {
        const QString debit = QString::fromUtf16(c.debit), credit = QString::fromUtf16(c.credit);
        type(form->edtdebito, debit);
        type(form->edtcredito, credit);
        {
            ScriptedDialogs answers{Answer::Ok};
            QTest::mouseClick(form->btnincluir, Qt::LeftButton);
            EXPECT_EQ(answers.texts(), QStringList{QString::fromUtf16(c.refusal)}) << debit.toStdString();
        }
        EXPECT_EQ(form->focusWidget(), c.focus) << debit.toStdString();
        EXPECT_EQ(db->value(u"select count(*) from pagar"_s).toInt(), 0);
        EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
        EXPECT_EQ(form->edtdocumento->text(), u"NF77"_s);
        EXPECT_EQ(form->edtdebito->text(), QString::fromUtf16(c.shown));
    }
    // The last case left a debit of 50,00 and a credit of -20. Clearing the credit is the only
    // mending needed, and the entry is saved with all that was typed at the start.
    type(form->edtcredito, u""_s);
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    const int entry = lastEntry();
    EXPECT_EQ(column(u"ctp_debito"_s, entry).value<Currency>(), Currency(50));
    // The document number typed on the screen is stored in the ctp_cheque column.
    EXPECT_EQ(column(u"ctp_cheque"_s, entry).toString(), u"NF77"_s);
    EXPECT_EQ(column(u"ctp_vencto"_s, entry).toDate(), today.addDays(10));
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
}

// "Baixar Conta" with a negative payment is refused; the entry keeps its credit.
TEST_F(Payables, ANegativePaymentIsRefused) {
    db->execute(
        u"insert into pagar (emp_codigo, ctp_lcto, for_codigo, ctp_vencto, ctp_debito) values (1, 50, 8, :v, 140)"_s,
        {{u"v"_s, today.addDays(10)}});
    auto form = open(8);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnbaixar->click();
    // The sign is typed with the amount. The refusal comes on saving, not while typing.
    QTest::keyClicks(form->edtcredito, u"-140"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Crédito não pode ser negativo."_s});
    }
    // The credit is still null, not 0, so the refused save wrote nothing to the row. The caption
    // shows that the payment is still being edited.
    EXPECT_TRUE(column(u"ctp_credito"_s, 50).isNull());
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
}
