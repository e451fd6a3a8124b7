/*
 * Declares one Connection class for both databases, its kind settled by the factory function that
 * makes it. The object starts closed and needs open() before any statement; closing or destroying
 * it rolls back a transaction still in progress.
 */
#pragma once
// SQLite and MySQL/MariaDB through QtSql, behind the same Connection.

#include "platform/db/connection.h"

#include <memory>

// SQLite uses only database, as the file, and options; the host, port and login are passed on for
// MySQL alone.
struct SqlServer {
    QString host = QStringLiteral("localhost");
    int port = 3306;
    QString database;
    QString user;
    QString password;
    QString options;  // QtSql connect options, e.g. "UNIX_SOCKET=/run/mysqld/mysqld.sock"
};

class SqlConnection : public Connection {
public:
    static std::unique_ptr<SqlConnection> sqlite(const QString& file);
    static std::unique_ptr<SqlConnection> mysql(const SqlServer& server);
    ~SqlConnection() override;

    DatabaseKind kind() const override;
    void open() override;
    void close() override;
    bool isOpen() const override;

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    qint64 execute(const QString& sql, const Params& params = {}) override;
    void executeDirect(const QString& sql) override;
    ResultSet query(const QString& sql, const Params& params = {}) override;
    QStringList primaryKey(const QString& table) override;

private:
    SqlConnection(DatabaseKind kind, SqlServer server);
    struct Impl;
    std::unique_ptr<Impl> d;
};
