#include "app/datamodule.h"
#include "app/globals.h"
#include "app/menucatalog.h"
#include "app/menuopen.h"
#include "app/menurules.h"
#include "app/settings.h"
#include "platform/testing/scripteddialogs.h"
#include "platform/testing/scriptedmodals.h"
#include "platform/ui/screens.h"
#include "testdatabase.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const MenuEntry* findEntry(const QList<MenuEntry>& entries, const QString& name) {
    for (const MenuEntry& entry : entries) {
        if (entry.name == name) return &entry;
        if (const MenuEntry* child = findEntry(entry.children, name)) return child;
    }
    return nullptr;
}

const MenuEntry& entry(const QString& name) {
    for (const MenuGroup& group : menuPrincipal())
        if (const MenuEntry* found = findEntry(group.entries, name)) return *found;
    throw std::runtime_error("no menu entry " + name.toStdString());
}

// A stand-in registered under a class name of a later subsystem.
class StandIn : public Form {
public:
    QString origemAtShow;
    void FormShow() override { origemAtShow = OrigemChamada; }
};

// Registers stand-ins and removes them, with the settings the test changed.
class MenuScreens : public ::testing::Test {
protected:
    Settings savedSettings = gSettings;
    QStringList registered;

    void stand(const QString& className, std::function<void(StandIn&)> build = {}) {
        registerScreen(className, [build] {
            auto* form = new StandIn;
            if (build) build(*form);
            return form;
        });
        registered << className;
    }
    void TearDown() override {
        for (const QString& name : registered) unregisterScreen(name);
        gSettings = savedSettings;
        OrigemChamada.clear();
    }
};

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
            }
            collect(e.children);
        }
    };
    for (const MenuGroup& group : menuPrincipal()) collect(group.entries);
    EXPECT_TRUE(names.contains("Clientes1") && names.contains("NotasFiscais1") && names.contains("Sair1"));

    QStringList captions;
    for (const MenuGroup& group : menuPrincipal())
        for (const MenuEntry& e : group.entries) captions << e.caption;
    for (const QString& caption : toolbarCaptions()) EXPECT_TRUE(captions.contains(caption)) << caption.toStdString();

    const QList<MenuEntry>& movimento = menuPrincipal().at(1).entries;
    EXPECT_EQ(movimento.at(InvoiceEntryIndex).name, "NotasFiscais1");
    EXPECT_EQ(movimento.at(InvoiceEntryIndex - 1).command, MenuCommand::Separator);
    EXPECT_EQ(movimento.at(InvoiceEntryIndex + 1).command, MenuCommand::Separator);
}

TEST_F(MenuScreens, EntriesChooseTheirScreenFromTheSettings) {
    struct Case {
        const char* entry;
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
    EXPECT_EQ(screenNotAvailableMessage("&Empresas"), "\"Empresas\" não está disponível nesta versão do sistema.");
}

TEST_F(MenuScreens, EntriesPrepareTheirScreens) {
    stand("Tfrmconsulta");
    stand("TFrmproduto");
    stand("Tfrmcpro", [](StandIn& form) {
        (new QPushButton("Cadastrar", &form))->setObjectName("BitBtn1");
        (new QLabel(&form))->setObjectName("Label13");
    });
    gTela.clear();
    gTipoTela = "NORMAL";
    ScriptedDialogs answers;
    QString seenByConsulta, seenByProduto;
    bool registrationHidden = false;
    QString mark;
    ScriptedModals modals{
        modalStep<StandIn>([&](StandIn& f) { seenByConsulta = f.origemAtShow; }),
        modalStep<StandIn>([&](StandIn& f) { seenByProduto = f.origemAtShow; }),
        modalStep<StandIn>([&](StandIn& f) {
            registrationHidden = f.findChild<QPushButton*>("BitBtn1")->isHidden();
            mark = f.findChild<QLabel*>("Label13")->text();
        }),
    };
    openMenuScreen(entry("Precospelocodigodebarras1"));
    EXPECT_EQ(seenByConsulta, "MENU");
    EXPECT_EQ(OrigemChamada, "");
    OrigemChamada = "PRODUTO1";
    openMenuScreen(entry("Produtos1"));
    EXPECT_EQ(seenByProduto, "");
    openMenuScreen(entry("PrecospelaDescricao1"));
    EXPECT_TRUE(registrationHidden);
    EXPECT_EQ(mark, "X");
    EXPECT_EQ(modals.shown().size(), 3u);
}

// "Pedido de Venda" on a started data module with one cash-register shift.
class SaleScreenCheck : public MenuScreens {
protected:
    TestDatabase database;
    std::unique_ptr<Tdmvend> module;

    void start(int terminal, const QDate& shiftDate) {
        database.connect()->execute(
            "insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) values (:d, :t, 1, 1, 1)",
            {{"d", QDateTime(shiftDate, QTime(8, 30))}, {"t", terminal}});
        QFile ini(QDir(database.folder()).filePath("juxdados.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(u"[BANCO]\nBAN=%1\nTERMINAL=%2\n"_s.arg(database.path()).arg(terminal).toUtf8());
        ini.close();
        module = std::make_unique<Tdmvend>(database.folder());
        module->start();
        dmvend = module.get();
        stand("Tfrmbalcao0");
    }
    void TearDown() override {
        dmvend = nullptr;
        MenuScreens::TearDown();
    }
};

TEST_F(SaleScreenCheck, TerminalThreeWithYesterdaysShiftIsRefused) {
    start(3, QDate::currentDate().addDays(-1));
    ASSERT_EQ(gTerminal, 3);
    ScriptedDialogs answers{Answer::Ok};
    ScriptedModals none;
    openSaleScreen();
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown().front().text, "Falta Abrir o Caixa!!");
    EXPECT_EQ(answers.shown().front().title, "Atenção");
    EXPECT_EQ(answers.shown().front().icon, DialogIcon::Error);
}

TEST_F(SaleScreenCheck, TerminalSixtyWithYesterdaysShiftGetsTheSaleScreen) {
    start(60, QDate::currentDate().addDays(-1));
    ScriptedModals modals{modalStep<StandIn>([](StandIn&) {})};
    openSaleScreen();
}

TEST_F(SaleScreenCheck, TerminalThreeWithTodaysShiftGetsTheSaleScreenOfItsStoreType) {
    start(3, QDate::currentDate());
    gTipoLoja = "compa_calha";
    ScriptedModals modals{modalStep<StandIn>([](StandIn&) {})};
    openSaleScreen();
}

}  // namespace
