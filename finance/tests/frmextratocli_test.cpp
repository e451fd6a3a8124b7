/*
 * Drives the client statement screen from the code typed to the printer dialog, on terminal 3 with
 * one client. The test calls the screen's handlers itself, so the order of its calls stands in for
 * focus and key events.
 */
#include "app/datamodule.h"
#include "app/testing/datamodulefixture.h"
#include "finance/statements/frmextratocli.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace {

class StatementScreen : public DataModuleFixture {
protected:
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
    }
};

TEST_F(StatementScreen, TheClientsNameOrAMessageAndF11PrintsThenTheScreenCloses) {
    FormHandle<Tfrmextratocli> screen(new Tfrmextratocli);
    showScreen(*screen);
    screen->edtcodigo->setText(u"10"_s);
    // The handler returns whether the code was accepted: true for client 10, false for 77, which
    // has no row.
    EXPECT_TRUE(screen->edtcodigoExit());
    EXPECT_EQ(screen->lblnome->text(), u"MARIA DA SILVA"_s);
    saveScreenshot(*screen, u"tfrmextratocli"_s);
    screen->edtcodigo->setText(u"77"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        EXPECT_FALSE(screen->edtcodigoExit());
        EXPECT_EQ(answers.texts(), QStringList{u"Cliente não encontrado!"_s});
    }
    screen->edtcodigo->setText(u"10"_s);
    {
        ScriptedDialogs answers{Answer::Cancel};  // the printer dialog
        QKeyEvent f11(QEvent::KeyPress, Qt::Key_F11, Qt::NoModifier);
        EXPECT_TRUE(screen->FormKeyDown(f11));
    }
    // F11 leaves Tag at 1 even with the printer dialog cancelled, and the next activation closes
    // the screen.
    EXPECT_EQ(screen->Tag, 1);
    screen->FormActivate();
    EXPECT_FALSE(screen->isVisible());
}

}  // namespace
