/*
 * Drives the cash shift screen through its buttons and dialogs and checks the rows left in caixa.
 * Rows written by SQL stand for other terminals, another workstation and a shift's movements. The
 * screen works on the shared dataset tblcaixa, whose state tells whether a refused shift is still
 * being typed (Insert) or was dropped (Browse). Dialog answers are scripted before the click that
 * raises them, in the order the dialogs appear. The last test uses no screen: it runs the schema
 * scripts on an older database of its own.
 */
#include "app/datamodule.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/schemascripts.h"
#include "app/settings.h"
#include "app/testing/books/bookschecked.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "app/testing/testdatabase.h"
#include "finance/cashshift.h"
#include "finance/frmcaixa.h"
#include "finance/registration.h"
#include "finance/tests/shiftsteps.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/schemacatalog.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/testing/shopclockat.h"
#include "platform/ui/dbdateedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Expected from two paths: leaving the shift field on a number already taken, and saving after
// another workstation took it.
const QString duplicateWarning =
    u"Este turno já foi aberto, para corrigi-lo faça retirada para saída ou retirada negativa para entrada!"_s;

class CashShifts : public BooksChecked<DataModuleFixture> {
protected:
    // The tests' own terminal is 3. The salesperson is inserted after the data module has started,
    // so tblvendedor has to be refreshed to see cashier 7.
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'CAIXA SETE')"_s);
        dmvend->tblvendedor->refresh();
    }
    // Writes the row past the screen and its checks, as another workstation would. The cashier is
    // 7 whatever the terminal, and cax_id is left to the database.
    void addShift(const QDate& date, int terminal, int shift) {
        db->execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
            "values (:d, :t, :s, 7, 1)"_s,
            {{u"d"_s, date}, {u"t"_s, terminal}, {u"s"_s, shift}});
    }
    int shiftCount() { return db->value(u"select count(*) from caixa"_s).toInt(); }
    FormHandle<Tfrmcaixa> open() {
        FormHandle<Tfrmcaixa> form(new Tfrmcaixa);
        showScreen(*form);
        return form;
    }
    // "Incluir", the shift number typed (empty: none), leaving the field.
    void include(Tfrmcaixa& form, const QString& shift) {
        form.btnincluir->click();
        Dataset& d = *dmvend->tblcaixa;
        // Without a number the field stays null, which is not the same as typing 0; the save has
        // to turn it into one.
        if (!shift.isEmpty()) d.fieldByName(u"CAX_TURNO"_s).setValue(shift.toInt());
        d.fieldByName(u"CAX_CODIGO"_s).setValue(7);
        // Values set through the dataset never move the focus, so the exit handler is called by
        // hand. It must come after the number is set, because it looks for a duplicate of it.
        form.edtturnoExit();
    }
    // Read once per test, so the rows and the expected values share one date. The shop clock test
    // takes its day from each clock case instead.
    const QDate today = shopToday();
};

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo: a shift of the shop's day before
// keeps "Pedido de Venda" closed; "Abertura do Caixa" proposes and saves the
// shop's day, and the sale screen opens on it.
TEST_F(CashShifts, TheShiftOpenedIsOfTheShopsDay) {
    StandInScreen saleScreen{u"Tfrmbalcao0"_s};
    // Runs on across the clock cases, whose rows stay in the table: the first case uses 1 for the
    // day before and 2 for the shift opened, the next 3 and 4. That lets the query below find a
    // shift by terminal and number alone.
    int shift = 0;
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        addShift(day.addDays(-1), 3, ++shift);
        dmvend->tblcaixa->refresh();
        {
            // Yesterday's shift is the only newer row for this terminal, and it must not count as
            // open today.
            ScriptedDialogs answers{Answer::Ok};
            openSaleScreen();
            EXPECT_EQ(answers.texts(), QStringList{u"Falta Abrir o Caixa!!"_s});
        }
        auto form = open();
        include(*form, QString::number(++shift));
        EXPECT_EQ(form->edtdata->text(), day.toString(u"dd/MM/yyyy"_s));
        {
            ScriptedDialogs answers{Answer::Yes};
            form->btngravar->click();
        }
        form->close();
        EXPECT_EQ(db->value(u"select cax_data from caixa where cax_terminal = 3 and cax_turno = :s"_s, {{u"s"_s, shift}})
                      .toDate(),
                  day);
        const int opened = saleScreen.timesOpened();
        ScriptedDialogs none;
        openSaleScreen();
        EXPECT_EQ(saleScreen.timesOpened(), opened + 1);
    });
}

