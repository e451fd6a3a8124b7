// "Histórico de Serviços por Cliente" on a real display: the warranty terms
// previewed as the end date is left, then the screen taking keys again.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/subsystems.h"
#include "platform/ui/maskedit.h"
#include "sales/reports/frmhis.h"
#include "sales/reports/tests/salesfixture.h"

#include <QDateTime>
#include <QLineEdit>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Takes the history screen from one client, through the warranty dates and the preview, to another
// client. SetUp adds an order for client 10, whom the test looks up first, and a client 11 who has
// none. The steps form one chain in which each waits for the focus, a name or a window before it
// acts. The second client's name appearing at the end proves that typed keys still reach the
// screen and are acted on.
class HistoryOnDisplay : public SalesFixture {
protected:
    void SetUp() override {
        SalesFixture::SetUp();
        registerSubsystems();
        gPastaSistema = database.folder() + u'/';
        db->execute("insert into cliente (cli_codigo, cli_nome) values (11, 'BRUNO SEM ORDENS')");
        // One bound value fills both date columns; with an empty time it is midnight at the start
        // of `day`.
        db->execute(
            "insert into ordemserv (ord_numero, cli_codigo, ord_cliente, ord_data, ord_entregue, ord_equipamento, "
            "fun_codigo) values (77, 10, 'ANA PAULA', :d, :d, 'GELADEIRA FROST FREE', 1)",
            {{"d", QDateTime(day, {})}});
    }
    XInput x;
};

TEST_F(HistoryOnDisplay, TheWarrantyTermsPreviewedFromTheEndDateLeaveTheScreenTakingKeys) {
    FormHandle<Tfrmhis> form = openScreen<Tfrmhis>();
    ASSERT_TRUE(form);
    Walkthrough steps;
    steps
        .then(
            u"the client box with the keys"_s, [&] { return screen::hasKeys(form->Edit1); }, [&] { x.type(u"10\t"_s); })
        .then(
            u"the client's orders"_s, [&] { return form->Edit2->text() == u"ANA PAULA"; },
            [&] { x.click(form->BitBtn3); })
        .then(
            u"the start of the warranty with the keys"_s, [&] { return screen::hasKeys(form->MaskEdit1); },
            [&] { x.type(u"05032024\t"_s); })
        .then(
            u"the end of the warranty with the keys"_s, [&] { return screen::hasKeys(form->MaskEdit2); },
            [&] { x.type(u"05062024\t"_s); });
    // Adds its step to the same chain and hands the chain back, so the steps after it follow on.
    // Nothing has run yet: the keys and clicks start at walk below. The screen is clicked only
    // once it is the active window again.
    closePreview(steps, x, u"the terms' preview"_s)
        .then(
            u"the history in front again"_s, [&] { return form->isActiveWindow(); }, [&] { x.click(form->Edit1); })
        .then(
            u"the client box with the keys again"_s, [&] { return screen::hasKeys(form->Edit1); },
            [&] { x.typeOver(u"11\t"_s); })
        .then(u"the other client typed there"_s, [&] { return form->Edit2->text() == u"BRUNO SEM ORDENS"; });
    // The helper also fails the test if a modal window remains after the steps, as a preview still
    // open would.
    walk(steps);
}

}  // namespace
