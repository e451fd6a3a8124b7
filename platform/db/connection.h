#pragma once
// A connection to one database. Every statement takes its parameters by name
// (`:cli` in the text, bound as values, never pasted into the SQL). Outside an
// explicit transaction each statement commits on its own.

#include "platform/db/sqlvalue.h"

#include <QStringList>

#include <memory>

class Cursor;

enum class DatabaseKind { Firebird, SQLite, MySQL };

class Connection {
public:
    virtual ~Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    virtual DatabaseKind kind() const = 0;
    virtual void open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    virtual void beginTransaction() = 0;
    virtual void commit() = 0;
    virtual void rollback() = 0;
    virtual bool inTransaction() const = 0;

    // Runs a statement; answers the rows it changed.
    virtual qint64 execute(const QString& sql, const Params& params = {}) = 0;
    // Runs a statement with no parameter substitution: DDL and PSQL bodies,
    // whose `:variables` belong to the procedure.
    virtual void executeDirect(const QString& sql) = 0;
    // Runs a query and fetches all of its rows.
    virtual ResultSet query(const QString& sql, const Params& params = {}) = 0;
    // Runs a query whose rows are read as they are wanted. By default every
    // row is read at once; Firebird keeps a cursor open in the database.
    virtual std::unique_ptr<Cursor> openCursor(const QString& sql, const Params& params = {});

    // First column of the first row; null when there is no row.
    QVariant value(const QString& sql, const Params& params = {});

    // gen_id(<generator>, step) on Firebird; other databases have none.
    virtual qint64 nextGeneratorValue(const QString& generator, qint64 step = 1);
    // Runs a stored procedure with inputs by name (unset ones are null) and
    // answers its output parameters by name.
    virtual Params executeProcedure(const QString& procedure, const Params& inputs = {});
    // Key columns of a table, in order, as the database declares them.
    virtual QStringList primaryKey(const QString& table) = 0;

protected:
    Connection() = default;
};

// A transaction that rolls back unless committed: a failure anywhere before
// commit() leaves nothing half-written.
class TransactionGuard {
public:
    explicit TransactionGuard(Connection& connection);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    void commit();

private:
    Connection& connection_;
    bool done_ = false;
};

// Throws DatabaseError unless `name` is a plain SQL identifier; guards the few
// names (generators, procedures, tables) that must be part of statement text.
void requireIdentifier(const QString& name);