TEST_F(CashShifts, ADuplicateShiftIsRefusedAndNothingIsSaved) {
    addShift(today, 3, 1);
    // Same day and number as the first inclusion below, on terminal 4: the number is taken per
    // terminal.
    addShift(today, 4, 2);
    auto form = open();
    {
        ScriptedDialogs answers;
        include(*form, u"2"_s);  // shift 2 of today is another terminal's
    }
    // Still inserting means the number was accepted when the field was left.
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);
    // Drops the accepted shift unsaved, so that the next inclusion starts from a browsing dataset
    // and the final count holds only the two rows written by SQL.
    dmvend->tblcaixa->cancel();
    {
        ScriptedDialogs answers{Answer::Ok};
        include(*form, u"1"_s);
        EXPECT_EQ(answers.texts(), QStringList{duplicateWarning});
        EXPECT_EQ(answers.shown().front().title, u"Atenção!"_s);
    }
    // The warning also abandons the insertion, unlike the refusals at saving for a missing cashier
    // or a negative balance, which leave it open.
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Browse);
    EXPECT_EQ(shiftCount(), 2);
}

TEST_F(CashShifts, AnEmptyShiftNumberIsZeroAndAShiftZeroRefusesAnother) {
    auto form = open();
    include(*form, {});
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(db->value(u"select cax_turno from caixa where cax_terminal = 3"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select emp_codigo from caixa where cax_terminal = 3"_s).toInt(), 1);
    // The saved row carries the number the database gave it, so it can be deleted.
    EXPECT_FALSE(dmvend->tblcaixa->fieldByName(u"CAX_ID"_s).isNull());
    // The second empty number counts as 0 as well and meets the shift 0 just saved, so the warning
    // comes on leaving the field, before any save.
    ScriptedDialogs answers{Answer::Ok};
    include(*form, {});
    EXPECT_EQ(shiftCount(), 1);
}

TEST_F(CashShifts, AShiftSavedMeanwhileByAnotherWorkstationGetsTheWarning) {
    auto form = open();
    // The table is still empty here, so the check on leaving the field finds nothing and only the
    // save can meet the duplicate.
    include(*form, u"1"_s);
    addShift(today, 3, 1);  // the other workstation saved first
    // Yes confirms the save, Ok closes the warning that follows when the row is refused. The one
    // row counted afterwards is the other workstation's.
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btngravar->click();
    EXPECT_EQ(answers.texts().last(), duplicateWarning);
    EXPECT_EQ(shiftCount(), 1);
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Browse);
}

TEST_F(CashShifts, TheCashierMustBeARegisteredSalespersonAndTheScreenSaysSo) {
    // Removes the cashier that SetUp registered; the refresh is needed because the dataset still
    // holds the old list.
    db->execute(u"delete from funcionario"_s);
    dmvend->tblvendedor->refresh();
    auto form = open();
    // Typed keys and the focus check further down need an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnincluir->click();
    QTest::keyClicks(form->edtturno, u"1"_s);
    // Leaving the field by Tab hands over the typed number and runs the exit check the way a user
    // would trigger it.
    QTest::keyClick(form->edtturno, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"O caixa do turno é um vendedor, e não há nenhum cadastrado. Cadastre quem vai operar o "
                              "caixa em Cadastros → Vendedores e escolha-o no campo 'Caixa'."_s});
    }
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);

    // With someone registered but nobody chosen, the same click must give a different message:
    // pick a cashier, not register one.
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'CAIXA SETE')"_s);
    dmvend->tblvendedor->refresh();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Escolha no campo 'Caixa' o vendedor que vai operar este turno."_s});
    }
    EXPECT_EQ(shiftCount(), 0);
    EXPECT_TRUE(form->cmbcaixa->hasFocus());

    // The cashier is picked from the open list with the mouse, so the choice reaches CAX_CODIGO
    // through the control. The shift number 1 typed before the two refusals must still be there
    // when the row is saved.
    form->cmbcaixa->showPopup();
    QAbstractItemView* list = form->cmbcaixa->view();
    const QModelIndex cashier = list->model()->index(form->cmbcaixa->findText(u"CAIXA SETE"_s), 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cashier).center());
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(db->value(u"select cax_codigo from caixa where cax_terminal = 3 and cax_turno = 1"_s).toInt(), 7);
}

// Money put in or taken out later is a movement of the shift: an opening
// balance below zero is refused with the shift still being typed.
TEST_F(CashShifts, ANegativeOpeningBalanceIsRefused) {
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    typeNewShift(*form, u"1"_s, u"-50"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"O valor em Saldo Inicial não pode ser negativo."_s});
    }
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);
    EXPECT_TRUE(form->edtinicial->hasFocus());
    EXPECT_EQ(shiftCount(), 0);
    // The refused -50 is still in the field; selecting it makes the new digits replace it instead
    // of joining it.
    form->edtinicial->selectAll();
    QTest::keyClicks(form->edtinicial, u"50"_s);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(db->value(u"select cax_inicial from caixa where cax_terminal = 3 and cax_turno = 1"_s).value<Currency>(),
              Currency(50));
}

