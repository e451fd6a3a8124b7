// A connection through the server when the server goes away: what was not
// committed is gone, nothing after it is saved on its own, and work goes on
// once the server is back.

#include "app/tests/server/serverdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/cursor.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"

using namespace Qt::StringLiterals;

namespace {

using ServerConnection = ServerDatabase;

DatabaseError::Reason failureOf(const std::function<void()>& work) {
    try {
        work();
    } catch (const DatabaseError& error) {
        return error.reason();
    }
    return DatabaseError::Reason::Other;
}

TEST_F(ServerConnection, ATransactionCutOffByTheServerStaysFailedUntilRolledBack) {
    auto db = connect();
    const QString insert = u"insert into cidade (cid_codigo, cid_nome) values (:c, 'CIDADE')"_s;
    db->beginTransaction();
    db->execute(insert, {{u"c"_s, 1001}});
    server.stop();
    EXPECT_EQ(failureOf([&] { db->execute(insert, {{u"c"_s, 1002}}); }), DatabaseError::Reason::ConnectionLost);
    server.start();
    // The server is back, but the transaction is not: the next statement must
    // not be saved apart from the first.
    EXPECT_EQ(failureOf([&] { db->execute(insert, {{u"c"_s, 1003}}); }), DatabaseError::Reason::ConnectionLost);
    EXPECT_TRUE(db->inTransaction());
    db->rollback();

    db->execute(insert, {{u"c"_s, 1004}});
    EXPECT_EQ(connect()->value(u"select list(cid_codigo) from cidade where cid_codigo > 1000"_s).toString(), u"1004"_s);
}

TEST_F(ServerConnection, ACommitTheServerNeverGotFailsAndTheNextWorkReconnects) {
    auto db = connect();
    db->beginTransaction();
    db->execute(u"insert into cidade (cid_codigo, cid_nome) values (1001, 'CIDADE')"_s);
    server.stop();
    EXPECT_EQ(failureOf([&] { db->commit(); }), DatabaseError::Reason::ConnectionLost);
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(failureOf([&] { db->value(u"select 1 from rdb$database"_s); }), DatabaseError::Reason::ConnectionLost);
    server.start();
    EXPECT_EQ(db->value(u"select count(*) from cidade where cid_codigo = 1001"_s).toInt(), 0);
}

// A terminal left idle while the server restarts learns of it only at its
// next action, which must work all the same: a query, a dataset's first
// rows, a write of its own.
TEST_F(ServerConnection, TheFirstActionAfterTheServerCameBackWorks) {
    auto db = connect();
    EXPECT_EQ(db->value(u"select count(*) from rdb$database"_s).toInt(), 1);
    for (const std::function<void()>& action : std::initializer_list<std::function<void()>>{
             [&] { EXPECT_EQ(db->value(u"select count(*) from rdb$database"_s).toInt(), 1); },
             [&] {
                 Dataset relations(db.get());
                 relations.setSql(u"select rdb$relation_name from rdb$relations order by 1"_s);
                 relations.open();
                 EXPECT_FALSE(relations.isEmpty());
             },
             [&] { db->execute(u"insert into cidade (cid_codigo, cid_nome) values (1001, 'CIDADE')"_s); },
         }) {
        server.stop();
        server.start();
        EXPECT_NO_THROW(action());
    }
    EXPECT_EQ(connect()->value(u"select count(*) from cidade where cid_codigo = 1001"_s).toInt(), 1);
}

// Rows not read yet when the server goes away are lost with it: reading them
// says so in the operator's words, once, and the next action reconnects.
TEST_F(ServerConnection, RowsStillToBeReadWhenTheServerWentAwaySayTheConnectionWasLost) {
    auto db = connect();
    // More rows than the client takes from the server ahead of the reads.
    auto cursor = db->openCursor(
        u"select a.rdb$relation_id from rdb$relations a cross join rdb$relations b cross join rdb$relations c"_s);
    QList<QVariantList> rows;
    cursor->fetch(1, rows);
    server.stop();
    try {
        cursor->fetch(10'000'000, rows);
        FAIL() << "the rows after the first came from nowhere";
    } catch (const DatabaseError& error) {
        EXPECT_EQ(error.reason(), DatabaseError::Reason::ConnectionLost);
        EXPECT_TRUE(error.message().startsWith(u"A conexão com o servidor de banco de dados"_s))
            << error.message().toStdString();
    }
    server.start();
    EXPECT_EQ(db->value(u"select count(*) from rdb$database"_s).toInt(), 1);
}

}  // namespace
