/*
 * Checks that menu captions and buttons lead to the right finance screens. Opening a screen takes
 * one of two paths: a modal one holds the caller until it closes, so a scripted step must be
 * waiting for it, while a modeless one returns at once and is looked for among the application's
 * windows. The template argument of each helper names the class that has to appear, so a caption
 * wired to another screen fails the test. The last test does the same for the buttons of the shift
 * screen.
 */
#include "app/datamodule.h"
#include "app/menuopen.h"
#include "app/testing/menuentries.h"
#include "finance/billing/frmgerafat.h"
#include "finance/frmcaixa.h"
#include "finance/inquiry/frmpesq.h"
#include "finance/lookups/receivablelookup.h"
#include "finance/frmcompro.h"
#include "finance/frmfluxo.h"
#include "finance/frmmovcaixa.h"
#include "finance/frmpagfor.h"
#include "finance/frmprevisao.h"
#include "finance/frmrchq1.h"
#include "finance/frmrelcaixa.h"
#include "finance/frmresfin.h"
#include "finance/registration.h"
#include "finance/statements/frmextcompleto.h"
#include "finance/statements/frmextratocli.h"
#include "finance/statements/frmrchq.h"
#include "finance/tests/financefixture.h"
#include "platform/testing/scriptedmodals.h"

#include <QApplication>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

class Wiring : public FinanceFixture {
protected:
    void SetUp() override {
        start(3);
        // The shift gives the cash screens something to work on; its number, 1, is what the
        // movements screen is expected to receive in the last test.
        addShift(today, 3, 1);
        // Registers the finance screens before any test opens one through the menu.
        registerFinance();
    }
    template <class T>
    void expectMenuOpens(const QString& caption) {
        const MenuEntry* entry = menuEntry(caption);
        // A fatal assertion leaves only this helper, so the calling test goes on to its next
        // caption; the caption in the message tells which one failed.
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        bool opened = false;
        // Must be in place before openMenuScreen, which does not return until the screen is
        // closed. The flag is set inside the step, so it proves that a screen of type T really
        // came up.
        ScriptedModals modals{modalStep<T>([&opened](T& screen) {
            opened = true;
            screen.close();
        })};
        openMenuScreen(*entry);
        EXPECT_TRUE(opened) << caption.toStdString();
    }
    // A screen the menu opens without waiting on it.
    template <class T>
    void expectMenuShows(const QString& caption) {
        const MenuEntry* entry = menuEntry(caption);
        ASSERT_NE(entry, nullptr) << caption.toStdString();
        openMenuScreen(*entry);
        T* shown = nullptr;
        // Nothing hands back the opened screen, so it is found by type. Hidden windows are passed
        // over, as an instance that exists without being shown does not count.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* screen = qobject_cast<T*>(window); screen && screen->isVisible()) shown = screen;
        ASSERT_NE(shown, nullptr) << caption.toStdString();
        // Closed so that it does not stay on screen while the next captions are tried.
        shown->close();
    }
};

TEST_F(Wiring, TheMenuOpensTheFinanceScreens) {
    expectMenuOpens<Tfrmpagfor>(u"&Pagamentos"_s);
    expectMenuOpens<Tfrmrelcaixa>(u"Movimento do Caixa"_s);
    expectMenuOpens<Tfrmcompro>(u"Compromissos Financeiros"_s);
    expectMenuOpens<Tfrmprevisao>(u"Movimento Financeiro"_s);
    expectMenuOpens<TFRMFLUXO>(u"&Fluxo de Caixa"_s);
    expectMenuOpens<Tfrmresfin>(u"Resumo Financeiro"_s);
    expectMenuOpens<Tfrmrchq1>(u"Relação de &Contas a Pagar"_s);
    expectMenuOpens<Tfrmgerafat>(u"Gerar Faturamento"_s);
    expectMenuOpens<Tfrmpesq>(u"&Contas a Receber "_s);
    expectMenuOpens<Tfrmrchq>(u"Relação de Contas a &Receber"_s);
    expectMenuOpens<Tfrmextcompleto>(u"Extrato das Contas de Clientes"_s);
    // These three are opened without waiting, so a scripted modal step would not meet them.
    expectMenuShows<Tfrmtitular>(u"Cheques Recebidos"_s);
    expectMenuShows<Tfrmbaixa>(u"Baixa Contas de Clientes pelo Nosso Número"_s);
    expectMenuShows<Tfrmextratocli>(u"Extrato Simples a Receber"_s);
}

TEST_F(Wiring, TheShiftScreensButtonsOpenTheClosingAndTheMovements) {
    FormHandle<Tfrmcaixa> shifts(new Tfrmcaixa);
    showScreen(*shifts);
    {
        ScriptedModals modals{modalStep<Tfrmrelcaixa>([](Tfrmrelcaixa& screen) { screen.close(); })};
        shifts->btnrelatorio->click();
    }
    ScriptedModals modals{modalStep<Tfrmmovcaixa>([](Tfrmmovcaixa& screen) {
        // Read while the movements screen is open: its query must already carry the number of the
        // shift selected on the shift screen.
        EXPECT_EQ(screen.tblmovcaixa->param(u"turno"_s).toInt(), 1);
        screen.close();
    })};
    shifts->btnretiradas->click();
}

}  // namespace
