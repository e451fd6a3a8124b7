/*
 * Runs startProgram on temporary program folders and checks how each start ends: without a main
 * window when the database cannot be opened or has just been upgraded, with one otherwise. Each
 * test scripts the operator's answers in a DialogScript, then looks at the dialogs shown, the
 * settings file and the globals a start leaves, such as gBanco and dmvend. The tests that reach
 * the main window delete dmvend and clear the pointer themselves.
 */
#include "app/datamodule.h"
#include "app/frmmenu.h"
#include "app/globals.h"
#include "app/programblock.h"
#include "app/schemaupgrade.h"
#include "app/settings.h"
#include "app/testing/savedglobals.h"
#include "app/testing/savedscreens.h"
#include "platform/db/dataset.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/screens.h"
#include "app/testing/testdatabase.h"
#include "platform/db/firebirdconnection.h"
#include "platform/settings/inifile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ProgramBlock : public ::testing::Test {
protected:
    SavedGlobals globals;
    SavedScreens screens;
    QTemporaryDir workingFolder;
    // Taken while the fixture is constructed, before SetUp changes the folder. TearDown goes back
    // to it before the members are destroyed, so the temporary folder is no longer the current one
    // when it is removed.
    QString previousFolder = QDir::currentPath();

    void SetUp() override {
        registerScreen<Tfrmmenu>();
        QDir::setCurrent(workingFolder.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    // The ASSERT leaves only this function: when the file cannot be opened the failure is
    // recorded, but the calling test goes on.
    static void writeSettings(const QString& folder, const QByteArray& text) {
        QFile ini(QDir(folder).filePath("juxdados.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }
    // A log that cannot be opened reads as empty text, so a start that wrote none fails the
    // caller's contains check.
    QString errorLog() const {
        QFile log(QDir(workingFolder.path()).filePath("LogMenu.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    // ADD_FAILURE is not fatal: a failure the script reports marks the test failed and lets it run
    // on to its other checks.
    static DialogScript::FailureReporter failOnSurprise() {
        return [](const QString& failure) { ADD_FAILURE() << failure.toStdString(); };
    }
};

// Without its database the program has no login to offer: it says why, in
// the operator's words, and ends without its main window.
TEST_F(ProgramBlock, ADatabaseThatCannotBeOpenedIsToldAndTheProgramEnds) {
    const struct {
        const char* ban;
        const char* told;
    } cases[] = {
        {"1", "O arquivo juxdados.ini não indica o banco de dados (chave BAN da seção BANCO)."},
        {"/nao/existe/dados.fdb", "Não foi possível abrir o banco de dados /nao/existe/dados.fdb."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ban);
        QTemporaryDir programFolder;
        writeSettings(programFolder.path(), QByteArray("[BANCO]\nBAN=") + c.ban + "\n");
        DialogScript answers({Answer::Ok}, failOnSurprise());
        EXPECT_FALSE(startProgram(programFolder.path()));
        EXPECT_FALSE(frmmenu);
        // Fatal, because front() below needs at least one dialog.
        ASSERT_EQ(answers.shown().size(), 1u);
        const ShownDialog& told = answers.shown().front();
        EXPECT_EQ(told.icon, DialogIcon::Error);
        // Only the beginning and the end of the text are compared, which leaves room between them
        // for details that vary.
        EXPECT_TRUE(told.text.startsWith(QString::fromUtf8(c.told))) << told.text.toStdString();
        EXPECT_TRUE(told.text.endsWith(u"O programa será fechado."_s)) << told.text.toStdString();
        EXPECT_TRUE(errorLog().contains(QString::fromUtf8(c.told))) << errorLog().toStdString();
    }
}

TEST_F(ProgramBlock, AnUpgradeShowsItsMessageAndEndsWithoutTheMainWindow) {
    TestDatabase database;
    // One start runs one step, so the version checked at the end is 95 and not
    // CurrentSchemaVersion.
    setSchemaVersion(*database.connect(), 94);
    writeSettings(database.folder(), ("[BANCO]\nBAN=" + database.path() + "\n").toUtf8());
    DialogScript answers({Answer::Ok}, failOnSurprise());
    EXPECT_FALSE(startProgram(database.folder()));
    EXPECT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(schemaVersion(*database.connect()), 95);
}

TEST_F(ProgramBlock, FirstRunWritesTheSettingsAndCreatesTheDatabase) {
    QTemporaryDir programFolder;
    DialogScript answers({}, failOnSurprise());
    const auto menu = startProgram(programFolder.path());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->isVisible());  // it shows after the login
    const QString database = QDir(programFolder.path()).filePath("juxdados.fdb");
    // gBanco holds the full path, although the settings file stores the bare file name.
    EXPECT_EQ(gBanco, database);
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_TRUE(dmvend->tblempresa->isActive());
    EXPECT_EQ(schemaVersion(*dmvend->juxdados), CurrentSchemaVersion);

    // The next start comes up on the same database.
    EXPECT_TRUE(startProgram(programFolder.path()));
    // Covers both starts, since the same script, with no answers in it, is in force for each.
    EXPECT_TRUE(answers.shown().empty());
    delete dmvend;
    dmvend = nullptr;
}

// The first start names the database beside the program relative to it: a
// copy of the program's folder, started from elsewhere, opens its own
// database, or makes one when the copy has none, and never the original's.
TEST_F(ProgramBlock, ACopiedProgramFolderOpensOrMakesItsOwnDatabase) {
    QTemporaryDir original, copy, copyWithoutDatabase;
    DialogScript answers({}, failOnSurprise());
    ASSERT_TRUE(startProgram(original.path()));
    // The bare name is what makes the folder movable: a full path here would send every copy back
    // to the original database.
    EXPECT_EQ(IniFile(settingsFilePath(original.path())).readString(u"BANCO", u"BAN"), u"juxdados.fdb"_s);
    dmvend->juxdados->execute("update empresa set emp_descricao = 'ORIGINAL'");
    // The data module goes before the files are copied, since a Firebird file copied while it is
    // being written can come out inconsistent.
    delete dmvend;
    dmvend = nullptr;
    for (const QString& file : {u"juxdados.ini"_s, u"juxdados.fdb"_s})
        ASSERT_TRUE(QFile::copy(QDir(original.path()).filePath(file), QDir(copy.path()).filePath(file)));
    // Only the settings travel, so the last start finds a database name with no file behind it and
    // has to create one.
    ASSERT_TRUE(QFile::copy(settingsFilePath(original.path()), settingsFilePath(copyWithoutDatabase.path())));

    ASSERT_TRUE(startProgram(copy.path()));
    EXPECT_EQ(gBanco, QDir(copy.path()).filePath(u"juxdados.fdb"_s));
    EXPECT_EQ(dmvend->juxdados->value("select emp_descricao from empresa").toString(), u"ORIGINAL"_s);
    dmvend->juxdados->execute("update empresa set emp_descricao = 'COPIA'");
    delete dmvend;
    dmvend = nullptr;

    ASSERT_TRUE(startProgram(copyWithoutDatabase.path()));
    EXPECT_EQ(gBanco, QDir(copyWithoutDatabase.path()).filePath(u"juxdados.fdb"_s));
    EXPECT_TRUE(QFile::exists(gBanco));
    delete dmvend;
    dmvend = nullptr;

    // Read through a connection of its own, without another start. ORIGINAL here shows that the
    // COPIA update reached the copy's file alone.
    FirebirdConnection first(QDir(original.path()).filePath(u"juxdados.fdb"_s));
    first.open();
    EXPECT_EQ(first.value("select emp_descricao from empresa").toString(), u"ORIGINAL"_s);
}

}  // namespace
