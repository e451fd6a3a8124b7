#include "app/menuopen.h"
#include "app/settings.h"
#include "app/testing/menuentries.h"
#include "app/testing/savedglobals.h"
#include "app/testing/standinscreen.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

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
    const Case cases[] = {
        {"&Clientes", "", "TFrmClientes1"},  {"&Clientes", "RECO", "TFrmClientes"},
        {"&Fornecedores", "", "TFrmFornec"}, {"&Vendedores", "", "Tfrmvendedor"},
        {"&Cidades", "", "Tfrmmenucid"},     {"Formas de Pagamento", "", "Tfrmformas"},
        {"CF&OP", "", "Tfrmcadcfo"},         {"Texto padrão para Nota fiscal", "", "Tfrmtexto"},
    };
    for (const Case& c : cases) {
        const QString screen = QString::fromLatin1(c.screen);
        EXPECT_TRUE(isScreenRegistered(screen)) << c.screen;
        gTipoLoja = QString::fromLatin1(c.storeType);
        StandInScreen standIn(screen);
        const MenuEntry* entry = menuEntry(QString::fromUtf8(c.caption));
        ASSERT_TRUE(entry) << c.caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << c.caption << " " << c.storeType;
    }
}

}  // namespace
