// What an operator's keys do on a real display where offscreen cannot tell:
// Enter on a question that deletes, Esc on the screens shown over another,
// Alt with a letter no button has, and the line given up at the counter.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmcaixa.h"
#include "platform/db/dataset.h"
#include "platform/ui/amountedit.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/tests/counterfixture.h"
#include "sales/reports/frmhis.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class OperatorOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
    }
    int shifts() { return db->value(u"select count(*) from caixa"_s).toInt(); }

    XInput x;
};

// "Excluir" on the shift screen, and Enter at once: the question's default
// is "Não", the shift stays. Esc then leaves the screen as "Sair" does.
TEST_F(OperatorOnDisplay, EnterOnTheDeleteQuestionKeepsTheShiftAndEscLeaves) {
    db->execute(u"insert into funcionario (emp_codigo, fun_codigo, fun_nome) values (1, 7, 'ANA')"_s);
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, emp_codigo) "
        "values (cast(shop_now() as date), :t, 1, 7, 1)"_s,
        {{u"t"_s, gTerminal}});
    FormHandle<Tfrmcaixa> form = openScreen<Tfrmcaixa>();
    ASSERT_TRUE(form);
    Walkthrough steps;
    steps.then(
        u"the shift screen in front with its shift"_s,
        [&] { return form->isActiveWindow() && form->btnexcluir->isEnabled(); }, [&] { x.click(form->btnexcluir); });
    answerWithEnter(steps, x, u"Deseja realmente excluir este registro?"_s)
        .then(
            u"the shift screen in front again"_s, [&] { return form->isActiveWindow(); }, [&] { x.key(XK_Escape); })
        .then(u"the shift screen closed"_s, [&] { return !form || !form->isVisible(); });
    walk(steps);
    EXPECT_EQ(shifts(), 1);
}

// Esc leaves each screen opened over another, as its "Sair" would: a report
// filter, the closing of the cash, the purchase order and the shift screen.
TEST_F(OperatorOnDisplay, EscLeavesTheScreensOpenedOverAnother) {
    for (const QString& name : {u"Tfrmresfin"_s, u"Tfrmrelcaixa"_s, u"Tfrmpedcompra"_s, u"Tfrmcaixa"_s}) {
        SCOPED_TRACE(name.toStdString());
        Behind behind;
        showScreen(behind);
        Walkthrough steps;
        steps
            .then(
                u"the screen behind with the keys"_s, [&] { return screen::hasKeys(behind.box); },
                [&] { QTimer::singleShot(0, [&] { openScreen(name, &behind); }); })
            .then(
                name + u" in front"_s,
                [&] {
                    const QWidget* front = QApplication::activeWindow();
                    return front && front != &behind && QString::fromLatin1(front->metaObject()->className()) == name;
                },
                [&] {
                    // A first Esc empties the choice of the lookup with the focus.
                    const auto* lookup = qobject_cast<const QComboBox*>(QApplication::focusWidget());
                    if (lookup && lookup->currentIndex() >= 0) x.key(XK_Escape);
                    x.key(XK_Escape);
                })
            .then(
                u"the screen behind with the keys again"_s, [&] { return screen::hasKeys(behind.box); },
                [&] { x.type(u"12"_s); })
            .then(u"the typed text in its box"_s, [&] { return behind.box->text() == u"12"; });
        walk(steps);
    }
}

// Alt with a letter no button of the screen has types nothing into the box
// with the focus; Alt+S presses "Sair".
TEST_F(OperatorOnDisplay, AltWithALetterNoButtonHasTypesNothing) {
    FormHandle<Tfrmhis> form = openScreen<Tfrmhis>();
    ASSERT_TRUE(form);
    Walkthrough steps;
    steps
        .then(
            u"the client box with the keys"_s, [&] { return screen::hasKeys(form->Edit1); },
            [&] {
                for (int i = 0; i < 4; ++i) x.key(XK_m, {XK_Alt_L});
                x.type(u"1"_s);
            })
        .then(
            u"what was typed after the Alt letters"_s, [&] { return !form->Edit1->text().isEmpty(); },
            [&] { x.key(XK_s, {XK_Alt_L}); })
        .then(u"the screen closed by \"Sair\""_s, [&] { return !form || !form->isVisible(); });
    walk(steps);
    if (form) EXPECT_EQ(form->Edit1->text(), u"1"_s);
}

