#pragma once
// Two terminals on one server: two connections through a Firebird server of
// the test's own to a copy of the program's database, and a connection of the
// test's own that reads what they left.

#include "app/datamodule.h"
#include "app/testing/books/books.h"
#include "app/testing/savedglobals.h"
#include "app/tests/server/forwardingconnection.h"
#include "app/tests/server/serverdatabase.h"

#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao0.h"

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

// The program's counter on the server, with the shop's rows a sale needs:
// cashier ANA (7) on a shift of today of this terminal, CFOP 5102 and product
// 10 ARROZ at 30,00 with 100 in stock. An item scanned is posted at once.
class CounterOnAServer : public TerminalOnAServer {
protected:
    CounterOnAServer();

    // The counter as the menu shows it.
    static FormHandle<Tfrmbalcao0> openCounter();
    // Types the code into the code field and sends a key, as the operator does.
    static void typeAndPress(Tfrmbalcao0& form, const QString& text, int key);
    // Scans a product's code, which posts one unit.
    static void scan(Tfrmbalcao0& form, const QString& code);

    QVariant value(const QString& sql, const Params& params = {}) { return other->value(sql, params); }
    // The books of the shop as they stand: every finding fails the test.
    void expectBooksAgree() { ::expectBooksAgree(books_); }

private:
    Books books_{*other};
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
