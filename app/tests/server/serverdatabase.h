#pragma once
// The fixture of the server tests: a Firebird server of the test's own and a
// copy of the program's database that it serves, with juxdados.ini in the
// database's folder pointing the terminals at it through the server.

#include "app/connectionsettings.h"
#include "app/testing/testdatabase.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/firebirdserver.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <memory>

class ServerDatabase : public ::testing::Test {
protected:
    ServerDatabase() { writeSettings(); }

    // The program folder of the terminals.
    QString folder() const { return database.folder(); }
    // BAN of the terminals: "127.0.0.1/<port>:<path>".
    QString banco() const { return QStringLiteral("127.0.0.1/%1:%2").arg(server.port()).arg(database.path()); }
    QString serverName() const { return QStringLiteral("127.0.0.1/%1").arg(server.port()); }

    // A connection of the test's own through the server, as a fresh terminal's.
    std::unique_ptr<FirebirdConnection> connect() const {
        auto db = std::make_unique<FirebirdConnection>(banco(), server.user(), server.password());
        db->open();
        return db;
    }

    // juxdados.ini: BAN, the server's user, `extra` [BANCO] keys, and the
    // password in the protected store.
    void writeSettings(const QString& extra = {}, const QString& password = {}) {
        QFile ini(QDir(folder()).filePath(QStringLiteral("juxdados.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write((QStringLiteral("[BANCO]\nBAN=") + banco() + QStringLiteral("\nUSUARIO=SYSDBA\n") + extra).toUtf8());
        ini.close();
        writeDatabasePassword(folder(), password.isEmpty() ? server.password() : password);
    }

    FirebirdServer server;
    TestDatabase database;
};
