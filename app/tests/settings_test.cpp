#include "app/settings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void writeIni(const QString& folder, const QByteArray& text) {
    QFile file(QDir(folder).filePath("juxdados.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

TEST(Settings, MissingFileGivesEveryDefault) {
    QTemporaryDir folder;
    const Settings s = readSettings(folder.path());
    EXPECT_EQ(s.TipoLoja, "COME");
    EXPECT_EQ(s.Terminal, 0);
    EXPECT_EQ(s.Bobina, "LPT1");
    EXPECT_EQ(s.BobinaM, "X");
    EXPECT_EQ(s.Tela, "TELA");
    EXPECT_EQ(s.TipoTela, "NORMAL");
    EXPECT_EQ(s.Vencidos, 18000);
    EXPECT_EQ(s.DescontoMax, Currency(100));
    EXPECT_EQ(s.FormaPadrao, 99);
    EXPECT_EQ(s.AvancoVen, 7);
    EXPECT_EQ(s.Formula, "FORMULA INVALIDA");
    EXPECT_EQ(s.CorBaixado, "Preto");
    EXPECT_EQ(s.Movf, "movf");
    EXPECT_EQ(s.Banco, "1");
    EXPECT_FALSE(s.hasDatabase());
}

struct IniCase {
    const char* text;
    std::function<void(const Settings&)> check;
};

TEST(Settings, ReadsEachKindOfKey) {
    const IniCase cases[] = {
        {"[BANCO]\nTERMINAL=abc\n", [](const Settings& s) { EXPECT_EQ(s.Terminal, 0); }},
        {"[BANCO]\nTERMINAL=7,5\n", [](const Settings& s) { EXPECT_EQ(s.Terminal, 0); }},
        {"[BANCO]\nVENCIDOS=\n", [](const Settings& s) { EXPECT_EQ(s.Vencidos, 18000); }},
        {"[BANCO]\nTERMINAL=51\n", [](const Settings& s) { EXPECT_EQ(s.Terminal, 51); }},
        {"[BANCO]\nDESCONTOMAX=15\n", [](const Settings& s) { EXPECT_EQ(s.DescontoMax, Currency::fromUnits(150000)); }},
        {"[BANCO]\nDESCONTOMAX=15,5\n", [](const Settings& s) { EXPECT_EQ(s.DescontoMax, Currency(100)); }},
        {"[BANCO]\nVLIG=s\n", [](const Settings& s) { EXPECT_NE(s.Vlig, "S"); }},
        {"[banco]\nbobina=\\\\caixa\\epson, 2\n",
         [](const Settings& s) { EXPECT_EQ(s.Bobina, "\\\\caixa\\epson, 2"); }},
        {"[BANCO]\nBAN=servidor:/dados/juxdados.fdb\n",
         [](const Settings& s) {
             EXPECT_EQ(s.Banco, "servidor:/dados/juxdados.fdb");
             EXPECT_TRUE(s.hasDatabase());
         }},
        {"[BANCO]\nBAN=\n", [](const Settings& s) { EXPECT_FALSE(s.hasDatabase()); }},
        {"[CONFIG]\nCOMPRAREF=S\nTIPOCPROD=2\n",
         [](const Settings& s) {
             EXPECT_EQ(s.CompraRef, "S");
             EXPECT_EQ(s.TipoCProd, 2);
         }},
        {"[BANCO]\nCOMPRAREF=S\n", [](const Settings& s) { EXPECT_EQ(s.CompraRef, "N"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QTemporaryDir folder;
        writeIni(folder.path(), c.text);
        c.check(readSettings(folder.path()));
    }
}

// A database named relative to the program folder lies there; a server's or
// an absolute path stands as written.
TEST(Settings, ADatabaseNamedRelativeLiesInTheProgramFolder) {
    QTemporaryDir programFolder;
    const QString folder = programFolder.path();
    const std::pair<QString, QString> cases[] = {
        {"juxdados.fdb", folder + "/juxdados.fdb"},
        {"dados/loja.fdb", folder + "/dados/loja.fdb"},
        {"/var/dados/juxdados.fdb", "/var/dados/juxdados.fdb"},
        {"servidor:/dados/juxdados.fdb", "servidor:/dados/juxdados.fdb"},
        {"servidor/3051:C:\\Dados\\juxdados.fdb", "servidor/3051:C:\\Dados\\juxdados.fdb"},
        {"1", "1"},
    };
    for (const auto& [written, opened] : cases) {
        writeIni(folder, ("[BANCO]\nBAN=" + written + "\n").toUtf8());
        EXPECT_EQ(readSettings(folder).Banco, opened) << written.toStdString();
    }
}

TEST(Settings, OnlyTheProgramFolderIsRead) {
    QTemporaryDir programFolder, workingFolder;
    writeIni(workingFolder.path(), "[BANCO]\nTIPO_LOJA=FARMA\n");
    const QString previous = QDir::currentPath();
    QDir::setCurrent(workingFolder.path());
    const Settings s = readSettings(programFolder.path());
    QDir::setCurrent(previous);
    EXPECT_EQ(s.TipoLoja, "COME");
}

TEST(Settings, GlobalsNameTheSettingsOfThisRun) {
    gSettings = Settings{};
    gSettings.TipoLoja = "QUIT";
    EXPECT_EQ(gTipoLoja, "QUIT");
    gTerminal = 3;
    EXPECT_EQ(gSettings.Terminal, 3);
    gSettings = Settings{};
}

}  // namespace
