#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "app/testing/standinscreen.h"
#include "masterdata/registration.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

using namespace Qt::StringLiterals;

namespace {

class ReportWiring : public MasterdataFixture {};

TEST_F(ReportWiring, MenuEntriesOpenTheCompanyReportAndExchangeScreens) {
    registerMasterdata();
    const std::pair<const char*, const char*> cases[] = {
        {"&Empresas", "Tfrmempresas"},
        {"Fic&ha Cadastral de Clientes", "Tfrmrelcli"},
        {"Aniversariantes/Data de Cadastro", "Tfrmrelcliniver"},
        {"Ficha Cadastral de Fornecedores", "Tfrmrelfor"},
        {"Lista de Preços", "Tfrmlista"},
        {"Troca de Produtos entre FILIAL e MATRIZ", "Tfrmproduto3"},
        {"Exportação de dados para Integração", "Tfrmexpfrente"},
    };
    for (const auto& [caption, screen] : cases) {
        const QString name = QString::fromLatin1(screen);
        EXPECT_TRUE(isScreenRegistered(name)) << screen;
        // Takes the screen's place for this round only, so no real screen opens. It has to exist
        // before the menu entry is opened.
        StandInScreen standIn(name);
        const MenuEntry* entry = menuEntry(QString::fromUtf8(caption));
        ASSERT_TRUE(entry) << caption;
        ScriptedDialogs none;
        openMenuScreen(*entry);
        EXPECT_EQ(standIn.timesOpened(), 1) << caption;
    }
}

}  // namespace
