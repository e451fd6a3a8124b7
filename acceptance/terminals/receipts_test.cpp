// "Recebimentos" on a terminal whose server goes away and comes back.

#include "acceptance/terminals/terminalsfixture.h"
#include "finance/frmpgto.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Stores customer 77 before the chooser opens, so the same row can be listed before the outage and
// looked for by its code after it.
class ReceiptsOnAServer : public TerminalOnAServer {
protected:
    ReceiptsOnAServer() { other->execute(u"insert into cliente (cli_codigo, cli_nome) values (77, 'MARIA DA SILVA')"_s); }

    // F7 in "Pesquisar" with nothing typed lists every customer again.
    static void listEveryone(Tfrmpgto& chooser) {
        // Qt gives a widget keyboard focus only in the active window, so the chooser is activated
        // before its edit takes the focus.
        QApplication::setActiveWindow(&chooser);
        chooser.Edit1->setFocus();
        chooser.Edit1->clear();
        QTest::keyClick(chooser.Edit1, Qt::Key_F7);
    }
};

TEST_F(ReceiptsOnAServer, TheCustomerListSaysTheServerIsGoneAndReadsAgainOnceItIsBack) {
    FormHandle<Tfrmpgto> chooser(new Tfrmpgto);
    showScreen(*chooser);
    chooser->FormActivate();
    ASSERT_FALSE(chooser->tblcli->isEmpty());

    server.stop();
    {
        ScriptedDialogs answers{Answer::Ok};
        listEveryone(*chooser);
        // Stops the test here unless exactly one dialog was shown, since front() below needs a
        // text to read.
        ASSERT_EQ(answers.texts().size(), 1);
        EXPECT_TRUE(answers.texts().front().startsWith(u"A conexão com o servidor de banco de dados"_s))
            << answers.texts().front().toStdString();
    }
    server.start();
    // No answer is scripted, as this second listing is expected to ask nothing.
    ScriptedDialogs none;
    listEveryone(*chooser);
    EXPECT_TRUE(chooser->tblcli->locate(u"CLI_CODIGO"_s, 77));
}

}  // namespace
