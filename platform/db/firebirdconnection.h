#pragma once
// Firebird through libfbclient. A local path opens the file in this process
// (embedded engine, no server); "host:/path" reaches a Firebird server.
// Transactions are read committed with record versions and no wait: a read
// sees the last committed value and an update of a row another terminal holds
// fails at once instead of hanging. Outside an explicit transaction, query()
// runs a plain SELECT in a read-only transaction kept open (nothing to commit);
// a selectable procedure that writes must run inside beginTransaction().
//
// A connection to a server that goes away (server stopped, network down)
// throws a DatabaseError of reason ConnectionLost naming the server; the
// server undoes what was not committed. The next operation attaches again, so
// a terminal goes on working once the server is back. A transaction the loss
// cut off stays failed until the caller rolls it back: nothing after it can
// be half-saved on its own.

#include "platform/db/connection.h"

#include <memory>

class FirebirdConnection : public Connection {
public:
    explicit FirebirdConnection(QString database, QString user = QStringLiteral("SYSDBA"), QString password = {});
    ~FirebirdConnection() override;

    // Creates a new, empty database file in UTF8 (fails when it exists).
    static void createDatabase(const QString& database, const QString& user = QStringLiteral("SYSDBA"),
                               const QString& password = {}, int pageSize = 16384);

    QString database() const;
    // The server of a "host:/path" database ("host" or "host/port"); empty
    // for a local file.
    QString server() const;
    QString user() const;
    QString password() const;
    // Seconds to wait for the server to answer when attaching (0: the
    // client's own limit).
    void setConnectTimeout(int seconds);

    DatabaseKind kind() const override { return DatabaseKind::Firebird; }
    void open() override;
    void close() override;
    bool isOpen() const override;
    // Stops the statement the connection is running in another thread, which
    // then throws; nothing when it runs none. The one call that may come from
    // another thread than the connection's own.
    void cancelRunningStatement();

    void beginTransaction() override;
    void commit() override;
    void rollback() override;
    bool inTransaction() const override;

    qint64 execute(const QString& sql, const Params& params = {}) override;
    void executeDirect(const QString& sql) override;
    ResultSet query(const QString& sql, const Params& params = {}) override;
    // A SELECT keeps its cursor open in the read-only transaction, or in the
    // caller's transaction when one is running; there its remaining rows are
    // read into memory before the transaction commits or rolls back.
    // Closing the connection closes every cursor, keeping what was read.
    std::unique_ptr<Cursor> openCursor(const QString& sql, const Params& params = {}) override;

    qint64 nextGeneratorValue(const QString& generator, qint64 step = 1) override;
    // A procedure that meets a row another terminal's transaction holds runs
    // again for a few seconds before the refusal is thrown: procedures run at
    // the end of short pieces of work (a closing, a payment), and the other
    // terminal's commit lets this one through. A refused call leaves nothing
    // of itself, so running it again is safe.
    Params executeProcedure(const QString& procedure, const Params& inputs = {}) override;
    QStringList primaryKey(const QString& table) override;

private:
    std::unique_ptr<Cursor> openGuardedCursor(const QString& sql, const Params& params);

    struct Impl;
    std::unique_ptr<Impl> d;
};
