// A screen open while the server stops and starts again: what the operator
// reads of the loss is one plain sentence, and the first action once the
// server is back works.

#include "acceptance/terminals/terminalsfixture.h"
#include "finance/frmpgto.h"
#include "platform/db/dataset.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

class PaymentScreenAcrossAnOutage : public TerminalOnAServer {
protected:
    PaymentScreenAcrossAnOutage() {
        other->execute(u"insert into cliente (cli_codigo, cli_nome) values (11, 'JOAO')"_s);
        other->execute(u"insert into cliente (cli_codigo, cli_nome) values (12, 'MARIA')"_s);
    }
};

// "Pagamento de Clientes" lists the customers; with the server stopped, F7
// reads the list again and is told the connection was lost, in Portuguese
// only. Started again, the server answers the next name typed.
TEST_F(PaymentScreenAcrossAnOutage, TheFirstSearchAfterTheServerIsBackFindsTheCustomer) {
    FormHandle<Tfrmpgto> screen(new Tfrmpgto);
    showScreen(*screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    ASSERT_TRUE(screen->tblcli->isActive());
    server.stop();
    {
        ScriptedDialogs answers{Answer::Ok};
        screen->Edit1->setFocus();
        QTest::keyClick(screen->Edit1, Qt::Key_F7);
        ASSERT_EQ(answers.texts().size(), 1);
        const QString told = answers.texts().front();
        EXPECT_TRUE(told.contains(u"servidor de banco de dados"_s)) << told.toStdString();
        EXPECT_FALSE(told.contains(u'\n') || told.contains(u"rror"_s)) << told.toStdString();
    }
    server.start();
    QTest::keyClicks(screen->Edit1, u"MAR"_s);
    ASSERT_TRUE(screen->tblcli->isActive());
    EXPECT_EQ(screen->tblcli->fieldByName(u"CLI_NOME"_s).asString(), u"MARIA"_s);
}

}  // namespace
