// On a real display: a unit price typed below zero at the counter, the
// refusal answered with Enter, and the keys back in the price to mend it.

#include "acceptance/display/lanefixture.h"
#include "app/subsystems.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dbgrid.h"
#include "sales/counter/frmbalcao0.h"
#include "sales/counter/tests/counterfixture.h"

#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Plays the operator at the counter with real X key events. SetUp stores a product without a
// price, so the sale of code 123 has to stop at the unit price. The test queues steps, each a
// condition to wait for and an action to take, and walk then plays them in that order. The row
// read at the end shows whether the mended price reached the database.
class NegativesOnDisplay : public CounterFixture {
protected:
    void SetUp() override {
        CounterFixture::SetUp();
        registerSubsystems();
        addProduct({.code = 123, .description = u"QUEIJO MINAS"_s});  // no price: the operator types it
    }
    XInput x;
};

TEST_F(NegativesOnDisplay, ANegativeUnitPriceIsRefusedAndTheKeysStayInThePrice) {
    FormHandle<Tfrmbalcao0> counter = openScreen<Tfrmbalcao0>();
    ASSERT_TRUE(counter);
    Walkthrough steps;
    steps
        .then(
            u"the code box with the keys"_s, [&] { return screen::hasKeys(counter->editbar); },
            [&] { x.type(u"123\n"_s); })
        .until(
            u"the unit price with the keys"_s, [&] { return screen::hasKeys(counter->dbeunit); },
            [&] { x.key(XK_Return); })
        .then(
            u"the price typed below zero"_s, [&] { return screen::hasKeys(counter->dbeunit); },
            [&] { x.typeOver(u"-5\t"_s); });
    answerWithEnter(steps, x, u"O valor em Unitário não pode ser negativo."_s)
        .then(
            u"the keys back in the unit price, nothing posted"_s,
            [&] {
                // The focus alone would not show that the refused price stayed out of itensorca,
                // so the row count must still be 0 as well.
                return screen::hasKeys(counter->dbeunit) && value(u"select count(*) from itensorca"_s).toInt() == 0;
            },
            [&] { x.typeOver(u"5\n"_s); })
        .until(
            u"the item posted, back in the code box"_s,
            [&] { return screen::hasKeys(counter->editbar) && counter->dbgitens->model()->rowCount() == 1; },
            [&] { x.key(XK_Return); });
    walk(steps);
    // The query needs no filter because one line was posted, with the 5 typed over the refused -5.
    EXPECT_EQ(value(u"select ite_unitario from itensorca"_s).value<Currency>(), Currency(5));
}

}  // namespace
