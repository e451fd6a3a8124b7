#include "app/datamodule.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/schemascripts.h"
#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/menuentries.h"
#include "app/testing/testdatabase.h"
#include "finance/cashshift.h"
#include "finance/frmcaixa.h"
#include "finance/registration.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/schemacatalog.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString duplicateWarning =
    u"Este turno já foi aberto, para corrigi-lo faça retirada para saída ou retirada negativa para entrada!"_s;

class CashShifts : public DataModuleFixture {
protected:
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'CAIXA SETE')"_s);
        dmvend->tblvendedor->refresh();
    }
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
        if (!shift.isEmpty()) d.fieldByName(u"CAX_TURNO"_s).setValue(shift.toInt());
        d.fieldByName(u"CAX_CODIGO"_s).setValue(7);
        form.edtturnoExit();
    }
    const QDate today = QDate::currentDate();
};

TEST_F(CashShifts, ADuplicateShiftIsRefusedAndNothingIsSaved) {
    addShift(today, 3, 1);
    addShift(today, 4, 2);
    auto form = open();
    {
        ScriptedDialogs answers;
        include(*form, u"2"_s);  // shift 2 of today is another terminal's
    }
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);
    dmvend->tblcaixa->cancel();
    {
        ScriptedDialogs answers{Answer::Ok};
        include(*form, u"1"_s);
        EXPECT_EQ(answers.texts(), QStringList{duplicateWarning});
        EXPECT_EQ(answers.shown().front().title, u"Atenção!"_s);
    }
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
    ScriptedDialogs answers{Answer::Ok};
    include(*form, {});
    EXPECT_EQ(shiftCount(), 1);
}

TEST_F(CashShifts, AShiftSavedMeanwhileByAnotherWorkstationGetsTheWarning) {
    auto form = open();
    include(*form, u"1"_s);
    addShift(today, 3, 1);  // the other workstation saved first
    ScriptedDialogs answers{Answer::Yes, Answer::Ok};
    form->btngravar->click();
    EXPECT_EQ(answers.texts().last(), duplicateWarning);
    EXPECT_EQ(shiftCount(), 1);
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Browse);
}

TEST_F(CashShifts, TheCashierMustBeARegisteredSalespersonAndTheScreenSaysSo) {
    db->execute(u"delete from funcionario"_s);
    dmvend->tblvendedor->refresh();
    auto form = open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->btnincluir->click();
    QTest::keyClicks(form->edtturno, u"1"_s);
    QTest::keyClick(form->edtturno, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(),
                  QStringList{u"O caixa do turno é um vendedor, e não há nenhum cadastrado. Cadastre quem vai operar o "
                              "caixa em Cadastros → Vendedores e escolha-o no campo 'Caixa'."_s});
    }
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);

    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'CAIXA SETE')"_s);
    dmvend->tblvendedor->refresh();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Escolha no campo 'Caixa' o vendedor que vai operar este turno."_s});
    }
    EXPECT_EQ(shiftCount(), 0);
    EXPECT_TRUE(form->cmbcaixa->hasFocus());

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

TEST_F(CashShifts, TheNewestRowIsTheCurrentShiftEvenWithAnEarlierDate) {
    addShift(today, 3, 1);
    auto form = open();
    include(*form, u"5"_s);
    dmvend->tblcaixa->fieldByName(u"CAX_DATA"_s).setValue(today.addDays(-1));
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    // The screen lists by date and shift; the counters take the newest row.
    reopenCurrentShift(*dmvend->tblcaixa, 3);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_TURNO"_s).asInteger(), 5);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_DATA"_s).asDate(), today.addDays(-1));
    reopenCurrentShift(*dmvend->tblcaixa, 9);
    EXPECT_TRUE(dmvend->tblcaixa->isEmpty());
}

TEST_F(CashShifts, TheScreenListsTheTerminalsShiftsAndHidesSearchAndAlter) {
    addShift(today.addDays(-2), 3, 1);
    addShift(today, 3, 2);
    addShift(today, 8, 1);
    auto form = open();
    EXPECT_EQ(dmvend->tblcaixa->recordCount(), 2);
    EXPECT_EQ(dmvend->tblcaixa->fieldByName(u"CAX_TURNO"_s).asInteger(), 2);
    EXPECT_TRUE(form->btnprocurar->isHidden());
    EXPECT_TRUE(form->btnalterar->isHidden());
    registerFinance();
    {
        ScriptedModals modals{modalStep<Tfrmcaixa>([](Tfrmcaixa& shiftScreen) { shiftScreen.close(); })};
        openMenuScreen(*menuEntry(u"Abertura do Caixa"_s));
    }
    saveScreenshot(*form, u"frmcaixa"_s);
}

// An older database where two workstations opened one shift cannot take the
// shifts' unique key: the start names the rows and changes nothing, and takes
// the key once the extra row is gone.
TEST(CashShiftKey, AnOlderDatabaseWithAShiftOpenedTwiceIsToldWhichRows) {
    QTemporaryDir dir;
    const QString path = dir.filePath(u"juxdados.fdb"_s);
    createOlderDatabase(path);
    FirebirdConnection db(path);
    db.open();
    auto addShift = [&](const char* date, int cashier) {
        db.execute(
            u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) values (:d, 3, 1, :c, 1)"_s,
            {{u"d"_s, QString::fromLatin1(date)}, {u"c"_s, cashier}});
        return db.value(u"select max(cax_id) from caixa"_s).toInt();
    };
    const int first = addShift("2026-03-05", 7);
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
        EXPECT_FALSE(error.message().contains(u"06/03/2026"_s));
    }
    EXPECT_EQ(db.value(u"select count(*) from caixa"_s).toInt(), 3);
    EXPECT_FALSE(indexExists(db, u"IDX_CAIXA_TURNO"_s));

    db.execute(u"delete from caixa where cax_id = :id"_s, {{u"id"_s, second}});
    applySchemaScripts(db);
    EXPECT_THROW(addShift("2026-03-05", 8), DatabaseError);
}

}  // namespace
