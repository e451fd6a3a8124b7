// The program started a second time on the embedded database that a first
// one holds open on this computer: the second is told why in the operator's
// words and ends, with no main window and nothing written.

#include "app/testing/testdatabase.h"
#include "app/tests/server/terminal.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QByteArray digest(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

TEST(SecondStart, ASecondProgramOnTheOpenDatabaseSaysWhyAndEndsWritingNothing) {
    TestDatabase database(TestDatabase::Rows::AsFirstStart);
    const QString folder = database.folder();
    QFile ini(QDir(folder).filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((u"[BANCO]\nBAN="_s + database.path() + u"\n"_s).toUtf8());
    ini.close();
    const QByteArray settings = digest(ini.fileName());

    Terminal first(folder, {u"hold"_s});
    first.waitFor(u"iniciado"_s);
    const QByteArray held = digest(database.path());

    Terminal second(folder, {u"program"_s});
    const QString told = second.waitFor(u"MENSAGEM: "_s);
    EXPECT_TRUE(told.startsWith(u"MENSAGEM: O banco de dados já está aberto por outro programa neste computador"_s))
        << told.toStdString();
    EXPECT_TRUE(told.contains(u"O programa será fechado."_s)) << told.toStdString();
    EXPECT_FALSE(told.contains(u"lock"_s)) << "the engine's own words: " << told.toStdString();
    second.waitFor(u"fechado"_s);
    EXPECT_EQ(second.waitForExit(), 0) << second.transcript().toStdString();
    EXPECT_FALSE(second.transcript().contains(u"janela principal"_s));

    EXPECT_EQ(digest(database.path()), held);
    EXPECT_EQ(digest(ini.fileName()), settings);
    first.closeInput();
    EXPECT_EQ(first.waitForExit(), 0) << first.transcript().toStdString();
}

}  // namespace
