/*
 * Checks the receivables inquiry: the list and its total, blocking a client, opening the account
 * and printing the summary. Two clients owe 80,00 each, and the tests call the screen's handlers
 * directly. The screen passes the chosen client to the account through globals, so those are
 * checked inside the modal step while the account is open.
 */
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/testing/datamodulefixture.h"
#include "finance/frmpgcli.h"
#include "finance/inquiry/frmpesq.h"
#include "finance/registration.h"
#include "platform/db/itemroles.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportpreview.h"
#include "platform/testing/screenshot.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

class Inquiry : public DataModuleFixture {
protected:
    void SetUp() override {
        startDataModule(u"TERMINAL=3\n"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_telefone) values (10, 'MARIA', '1133334444')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (11, 'ANA')"_s);
        // One debt of 80,00 per client, due today on the shop's clock, which makes the 160,00 that
        // both tests expect.
        for (int client : {10, 11})
            db->execute(
                u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
                "ctr_credito) values (1, gen_id(gctrlcto, 1), :c, cast(shop_now() as date), cast(shop_now() as date), 80, 0)"_s,
                {{u"c"_s, client}});
        registerFinance();
    }
};

TEST_F(Inquiry, SpaceBlocksTheClientAtOnceAndEnterOpensTheAccount) {
    FormHandle<Tfrmpesq> screen(new Tfrmpesq);
    showScreen(*screen);
    screen->btnexibirClick();
    ASSERT_EQ(screen->rows().size(), 2);
    // ANA comes before MARIA although her code is higher, so the list goes by name and MARIA,
    // client 10, is row 1.
    EXPECT_EQ(screen->rows().front().name, u"ANA"_s);
    EXPECT_EQ(screen->lbltotal->text(), u"160,00"_s);
    EXPECT_TRUE(screen->lblpagos->text().startsWith(u"Total de pagamentos, inclusive as renegociações - R$"_s));
    screen->grdclientes->selectRow(1);
    {
        ScriptedDialogs answers{Answer::Yes};
        screen->toggleBlock();
        EXPECT_EQ(answers.texts().front(), u"Deseja bloquear este cliente?"_s);
    }
    EXPECT_EQ(db->value(u"select cli_situacao from cliente where cli_codigo = 10"_s).toString(), u"S"_s);
    EXPECT_TRUE(screen->rows()[1].blocked);
    // The blocked row is also the selected one, so the red has to be in the selected background as
    // well or the selection would cover it.
    EXPECT_EQ(screen->grdclientes->item(1, 1)->foreground().color(), QColor(Qt::red));
    EXPECT_EQ(screen->grdclientes->item(1, 1)->data(SelectedBackgroundRole).value<QColor>(), QColor(Qt::red));
    saveScreenshot(*screen, u"tfrmpesq"_s);

    // The step is queued before openAccount because that call does not return until the modal
    // account is done.
    ScriptedModals modals{modalStep<Tfrmpgcli>([](Tfrmpgcli& account) {
        EXPECT_EQ(CodigoSelecionado, 10);
        EXPECT_EQ(OrigemChamada, u"BC"_s);
        EXPECT_EQ(account.windowTitle(), u"10 - MARIA 1133334444"_s);
    })};
    screen->openAccount();
    // The origin is cleared on return, so that a later opening of the account does not take it for
    // its own.
    EXPECT_TRUE(OrigemChamada.isEmpty());
}

TEST_F(Inquiry, TheSummaryListsTheClientsWithTheirNotesAndTheTotal) {
    db->execute(u"update cliente set cli_obsv = 'PAGA NO DIA 10' where cli_codigo = 10"_s);
    FormHandle<Tfrmpesq> screen(new Tfrmpesq);
    showScreen(*screen);
    // Printing waits for a list: the button is enabled by btnexibirClick.
    EXPECT_FALSE(screen->btnimprimir->isEnabled());
    screen->btnexibirClick();
    ASSERT_TRUE(screen->btnimprimir->isEnabled());
    QStringList texts;
    // The page texts are copied out here because the preview is at hand only while it is open.
    ScriptedModals modals{modalStep<ReportPreview>([&texts](ReportPreview& preview) {
        for (const Page& page : preview.model().pages) texts += page.texts();
    })};
    screen->btnimprimirClick();
    EXPECT_TRUE(texts.contains(u"Relação de Contas a Receber - Resumo"_s));
    EXPECT_TRUE(texts.contains(u"PAGA NO DIA 10"_s));
    EXPECT_TRUE(texts.contains(u"Total a Receber"_s));
    EXPECT_TRUE(texts.contains(u"160,00"_s));
    // The search mode is a global, and it must read 1 after the summary has been printed.
    EXPECT_EQ(PesquisaPorVencimento, 1);
}

}  // namespace
