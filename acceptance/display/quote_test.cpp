// The reseller quote screen's "Orçam." on a real display: the quote kept
// and previewed, the preview closed, and the screen taking keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/dblookupcombobox.h"
#include "sales/orders/frmorcares.h"
#include "sales/orders/tests/quotefixture.h"

#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Takes a reseller quote from its first box to its preview and back, and checks that the screen
// still answers the keyboard. SetUp sets the company's order form and the terminal and shop type
// globals before the form is opened. The helpers startDocument, pickWithTheMouse and closePreview
// add their steps to the same walkthrough as the test's own, so the order of the calls is the
// order of play.
class QuoteOnDisplay : public QuoteFixture {
protected:
    void SetUp() override {
        QuoteFixture::SetUp();
        registerSubsystems();
        db->execute(u"update empresa set emp_tipopedido = 2"_s);  // the A4 order form, previewed
        // The setting was changed by SQL, past the dataset, which is read again to pick it up.
        dmvend->tblempresa->refresh();
        gTerminal = 50;
        gTipoLoja = u"RECO"_s;
    }
    int lines() { return db->value(u"select count(*) from itensorca"_s).toInt(); }

    XInput x;
};

TEST_F(QuoteOnDisplay, TheQuoteKeptIsPreviewedAndTheScreenTakesKeysAfterwards) {
    // The screen is left with its next document in entry.
    exemptFromBooks(Invariant::OrphanRows);

    FormHandle<Tfrmorcares> form = openScreen<Tfrmorcares>();
    ASSERT_TRUE(form);
    // Starts at 0 and is handed to startDocument; the query after the walk finds the quote by it.
    int number = 0;
    Walkthrough steps;
    startDocument(steps, x, *form, u"5"_s, number)
        .then(
            u"the product box on screen"_s, [&] { return form->editbar->isVisible(); }, [&] { x.click(form->editbar); })
        .then(
            u"the product box with the keys"_s, [&] { return screen::hasKeys(form->editbar); },
            [&] { x.type(u"10\t"_s); })
        .until(
            u"the line posted"_s, [&] { return lines() == 1 && screen::hasKeys(form->editbar); },
            [&] {
                // Runs again until the line is posted. With the quantity focused it types 2 and
                // leaves the box; in any other box a Tab just moves on, so the step does not
                // depend on how many boxes lie between.
                if (form->dbeqtd->hasFocus()) x.typeOver(u"2\t"_s);
                else x.key(XK_Tab);
            });
    // The payment term comes before the instalments: the next step waits for the instalments box
    // to be visible.
    pickWithTheMouse(steps, x, form->dblfin, u"PRAZO"_s);
    steps
        .then(
            u"the instalments box"_s, [&] { return form->Edit1->isVisible(); }, [&] { x.click(form->Edit1); })
        .then(
            u"the instalments with the keys"_s, [&] { return screen::hasKeys(form->Edit1); },
            [&] { x.typeOver(u"1"_s); })
        .then(
            u"one instalment typed"_s, [&] { return form->Edit1->text() == u"1"; }, [&] { x.click(form->btngravar); });
    // These steps follow the click on "Gravar". The Tab after them shows that the screen really
    // takes keys, which focus alone would not prove.
    closePreview(steps, x, u"the quote's preview"_s)
        .then(
            u"the company with the keys again"_s, [&] { return screen::hasKeys(form->dblempresa); },
            [&] { x.key(XK_Tab); })
        .then(u"the Tab typed there moved on"_s, [&] { return !form->dblempresa->hasFocus(); });
    walk(steps);
    // The cast drops the time of day, so the stored moment can be compared with a plain date.
    EXPECT_EQ(db->value(u"select cast(orc_dtorc as date) from orcamento where orc_numero = :n"_s, {{u"n"_s, number}})
                  .toDate(),
              shopToday())
        << "the quote is kept";
}

}  // namespace
