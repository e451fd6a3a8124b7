#include "app/datamodule.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/menuentries.h"
#include "finance/cashshift.h"
#include "finance/frmcaixa.h"
#include "finance/registration.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/dbedit.h"

#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString duplicateWarning =
    u"Este turno ja foi aberto, para corrigi-lo faça retirada para saida ou retirada negativa para entrada!"_s;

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

}  // namespace
