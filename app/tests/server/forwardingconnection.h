#pragma once
// A connection that runs everything on another one: the base of the test
// connections that step in at one point of a terminal's work (a commit, a
// query) and pass the rest through.

#include "platform/db/connection.h"
#include "platform/db/cursor.h"

class ForwardingConnection : public Connection {
public:
    explicit ForwardingConnection(Connection& inner) : inner_(inner) {}

    DatabaseKind kind() const override { return inner_.kind(); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void beginTransaction() override { inner_.beginTransaction(); }
    void commit() override { inner_.commit(); }
    void rollback() override { inner_.rollback(); }
    bool inTransaction() const override { return inner_.inTransaction(); }
    qint64 execute(const QString& sql, const Params& params = {}) override { return inner_.execute(sql, params); }
    void executeDirect(const QString& sql) override { inner_.executeDirect(sql); }
    ResultSet query(const QString& sql, const Params& params = {}) override { return inner_.query(sql, params); }
    std::unique_ptr<Cursor> openCursor(const QString& sql, const Params& params = {}) override {
        return inner_.openCursor(sql, params);
    }
    qint64 nextGeneratorValue(const QString& generator, qint64 step = 1) override {
        return inner_.nextGeneratorValue(generator, step);
    }
    Params executeProcedure(const QString& procedure, const Params& inputs = {}) override {
        return inner_.executeProcedure(procedure, inputs);
    }
    QStringList primaryKey(const QString& table) override { return inner_.primaryKey(table); }

private:
    Connection& inner_;
};