TEST_F(CashShifts, TheNewestRowIsTheCurrentShiftEvenWithAnEarlierDate) {
    addShift(today, 3, 1);
    auto form = open();
    include(*form, u"5"_s);
    // Changed after the duplicate check, so shift 5 is saved later than shift 1 but dated a day
    // earlier. Choosing by date would give shift 1, choosing by newest row gives 5.
    dmvend->tblcaixa->fieldByName(u"CAX_DATA"_s).setValue(today.addDays(-1));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    // The screen lists by date and shift; the counters take the newest row.
    reopenCurrentShift(*dmvend->tblcaixa, 3);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_TURNO"_s).asInteger(), 5);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_DATA"_s).asDate(), today.addDays(-1));
    // Terminal 9 has no shift: the dataset ends up empty and does not stay on terminal 3's row.
    reopenCurrentShift(*dmvend->tblcaixa, 9);
    EXPECT_TRUE(dmvend->tblcaixa->isEmpty());
}

TEST_F(CashShifts, TheScreenListsTheTerminalsShiftsAndHidesSearchAndAlter) {
    addShift(today.addDays(-2), 3, 1);
    addShift(today, 3, 2);
    addShift(today, 8, 1);
    auto form = open();
    // Two of the three rows belong to terminal 3. The cursor stands on shift 2, today's, and not
    // on the older one.
    EXPECT_EQ(dmvend->tblcaixa->recordCount(), 2);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_TURNO"_s).asInteger(), 2);
    EXPECT_TRUE(form->btnprocurar->isHidden());
    EXPECT_TRUE(form->btnalterar->isHidden());
    registerFinance();
    {
        // The step expects a Tfrmcaixa, which ties the menu entry to this screen, and closes it so
        // that the call below can return.
        ScriptedModals modals{modalStep<Tfrmcaixa>([](Tfrmcaixa& shiftScreen) { shiftScreen.close(); })};
        openMenuScreen(*menuEntry(u"Abertura do Caixa"_s));
    }
    saveScreenshot(*form, u"frmcaixa"_s);
}

// "Excluir" on a shift that holds movements is refused, naming them, and the
// shift stays for its cash closing: each kind alone, then all of them; a
// sale cancelled, another shift's rows and a sale's own paid entry do not
// count, and a shift holding nothing is deleted.
TEST_F(CashShifts, AShiftWithMovementsIsNotDeleted) {
    // Sales written by hand, without items.
    exemptFromBooks(Invariant::OrphanRows);

    // Shared by the inserts below, which fix shift 1 in their SQL. Sales and withdrawals also name
    // terminal 3; receipts and payments are written with cashier, shift and date only.
    const Params stamp{{u"d"_s, today}, {u"c"_s, 7}};
    const auto sale = [&](int number, const QString& extra = {}) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_tipo, orc_caixa, cax_data, "
            "cax_terminal, cax_turno, orc_data) values (1, %1, %1, 'O', :c, :d, 3, 1, :d)"_s.arg(number),
            stamp);
        // A second statement, with %1 for the sale's number, that takes the sale out of the shift
        // after it was written.
        if (!extra.isEmpty()) db->execute(extra.arg(number));
    };
    // A document of 0 makes a receipt that belongs to no sale; another number ties it to that
    // sale.
    const auto receipt = [&](int entry, int document) {
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, ctr_debito, ctr_credito, ctr_pgto, "
            "cax_codigo, cax_turno, cax_data) values (1, %1, %2, 10, 10, :d, :c, 1, :d)"_s.arg(entry)
                .arg(document),
            stamp);
    };
    const auto payment = [&] {
        db->execute(
            u"insert into pagar (emp_codigo, ctp_lcto, ctp_debito, ctp_credito, ctp_dtpg, cax_codigo, "
            "cax_turno, cax_data) values (1, 1, 50, 50, :d, :c, 1, :d)"_s,
            stamp);
    };
    const auto withdrawal = [&] {
        db->execute(
            u"insert into caixamov (cax_data, cax_terminal, cax_turno, cax_codigo, cax_seq, cax_destino, "
            "cax_valor) values (:d, 3, 1, :c, 1, 'SANGRIA', -20)"_s,
            stamp);
    };
    struct Case {
        const char* name;
        std::function<void()> movements;
        // The wording expected between "ele tem" and the end of the refusal, plurals and joining
        // words included.
        QString held;  // empty: deleted
    };
    const Case cases[] = {
        {"a sale", [&] { sale(10); }, u"1 venda"_s},
        {"a receipt", [&] { receipt(1, 0); }, u"1 recebimento"_s},
        {"a supplier payment", payment, u"1 pagamento de conta"_s},
        {"a withdrawal", withdrawal, u"1 retirada ou entrada"_s},
        {"all",
         [&] {
             sale(10);
             sale(11);
             // Two sales and two receipts are written, but this receipt belongs to sale 11, so the
             // text says 2 vendas and only 1 recebimento.
             receipt(1, 11);  // the sale's own: counted with it
             receipt(2, 0);
             payment();
             withdrawal();
         },
         u"2 vendas, 1 recebimento, 1 pagamento de conta e 1 retirada ou entrada"_s},
        {"nothing of its own",
         [&] {
             // Three sales that each miss on one point: cancelled, in shift 2, on terminal 4.
             // Counting any of them would refuse the deletion.
             sale(10, u"update orcamento set orc_datacancel = cast(shop_now() as date) where orc_numero = %1"_s);
             sale(11, u"update orcamento set cax_turno = 2 where orc_numero = %1"_s);
             sale(12, u"update orcamento set cax_terminal = 4 where orc_numero = %1"_s);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases reuse sale number 10 and entry 1, so what the case before left, its refused
        // shift included, has to go first.
        for (const char* table : {"caixa", "orcamento", "receber", "pagar", "caixamov"})
            db->execute(u"delete from %1"_s.arg(QLatin1String(table)));
        addShift(today, 3, 1);
        c.movements();
        auto form = open();
        if (c.held.isEmpty()) {
            ScriptedDialogs answers{Answer::Yes};
            form->btnexcluir->click();
            EXPECT_EQ(answers.texts(), QStringList{u"Deseja realmente excluir este registro?"_s});
            EXPECT_EQ(shiftCount(), 0);
            continue;
        }
        // The refusal is the only dialog expected: the user is not asked to confirm a deletion
        // that cannot happen.
        ScriptedDialogs answers{Answer::Ok};
        form->btnexcluir->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Este turno não pode ser excluído: ele tem "_s + c.held +
                                               u", que o fechamento do caixa perderia."_s});
        EXPECT_EQ(shiftCount(), 1);
    }
}

