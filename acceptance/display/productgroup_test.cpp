// The product register on a real display, in the main window as the menu
// opens it: the group chosen with Return in its open list sticks, and the
// purchase value typed before it is saved with it.

#include "acceptance/display/lanefixture.h"
#include "app/frmmenu.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/operatorlogin.h"
#include "masterdata/frmproduto.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/ui/dblookupcombobox.h"

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

// Enters a product in the register inside the main window and reads the stored row back. SetUp
// adds group 9, GERAL, logs an operator in and shows the menu at a fixed size; the test then opens
// the register without blocking and queues its steps. The description and the purchase value are
// typed before the group is chosen, so that the choice has earlier input it could disturb.
class ProductGroupOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        registerSubsystems();
        db->execute(u"insert into grupo (codigo, nome, estoque) values (9, 'GERAL', 'S')"_s);
        // The group went in by SQL, past the dataset, so the dataset is read again to have GERAL
        // among its rows.
        dmvend->tblgrupo->refresh();
        gExibeAgenda = u"N"_s;
        login = std::make_unique<OperatorLogin>(QStringList{}, true);
        login->menu().resize(1280, 760);
        showScreen(login->menu());
    }
    // Ends the login while the rest of the fixture is still whole, instead of leaving it to the
    // order in which members are destroyed.
    void TearDown() override { login.reset(); }
    std::unique_ptr<OperatorLogin> login;
    XInput x;
};

// The group's list is opened twice: by a click and closed with Esc, then by Alt+Down, and only the
// second opening makes the choice. The step between them waits for the list to be gone and the
// focus to be back in the box, or Alt+Down could reach the list that is still closing.
TEST_F(ProductGroupOnDisplay, AGroupChosenWithReturnInItsListSticks) {
    // The cast gives null for a screen of another class and the QPointer turns null if the form is
    // destroyed, so the check below covers a failed opening too.
    QPointer<TFrmproduto> form = qobject_cast<TFrmproduto*>(openScreenModeless(u"TFrmproduto"_s));
    ASSERT_TRUE(form);
    QWidget* description = form->fieldFor(u"DESCRICAO"_s);
    QWidget* purchase = form->fieldFor(u"ULTCUSTO"_s);
    Walkthrough steps;
    // One button begins the inclusion and later saves it. Its caption tells which state the form
    // is in: "&Gravar" during entry, "&Incluir" again once saved.
    steps
        .then(
            u"the register in front"_s, [&] { return form->isActiveWindow() && form->btnincluir->isVisible(); },
            [&] { x.click(form->btnincluir); })
        .then(
            u"an inclusion begun"_s, [&] { return form->btnincluir->text() == u"&Gravar"_s; },
            [&] { x.click(description); })
        .then(
            u"the description with the keys"_s, [&] { return screen::hasKeys(description); },
            [&] { x.type(u"PARAFUSO\t"_s); })
        .then(
            u"the description left"_s, [&] { return !description->hasFocus(); }, [&] { x.click(purchase); })
        .then(
            u"Val.Compra with the keys"_s, [&] { return screen::hasKeys(purchase); },
            [&] { x.typeOver(u"5\t"_s); })
        .then(
            u"Val.Compra left"_s, [&] { return !purchase->hasFocus(); }, [&] { x.click(form->cmbgrupo); })
        .then(
            u"the group's list open"_s, [&] { return form->cmbgrupo->view()->isVisible(); },
            [&] { x.key(XK_Escape); })
        .then(
            u"the list closed, the group with the keys"_s,
            [&] { return !form->cmbgrupo->view()->isVisible() && screen::hasKeys(form->cmbgrupo); },
            [&] { x.key(XK_Down, {XK_Alt_L}); })
        .then(
            u"the group's list open by Alt+Down"_s, [&] { return form->cmbgrupo->view()->isVisible(); },
            [&] {
                // Down moves to an entry and Return takes it; the next step passes only if that
                // entry was GERAL.
                x.key(XK_Down);
                x.key(XK_Return);
            })
        .then(
            u"the group chosen"_s,
            [&] { return !form->cmbgrupo->view()->isVisible() && form->cmbgrupo->currentText() == u"GERAL"_s; },
            [&] { x.click(form->btnincluir); });
    answerWithEnter(steps, x, u"Confirma a Gravação?"_s);
    steps.then(u"saved"_s, [&] { return form->btnincluir->text() == u"&Incluir"_s; });
    walk(steps);
    const ResultSet saved = db->query(u"select gru_codigo, ultcusto from produtos where descricao = 'PARAFUSO'"_s);
    // Stops the test on any other count, since the lines below read the first row.
    ASSERT_EQ(saved.rows.size(), 1);
    EXPECT_EQ(saved.rows[0][0].toInt(), 9);
    EXPECT_EQ(valueconversion::toCurrency(saved.rows[0][1]), Currency(5));
}

}  // namespace
