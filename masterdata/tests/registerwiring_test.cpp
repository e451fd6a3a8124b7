/*
 * Checks that registerMasterdata makes the register screens available by class name, that the main
 * menu entries open the right one, and that the real screens fit a small display. The menu test
 * puts a StandInScreen in place of each screen and counts its openings, so no real form is built
 * there. MenuScreenSize does the opposite: it creates the form from its name, shows it and
 * measures it.
 */
#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "app/testing/savedglobals.h"
#include "app/testing/standinscreen.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QApplication>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class RegisterWiring : public MasterdataFixture {};

TEST_F(RegisterWiring, MenuEntriesOpenTheRegisters) {
    SavedGlobals globals;
    registerMasterdata();
    struct Case {
        const char* caption;
        const char* storeType;
        const char* screen;
    };
    // The store type matters for Clientes only: empty opens TFrmClientes1, RECO opens
    // TFrmClientes. The captions carry their & because the entry is looked up by the full text.
    const Case cases[] = {
        {"&Clientes", "", "TFrmClientes1"},  {"&Clientes", "RECO", "TFrmClientes"},
        {"&Fornecedores", "", "TFrmFornec"}, {"&Vendedores", "", "Tfrmvendedor"},
        {"C&idades", "", "Tfrmmenucid"},     {"Formas de Pagamento", "", "Tfrmformas"},
        {"CF&OP", "", "Tfrmcadcfo"},         {"Texto padrão para Nota fiscal", "", "Tfrmtexto"},
    };
    for (const Case& c : cases) {
        const QString screen = QString::fromLatin1(c.screen);
        EXPECT_TRUE(isScreenRegistered(screen)) << c.screen;
        gTipoLoja = QString::fromLatin1(c.storeType);
        StandInScreen standIn(screen);
        // The captions are read as UTF-8 for the sake of Texto padrão. As Latin-1 its ã would
        // become two characters and the entry would not be found.
        const MenuEntry* entry = menuEntry(QString::fromUtf8(c.caption));
        ASSERT_TRUE(entry) << c.caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << c.caption << " " << c.storeType;
    }
}

// What the main menu opens fits a 1280 x 800 screen with its title bar and
// needs no more room than it has (nothing clipped).
class MenuScreenSize : public RegisterWiring, public ::testing::WithParamInterface<const char*> {};

TEST_P(MenuScreenSize, FitsTheScreen) {
    registerMasterdata();
    addProducts();
    FormHandle<Form> form(createScreen(QString::fromLatin1(GetParam())));
    ASSERT_TRUE(form);
    {
        ScriptedDialogs none;
        showScreen(*form);
    }
    // Lets pending layout and resize events run, otherwise the sizes below could be those from
    // before the layout settled.
    QApplication::processEvents();
    EXPECT_LE(form->width(), 1280);
    // height() leaves out the window frame, so 30 of the 800 pixels are kept for the title bar.
    EXPECT_LE(form->height(), 770);
    const QSize needed = form->minimumSizeHint();
    EXPECT_LE(needed.width(), form->width());
    EXPECT_LE(needed.height(), form->height());
    saveScreenshot(*form, QString::fromLatin1(GetParam()));
}

// The class name becomes the test name, so a failure tells which screen it was. GoogleTest accepts
// only letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Menu, MenuScreenSize,
                         ::testing::Values("TFrmClientes", "TFrmClientes1", "TFrmFornec", "TFrmproduto", "TFrmproduto2",
                                           "Tfrmproduto1", "Tfrmproduto3", "Tfrmprodrap1", "Tfrmcadcfo", "Tfrmconsulta",
                                           "Tfrmcpro", "Tfrmcpro_m", "Tfrmempresas", "Tfrmexpfrente", "Tfrmformas",
                                           "Tfrmgrupo", "Tfrmlista", "Tfrmmenucid", "Tfrmrelcli", "Tfrmrelcliniver",
                                           "Tfrmrelfor", "Tfrmtexto", "Tfrmvendedor"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
