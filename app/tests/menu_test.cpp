#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "app/testing/datamodulefixture.h"
#include "app/testing/savedglobals.h"
#include "app/testing/standinscreen.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"

#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Searches depth first, an entry before its children, and answers null when the name is nowhere.
// The pointer leads into the list passed in, so it is good only as long as that list.
const MenuEntry* findEntry(const QList<MenuEntry>& entries, const QString& name) {
    for (const MenuEntry& entry : entries) {
        if (entry.name == name) return &entry;
        if (const MenuEntry* child = findEntry(entry.children, name)) return child;
    }
    return nullptr;
}

// A name the menu lacks throws, so a misspelt one ends the test with its name in the message. The
// reference leads into what menuPrincipal() returns, which therefore has to outlive the call.
const MenuEntry& entry(const QString& name) {
    for (const MenuGroup& group : menuPrincipal())
        if (const MenuEntry* found = findEntry(group.entries, name)) return *found;
    throw std::runtime_error("no menu entry " + name.toStdString());
}

// Alt and a letter reach one entry of the menu bar, and in an open menu one
// letter one entry: two sharing it would only take turns being selected.
TEST(MenuCatalog, NoTwoEntriesOfAMenuShareTheirAltLetter) {
    const auto unique = [](const QStringList& captions, const QString& menu) {
        QSet<int> letters;
        for (const QString& caption : captions) {
            // "&Cadastros" gives Alt+C and "C&onsultas" gives Alt+O, so the two do not clash. A
            // caption without a marked letter gives an empty sequence and is skipped, as its
            // letter[0] would mean nothing.
            const QKeySequence letter = QKeySequence::mnemonic(caption);
            if (letter.isEmpty()) continue;
            EXPECT_FALSE(letters.contains(letter[0].toCombined()))
                << caption.toStdString() << " in " << menu.toStdString();
            letters.insert(letter[0].toCombined());
        }
    };
    // A std::function, because the lambda calls itself for submenus. Captions are gathered per
    // level, so a submenu may use a letter its parent menu also uses.
    std::function<void(const QList<MenuEntry>&, const QString&)> walk = [&](const QList<MenuEntry>& entries,
                                                                            const QString& menu) {
        QStringList captions;
        for (const MenuEntry& e : entries) {
            captions << e.caption;
            if (e.command == MenuCommand::Submenu) walk(e.children, e.caption);
        }
        unique(captions, menu);
    };
    QStringList bar;
    for (const MenuGroup& group : menuPrincipal()) {
        bar << group.caption;
        walk(group.entries, group.caption);
    }
    unique(bar, u"the menu bar"_s);
    EXPECT_EQ(bar,
              (QStringList{u"&Cadastros"_s, u"&Movimento"_s, u"C&onsultas"_s, u"&Relatórios"_s, u"&Utilitários"_s}));
}

// The settings and hand-off values the test changes go back after it.
class MenuScreens : public ::testing::Test {
    // GoogleTest builds a new fixture object for each test, so the values are saved before the
    // body runs and restored even when an ASSERT leaves it early.
    SavedGlobals globals_;
};

// The match is exact and minds the case: "COMPA_CALHA" leads to Tfrmbalcao1, but "compa_calha" to
// Tfrmbalcao0, where types without a screen of their own, such as "COMP", also end.
TEST(SaleDispatch, StoreTypeChoosesTheSaleScreen) {
    const std::pair<const char*, const char*> cases[] = {
        {"QUIT", "Tfrmbalcao8"},   {"RECO", "Tfrmorcares"},
        {"DISTRO", "Tfrmorcares"}, {"FARMA", "Tfrmbalcao5"},
        {"MADE", "Tfrmorcares3"},  {"COMPA_CALHA", "Tfrmbalcao1"},
        {"COMPA", "Tfrmbalcao1"},  {"compa_calha", "Tfrmbalcao0"},
        {"quit", "Tfrmbalcao0"},   {"COMP", "Tfrmbalcao0"},
        {"", "Tfrmbalcao0"},       {"COME", "Tfrmbalcao0"},
    };
    for (const auto& [tipoLoja, screen] : cases) EXPECT_EQ(saleScreenFor(tipoLoja), screen) << tipoLoja;
}

