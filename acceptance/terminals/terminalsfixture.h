#pragma once
// Two terminals on one server: two connections through a Firebird server of
// the test's own to a copy of the program's database, and a connection of the
// test's own that reads what they left.

#include "app/datamodule.h"
#include "app/testing/savedglobals.h"
#include "app/tests/server/forwardingconnection.h"
#include "app/tests/server/serverdatabase.h"

#include <functional>

class TwoTerminals : public ServerDatabase {
protected:
    std::unique_ptr<FirebirdConnection> first = connect();
    std::unique_ptr<FirebirdConnection> second = connect();
    std::unique_ptr<FirebirdConnection> reader = connect();

    static Currency money(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }
    QVariant value(const QString& sql, const Params& params = {}) { return reader->value(sql, params); }
};

// A terminal of the program, its data module started on the server's
// database, beside a connection of the test's own as the other terminal.
class TerminalOnAServer : public ServerDatabase {
protected:
    TerminalOnAServer();
    ~TerminalOnAServer() override;

    SavedGlobals globals;
    std::unique_ptr<FirebirdConnection> other = connect();
    Tdmvend dm{folder()};
};

// A terminal's connection that stops, at a given point of the work, for the
// test to let the other terminal act: after the first query whose text holds
// `text`, or before the next commit.
class InterleavedConnection : public ForwardingConnection {
public:
    using ForwardingConnection::ForwardingConnection;

    void afterQuery(const QString& text, std::function<void()> step) {
        queryText_ = text;
        afterQuery_ = std::move(step);
    }
    void beforeCommit(std::function<void()> step) { beforeCommit_ = std::move(step); }

    void commit() override;
    ResultSet query(const QString& sql, const Params& params = {}) override;

private:
    QString queryText_;
    std::function<void()> afterQuery_, beforeCommit_;
};
