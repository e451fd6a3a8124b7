#pragma once
// A connection that runs everything on another one and, after its n-th
// commit, calls `pause`: a test's terminal stops there, between two
// transactions of a longer piece of work, to be killed.

#include "platform/db/connection.h"
#include "platform/db/cursor.h"

#include <functional>

class PausingConnection : public Connection {
public:
    PausingConnection(Connection& inner, int commits, std::function<void()> pause)
        : inner_(inner), commitsLeft_(commits), pause_(std::move(pause)) {}

    DatabaseKind kind() const override { return inner_.kind(); }
    void open() override { inner_.open(); }
    void close() override { inner_.close(); }
    bool isOpen() const override { return inner_.isOpen(); }
    void beginTransaction() override { inner_.beginTransaction(); }
    void commit() override {
        inner_.commit();
        if (--commitsLeft_ == 0) pause_();
    }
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
    int commitsLeft_;
    std::function<void()> pause_;
};