TEST(SaleDispatch, OnlyTerminalsBelowFiftyNeedTodaysShift) {
    const QDate today(2026, 12, 14);
    struct Case {
        int terminal;
        std::optional<QDate> shift;
        bool refused;
    };
    // Below terminal 50 the shift must be dated exactly today: terminal 49 is refused even with
    // tomorrow's. From 50 on the date is not looked at, so terminal 50 passes with no shift.
    const Case cases[] = {
        {3, today.addDays(-1), true}, {3, std::nullopt, true},   {3, today, false},
        {49, today.addDays(1), true}, {50, std::nullopt, false}, {60, today.addDays(-1), false},
    };
    for (const Case& c : cases) EXPECT_EQ(saleNeedsShiftOpened(c.terminal, c.shift, today), c.refused) << c.terminal;
}

TEST(MenuCatalog, ComponentNamesAreUniqueAndTheToolbarFindsItsEntries) {
    QSet<QString> names;
    std::function<void(const QList<MenuEntry>&)> collect = [&](const QList<MenuEntry>& entries) {
        for (const MenuEntry& e : entries) {
            if (e.command == MenuCommand::Separator) continue;
            EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
            names.insert(e.name);
            if (e.command == MenuCommand::OpenScreen) {
                EXPECT_FALSE(e.screen().isEmpty()) << e.name.toStdString();
                // The screen chosen under the current settings must be one of those the entry
                // lists as possible.
                EXPECT_TRUE(e.screens.contains(e.screen())) << e.name.toStdString();
            }
            collect(e.children);
        }
    };
    for (const MenuGroup& group : menuPrincipal()) collect(group.entries);
    EXPECT_TRUE(names.contains("Clientes1") && names.contains("NotasFiscais1") && names.contains("Sair1"));

    // Only the top level of each group is gathered, so a toolbar caption has to equal a top-level
    // caption to the letter, its "&" included.
    QStringList captions;
    for (const MenuGroup& group : menuPrincipal())
        for (const MenuEntry& e : group.entries) captions << e.caption;
    for (const QString& caption : toolbarCaptions()) EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();

    // `InvoiceEntryIndex` is a position in the second group. An entry added or removed ahead of
    // the invoice entry shifts it, and the constant must follow.
    const QList<MenuEntry>& movimento = menuPrincipal().at(1).entries;
    EXPECT_EQ(movimento.at(InvoiceEntryIndex).name, "NotasFiscais1");
    EXPECT_EQ(movimento.at(InvoiceEntryIndex - 1).command, MenuCommand::Separator);
    EXPECT_EQ(movimento.at(InvoiceEntryIndex + 1).command, MenuCommand::Separator);
}

TEST_F(MenuScreens, EntriesChooseTheirScreenFromTheSettings) {
    struct Case {
        const char* entry;
        // Points at the global itself, so a row can name the setting it changes. A value stays in
        // place for the rows after it until one overwrites it.
        QString* setting;
        const char* value;
        const char* screen;
    };
    const Case cases[] = {
        {"Clientes1", &gTipoLoja, "RECO", "TFrmClientes"},
        {"Clientes1", &gTipoLoja, "DISTRO", "TFrmClientes1"},
        {"Produtos1", &gTipoTela, "NORMAL", "TFrmproduto"},
        {"Produtos1", &gTipoTela, "TOUCH", "TFrmproduto2"},
        {"PrecospelaDescricao1", &gTela, "PGM", "Tfrmcpro_m"},
        {"PrecospelaDescricao1", &gTela, "", "Tfrmcpro"},
        {"EnviarArquivosXMLsparaContabilidade1", &gTipoTela, "TOUCH", "Tfrmenviarsat"},
        {"EnviarArquivosXMLsparaContabilidade1", &gTipoTela, "NORMAL", "Tfrmenviarcont"},
    };
    for (const Case& c : cases) {
        *c.setting = QString::fromLatin1(c.value);
        EXPECT_EQ(entry(c.entry).screen(), c.screen) << c.entry << " " << c.value;
    }
}

TEST_F(MenuScreens, AnAbsentScreenShowsOnePlainMessage) {
    for (const char* name : {"Empresas1", "ChequesRecebidos1"}) {  // modal and modeless
        ScriptedDialogs answers{Answer::Ok};
        ScriptedModals none;
        openMenuScreen(entry(name));
        ASSERT_EQ(answers.shown().size(), 1u);
        EXPECT_EQ(answers.shown().front().icon, DialogIcon::None);
        EXPECT_TRUE(answers.shown().front().text.contains("não está disponível nesta versão"));
    }
    // The message quotes the caption without its "&".
    EXPECT_EQ(screenNotAvailableMessage("&Empresas"), "\"Empresas\" não está disponível nesta versão do sistema.");
}

