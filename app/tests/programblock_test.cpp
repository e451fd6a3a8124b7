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

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class ProgramBlock : public ::testing::Test {
protected:
    SavedGlobals globals;
    SavedScreens screens;
    QTemporaryDir workingFolder;
    QString previousFolder = QDir::currentPath();

    void SetUp() override {
        registerScreen<Tfrmmenu>();
        QDir::setCurrent(workingFolder.path());
    }
    void TearDown() override { QDir::setCurrent(previousFolder); }

    static void writeSettings(const QString& folder, const QByteArray& text) {
        QFile ini(QDir(folder).filePath("juxdados.ini"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write(text);
    }
    QString errorLog() const {
        QFile log(QDir(workingFolder.path()).filePath("LogMenu.log"));
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    }
    static DialogScript::FailureReporter failOnSurprise() {
        return [](const QString& failure) { ADD_FAILURE() << failure.toStdString(); };
    }
};

TEST_F(ProgramBlock, NoDatabaseStillOpensTheMainWindow) {
    QTemporaryDir programFolder;
    writeSettings(programFolder.path(), "[BANCO]\nBAN=1\n");
    DialogScript answers({}, failOnSurprise());
    const auto menu = startProgram(programFolder.path());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->windowTitle(), "Rerodadu zu Vevozi");
    EXPECT_FALSE(dmvend->juxdados);
    EXPECT_TRUE(answers.shown().empty());
}

TEST_F(ProgramBlock, UnreachableDatabaseIsShownOnceLoggedAndTheProgramGoesOn) {
    QTemporaryDir programFolder;
    writeSettings(programFolder.path(), "[BANCO]\nBAN=/nao/existe/dados.fdb\n");
    DialogScript answers({Answer::Ok}, failOnSurprise());
    const auto menu = startProgram(programFolder.path());
    EXPECT_TRUE(menu);
    ASSERT_EQ(answers.shown().size(), 1u);
    EXPECT_EQ(answers.shown().front().icon, DialogIcon::Error);
    const QString failure = answers.shown().front().text;
    EXPECT_FALSE(failure.isEmpty());
    EXPECT_TRUE(errorLog().contains(failure.section('\n', 0, 0))) << errorLog().toStdString();
}

TEST_F(ProgramBlock, AnUpgradeShowsItsMessageAndEndsWithoutTheMainWindow) {
    TestDatabase database;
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
    EXPECT_TRUE(menu);
    const QString database = QDir(programFolder.path()).filePath("juxdados.fdb");
    EXPECT_EQ(gBanco, database);
    EXPECT_TRUE(QFile::exists(database));
    EXPECT_TRUE(dmvend->tblempresa->isActive());
    EXPECT_EQ(schemaVersion(*dmvend->juxdados), CurrentSchemaVersion);

    // The next start comes up on the same database.
    EXPECT_TRUE(startProgram(programFolder.path()));
    EXPECT_TRUE(answers.shown().empty());
    delete dmvend;
    dmvend = nullptr;
}

}  // namespace
