#include "app/datamodule.h"
#include "app/testing/datamodulefixture.h"
#include "finance/billing/frmgerafat.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/ui/screens.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class BillingScreen : public DataModuleFixture {
protected:
    void SetUp() override { startDataModule(u"TERMINAL=3\n"_s); }
};

TEST_F(BillingScreen, IniciarBillsTheClientsOrdersAndCloses) {
    for (int order : {101, 102, 103})
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
            "onf_total) values (1, :n, :cli, '2026-03-05', :n, 'O', 10)"_s,
            {{u"n"_s, order}, {u"cli"_s, order == 103 ? 11 : 10}});
    FormHandle<Tfrmgerafat> screen(new Tfrmgerafat);
    showScreen(*screen);
    screen->edtdata1->setDate({2026, 3, 1});
    screen->edtdata2->setDate({2026, 3, 31});
    screen->edtvenc1->setDate({2026, 4, 10});
    screen->edtcliente->setText(u"10"_s);
    saveScreenshot(*screen, u"tfrmgerafat"_s);
    {
        ScriptedDialogs answers{Answer::Ok};
        screen->btniniciar->click();
        EXPECT_EQ(answers.texts(), QStringList{u"Processo Concluido!"_s});
    }
    EXPECT_FALSE(screen->isVisible());
    EXPECT_EQ(screen->ProgressBar1->value(), 2);
    EXPECT_TRUE(screen->lbltempo->text().contains(u" - "_s));
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select sum(ctr_debito) from receber where cli_codigo = 10"_s).value<Currency>(),
              *Currency::parse(u"20"));
}

}  // namespace