TEST_F(MenuScreens, EntriesPrepareTheirScreens) {
    QString seenByConsulta, seenByProduto;
    StandInScreen consulta(u"Tfrmconsulta"_s);
    consulta.onShow([&](Form&) { seenByConsulta = OrigemChamada; });
    StandInScreen produto(u"TFrmproduto"_s);
    produto.onShow([&](Form&) { seenByProduto = OrigemChamada; });
    bool registrationHidden = false;
    QString mark;
    StandInScreen lookup(u"Tfrmcpro"_s);
    lookup
        .withControls([](Form& form) {
            (new QPushButton("Cadastrar", &form))->setObjectName("BitBtn1");
            (new QLabel(&form))->setObjectName("Label13");
        })
        .onShow([&](Form& form) {
            // isHidden() asks about the button itself, whereas isVisible() would also be false
            // while a parent is not shown.
            registrationHidden = form.findChild<QPushButton*>("BitBtn1")->isHidden();
            mark = form.findChild<QLabel*>("Label13")->text();
        });
    gTela.clear();
    gTipoTela = "NORMAL";
    ScriptedDialogs answers;
    openMenuScreen(entry("Precospelocodigodebarras1"));
    EXPECT_EQ(seenByConsulta, "MENU");
    EXPECT_EQ(OrigemChamada, "");
    // A value left over from another call: the Produtos1 entry must not let its screen see it.
    OrigemChamada = "PRODUTO1";
    openMenuScreen(entry("Produtos1"));
    EXPECT_EQ(seenByProduto, "");
    openMenuScreen(entry("PrecospelaDescricao1"));
    EXPECT_TRUE(registrationHidden);
    EXPECT_EQ(mark, "X");
    // The counts prove that each callback really ran, and once only.
    for (const StandInScreen* screen : {&consulta, &produto, &lookup}) EXPECT_EQ(screen->timesOpened(), 1);
}

// "Pedido de Venda" on a data module started with one cash-register shift.
class SaleScreenCheck : public DataModuleFixture {
protected:
    StandInScreen saleScreen{u"Tfrmbalcao0"_s};

    // The shift goes into the database before the data module starts, so that it is there for
    // whatever the start reads. Its time is 08:30, but the rule compares dates, so the hour the
    // test runs at does not matter.
    void start(int terminal, const QDate& shiftDate) {
        db->execute(
            "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) values (:d, :t, 1, 1, 1)",
            {{"d", QDateTime(shiftDate, QTime(8, 30))}, {"t", terminal}});
        startDataModule(u"TERMINAL=%1\n"_s.arg(terminal));
    }
};

TEST_F(SaleScreenCheck, TerminalThreeWithYesterdaysShiftIsRefused) {
    start(3, shopToday().addDays(-1));
    // Makes sure the terminal number arrived from the settings text; otherwise a refusal or its
    // absence would say nothing about terminal 3.
    ASSERT_EQ(gTerminal, 3);
    ScriptedDialogs answers{Answer::Ok};
    openSaleScreen();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown().front().text, "Falta Abrir o Caixa!!");
    EXPECT_EQ(answers.shown().front().title, "Atenção");
    EXPECT_EQ(answers.shown().front().icon, DialogIcon::Error);
    EXPECT_EQ(saleScreen.timesOpened(), 0);
}

TEST_F(SaleScreenCheck, TerminalSixtyWithYesterdaysShiftGetsTheSaleScreen) {
    // The same shift that stops terminal 3 is no obstacle here, because 60 is not below 50.
    start(60, shopToday().addDays(-1));
    openSaleScreen();
    EXPECT_EQ(saleScreen.timesOpened(), 1);
}

TEST_F(SaleScreenCheck, TerminalThreeWithTodaysShiftGetsTheSaleScreenOfItsStoreType) {
    start(3, shopToday());
    // In lower case this type leads to Tfrmbalcao0, the only sale screen the fixture stands in
    // for.
    gTipoLoja = "compa_calha";
    openSaleScreen();
    EXPECT_EQ(saleScreen.timesOpened(), 1);
}

}  // namespace
