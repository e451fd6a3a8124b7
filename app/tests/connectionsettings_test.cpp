/*
 * Checks how the database password and the online database's settings are read from and written to
 * juxdados.ini, each test in a temporary folder of its own.
 */
#include "app/connectionsettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString settingsText(const QString& folder) {
    QFile ini(QDir(folder).filePath("juxdados.ini"));
    return ini.open(QIODevice::ReadOnly) ? QString::fromUtf8(ini.readAll()) : QString();
}

TEST(ConnectionSettings, DatabasePasswordDefaultsAndIsStoredProtected) {
    QTemporaryDir folder;
    // No file exists yet, so this is the default.
    EXPECT_EQ(readDatabasePassword(folder.path()), "masterkey");
    writeDatabasePassword(folder.path(), "s3gr3do");
    EXPECT_EQ(readDatabasePassword(folder.path()), "s3gr3do");
    EXPECT_FALSE(settingsText(folder.path()).contains("s3gr3do"));
}

TEST(ConnectionSettings, OnlineDatabaseIsUsedOnlyWhenItHasAHost) {
    QTemporaryDir folder;
    EXPECT_FALSE(readOnlineDatabaseSettings(folder.path()).isConfigured());
    QFile ini(QDir(folder.path()).filePath("juxdados.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[VASK]\nHOST=vask.exemplo\nBANCO=loja\nUSUARIO=u\nCLIENTE=42\n");
    // Closing writes the buffered text out before the settings are read.
    ini.close();
    const OnlineDatabaseSettings online = readOnlineDatabaseSettings(folder.path());
    EXPECT_TRUE(online.isConfigured());
    // The file names no port, so this one is the default; the other values come from the file.
    EXPECT_EQ(online.port, 3306);
    EXPECT_EQ(online.customer, 42);
    EXPECT_EQ(online.database, "loja");
}

}  // namespace
