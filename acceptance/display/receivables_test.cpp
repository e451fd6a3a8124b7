// The receivables screens on a real display: the statement F11 opens from
// "Pagamento de Clientes" comes in front of it and takes keys while the
// chooser waits behind.

#include "acceptance/display/lanefixture.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/subsystems.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgto.h"
#include "finance/statements/frmextratocli.h"
#include "platform/ui/screens.h"

#include <QLineEdit>
#include <QTimer>

#include <X11/keysym.h>

using namespace Qt::StringLiterals;

namespace {

class ReceivablesOnDisplay : public StartedDataModule {
protected:
    void SetUp() override {
        StartedDataModule::SetUp();
        ASSERT_TRUE(x.connected()) << "no XTest on the lane's display";
        registerSubsystems();
        gTerminal = 50;
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'ANA PAULA')"_s);
    }
    XInput x;
};

TEST_F(ReceivablesOnDisplay, TheStatementOfF11ComesInFrontOfTheChooserAndTakesKeys) {
    Walkthrough steps;
    QTimer::singleShot(0, [] { openScreen(u"Tfrmpgto"_s); });
    const auto statement = [] { return screen::active<Tfrmextratocli>(); };
    steps
        .then(
            u"the chooser with the keys"_s,
            [] { return screen::active<Tfrmpgto>() && screen::hasKeys(screen::active<Tfrmpgto>()->Edit1); },
            [this] { x.key(XK_F11); })
        .then(
            u"the statement in front"_s, [statement] { return statement() && statement()->edtcodigo->isVisible(); },
            [this, statement] { x.click(statement()->edtcodigo); })
        .then(
            u"its client box with the keys"_s,
            [statement] { return statement() && screen::hasKeys(statement()->edtcodigo); },
            [this] { x.typeOver(u"1"_s); })  // the walk-in client
        .then(
            u"the key typed there"_s, [statement] { return statement() && statement()->edtcodigo->text() == u"1"; },
            [this, statement] { x.click(statement()->btnsair); })
        .then(
            u"the chooser in front again"_s, [] { return screen::active<Tfrmpgto>() != nullptr; },
            [this] { x.key(XK_Escape); })
        .then(u"the chooser closed"_s, [] { return QApplication::activeModalWidget() == nullptr; });
    walk(steps);
}

}  // namespace
