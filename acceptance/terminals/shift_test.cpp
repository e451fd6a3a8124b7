// One cashier's shift of a day is one drawer: opened on one terminal, it is
// refused on another, also while that terminal's opening is still being
// written.

#include "acceptance/terminals/terminalsfixture.h"
#include "app/settings.h"
#include "app/testing/books/books.h"
#include "finance/cashshift.h"
#include "finance/frmcaixa.h"
#include "finance/tests/shiftsteps.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"
#include "platform/clock/shopclock.h"

#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int ShiftCashier = 7, ShiftTerminal = 2;

class ShiftOnTwoTerminals : public TerminalOnAServer {
protected:
    ShiftOnTwoTerminals() {
        gTerminal = 1;
        other->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'ANA')"_s);
        dmvend->tblvendedor->refresh();
    }
    // Terminal 2 saves ANA's shift 1 of today as "Abertura do Caixa" saves it.
    void openOnTheOtherTerminal(Connection& db) {
        TransactionGuard transaction(db);
        db.execute(u"insert into caixa (emp_codigo, cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial, "
                   "cax_gaveta) values (1, :data, :term, 1, :cax, 50, :gaveta)"_s,
                   {{u"data"_s, today},
                    {u"term"_s, ShiftTerminal},
                    {u"cax"_s, ShiftCashier},
                    {u"gaveta"_s, drawerKey(today, 1, ShiftCashier)}});
        transaction.commit();
    }
    // This terminal's "Incluir", shift 1, the cashier, 20,00 in the drawer.
    FormHandle<Tfrmcaixa> typeTheShift() {
        FormHandle<Tfrmcaixa> form(new Tfrmcaixa);
        showScreen(*form);
        EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
        typeNewShift(*form, u"1"_s, u"20"_s);
        return form;
    }
    QString refusal(std::optional<int> elsewhere) {
        return drawerElsewhereRefusal(*other, {today, gTerminal, 1, ShiftCashier}, elsewhere);
    }

    const QDate today = shopToday();
};

// Terminal 2's opening of ANA's shift is being written when this terminal
// saves the same shift: refused, then refused naming terminal 2 once it is
// saved there. One row, on terminal 2; the closing counts one drawer.
TEST_F(ShiftOnTwoTerminals, ACashiersShiftOpenOnOneTerminalIsRefusedOnTheOther) {
    auto form = typeTheShift();
    InterleavedConnection second(*other);
    second.beforeCommit([&] {
        ScriptedDialogs answers{Answer::Yes, Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), (QStringList{u"Deseja gravar este registro?"_s, refusal(std::nullopt)}));
    });
    openOnTheOtherTerminal(second);
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
        EXPECT_EQ(answers.texts(), QStringList{refusal(ShiftTerminal)});
    }
    EXPECT_EQ(dmvend->tblcaixa->state(), Dataset::State::Insert);
    EXPECT_EQ(other->value(u"select list(cax_terminal) from caixa where cax_codigo = :cax and cax_turno = 1"_s,
                           {{u"cax"_s, ShiftCashier}})
                  .toString(),
              QString::number(ShiftTerminal));
    Books books(*other);
    expectBooksAgree(books);
}

// Another shift number, or another cashier, is opened on this terminal.
TEST_F(ShiftOnTwoTerminals, AnotherShiftOfTheCashierOpensHere) {
    openOnTheOtherTerminal(*other);
    auto form = typeTheShift();
    {
        ScriptedDialogs answers{Answer::Ok};
        form->btngravar->click();
    }
    form->edtturno->setFocus();
    form->edtturno->selectAll();
    QTest::keyClicks(form->edtturno, u"2"_s);
    QTest::keyClick(form->edtturno, Qt::Key_Tab);
    {
        ScriptedDialogs answers{Answer::Yes};
        form->btngravar->click();
    }
    EXPECT_EQ(other->value(u"select count(*) from caixa where cax_terminal = 1 and cax_turno = 2"_s).toInt(), 1);
    Books books(*other);
    expectBooksAgree(books);
}

}  // namespace