// An older database where two workstations opened one shift cannot take the
// shifts' unique key: the start names the rows and changes nothing, and takes
// the key once the extra row is gone.
TEST(CashShiftKey, AnOlderDatabaseWithAShiftOpenedTwiceIsToldWhichRows) {
    // Declared before the connection, so it is destroyed after it and the database file outlives
    // its user.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"juxdados.fdb"_s);
    createOlderDatabase(path);
    FirebirdConnection db(path);
    db.open();
    // Only date and cashier vary; terminal 3 and shift 1 are fixed. The highest cax_id is read
    // back as the number of the row just inserted, which the error text must name.
    auto addShift = [&](const char* date, int cashier) {
        db.execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) values (:d, 3, 1, :c, 1)"_s,
            {{u"d"_s, QString::fromLatin1(date)}, {u"c"_s, cashier}});
        return db.value(u"select max(cax_id) from caixa"_s).toInt();
    };
    const int first = addShift("2026-03-05", 7);
    // Another cashier does not make it another shift: date, terminal and number are the same as in
    // the row above.
    const int second = addShift("2026-03-05", 8);
    addShift("2026-03-06", 7);
    try {
        applySchemaScripts(db);
        FAIL() << "a shift opened twice took the unique key";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(u"finance/005_cash_shifts_opened_twice.sql"_s))
            << error.message().toStdString();
        EXPECT_TRUE(error.message().contains(
            u"05/03/2026 terminal 3 turno 1: registros %1 (caixa 7), %2 (caixa 8)"_s.arg(first).arg(second)))
            << error.message().toStdString();
        // The shift of 06/03 was opened once, so naming it would send the user after a row that is
        // in order.
        EXPECT_FALSE(error.message().contains(u"06/03/2026"_s));
    }
    // Neither duplicate was removed on its own, and no index was left behind by the failed start.
    EXPECT_EQ(db.value(u"select count(*) from caixa"_s).toInt(), 3);
    EXPECT_FALSE(indexExists(db, u"IDX_CAIXA_TURNO"_s));

    db.execute(u"delete from caixa where cax_id = :id"_s, {{u"id"_s, second}});
    // The script that failed has to run again here, now with one row per shift.
    applySchemaScripts(db);
    // The key is in force: the pair that was accepted at the top of the test is now refused by the
    // database.
    EXPECT_THROW(addShift("2026-03-05", 8), DatabaseError);
}

}  // namespace
