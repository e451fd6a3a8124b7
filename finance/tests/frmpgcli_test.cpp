/*
 * Exercises the client account and the chooser in front of it: marking, paying and splitting
 * instalments, late charges, receipts, editing, deleting and error logs. The fixture seeds client
 * 10 and the globals the account reads; a test adds entries, opens the form, queues the dialog
 * answers and then presses keys or buttons. The screen works on the dataset dmvend->tblreceber,
 * while most checks read the RECEBER table through db, so the list and the stored rows are
 * compared separately. Answers must be queued before the action that asks, in the order the
 * dialogs appear.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/namedcontrols.h"
#include "app/testing/screenagrees.h"
#include "app/settings.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/standinscreen.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "finance/registration.h"
#include "finance/receivablerows.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/itemroles.h"
#include "platform/security/ucuserstore.h"
#include "platform/security/usercontrol.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/shopclockat.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/errorhandler.h"
#include "platform/ui/screens.h"
#include "platform/text/dates.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Terminal 3 with shift 2 open today under operator 7, two clients without debts and payment form
// 3. The globals are set the way the chooser leaves them before it opens the account, so that a
// test can open the account directly.
class ClientAccount : public BooksChecked<DataModuleFixture> {
protected:
    // The SQL in this fixture writes 10 as a literal, so a change here has to be made there and in
    // the titles too.
    static constexpr int client = 10;
    const QDate today = shopToday();

    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_obsv) values (10, 'MARIA DA SILVA', 'BOA')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (123, 'JOSE SOUZA')"_s);
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao) values (3, 'CARTAO')"_s);
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
            "values (:d, 3, 2, 7, 1)"_s,
            {{u"d"_s, today}});
        // The data module was opened before form 3 was inserted, so its list of forms is read
        // again; the answers "03 - CARTAO" below depend on it.
        dmvend->tblformas->refresh();
        gViasRecibo = 1;
        CodigoSelecionado = client;
        EmpresaReceber = u"01"_s;
        DescricaoCliFor = u"10 - MARIA DA SILVA"_s;
        // Globals outlive a test. An origin left over from an earlier one could change the entry
        // on which the account opens.
        OrigemChamada.clear();
        registerFinance();
    }
    // The user-control pack of a new database, whose Admin is the supervisor.
    std::unique_ptr<UserControl> supervisedUsers() {
        // The caller owns the result and hands the form a plain pointer, so the tests declare it
        // before the form: it is then destroyed after it.
        UserControlSettings settings;
        settings.initialAdminPassword = u"admin-inicial"_s;
        // Without a delay after a wrong password, the test that types one does not have to wait.
        settings.failureDelay = std::chrono::milliseconds(0);
        auto users = std::make_unique<UserControl>(*dmvend->juxdados, settings);
        EXPECT_TRUE(users->prepare());
        return users;
    }
    // Adds an unpaid entry of client 10, bought today and due on the given date, and returns its
    // number. The number is taken from the generator before the insert, so nothing has to be read
    // back. The debit is written with a decimal comma, as in "103,70"; a text that does not parse
    // has no value to dereference.
    int addEntry(QDate due, const char* debit) {
        const int lcto = int(db->nextGeneratorValue(u"GCTRLCTO"_s));
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
            "ctr_credito, his_codigo) values (1, :l, 10, :d, :v, :deb, 0, 0)"_s,
            {{u"l"_s, lcto},
             {u"d"_s, QDateTime(today, QTime())},
             {u"v"_s, QDateTime(due, QTime())},
             {u"deb"_s, currencyValue(*Currency::parse(QString::fromLatin1(debit)))}});
        return lcto;
    }
    // Tag is set before the form is shown because the account picks its first entry while opening,
    // and a tag of 78 changes that choice.
    FormHandle<Tfrmpgcli> open(int tag = 0) {
        FormHandle<Tfrmpgcli> form(new Tfrmpgcli);
        form->Tag = tag;
        showScreen(*form);
        return form;
    }
    // The screen's current row is the dataset's current row, so a test moves the screen by calling
    // locate, first or last on tblreceber.
    int currentEntry() { return dmvend->tblreceber->fieldByName(u"CTR_LCTO"_s).asInteger(); }
    // Reads the stored row of company 1 from the database, which may differ from what the list
    // still shows.
    Params entry(int lcto) { return loadReceivable(*db, 1, lcto); }
    // What the account shows as a write-off is made: the client of its title,
    // the amount its title shows selected when instalments are marked, and
    // the money kept of the amount typed (less the change it tells).
    static ShownFigures shownWriteOff(const Tfrmpgcli& form, Currency typed) {
        // With rows marked the title reads like "10 - MARIA DA SILVA - Valor selecionado:
        // R$206,40": the part before the first " - " gives customer 10 and the part after the
        // label gives 206,40. Call this before the write-off, because the title loses the
        // selection once it is paid.
        const QString title = form.windowTitle();
        ShownFigures shown;
        shown.customer = title.section(u" - "_s, 0, 0).toInt();
        // With nothing marked the total stays unset, as the title then shows no amount to compare.
        if (title.contains(u"Valor selecionado: R$"_s))
            shown.total = Currency::parse(title.section(u"Valor selecionado: R$"_s, 1)).value_or(Currency());
        // This is the amount typed; a caller that is told of change takes it off afterwards.
        shown.received = typed;
        return shown;
    }
    // "Troco de R$3,60" gives 3,60. A text that does not parse counts as no change. The message is
    // copied because remove edits the string in place.
    static Currency changeTold(const QString& message) {
        return Currency::parse(QString(message).remove(u"Troco de R$"_s)).value_or(Currency());
    }
    // Where a write-off of `entries` keeps those figures: their debits, the
    // credits written into them and their client.
    static QList<StoredFigure> storedWriteOff(const QList<int>& entries) {
        // The numbers are joined into an SQL "in" list, so at least one entry is needed. The last
        // query uses distinct because the entries of one write-off share a client, and one value
        // is compared.
        QStringList numbers;
        for (int entry : entries) numbers << QString::number(entry);
        const QString rows = u" from receber where ctr_lcto in (%1)"_s.arg(numbers.join(u", "_s));
        return {{Figure::Total, u"the debits of the instalments paid"_s, u"select sum(ctr_debito)"_s + rows},
                {Figure::Received, u"the credits written into them"_s, u"select sum(ctr_credito)"_s + rows},
                {Figure::Customer, u"RECEBER.CLI_CODIGO"_s, u"select distinct cli_codigo"_s + rows}};
    }
    // Hands the key straight to the form's handler, whatever control has the focus. Tests that
    // depend on focus use QTest::keyClick on the grid instead, and wait for the window to be
    // active first.
    static void press(Form& form, int key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        form.FormKeyDown(event);
    }
};

TEST_F(ClientAccount, OpensOnTheNamedEntryOrTheLastAndTheCommitmentsEntryWins) {
    // The due dates rise in the order of insertion, so "last" is both the latest due and the
    // highest number.
    const int first = addEntry({2026, 1, 10}, "100,00");
    const int second = addEntry({2026, 2, 10}, "100,00");
    const int last = addEntry({2026, 3, 10}, "100,00");
    struct Case {
        QString origin;
        int tag;
        QString parcela;
        int lancamento;
        int expected;
    };
    // Tag 78 takes the entry named in ParcelaSelecionada. A number that no entry has, 999999,
    // falls back to the last one, and with tag 0 the name is ignored. With origin "COM" the
    // commitment's LancamentoSelecionado wins: the second entry is named as well, yet the account
    // stands on the first.
    const Case cases[] = {
        {{}, 78, QString::number(second), 0, second},
        {{}, 78, u"999999"_s, 0, last},
        {{}, 0, QString::number(second), 0, last},
        {u"COM"_s, 78, QString::number(second), first, first},
    };
    for (const Case& c : cases) {
        OrigemChamada = c.origin;
        ParcelaSelecionada = c.parcela;
        LancamentoSelecionado = c.lancamento;
        auto form = open(c.tag);
        EXPECT_EQ(currentEntry(), c.expected) << c.tag << c.origin.toStdString();
    }
    // The origin is cleared so that this opening is the ordinary one, with tag 0, and stands on
    // the last entry.
    OrigemChamada.clear();
    auto form = open();
    EXPECT_EQ(currentEntry(), last);
    // The client's note, BOA, closes the title as long as nothing is marked.
    EXPECT_EQ(form->windowTitle(), u"10 - MARIA DA SILVA - BOA"_s);
    // Three debts of 100,00 give a balance of -300,00: what the client owes is shown as negative.
    // The date is the latest due date.
    EXPECT_EQ(form->stsaldo->text(), u"Em 10/03/2026 R$ -300,00"_s);
}

// The marks are this screen's alone: the rows stay as stored, and a mark
// another terminal (or an older program) left in a row marks nothing here.
TEST_F(ClientAccount, SpaceMarksAndUnmarksOnTheScreenAloneAndTheRowsStayAsStored) {
    const int markedElsewhere = addEntry({2026, 1, 10}, "100,00");
    const int marked = addEntry({2026, 2, 10}, "250,00");
    db->execute(u"update receber set selecionado = 'S' where ctr_lcto = :l"_s, {{u"l"_s, markedElsewhere}});
    // Puts the stored marks of the whole table into one string in the order of the entry numbers,
    // with "-" for NULL. "S-" means that the first row carries a mark from elsewhere and the
    // second has none.
    const auto marks = [&] {
        return db->value(u"select list(coalesce(selecionado, '-'), '') from (select selecionado from receber "
                         "order by ctr_lcto)"_s)
            .toString();
    };
    ASSERT_EQ(marks(), u"S-"_s);
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // The row stored with 'S' does not count: the selection starts at zero.
    EXPECT_EQ(form->selectionTotal(), Currency());
    const QAbstractItemModel* model = form->dbchq->model();
    // A marked row is recognised by the background of its second column, the pale blue that marks
    // give.
    const auto markedColour = [&](int row) {
        return model->data(model->index(row, 1), Qt::BackgroundRole).value<QColor>() == QColor(0xBF, 0xCD, 0xFB);
    };
    EXPECT_FALSE(markedColour(0));
    // The account opens on the last entry, so the first Space marks row 1, the 250,00. Row 0 is
    // then reached through the dataset, marked and unmarked again, which must leave the total at
    // 250,00.
    QTest::keyClick(form->dbchq, Qt::Key_Space);
    EXPECT_EQ(form->windowTitle(), u"10 - MARIA DA SILVA - Valor selecionado: R$250,00"_s);
    EXPECT_TRUE(markedColour(1));
    dmvend->tblreceber->first();
    QTest::keyClick(form->dbchq, Qt::Key_Space);
    EXPECT_TRUE(markedColour(0));
    QTest::keyClick(form->dbchq, Qt::Key_Space);
    EXPECT_FALSE(markedColour(0));
    EXPECT_EQ(form->selectionTotal(), *Currency::parse(u"250"));
    // Three presses of Space later the column is as it was; a mark written to the table would show
    // here.
    EXPECT_EQ(marks(), u"S-"_s);
    // Closing is checked too, since a screen could also write or clear marks on its way out.
    form->close();
    EXPECT_EQ(marks(), u"S-"_s);
}

TEST_F(ClientAccount, TheSelectionIsPaidWithChangeOrRefusedWhenTheAmountIsShort) {
    const int a = addEntry({2026, 1, 10}, "100,00");
    const int b = addEntry({2026, 2, 10}, "200,00");
    auto form = open();
    // markCurrent acts on the dataset's current row, so each entry is located before it is marked.
    for (int lcto : {a, b}) {
        dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto);
        form->markCurrent();
    }
    {
        // 250,00 does not cover the 300,00 marked. The refusal comes right after the amount,
        // before the payment form or the date is asked, so two answers are enough.
        ScriptedDialogs answers{u"250,00"_s, Answer::Ok};
        form->BitBtn8Click();
        EXPECT_EQ(answers.texts().last(), u"O valor recebido não pode ser inferior ao selecionado!"_s);
    }
    EXPECT_EQ(amountOf(entry(a), u"CTR_CREDITO"_s), Currency());
    {
        // In order: amount, payment form, payment date, operator, no receipt, and the OK to the
        // change, which is 350,00 - 300,00 = 50,00.
        ScriptedDialogs answers{u"350,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No, Answer::Ok};
        form->BitBtn8Click();
        EXPECT_EQ(answers.texts().last(), u"Troco de R$50,00"_s);
    }
    for (int lcto : {a, b}) {
        const Params row = entry(lcto);
        // An instalment is credited with its own debit; the 50,00 of change is in neither.
        EXPECT_EQ(amountOf(row, u"CTR_CREDITO"_s), amountOf(row, u"CTR_DEBITO"_s));
        EXPECT_EQ(row.value(u"CAX_TURNO"_s).toInt(), 2);
        EXPECT_EQ(row.value(u"FPG_CODIGO"_s).toInt(), 3);
    }
    // Once paid, the selection is gone and the title is the plain description again.
    EXPECT_EQ(form->windowTitle(), DescricaoCliFor);
}

// With instalments marked the amount typed in "Baixa por Total" is the
// amount recorded: 155,05 for 206,40 marked is refused and the marks stay;
// 206,40 pays them; 210,00 for another 206,40 pays them and 3,60 is change.
TEST_F(ClientAccount, BaixaPorTotalWithRowsMarkedRecordsTheAmountTypedOrRefusesIt) {
    // 103,70 + 102,70 = 206,40 in both pairs, so the same total can be underpaid, paid exactly and
    // overpaid.
    const QList<int> first{addEntry({2026, 1, 10}, "103,70"), addEntry({2026, 2, 10}, "102,70")};
    const QList<int> second{addEntry({2026, 3, 10}, "103,70"), addEntry({2026, 4, 10}, "102,70")};
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto mark = [&](const QList<int>& entries) {
        // A click on a button takes the focus away, so it goes back to the grid before Space is
        // pressed. Space toggles: an entry already marked would be unmarked here.
        form->dbchq->setFocus();
        for (int lcto : entries) {
            ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto));
            QTest::keyClick(form->dbchq, Qt::Key_Space);
        }
    };
    // Sums the credits of the whole table, so money written to an instalment that was not marked
    // would show as well.
    const auto received = [&] { return amountOf(db->value(u"select sum(ctr_credito) from receber"_s)); };
    mark(first);
    ASSERT_EQ(form->selectionTotal(), *Currency::parse(u"206,40"));
    {
        ScriptedDialogs answers{u"155,05"_s, Answer::Ok};
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        EXPECT_EQ(answers.texts().last(), u"O valor recebido não pode ser inferior ao selecionado!"_s);
    }
    EXPECT_EQ(received(), Currency());
    // The refusal keeps the marks, so the next attempt needs no new marking.
    EXPECT_EQ(form->selectionTotal(), *Currency::parse(u"206,40"));
    // Read while the marks still stand, because the title stops showing the amount after the
    // write-off.
    ShownFigures shown = shownWriteOff(*form, *Currency::parse(u"206,40"));
    {
        ScriptedDialogs answers{u"206,40"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No};
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
    }
    // Compares what the screen showed with the rows: debits 206,40, credits 206,40 and client 10.
    expectScreenAgrees(*db, shown, storedWriteOff(first));
    EXPECT_EQ(received(), *Currency::parse(u"206,40"));
    mark(second);
    shown = shownWriteOff(*form, *Currency::parse(u"210,00"));
    {
        ScriptedDialogs answers{u"210,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No, Answer::Ok};
        QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
        // 210,00 - 206,40 = 3,60. The change is taken off the amount typed, which leaves 206,40 as
        // the money kept and the figure the credits must match.
        EXPECT_EQ(answers.texts().last(), u"Troco de R$3,60"_s);
        *shown.received -= changeTold(answers.texts().last());
    }
    expectScreenAgrees(*db, shown, storedWriteOff(second));
    // Two selections of 206,40 make 412,80; the 3,60 handed back is not in it.
    EXPECT_EQ(received(), *Currency::parse(u"412,80"));
    for (int lcto : first + second) {
        const Params row = entry(lcto);
        EXPECT_EQ(amountOf(row, u"CTR_CREDITO"_s), amountOf(row, u"CTR_DEBITO"_s));
        // The entries had no note, so the operator's name stands alone behind the separator.
        EXPECT_EQ(row.value(u"CTR_OBSV"_s).toString(), u" - ANA"_s);
        EXPECT_EQ(row.value(u"CAX_TURNO"_s).toInt(), 2);
    }
    EXPECT_EQ(form->selectionTotal(), Currency());
    // Exact payments leave no remainder and the change is not booked, so there are still the four
    // original rows.
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 4);
}

// Every write-off names the operator who took the money: an empty name is
// refused and nothing is written; "Baixa Parcial" asks it too and keeps it.
TEST_F(ClientAccount, EveryWriteOffNamesTheOperatorAndAnEmptyNameIsRefused) {
    // The account opens on the later entry, and the older one gives the amount of 150,00 below a
    // second debt to spread over.
    const int older = addEntry({2026, 1, 10}, "100,00");
    const int current = addEntry({2026, 2, 10}, "100,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // A picture of the table with number, debit, credit and note. A row added, split or paid by a
    // refused write-off would change the text.
    const auto stored = [&] {
        return db->value(u"select list(ctr_lcto || ':' || ctr_debito || ':' || coalesce(ctr_credito, 0) || ':' || "
                         "coalesce(ctr_obsv, '')) from receber"_s)
            .toString();
    };
    const QString before = stored();
    const QString refusal = u"Você não digitou o seu nome!"_s;
    // Types 30 over what the credit box shows and leaves the box with Tab, so that the value
    // reaches the field before "Gravar" is pressed.
    const auto typePart = [&] {
        QTest::mouseClick(form->BitBtn6, Qt::LeftButton);  // "Baixa Parcial"
        form->edtcredito->selectAll();
        QTest::keyClicks(form->edtcredito, u"30"_s);
        QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    };
    // One case for each way to pay, with the name given as blanks, as nothing or by cancelling the
    // question. Against the current debt of 100,00, an amount of 100,00 is exact, 40,00 is a part
    // and 150,00 spreads to the other entry. "Baixa Parcial" asks no date, so its list of answers
    // is shorter.
    const struct {
        const char* writeOff;
        QList<ScriptedAnswer> answers;
        std::function<void()> press;
    } cases[] = {
        {"F8", {u"03 - CARTAO"_s, u"20/03/2026"_s, u"  "_s, Answer::Ok},
         [&] { QTest::keyClick(form->dbchq, Qt::Key_F8); }},
        {"Baixa por Total, exact", {u"100,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u""_s, Answer::Ok},
         [&] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }},
        {"Baixa por Total, in part", {u"40,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, Answer::Cancel, Answer::Ok},
         [&] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }},
        {"Baixa por Total, spread", {u"150,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u" "_s, Answer::Ok},
         [&] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }},
        {"Baixa Parcial", {u"03 - CARTAO"_s, u""_s, Answer::Ok}, [&] {
             typePart();
             QTest::mouseClick(form->btnincluir, Qt::LeftButton);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.writeOff);
        // The cases share one open form, so each starts from the same entry.
        ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, current));
        ScriptedDialogs answers;
        for (const ScriptedAnswer& answer : c.answers) answers.add(answer);
        c.press();
        EXPECT_EQ(answers.texts().last(), refusal);
        EXPECT_EQ(stored(), before);
        // A refused "Baixa Parcial" leaves its row in edit. It is cancelled here, so that the
        // locate after the loop starts from a dataset that is only browsing.
        if (dmvend->tblreceber->state() != Dataset::State::Browse) QTest::mouseClick(form->btncancelar, Qt::LeftButton);
    }
    ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, current));
    typePart();
    // The amount is read from the box, not written as 30, so the comparison starts from what the
    // operator sees. Nothing is marked, so the figures carry no total.
    const ShownFigures shown = shownWriteOff(*form, *Currency::parse(form->edtcredito->text()));
    {
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"ANA"_s, Answer::No};  // no receipt
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    }
    // The entry was split by the payment, and the comparison looks at the paid piece, which keeps
    // the original number.
    expectScreenAgrees(*db, shown, storedWriteOff({current}));
    EXPECT_EQ(amountOf(entry(current), u"CTR_CREDITO"_s), Currency(30));
    EXPECT_EQ(entry(current).value(u"CTR_OBSV"_s).toString(), u" - ANA"_s);
}

// A paid instalment among the marked ones: "Baixar Seleção" refuses before
// any question and pays nothing again (its money stays on its own day).
TEST_F(ClientAccount, ASelectionHoldingAPaidInstalmentIsRefusedBeforeAnyQuestion) {
    const int paid = addEntry({2026, 1, 10}, "100,00");
    const int unpaid = addEntry({2026, 2, 10}, "200,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, paid);
    {
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"20/03/2026"_s, u"JOAO"_s, Answer::No};
        QTest::keyClick(form->dbchq, Qt::Key_F8);
    }
    // Taken after the first payment, so the checks below can tell whether the refused selection
    // stamped either row again.
    const Params paidRow = entry(paid), unpaidRow = entry(unpaid);
    // A paid entry may be marked; it is "Baixar Seleção" that turns the selection down.
    for (int lcto : {paid, unpaid}) {
        dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto);
        QTest::keyClick(form->dbchq, Qt::Key_Space);
    }
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn8, Qt::LeftButton);
        // The whole list of messages is compared, which proves that no amount, form or date was
        // asked before the refusal.
        EXPECT_EQ(answers.texts(), QStringList{u"A parcela com vencimento em 10/01/2026 já está paga!"_s});
    }
    EXPECT_EQ(entry(paid).value(u"CTR_PGTO"_s), paidRow.value(u"CTR_PGTO"_s));
    EXPECT_EQ(entry(paid).value(u"CTR_OBSV"_s), paidRow.value(u"CTR_OBSV"_s));
    // The unpaid one of the pair is not paid on its own either: the selection is refused as a
    // whole.
    EXPECT_EQ(amountOf(entry(unpaid), u"CTR_CREDITO"_s), amountOf(unpaidRow, u"CTR_CREDITO"_s));
}

TEST_F(ClientAccount, ACancelledPaymentFormChangesNothingAndAFailureIsShownAndLogged) {
    const int january = addEntry({2026, 1, 10}, "100,00");
    const int february = addEntry({2026, 2, 10}, "100,00");
    auto form = open();
    {
        // The amount is accepted and the question for the payment form is cancelled; the last
        // answer closes the message.
        ScriptedDialogs answers{u"150,00"_s, Answer::Cancel, Answer::Ok};
        form->BitBtn2Click();
        EXPECT_EQ(answers.texts().last(), u"Você não escolheu a forma de pagamento!"_s);
    }
    EXPECT_EQ(amountOf(entry(january), u"CTR_CREDITO"_s), Currency());

    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    // Makes the database refuse an update of the February entry alone. The account stands on
    // February, and 150,00 is more than its 100,00, so the payment has to spread to January too.
    // When February fails, January must not stay paid.
    db->executeDirect(u"create trigger TRG_TEST for receber before update as begin if (new.ctr_lcto = "_s +
                      QString::number(february) + u") then exception E_TEST; end"_s);
    const QString folder = QDir::currentPath();
    // LogRec.log is written to the current directory, so the test moves into the folder of its own
    // database and back again afterwards.
    QDir::setCurrent(database.folder());
    {
        ScriptedDialogs answers{u"150,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::Ok};
        form->BitBtn2Click();
        EXPECT_TRUE(answers.texts().last().contains(u"recusado"_s));
    }
    // The relative name is resolved when the file is opened, so the log has to be read before the
    // directory is restored.
    QFile log(u"LogRec.log"_s);
    EXPECT_TRUE(log.open(QIODevice::ReadOnly) && log.readAll().contains("recusado"));
    QDir::setCurrent(folder);
    EXPECT_EQ(amountOf(entry(january), u"CTR_CREDITO"_s), Currency());
    // No row for a remainder was left behind by the payment that failed.
    EXPECT_EQ(dmvend->tblreceber->recordCount(), 2);
}

TEST_F(ClientAccount, TheTypedAmountPaysTheCurrentEntryOrIsSpread) {
    const int older = addEntry({2026, 1, 10}, "100,00");
    const int current = addEntry({2026, 2, 10}, "100,00");
    auto form = open();
    // 40,00 on the unpaid current entry: that entry, even with an older one open.
    {
        // An amount below the debt of the current entry pays part of that entry, after the usual
        // form, date and operator.
        ScriptedDialogs answers{u"40,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No};
        form->BitBtn2Click();
    }
    EXPECT_EQ(amountOf(entry(older), u"CTR_CREDITO"_s), Currency());
    EXPECT_EQ(amountOf(entry(current), u"CTR_CREDITO"_s), *Currency::parse(u"40"));
    // The paid piece is cut down to 40,00 of debit and 40,00 of credit, and the 60,00 left becomes
    // an entry of its own. That is why the list grows from two rows to three.
    EXPECT_EQ(amountOf(entry(current), u"CTR_DEBITO"_s), *Currency::parse(u"40"));
    EXPECT_EQ(entry(current).value(u"CTR_OBSV"_s).toString(), u" - ANA"_s);
    EXPECT_EQ(dmvend->tblreceber->recordCount(), 3);
    // The exact amount of the older one, on the date typed as digits.
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, older);
    {
        ScriptedDialogs answers{u"100,00"_s, u"03 - CARTAO"_s, u"21032026"_s, u"ANA"_s, Answer::No};
        form->BitBtn2Click();
    }
    // 21032026 is read as 21/03/2026. The payment carries the date typed, while the shift date
    // stays today, when the money came in.
    EXPECT_EQ(dateOf(entry(older), u"CTR_PGTO"_s), QDate(2026, 3, 21));
    EXPECT_EQ(dateOf(entry(older), u"CAX_DATA"_s), today);
    EXPECT_EQ(entry(older).value(u"CTR_OBSV"_s).toString(), u" - ANA"_s);
    // A text that is not money, or a negative figure, changes nothing: on the
    // open rest of the current entry a negative one would be its payment.
    const int rest = int(db->value(u"select max(ctr_lcto) from receber"_s).toInt());
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, rest);
    // The two refusals have messages of their own: one for a text that is no amount and one for an
    // amount below zero.
    const struct {
        QString typed;
        QString refusal;
    } refused[] = {
        {u"abc"_s, u"Valor inválido, verifique se colocou a vírgula corretamente!"_s},
        {u"-20,00"_s, u"O valor não pode ser negativo."_s},
    };
    for (const auto& c : refused) {
        ScriptedDialogs answers{c.typed, Answer::Ok};
        form->BitBtn2Click();
        EXPECT_EQ(answers.texts().last(), c.refusal) << c.typed.toStdString();
        // The remainder still owes 100,00 - 40,00 = 60,00 and has no payment date.
        EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), *Currency::parse(u"60")) << c.typed.toStdString();
        EXPECT_TRUE(entry(rest).value(u"CTR_PGTO"_s).isNull()) << c.typed.toStdString();
    }
    EXPECT_EQ(dmvend->tblreceber->recordCount(), 3);
}

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo: an instalment paid on the date the
// account proposes is paid on the shop's day and hour, in that day's shift,
// and the account's history logs it then.
TEST_F(ClientAccount, AnInstalmentPaidIsOfTheShopsDayHourAndShift) {
    // SetUp already uses shift 2 for today. Counting on from there gives each clock case a shift
    // number of its own, so a payment put in another case's shift would show.
    int shift = 2;
    onEachShopClock([&](const ShopClockCase& c) {
        // The day is taken from the shop's instant, not from the computer's clock, which may be on
        // another date at that moment.
        const QDate day = c.shopInstant.date();
        ++shift;
        db->execute(u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
                    "values (:d, 3, :s, 7, 1)"_s,
                    {{u"d"_s, day}, {u"s"_s, shift}});
        // The data module read its shift before this row existed and under another clock, so
        // tblcaixa is opened again to find it.
        dmvend->tblcaixa->close();
        dmvend->tblcaixa->open();
        const int lcto = addEntry(day, "100,00");
        auto form = open();
        ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto));
        {
            // The third answer accepts the date the account proposes, so the test covers the
            // proposal as well as the stored date.
            ScriptedDialogs answers{u"100,00"_s, u"03 - CARTAO"_s, Answer::Ok, u"ANA"_s, Answer::No};
            form->BitBtn2Click();
        }
        form->close();
        const Params paid = entry(lcto);
        EXPECT_EQ(amountOf(paid, u"CTR_CREDITO"_s), *Currency::parse(u"100"));
        for (const char* column : {"CTR_PGTO", "DTLCT", "CAX_DATA"})
            EXPECT_EQ(dateOf(paid, QString::fromLatin1(column)), day) << column;
        EXPECT_EQ(paid.value(u"CAX_TURNO"_s).toInt(), shift);
        // The hour may lie up to 300 seconds from the case's instant. That leaves room for the
        // test to run, yet a wrong time zone, off by an hour or more, is caught.
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(paid.value(u"CTR_HORA"_s).toTime())), 300);
        // Looks up the latest change ('A') that the history holds for this entry; its day and hour
        // must follow the shop's clock too.
        const QDateTime logged =
            db->value(u"select max(datatrab) from logrec where ctr_lcto = :l and operacao = 'A'"_s, {{u"l"_s, lcto}})
                .toDateTime();
        EXPECT_EQ(logged.date(), day);
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(logged.time())), 300);
    });
}

// F8 on an instalment paid already is refused before any question; nothing
// is stamped on it again.
TEST_F(ClientAccount, F8PaysTheCurrentInstalmentOnceAndRefusesItPaid) {
    const int lcto = addEntry({2026, 2, 10}, "100,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    ASSERT_TRUE(form->dbchq->hasFocus());
    {
        // F8 asks no amount, as it pays the whole debt of the current entry; the answers are form,
        // date, operator and no receipt.
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"20/03/2026"_s, u"JOAO"_s, Answer::No};
        QTest::keyClick(form->dbchq, Qt::Key_F8);
    }
    const Params paid = entry(lcto);
    EXPECT_EQ(amountOf(paid, u"CTR_CREDITO"_s), *Currency::parse(u"100"));
    EXPECT_EQ(paid.value(u"CTR_OBSV"_s).toString(), u" - JOAO"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->dbchq, Qt::Key_F8);
        // One message and nothing else: the second F8 stops before it asks for the payment form.
        EXPECT_EQ(answers.texts(), QStringList{u"A parcela com vencimento em 10/02/2026 já está paga!"_s});
    }
    // The whole row is compared, so a second stamp of date, hour, shift or operator would fail
    // here.
    EXPECT_EQ(entry(lcto), paid);
}

// Another terminal pays the instalments this account listed open: F8 on one
// and "Baixar Seleção" on a marked one are refused, and after the OK the
// account shows them paid and nothing marked, not the debt listed before.
TEST_F(ClientAccount, AWriteOffRefusedAsPaidShowsTheAccountAsStored) {
    // Entries and their payments written by hand, outside the balance row and in no shift.
    exemptFromBooks(Invariant::CustomerBalance);
    exemptFromBooks(Invariant::MoneyWithoutShift);

    const int first = addEntry({2026, 1, 10}, "10,00");
    const int second = addEntry({2026, 2, 10}, "15,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Pays the entry by SQL behind the screen's back. The dataset keeps the old, unpaid row until
    // the account reads it again.
    const auto paidElsewhere = [&](int lcto) {
        db->execute(u"update receber set ctr_credito = ctr_debito, ctr_pgto = cast(shop_now() as date), selecionado = 'N' "
                    "where ctr_lcto = :l"_s,
                    {{u"l"_s, lcto}});
    };
    // Looks at the dataset on purpose and not at the table: the table is already paid, and the
    // question is whether the list was read again.
    const auto listedPaid = [&](int lcto) {
        EXPECT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto));
        return dmvend->tblreceber->fieldByName(u"CTR_CREDITO"_s).asCurrency() ==
               dmvend->tblreceber->fieldByName(u"CTR_DEBITO"_s).asCurrency();
    };
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, first);
    // The payment comes after the locate, so F8 is pressed on a row that the list still shows as
    // open.
    paidElsewhere(first);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::keyClick(form->dbchq, Qt::Key_F8);
        EXPECT_EQ(answers.texts(), QStringList{u"A parcela com vencimento em 10/01/2026 já está paga!"_s});
    }
    EXPECT_TRUE(listedPaid(first));

    dmvend->tblreceber->locate(u"CTR_LCTO"_s, second);
    QTest::keyClick(form->dbchq, Qt::Key_Space);
    ASSERT_EQ(form->selectionTotal(), *Currency::parse(u"15"));
    // The row is paid after it was marked, so the selection holds 15,00 that is no longer owed
    // when "Baixar Seleção" is pressed.
    paidElsewhere(second);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->BitBtn8, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"A parcela com vencimento em 10/02/2026 já está paga!"_s});
    }
    EXPECT_TRUE(listedPaid(second));
    // The mark must go with the refusal, or the title would go on offering 15,00 to be paid.
    EXPECT_EQ(form->selectionTotal(), Currency());
    EXPECT_EQ(form->windowTitle(), DescricaoCliFor);
}

// Another terminal is paying the marked instalment right now: "Baixar
// Seleção" is refused in the operator's words alone (the database's report
// goes to the log), writes nothing, and the account is read again (showing
// the entry the other terminal added meanwhile).
TEST_F(ClientAccount, AWriteOffMeetingAnotherTerminalsIsToldInOneLine) {
    // Entries written by hand, outside the balance row.
    exemptFromBooks(Invariant::CustomerBalance);

    const int lcto = addEntry({2026, 1, 10}, "10,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto);
    QTest::keyClick(form->dbchq, Qt::Key_Space);
    // Added after the account was opened, so it can be in the list only if the refusal made the
    // account read its rows again.
    const int added = addEntry({2026, 2, 10}, "20,00");
    {
        // The update stays uncommitted on db while the screen writes through the data module, so
        // the write-off meets a row that is held. All the questions are answered first, because
        // the conflict arises only when the payment is written. The scope ends the other
        // terminal's transaction before the row is read.
        TransactionGuard otherTerminal(*db);
        db->execute(u"update receber set ctr_obsv = 'PAGANDO' where ctr_lcto = :l"_s, {{u"l"_s, lcto}});
        ScriptedDialogs answers{u"10,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::Ok};
        QTest::mouseClick(form->BitBtn8, Qt::LeftButton);
        // The message must be the fixed text and nothing more, so a database report added to it
        // would fail the comparison.
        EXPECT_EQ(answers.texts().last(), LockConflictText);
    }
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_CREDITO"_s), Currency());
    EXPECT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, added));
}

// Late charges written as entries of their own when the account opens, with
// no grace: a day must have passed since the due date, and a charge that
// comes to nothing is not written.
TEST_F(ClientAccount, OpeningTheAccountChargesOnlyWhatIsLate) {
    db->execute(u"update cliente set cli_cobrarjuros = 'S' where cli_codigo = 10"_s);
    struct Case {
        int daysLate;
        const char *fine, *interest;
        const char* charged;  // nullptr: no charge entry
    };
    // On 100,00 with no days of grace: due today brings nothing; five days late with interest 0
    // brings nothing, since no whole month has passed for the fine; one day late brings 1 % of
    // 100,00 = 1,00 of interest and still no fine.
    const Case cases[] = {
        {0, "2", "1", nullptr},  // due today
        {5, "2", "0", nullptr},  // the fine counts whole months only
        {1, "2", "1", "1,00"},
    };
    for (const Case& c : cases) {
        // Clears the debts and the charges of the case before, so that the charge found below
        // belongs to this one.
        db->execute(u"delete from receber"_s);
        db->execute(u"update empresa set emp_carencia = 0, emp_multa = :m, emp_juros = :j, emp_jurlocal = 'S'"_s,
                    {{u"m"_s, currencyValue(*Currency::parse(QString::fromLatin1(c.fine)))},
                     {u"j"_s, currencyValue(*Currency::parse(QString::fromLatin1(c.interest)))}});
        // The company's rates were changed by SQL, and the account takes them from a dataset that
        // is already open, so it is refreshed before the form opens.
        dmvend->tblempresa->refresh();
        const int due = addEntry(today.addDays(-c.daysLate), "100,00");
        auto form = open();
        // Opening the account is what writes the charge. Such an entry has CTR_TIPO 1, and its
        // CTR_PAI holds the number of the late instalment.
        const ResultSet charges =
            db->query(u"select ctr_debito, ctr_pai from receber where ctr_tipo = 1 and cli_codigo = 10"_s);
        if (!c.charged) {
            EXPECT_TRUE(charges.rows.isEmpty()) << c.daysLate << " days late";
            // Nothing more to check without a charge; the form is closed at the end of this round
            // and the next one opens a fresh account.
            continue;
        }
        ASSERT_EQ(charges.rows.size(), 1) << c.daysLate << " days late";
        EXPECT_EQ(amountOf(charges.rows[0][0]), *Currency::parse(QString::fromLatin1(c.charged)));
        EXPECT_EQ(charges.rows[0][1].toInt(), due);
    }
}

// "No Saldo": the late charge entry paid with F8 is money received; opening
// the account again leaves it paid, on its day, and the instalment owing.
TEST_F(ClientAccount, AChargeEntryPaidStaysPaidWhenTheAccountOpensAgain) {
    db->execute(u"update cliente set cli_cobrarjuros = 'S' where cli_codigo = 10"_s);
    db->execute(u"update empresa set emp_carencia = 0, emp_multa = 2, emp_juros = 1, emp_jurlocal = 'S'"_s);
    dmvend->tblempresa->refresh();
    // One day late at 1 % a day without grace: a charge of 1,00 beside the 100,00.
    const int late = addEntry(today.addDays(-1), "100,00");
    const QString charges = u"select ctr_lcto, ctr_debito, ctr_credito, ctr_pgto from receber where ctr_tipo = 1"_s;
    {
        auto form = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        const QList<QVariantList> rows = db->query(charges).rows;
        ASSERT_EQ(rows.size(), 1);
        ASSERT_EQ(currentEntry(), rows[0][0].toInt());  // the last entry: the charge
        // The scope closes this form after the payment, so the account opened below is a new one
        // and calculates its charges again.
        ScriptedDialogs answers{u"01 - DINHEIRO"_s, formatShortDate(today), u"ANA"_s, Answer::No};
        QTest::keyClick(form->dbchq, Qt::Key_F8);
    }
    auto form = open();
    const QList<QVariantList> rows = db->query(charges).rows;
    // Still one row: opening again on the same day neither adds a second charge of 1,00 nor
    // replaces the one that was paid.
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(amountOf(rows[0][1]), Currency(1));
    EXPECT_EQ(amountOf(rows[0][2]), Currency(1));
    ASSERT_FALSE(rows[0][3].isNull());
    EXPECT_EQ(rows[0][3].toDate(), today);
    // The charge was paid on its own row, so the instalment keeps its full 100,00 owing.
    EXPECT_EQ(amountOf(entry(late), u"CTR_DEBITO"_s) - amountOf(entry(late), u"CTR_CREDITO"_s), Currency(100));
}

TEST_F(ClientAccount, PartialWriteOffSplitAndPaymentRowFromTheScreen) {
    const int lcto = addEntry({2026, 1, 31}, "100,00");
    db->execute(u"update receber set fpg_codigo = 2 where ctr_lcto = :l"_s, {{u"l"_s, lcto}});  // crediário
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BitBtn6->click();
    Dataset& r = *dmvend->tblreceber;
    // The 30,00 typed with no date and the sale's form: a payment of today, in the form asked.
    QTest::keyClicks(form->edtcredito, u"30"_s);
    // Leaving the box puts the 30,00 into the field; "Gravar" then works from the field.
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"ANA"_s, Answer::No};  // no receipt
        form->btnincluir->click();
    }
    // The entry is split: this row keeps 30,00 of debit, now paid, and a new row takes the other
    // 70,00.
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), *Currency::parse(u"30"));
    EXPECT_EQ(entry(lcto).value(u"CAX_TURNO"_s).toInt(), 2);
    EXPECT_EQ(dateOf(entry(lcto), u"CTR_PGTO"_s), today);
    // The form of the payment, 3, replaces the 2 of the sale on the paid piece; the remainder is
    // checked further down to have kept its 2.
    EXPECT_EQ(entry(lcto).value(u"FPG_CODIGO"_s).toInt(), 3);
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(currentEntry(), lcto);

    // F4 on the paid part is refused: its payment would count once per piece.
    {
        // F4 asks for the number of instalments and the first due date. The refusal comes after
        // both are answered, and the third answer closes it.
        ScriptedDialogs answers{u"3"_s, u"31/01/2026"_s, Answer::Ok};
        press(*form, Qt::Key_F4);
        EXPECT_EQ(answers.texts().last(),
                  u"A parcela com vencimento em 31/01/2026 já tem pagamento e não pode ser dividida."_s);
    }
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), *Currency::parse(u"30"));
    ASSERT_EQ(r.recordCount(), 2);

    // F4 on the 70,00 left, still owed in crediário: three instalments from
    // 31/01, typed as digits.
    r.last();
    // The number is kept because the first of the new instalments reuses this row.
    const int rest = currentEntry();
    EXPECT_EQ(entry(rest).value(u"FPG_CODIGO"_s).toInt(), 2);
    {
        ScriptedDialogs answers{u"3"_s, u"31012026"_s};
        press(*form, Qt::Key_F4);
    }
    EXPECT_EQ(currentEntry(), rest);
    ASSERT_EQ(r.recordCount(), 4);
    // 70,00 / 3 is 23,33 with one cent over, since 3 × 23,33 = 69,99; the first instalment takes
    // that cent and becomes 23,34.
    EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), *Currency::parse(u"23,34"));
    r.last();
    // The dates run 31/01, 28/02, 28/03: the short February shortens the day, and the third date
    // follows from the second. Counted from the first date it would have been 31/03.
    EXPECT_EQ(r.fieldByName(u"CTR_VENCTO"_s).asDate(), QDate(2026, 3, 28));

    // F2: a payment row for the first entry, saved with the credit typed.
    r.first();
    press(*form, Qt::Key_F2);
    // F2 opens a new row that is not stored until "Gravar"; the credit is typed while the dataset
    // is inserting.
    EXPECT_EQ(r.state(), Dataset::State::Insert);
    form->edtcredito->setFocus();
    form->edtcredito->selectAll();
    QTest::keyClicks(form->edtcredito, u"15"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    form->btnincluir->click();  // the list stands on the open entry after the first: no receipt
    EXPECT_EQ(currentEntry(), rest);
    ASSERT_EQ(r.recordCount(), 5);
    // A payment row has no debit of its own, and that is how it is found here: the four other rows
    // all have one.
    const QVariant payment = db->value(u"select ctr_lcto from receber where ctr_debito = 0"_s);
    EXPECT_EQ(entry(payment.toInt()).value(u"CAX_TURNO"_s).toInt(), 2);
    EXPECT_EQ(amountOf(entry(payment.toInt()), u"CTR_CREDITO"_s), *Currency::parse(u"15"));
}

// Charges in the instalment (fine 2 %, 0,1 % a day, 3 days of grace): 100,00
// ten days late reads 102,70 and 300,00 twenty days late 311,10. Paid in
// part, or split with F4, and the account opened again the same day: what
// is owed stays what was due.
TEST_F(ClientAccount, ALateInstalmentPaidInPartOrSplitOwesWhatWasDueWhenOpenedAgain) {
    db->execute(u"update cliente set cli_cobrarjuros = 'S' where cli_codigo = 10"_s);
    db->execute(u"update empresa set emp_carencia = 3, emp_multa = 2, emp_juros = 0.1, emp_jurlocal = 'P'"_s);
    dmvend->tblempresa->refresh();
    // Grace days bring no interest: 100,00 pays 2 % + 7 × 0,1 % = 2,70 and 300,00 pays 2 % + 17 ×
    // 0,1 % = 11,10. With 'P' these sums are added to the debit itself, not written as entries of
    // their own.
    const int paidInPart = addEntry(today.addDays(-10), "100,00");
    const int split = addEntry(today.addDays(-20), "300,00");
    // Debits less credits over the whole account, so it does not matter into how many rows the
    // debt is divided.
    const auto owed = [&] {
        return amountOf(
            db->value(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = 10"_s));
    };
    {
        auto form = open();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        ASSERT_EQ(amountOf(entry(paidInPart), u"CTR_DEBITO"_s), *Currency::parse(u"102,70"));
        ASSERT_EQ(amountOf(entry(split), u"CTR_DEBITO"_s), *Currency::parse(u"311,10"));
        ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, paidInPart));
        form->BitBtn6->click();
        QTest::keyClicks(form->edtcredito, u"50"_s);
        QTest::keyClick(form->edtcredito, Qt::Key_Tab);
        {
            ScriptedDialogs answers{u"01 - DINHEIRO"_s, u"ANA"_s, Answer::No};
            form->btnincluir->click();
        }
        ASSERT_TRUE(dmvend->tblreceber->locate(u"CTR_LCTO"_s, split));
        {
            // The first due date is the old one, twenty days ago. The instalment of 311,10 becomes
            // 3 × 103,70, of which the first is late at once and the other two fall in the months
            // after.
            ScriptedDialogs answers{u"3"_s, formatShortDate(today.addDays(-20))};
            press(*form, Qt::Key_F4);
        }
        form->close();
    }
    EXPECT_EQ(owed(), *Currency::parse(u"363,80"));  // 52,70 and 3 × 103,70
    auto again = open();
    // The open entries by due date: the first third (20 days late), the rest of the part payment
    // (10 days late), then the two thirds still to come. Both late ones could be charged again by
    // the second opening, and their amounts show that they were not.
    const ResultSet open = db->query(
        u"select ctr_debito, ctr_acrescimo from receber where cli_codigo = 10 and coalesce(ctr_credito, 0) = 0 "
        "order by ctr_vencto, ctr_lcto"_s);
    ASSERT_EQ(open.rows.size(), 4);
    const char* debits[] = {"103,70", "52,70", "103,70", "103,70"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(amountOf(open.rows[i][0]), *Currency::parse(QString::fromLatin1(debits[i]))) << i;
    // The paid piece keeps the whole surcharge of 2,70, so the remainder of 52,70 does not carry
    // it a second time.
    EXPECT_EQ(amountOf(entry(paidInPart), u"CTR_ACRESCIMO"_s), *Currency::parse(u"2,70"));
    EXPECT_EQ(owed(), *Currency::parse(u"363,80"));
}

TEST_F(ClientAccount, WithACompanyThatDoesNotExistNoRestOfAPaymentIsLost) {
    // No company 9 is set up. Rows written under that number would not belong to this account, and
    // the money in them would be missing from it.
    EmpresaReceber = u"09"_s;
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    {
        // 40,00 of 100,00 leaves a remainder of 60,00 in a new row, the second of the list.
        ScriptedDialogs answers{u"40,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No};
        form->BitBtn2Click();
    }
    ASSERT_EQ(dmvend->tblreceber->recordCount(), 2);
    // Standing on the part paid: 250,00 pays the 60,00 left and keeps 190,00 as a payment.
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto);
    {
        // 250,00 - 60,00 = 190,00 is more than the client owes. It is not given back as change
        // here but kept as a payment row, the third.
        ScriptedDialogs answers{u"250,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::No};
        form->BitBtn2Click();
    }
    EXPECT_EQ(dmvend->tblreceber->recordCount(), 3);
    // Not one row may carry another company, even though EmpresaReceber names one.
    EXPECT_EQ(db->value(u"select count(*) from receber where emp_codigo <> 1"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber"_s).value<Currency>(), *Currency::parse(u"100"));
    // 40,00 + 60,00 + 190,00 = 290,00: all the money that came in is in the table, against debits
    // that still add up to 100,00.
    EXPECT_EQ(db->value(u"select sum(ctr_credito) from receber"_s).value<Currency>(), *Currency::parse(u"290"));
}

TEST_F(ClientAccount, AnA4ReceiptOfMoneyGivenBackIsRefusedOnScreen) {
    addEntry({2026, 1, 10}, "100,00");
    gRecibo = u"A4"_s;
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // 20,00 given back to the client as a payment row with a negative credit:
    // refused now, but rows saved so by older versions remain.
    press(*form, Qt::Key_F2);
    form->edtcredito->setFocus();
    form->edtcredito->selectAll();
    QTest::keyClicks(form->edtcredito, u"-20"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Crédito não pode ser negativo."_s});
    }
    // The refused row is still being inserted, so it is cancelled before the account is read
    // again.
    form->btncancelar->click();
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_pgto, ctr_debito, "
        "ctr_credito) values (1, gen_id(gctrlcto, 1), 10, :d, :d, :d, 0, -20)"_s,
        {{u"d"_s, QDateTime(today, QTime())}});
    // Showing the form again reads the account, so that the row inserted by SQL is in the list.
    form->FormShow();
    // F11 issues the receipt once F9 has been pressed. Without F9 it leads to the renegotiation,
    // as TheOrderAndTheRenegotiationOpenByName shows.
    press(*form, Qt::Key_F9);
    ScriptedDialogs answers{Answer::Ok};
    press(*form, Qt::Key_F11);
    EXPECT_EQ(answers.texts(), QStringList{u"O recibo não pode ser emitido para um valor negativo."_s});
}

TEST_F(ClientAccount, TheReceiptLayoutFollowsTheSettings) {
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    // A plain file takes the place of the printer port, so the bytes sent to the printer can be
    // read back.
    const QString port = QDir(database.folder()).filePath(u"bobina.txt"_s);
    // These settings are globals that the receipt reads when it is issued, so they are in place
    // before the payment.
    gBobina = port;
    gRecibo = u"X"_s;
    gBobinaM = u"EPSON"_s;
    gCortaBobina = u"S"_s;
    auto form = open();
    {
        // The last answer says yes to the receipt, which is then printed as part of the same
        // write-off.
        ScriptedDialogs answers{u"100,00"_s, u"03 - CARTAO"_s, u"20/03/2026"_s, u"ANA"_s, Answer::Yes};
        form->BitBtn2Click();
    }
    QFile printed(port);
    ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
    const QByteArray text = printed.readAll();
    // The heading is centred on a line of 40 characters: 8 blanks, 24 letters and spaces, 8
    // blanks. Lines end in CR LF.
    EXPECT_TRUE(text.contains("        COMPROVANTE DE PAGAMENTO        \r\n"));
    EXPECT_TRUE(text.contains("Recebemos o valor de R$ 100,00"));
    // An escape sequence and a line end close the text. The hex escape in the literal stops at
    // "m", which is no hex digit, so these are the two bytes 0x1B and "m".
    EXPECT_TRUE(text.endsWith("\x1bm\r\n"));

    gBobinaM = u"BEMA"_s;
    // The folder does not exist, so the output for this printer model cannot be opened and the
    // operator has to be told.
    gBobinaUsb = u"/nonexistent/folder/usb"_s;
    dmvend->tblreceber->locate(u"CTR_LCTO"_s, lcto);
    form->tblpg->close();
    press(*form, Qt::Key_F9);
    {
        ScriptedDialogs answers{Answer::Ok};
        press(*form, Qt::Key_F11);
        EXPECT_EQ(answers.texts(), QStringList{u"Problemas para inicializar a impressora"_s});
    }
}

TEST_F(ClientAccount, ACreditAboveTheDebitBecomesASurchargeAndTheHistoryShowsTheChanges) {
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    form->btneditarClick();
    // The value goes in through the dataset and the exit handler is called by hand, in the order
    // in which typing and leaving the box would run.
    dmvend->tblreceber->fieldByName(u"CTR_CREDITO"_s).setValue(*Currency::parse(u"120"));
    form->edtcreditoExit();
    // 120,00 received for 100,00 leaves 20,00 over. It is recorded as a surcharge and added to the
    // debit, so that debit and credit both read 120,00 and the entry is settled.
    EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_ACRESCIMO"_s).asCurrency(), *Currency::parse(u"20"));
    EXPECT_EQ(dmvend->tblreceber->fieldByName(u"CTR_DEBITO"_s).asCurrency(), *Currency::parse(u"120"));
    {
        ScriptedDialogs answers{Answer::No};  // no receipt
        form->btnincluirClick();
    }
    // Paying through "Editar" stamps the shift and the terminal just as the write-off buttons do.
    EXPECT_EQ(entry(lcto).value(u"CAX_TURNO"_s).toInt(), 2);
    EXPECT_EQ(entry(lcto).value(u"CTR_TERM"_s).toInt(), 3);
    // F7 shows the history of the current entry, filled from the log.
    press(*form, Qt::Key_F7);
    ASSERT_TRUE(form->Panel5->isVisible());
    QStringList operations;
    for (int row = 0; row < form->tbllogrec->recordCount(); ++row) {
        form->tbllogrec->setCurrentRow(row);
        operations << form->tbllogrec->fieldByName(u"OPERACAO"_s).asString();
    }
    // The oldest operation comes first: the insert, followed by at least the change just saved.
    // The number of changes is left open; what matters is that nothing but 'A' comes after the
    // 'I'.
    ASSERT_GE(operations.size(), 2);
    EXPECT_EQ(operations.front(), u"I"_s);
    for (const QString& later : operations.mid(1)) EXPECT_EQ(later, u"A"_s);
}

// A due date changed under a boleto the bank registered: the bank keeps the
// old date, so the boleto is cancelled and asked off in its next file, and
// the operator is told to issue the entry's boleto again.
TEST_F(ClientAccount, ANewDueDateUnderASentBoletoIsToldAndTheBoletoAskedOff) {
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    db->execute(
        u"insert into boleto (id_boleto, bol_boleto, emp_codigo, ctr_lcto, bol_codigo, bol_valor, bol_banco, "
        "bol_carteira, bol_status, bol_envio, bol_arquivo) values (5, 101, 1, :l, 10, 100, '756', '1', 'E', "
        "current_timestamp, 'CB010101.TXT')"_s,
        {{u"l"_s, lcto}});
    // Entry and boleto point at each other: the boleto holds the entry's number, and the entry
    // holds the boleto's id and its number at the bank. The boleto also has a sending time and a
    // file name, so the bank already knows it.
    db->execute(u"update receber set ctr_idboleto = 5, ctr_nossonum = '0000101' where ctr_lcto = :l"_s,
                {{u"l"_s, lcto}});
    auto form = open();
    form->btneditarClick();
    // A month later than the date the boleto was issued with; saving is what compares the two.
    dmvend->tblreceber->fieldByName(u"CTR_VENCTO"_s).setValue(QDate(2026, 2, 10));
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluirClick();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"O boleto de nosso número 101 desta conta vence na data antiga e foi cancelado: o "
                              "pedido de baixa vai no próximo arquivo de remessa do banco. Emita um boleto novo "
                              "para o novo vencimento em \"Emissão de Boleto Bancário\"."_s});
    }
    EXPECT_EQ(db->value(u"select bol_status from boleto where id_boleto = 5"_s).toString(), u"C"_s);
    // The date of the request to take the boleto off is set together with the status, and the
    // message tells the operator that the request goes in the next file.
    EXPECT_FALSE(db->value(u"select bol_baixa from boleto where id_boleto = 5"_s).isNull());
}

TEST_F(ClientAccount, DeletingNeedsTheRootPasswordAndEscClosesTheTopPanel) {
    // Entries written by hand, outside the balance row.
    exemptFromBooks(Invariant::CustomerBalance);

    const std::unique_ptr<UserControl> users = supervisedUsers();
    UCUser root;
    root.name = u"ROOT"_s;
    root.login = u"root"_s;
    users->store().add(root, u"r00t"_s);
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    // The form borrows the user control to check the password; it has to be set before the
    // password is entered.
    form->userControl = users.get();
    form->btndeletarClick();
    form->Edit1->setText(u"errada"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        // Leaving the password box is what checks it. After a wrong password the deletion is over,
        // and "Deletar" has to be pressed again before another try.
        form->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Senha Inválida!"_s});
    }
    form->btndeletarClick();
    form->Edit1->setText(u"admin-inicial"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->Edit1Exit();
        EXPECT_EQ(answers.texts(), QStringList{u"Confirma a Exclusão?"_s});
    }
    EXPECT_TRUE(db->value(u"select ctr_lcto from receber where ctr_lcto = :l"_s, {{u"l"_s, lcto}}).isNull());
    // The history takes an 'E' for the deletion, and the newest line is read because the entry's
    // insert is logged under the same number.
    EXPECT_EQ(db->value(u"select operacao from logrec where ctr_lcto = :l order by datatrab desc"_s, {{u"l"_s, lcto}})
                  .toString(),
              u"E"_s);

    // The account is empty after the deletion, so another entry gives the panels something to
    // show.
    addEntry({2026, 2, 10}, "50,00");
    form->btnresumoClick();
    press(*form, Qt::Key_F9);
    // F9 opened its panel over the summary. Esc takes away the panel on top and leaves the one
    // below, so two presses are needed to close both.
    press(*form, Qt::Key_Escape);
    EXPECT_TRUE(form->Panel4->isVisible());
    EXPECT_FALSE(form->Panel3->isVisible());
    press(*form, Qt::Key_Escape);
    EXPECT_FALSE(form->Panel4->isVisible());
}

// The supervisor's password typed for a deletion and given up with a click on
// "Sair" deletes nothing and asks nothing.
TEST_F(ClientAccount, APasswordGivenUpWithSairDeletesNothing) {
    const std::unique_ptr<UserControl> users = supervisedUsers();
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->userControl = users.get();
    form->btndeletarClick();
    ASSERT_TRUE(form->Panel1->isVisible());
    // The click on "Sair" has to take the focus from the password box, so the box must really hold
    // it first.
    ASSERT_EQ(QApplication::focusWidget(), form->Edit1);
    QTest::keyClicks(form->Edit1, u"admin-inicial"_s);
    {
        // No answer is queued, since no dialog may appear. The click makes the box lose the focus
        // with a valid password in it, which in the test above was enough to ask for the
        // confirmation.
        ScriptedDialogs answers;
        QTest::mouseClick(form->btnsair, Qt::LeftButton);
        EXPECT_TRUE(answers.texts().isEmpty());
    }
    EXPECT_EQ(db->value(u"select count(*) from receber where ctr_lcto = :l"_s, {{u"l"_s, lcto}}).toInt(), 1);
}

// An entry with a payment on it is named before it goes with its money.
TEST_F(ClientAccount, DeletingAPaidEntryNamesIt) {
    // The payment is written by hand, in no shift.
    exemptFromBooks(Invariant::MoneyWithoutShift);

    const std::unique_ptr<UserControl> users = supervisedUsers();
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    // 30,00 of the 100,00 is marked as paid by SQL; any money on the entry is enough for the
    // longer question.
    db->execute(u"update receber set ctr_credito = 30, ctr_pgto = :d where ctr_lcto = :l"_s,
                {{u"d"_s, QDateTime(today, QTime())}, {u"l"_s, lcto}});
    auto form = open();
    form->userControl = users.get();
    form->btndeletarClick();
    form->Edit1->setText(u"admin-inicial"_s);
    // Answering no keeps the entry, so the test checks the wording and that asking alone deletes
    // nothing.
    ScriptedDialogs answers{Answer::No};
    form->Edit1Exit();
    EXPECT_EQ(answers.texts(), QStringList{u"Este lançamento tem pagamento registrado, que será apagado com ele:\n"
                                           "Lcto %1, venc. 10/01/2026, valor 100,00, pago 30,00\n"
                                           "Confirma a Exclusão?"_s.arg(lcto)});
    EXPECT_EQ(db->value(u"select count(*) from receber where ctr_lcto = :l"_s, {{u"l"_s, lcto}}).toInt(), 1);
}

TEST_F(ClientAccount, TheOrderAndTheRenegotiationOpenByName) {
    addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    StandInScreen sold(u"Tfrmvendidos"_s);
    StandInScreen reneg(u"Tfrmreneg"_s);
    form->btnpedidoClick();
    EXPECT_EQ(sold.timesOpened(), 1);
    {
        // F11 asks one question first. It is cancelled here, and the renegotiation still opens, in
        // mode "V".
        ScriptedDialogs answers{Answer::Cancel};
        press(*form, Qt::Key_F11);
    }
    EXPECT_EQ(reneg.timesOpened(), 1);
    EXPECT_EQ(ModoRenegociacao, u"V"_s);
}

TEST_F(ClientAccount, TheChooserNeedsTodaysShiftBelowTerminal50AndFindsClients) {
    FormHandle<Tfrmpgto> chooser(new Tfrmpgto);
    showScreen(*chooser);
    chooser->FormActivate();
    chooser->Edit1->setText(u"123"_s);
    // A text of digits looks up the client's code, and letters look up the name from its start, in
    // either case: "ma" goes to MARIA DA SILVA.
    chooser->Edit1Change(u"123"_s);
    EXPECT_EQ(chooser->tblcli->fieldByName(u"CLI_CODIGO"_s).asInteger(), 123);
    chooser->Edit1Change(u"ma"_s);
    EXPECT_EQ(chooser->tblcli->fieldByName(u"CLI_CODIGO"_s).asInteger(), 10);
    // With a leading asterisk F7 finds the text inside the name, and the list keeps the matching
    // clients alone: one of the two.
    chooser->Edit1->setText(u"*SILVA"_s);
    chooser->Edit1KeyDown(Qt::Key_F7);
    EXPECT_EQ(chooser->tblcli->recordCount(), 1);
    EXPECT_EQ(chooser->tblcli->fieldByName(u"CLI_NOME"_s).asString(), u"MARIA DA SILVA"_s);

    StandInScreen account(u"Tfrmpgcli"_s);
    account.onShow([](Form& f) { EXPECT_EQ(f.Tag, 0); });
    chooser->btnpagamentosClick();
    EXPECT_EQ(account.timesOpened(), 1);
    // The chooser hands the client over in these globals, the same ones SetUp fills for the tests
    // that open the account directly.
    EXPECT_EQ(CodigoSelecionado, 10);
    EXPECT_EQ(DescricaoCliFor, u"10 - MARIA DA SILVA"_s);

    // Without a shift for today, terminal 3 may not receive money, and the account is not opened.
    db->execute(u"delete from caixa"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        chooser->btnpagamentosClick();
        EXPECT_EQ(answers.texts(), QStringList{u"Falta Abrir o Caixa!!"_s});
    }
    // Terminal 50 is the first number that needs no shift: the same click now opens the account,
    // the second opening in all.
    gTerminal = 50;
    chooser->btnpagamentosClick();
    EXPECT_EQ(account.timesOpened(), 2);
}

TEST_F(ClientAccount, ABillingDueDateChangeThatFailsIsShownAndMovesNothing) {
    gTela = u"PGM"_s;
    const int today10 = addEntry(today.addDays(20), "10,00");
    // The other client's purchase is of yesterday and client 10's of today, so a period from
    // yesterday to today takes both.
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, ctr_credito) "
        "values (1, gen_id(GCTRLCTO, 1), 123, :d, :v, 10, 0)"_s,
        {{u"d"_s, QDateTime(today.addDays(-1), QTime())}, {u"v"_s, QDateTime(today.addDays(20), QTime())}});
    // Client 10's purchases come first (the latest); client 123's refuse the change.
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    // The trigger refuses updates of client 123 alone. Client 10's change has gone through by
    // then, so the test shows whether it is undone as well.
    db->executeDirect(
        u"create trigger TRG_TEST for receber before update as begin if (new.cli_codigo = 123) then "
        "exception E_TEST; end"_s);
    FormHandle<Tfrmpgto> chooser(new Tfrmpgto);
    showScreen(*chooser);
    // The period typed into the empty boxes, with separators and without.
    ASSERT_EQ(chooser->dtinicio->text(), u" "_s);
    // The boxes start out blank, so the date is typed from the first character. One is typed with
    // slashes and the other as eight digits, and both must give a date.
    chooser->dtinicio->setFocus();
    QTest::keyClicks(chooser->dtinicio, today.addDays(-1).toString(u"dd/MM/yyyy"_s));
    chooser->dtfim->setFocus();
    QTest::keyClicks(chooser->dtfim, today.toString(u"ddMMyyyy"_s));
    EXPECT_EQ(chooser->dtinicio->date(), today.addDays(-1));
    EXPECT_EQ(chooser->dtfim->date(), today);
    const QString folder = QDir::currentPath();
    // LogRecMenu.log goes to the current directory, so the test works from its own database's
    // folder and reads the log before going back.
    QDir::setCurrent(database.folder());
    {
        // Yes to the change, then OK to the message of its failure.
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        chooser->btnexecutar->click();
        ASSERT_EQ(answers.texts().size(), 2);
        EXPECT_TRUE(answers.texts().last().startsWith(u"Nenhum vencimento foi modificado:\n"_s));
        EXPECT_TRUE(answers.texts().last().contains(u"recusado"_s));
    }
    QFile log(u"LogRecMenu.log"_s);
    EXPECT_TRUE(log.open(QIODevice::ReadOnly) && log.readAll().contains("recusado"));
    QDir::setCurrent(folder);
    // Client 10's entry was moved before the failure, yet it has its old due date and no boleto
    // number: the change is all or nothing.
    EXPECT_EQ(dateOf(entry(today10), u"CTR_VENCTO"_s), today.addDays(20));
    EXPECT_TRUE(entry(today10).value(u"CTR_NOSSONUM"_s).isNull());
    // The period stays for another try.
    EXPECT_EQ(chooser->dtinicio->date(), today.addDays(-1));
    EXPECT_EQ(chooser->dtfim->date(), today);
}

TEST_F(ClientAccount, EscClosesTheChooser) {
    FormHandle<Tfrmpgto> chooser(new Tfrmpgto);
    // Esc closes the form, and isVisible is read after that, so the close must not release it.
    chooser->setReleaseOnClose(false);
    showScreen(*chooser);
    chooser->FormActivate();
    QTest::keyClick(chooser->Edit1, Qt::Key_Escape);
    EXPECT_FALSE(chooser->isVisible());
}

TEST_F(ClientAccount, RecebimentosOpensTheChooserWhichOpensTheAccount) {
    StandInScreen account(u"Tfrmpgcli"_s);
    {
        ScriptedModals modals{modalStep<Tfrmpgto>([](Tfrmpgto& chooser) {
            chooser.FormActivate();
            chooser.btnpagamentosClick();
            chooser.close();
        })};
        openMenuScreen(*menuEntry(u"&Recebimentos"_s));
    }
    EXPECT_EQ(account.timesOpened(), 1);
}

TEST_F(ClientAccount, TheScreensCarryTheControlsTheirRightsName) {
    // The names that are missing are put in the failure message, so a control that was renamed or
    // removed can be found from the test output.
    const QStringList missing = missingNamedControls();
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u", "_s).toStdString();
}

TEST_F(ClientAccount, TheRowColoursFollowTheEntryAndItsSelection) {
    // Payments written by hand, in no shift.
    exemptFromBooks(Invariant::MoneyWithoutShift);

    const int settled = addEntry({2026, 1, 10}, "100,00");
    const int partial = addEntry({2026, 2, 10}, "100,00");
    const int late = addEntry({2026, 3, 10}, "100,00");
    // Three states in order of due date: row 0 is paid in full, row 1 has 40,00 of 100,00 paid,
    // and row 2 is unpaid with a surcharge of 2,00.
    db->execute(u"update receber set ctr_credito = 100, ctr_pgto = :d where ctr_lcto = :l"_s,
                {{u"d"_s, QDateTime(today, QTime())}, {u"l"_s, settled}});
    db->execute(u"update receber set ctr_credito = 40, ctr_pgto = :d where ctr_lcto = :l"_s,
                {{u"d"_s, QDateTime(today, QTime())}, {u"l"_s, partial}});
    db->execute(u"update receber set ctr_acrescimo = 2 where ctr_lcto = :l"_s, {{u"l"_s, late}});
    // The colour for paid rows is a setting given by its Portuguese name; "Preto" has to come out
    // as black below.
    gCorBaixado = u"Preto"_s;
    auto form = open();
    const QAbstractItemModel* model = form->dbchq->model();
    auto colour = [&](int row, int column, int role) {
        return model->data(model->index(row, column), role).value<QColor>();
    };
    // Column numbers in the grid. A change in the order of its columns has to be followed here.
    const int debit = 5, date = 1;
    EXPECT_EQ(colour(0, date, Qt::BackgroundRole), QColor(Qt::black));
    // A selected row has colours of its own, which still tell a paid row from one paid in part.
    EXPECT_EQ(colour(0, date, SelectedBackgroundRole), QColor(3, 199, 135));
    EXPECT_EQ(colour(1, date, Qt::BackgroundRole), QColor(Qt::yellow));
    EXPECT_EQ(colour(1, date, SelectedBackgroundRole), QColor(Qt::blue));
    // The unpaid row has no background of its own; the surcharge colours just its debit cell,
    // white on red.
    EXPECT_FALSE(model->data(model->index(2, date), Qt::BackgroundRole).isValid());
    EXPECT_EQ(colour(2, debit, Qt::BackgroundRole), QColor(Qt::red));
    EXPECT_EQ(colour(2, debit, Qt::ForegroundRole), QColor(Qt::white));
}

TEST_F(ClientAccount, Screenshot) {
    addEntry({2026, 1, 10}, "100,00");
    addEntry({2026, 2, 10}, "100,00");
    auto form = open();
    QCoreApplication::processEvents();  // lays out the "Saldo" column shown on opening
    saveScreenshot(*form, u"frmpgcli"_s);
    FormHandle<Tfrmpgto> chooser(new Tfrmpgto);
    gTela = u"PGM"_s;
    showScreen(*chooser);
    saveScreenshot(*chooser, u"frmpgto"_s);
}

}  // namespace

// Errors that reach the program while the account is open go to LogRec.log,
// and to the program's log again once it is closed.
TEST_F(ClientAccount, ErrorsGoToTheAccountsLogWhileItIsOpen) {
    const QString folder = QDir::currentPath();
    // Both logs are written to the current directory, so the test runs in the folder of its
    // database.
    QDir::setCurrent(database.folder());
    {
        auto form = open();
        ScriptedDialogs answers{Answer::Ok};
        // The lambda does nothing but throw, so its bool result has to be spelled out; there is no
        // return statement to deduce it from.
        dispatchReportingErrors([]() -> bool { throw std::runtime_error("Falha na conta"); });
    }
    {
        // The account was closed at the end of the scope above, so this error must go to the
        // program's own log.
        ScriptedDialogs answers{Answer::Ok};
        dispatchReportingErrors([]() -> bool { throw std::runtime_error("Falha no menu"); });
    }
    // A log that is absent reads as empty, so a missing file fails the checks on its contents.
    auto contents = [](const QString& name) {
        QFile log(name);
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    // Both files are read before the directory is restored, because their names are relative.
    const QString account = contents(u"LogRec.log"_s), program = contents(u"LogMenu.log"_s);
    QDir::setCurrent(folder);
    EXPECT_TRUE(account.contains(u":Falha na conta"_s));
    EXPECT_FALSE(account.contains(u"Falha no menu"_s));
    EXPECT_TRUE(program.contains(u":Falha no menu"_s));
}

TEST_F(ClientAccount, EnteringAlterarDisablesTheFields) {
    addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    form->activateWindow();
    // The fields are enabled by hand first, so that finding them disabled below is the work of the
    // focus on "Alterar" and not the state they had before.
    form->edtdata->setEnabled(true);
    form->edtcredito->setEnabled(true);
    form->btneditar->setFocus();
    // Lets the focus events arrive, since the fields are disabled in response to them.
    QCoreApplication::processEvents();
    ASSERT_TRUE(form->btneditar->hasFocus());
    EXPECT_FALSE(form->edtdata->isEnabled());
    EXPECT_FALSE(form->edtcredito->isEnabled());
}

// "Incluir" typed as a person does: an entry with a negative amount or none
// is refused with everything typed still on screen, so the corrected entry
// is saved whole.
TEST_F(ClientAccount, AnEntryNeedsAPositiveAmountKeptThroughARefusedSave) {
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Enters a box as Tab would, replaces what it holds and leaves it with Tab, so that its exit
    // check runs. The cast requires the box to be a QLineEdit.
    auto type = [](QWidget* edit, const QString& text) {
        edit->setFocus(Qt::TabFocusReason);
        static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Tab);
    };
    // The first click starts the entry and turns the button into "Gravar"; the next click on the
    // same button saves.
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    ASSERT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor do lançamento em Débito ou Crédito!"_s});
    }
    {
        // Two messages in this order: the document number is refused on leaving its box, and the
        // negative debit only when saving. The debit's own box lets -100,00 pass.
        ScriptedDialogs answers{Answer::Ok, Answer::Ok};
        type(form->edtdebito, u"-100,00"_s);
        type(form->edtdocumento, u"DOC1"_s);
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        EXPECT_EQ(answers.texts(),
                  (QStringList{u"'DOC1' não é um valor inteiro válido."_s, u"O valor em Débito não pode ser negativo."_s}));
    }
    // Neither refused save reached the table.
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 0);
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_EQ(form->edtdebito->text(), u"-100,00"_s);
    type(form->edtdocumento, u"1001"_s);
    type(form->edtdebito, u"100,00"_s);
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    const QList<QVariantList> rows = db->query(u"select ctr_cheque, ctr_debito, ctr_credito from receber"_s).rows;
    ASSERT_EQ(rows.size(), 1);
    // The document number is stored in CTR_CHEQUE, so the mended 1001 is read from there.
    EXPECT_EQ(rows[0][0].toInt(), 1001);
    EXPECT_EQ(amountOf(rows[0][1]), Currency(100));
    // No credit was typed, and it reads as zero.
    EXPECT_EQ(amountOf(rows[0][2]), Currency());
    EXPECT_EQ(form->btnincluir->text(), u"&Incluir"_s);
}

// "Baixa Parcial" with a credit below zero is refused where it was typed:
// nothing is paid, no remainder owes more than the entry did, and the credit
// mended is paid.
TEST_F(ClientAccount, APartialWriteOffBelowZeroIsRefusedAndStaysOpen) {
    const int lcto = addEntry({2026, 1, 31}, "100,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->BitBtn6->click();
    QTest::keyClicks(form->edtcredito, u"-20"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btnincluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Crédito não pode ser negativo."_s});
    }
    // The cursor is back in the credit box and the button still says "Gravar", so the amount can
    // be mended at once.
    EXPECT_TRUE(form->edtcredito->hasFocus());
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    // Taken as a payment, -20,00 would have left a second row owing 100,00 + 20,00 = 120,00; there
    // is still one row of 100,00.
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), Currency(100));
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_CREDITO"_s), Currency());
    form->edtcredito->selectAll();
    QTest::keyClicks(form->edtcredito, u"30"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"ANA"_s, Answer::No};  // the form it came in; no receipt
        form->btnincluir->click();
    }
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_CREDITO"_s), Currency(30));
    // Paid piece and remainder, 30,00 and 70,00, add up to the 100,00 first owed.
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber"_s).value<Currency>(), Currency(100));
}

// "Baixa Parcial" on an instalment whose "Crédito" shows 0,00, the cashier
// typing 40 behind it: the box keeps what it shows (0,00), a part payment
// of nothing is refused where it was typed and the instalment stays open;
// the 40 typed over it is paid.
TEST_F(ClientAccount, APartPaymentIsWhatTheCreditShowsAndOneOfNothingIsRefused) {
    const int lcto = addEntry({2026, 1, 31}, "100,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->BitBtn6, Qt::LeftButton);  // "Baixa Parcial"
    ASSERT_TRUE(form->edtcredito->hasFocus());
    EXPECT_EQ(form->edtcredito->text(), u"0,00"_s);
    // The cursor goes behind the second decimal, where the box has no room for more digits, so the
    // 4 and the 0 are not taken.
    QTest::keyClick(form->edtcredito, Qt::Key_End);
    QTest::keyClicks(form->edtcredito, u"40"_s);
    EXPECT_EQ(form->edtcredito->text(), u"0,00"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);  // "Gravar"
        EXPECT_EQ(answers.texts(), QStringList{u"Informe o valor em Crédito."_s});
    }
    EXPECT_TRUE(form->edtcredito->hasFocus());
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), Currency(100));
    // Without a payment date the instalment still counts as open; a payment of 0,00 would have
    // stamped one.
    EXPECT_TRUE(entry(lcto).value(u"CTR_PGTO"_s).isNull());

    // With the 0,00 selected, the digits replace it instead of being added behind it.
    form->edtcredito->selectAll();
    QTest::keyClicks(form->edtcredito, u"40"_s);
    QTest::keyClick(form->edtcredito, Qt::Key_Tab);
    {
        ScriptedDialogs answers{u"03 - CARTAO"_s, u"ANA"_s, Answer::No};  // the form it came in; no receipt
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    }
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_CREDITO"_s), Currency(40));
    EXPECT_EQ(dateOf(entry(lcto), u"CTR_PGTO"_s), today);
    // 100,00 owed less 40,00 paid: the remainder of 60,00 is there, and no debt was gained or
    // lost.
    EXPECT_EQ(db->value(u"select sum(ctr_debito) - sum(ctr_credito) from receber"_s).value<Currency>(), Currency(60));
}

// A save the database refuses (the row held by another terminal) keeps the
// entry open as typed, and the next "Gravar" stores it.
TEST_F(ClientAccount, AnEntryTheDatabaseRefusesStaysOpenAsTyped) {
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    QTest::mouseClick(form->btneditar, Qt::LeftButton);
    form->edtdebito->setFocus(Qt::TabFocusReason);
    form->edtdebito->selectAll();
    QTest::keyClicks(form->edtdebito, u"150,00"_s);
    QTest::keyClick(form->edtdebito, Qt::Key_Tab);
    // A connection of its own, so that its uncommitted update holds the row against the screen as
    // another terminal would.
    std::unique_ptr<FirebirdConnection> other = database.connect();
    other->beginTransaction();
    other->execute(u"update receber set ctr_obsv = 'OUTRO' where ctr_lcto = :l"_s, {{u"l"_s, lcto}});
    {
        ScriptedDialogs answers{Answer::Ok};
        QTest::mouseClick(form->btnincluir, Qt::LeftButton);
        // One message is expected; its wording is left open here.
        EXPECT_EQ(answers.texts().size(), 1);
    }
    // Rolling back frees the row and drops the other note, so the second "Gravar" meets no
    // conflict.
    other->rollback();
    EXPECT_EQ(form->btnincluir->text(), u"&Gravar"_s);
    // The box still has 150,00 while the table keeps 100,00. The second click stores it without
    // anything being typed again.
    EXPECT_EQ(form->edtdebito->text(), u"150,00"_s);
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), Currency(100));
    QTest::mouseClick(form->btnincluir, Qt::LeftButton);
    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), Currency(150));
}