// The counter with the quantity typed: a code with Enter, and Esc in the
// quantity gives the line up; a click on the lines does too, silently.
class CounterLineOnDisplay : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        addProduct({.code = 10, .description = u"ARROZ AGULHINHA"_s, .preco = 30});
        addProduct({.code = 22, .description = u"FEIJAO"_s, .preco = 9});
        gQtdVenda = u"1"_s;  // the quantity typed for each line
    }
    int items() { return value(u"select count(*) from itensorca"_s).toInt(); }
    bool lineInHand() { return dmvend->tblitensorca->state() != Dataset::State::Browse; }
    // Product 10 sold in `quantity`, Enter through the line until it is posted.
    Walkthrough& sellRice(Walkthrough& steps, Tfrmbalcao0& counter, const QString& quantity) {
        return steps
            .then(
                u"the code box with the keys"_s, [&counter] { return screen::hasKeys(counter.editbar); },
                [this] { x.type(u"10\n"_s); })
            .then(
                u"the quantity with the keys"_s, [&counter] { return screen::hasKeys(counter.dbeqtd); },
                [this, quantity] { x.typeOver(quantity + u"\n"_s); })
            .until(
                u"the line posted, back in the code box"_s,
                [this, &counter] { return items() == 1 && screen::hasKeys(counter.editbar); },
                [this] { x.key(XK_Return); });
    }

    XInput x;
};

TEST_F(CounterLineOnDisplay, ALineWithoutItsQuantityIsGivenUpByEscOrAClickOnTheLines) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellRice(steps, *counter, u"1"_s)
        .then(
            u"the code box with the keys for the next"_s, [&] { return screen::hasKeys(counter->editbar); },
            [&] { x.type(u"22\n"_s); })
        .then(
            u"the next line's quantity with the keys"_s,
            [&] { return screen::hasKeys(counter->dbeqtd) && lineInHand(); }, [&] { x.key(XK_Escape); })
        .then(
            u"the line given up, back in the code box"_s,
            [&] { return screen::hasKeys(counter->editbar) && !lineInHand(); }, [&] { x.type(u"22\n"_s); })
        .then(
            u"the quantity with the keys once more"_s,
            [&] { return screen::hasKeys(counter->dbeqtd) && lineInHand() && rowShowing(counter->dbgitens, 10); },
            [&] { x.click(*rowShowing(counter->dbgitens, 10)); })
        .then(u"the lines with the keys, the line given up"_s,
              [&] { return screen::hasKeys(counter->dbgitens) && !lineInHand(); });
    walk(steps);
    EXPECT_EQ(items(), 1);
}

// The discount's two boxes with real keys: past "%" with Enter, an amount
// typed in "R$" is the discount taken.
TEST_F(CounterLineOnDisplay, AnAmountTypedInTheDiscountsRealBoxIsTheDiscount) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    sellRice(steps, *counter, u"2"_s)
        .then(
            u"the sale of 60,00"_s, [&] { return screen::hasKeys(counter->editbar); }, [&] { x.key(XK_F9); })
        .then(
            u"the payment form with the keys"_s, [&] { return screen::hasKeys(counter->edit3); },
            [&] { x.typeOver(u"1\n"_s); })
        .then(
            u"the discount's percentage with the keys"_s, [&] { return screen::hasKeys(counter->jvperdes); },
            [&] { x.key(XK_Return); })
        .then(
            u"the discount's amount with the keys"_s, [&] { return screen::hasKeys(counter->jvdesconto); },
            [&] { x.type(u"10\n"_s); })
        .then(u"the discount taken"_s, [&] { return !counter->jvdesconto->hasFocus(); });
    walk(steps);
    EXPECT_EQ(counter->lbldesc->text(), u"10,00 "_s);
    EXPECT_EQ(counter->jvdesconto->value(), Currency(10));
}

}  // namespace
