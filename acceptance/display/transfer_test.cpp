// "Transferências e perdas" on a real display: a transfer confirmed with
// "Pedido" and printed with Yes, the preview closed, and the screen taking
// keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "platform/ui/amountedit.h"
#include "purchasing/frmorcares2.h"
#include "purchasing/tests/transferfixture.h"

#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class TransferOnDisplay : public TransferFixture {
protected:
    // The settings are globals, so they are set here, before the test opens the screen that runs
    // under them.
    void SetUp() override {
        TransferFixture::SetUp();
        registerSubsystems();
        gPastaSistema = database.folder() + u"/"_s;
        gTrgEstoque = u"N"_s;
        db->execute(u"update empresa set sonota = 'N'"_s);  // the order is offered for print
    }
    XInput x;
};

TEST_F(TransferOnDisplay, ATransferPrintedWithYesLeavesTheScreenTakingKeys) {
    // The screen is left with its next document in entry.
    exemptFromBooks(Invariant::OrphanRows);

    FormHandle<Tfrmorcares2> form = openScreen<Tfrmorcares2>();
    ASSERT_TRUE(form);
    // The steps below hold this by reference and read it when they run, not the 0 it has while
    // they are being queued.
    int number = 0;
    Walkthrough steps;
    startDocument(steps, x, *form, u"20"_s, number);
    pickWithTheMouse(steps, x, form->dblfin, u"TRANSF VISTA"_s);
    steps
        .then(
            u"the payment form taken"_s, [&] { return form->isActiveWindow(); }, [&] { x.click(form->editbar); })
        .then(
            u"the product box with the keys"_s, [&] { return screen::hasKeys(form->editbar); },
            [&] { x.typeOver(u"101\t"_s); })
        .then(
            u"the quantity with the keys"_s, [&] { return screen::hasKeys(form->dbeqtd); },
            [&] { x.typeOver(u"3\t"_s); })
        .until(
            u"the item posted"_s,
            [&] {
                // The stored row, not the screen, ends the step: Tab is pressed at each move of
                // the focus until the item is in the table.
                return count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}) == 1;
            },
            [&] { x.key(XK_Tab); })
        .then(
            u"the confirmation enabled"_s, [&] { return form->btnpedido->isEnabled(); },
            [&] { x.click(form->btnpedido); });
    // Yes is the answer Enter gives here, and it brings up the preview that the next steps wait
    // for and close.
    answerWithEnter(steps, x, u"Deseja imprimir o pedido?"_s);
    // Focus alone would not prove that the screen still takes keys, so a real Tab is typed and
    // must have an effect: the current document number moves away from the transfer's.
    closePreview(steps, x, u"the transfer's preview"_s)
        .then(
            u"the company with the keys again"_s, [&] { return screen::hasKeys(form->dblempresa); },
            [&] { x.key(XK_Tab); })
        .then(u"the Tab typed there: a new document"_s, [&] { return NumeroOrcamento != number; });
    walk(steps);
    // Read after the walk by the transfer's own number, as the screen is already on the next
    // document.
    EXPECT_GT(header(number, u"ORC_PEDIDO"_s).toInt(), 0) << "the transfer is confirmed";
}

}  // namespace
