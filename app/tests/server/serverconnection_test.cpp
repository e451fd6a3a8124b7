// A connection through the server when the server goes away: what was not
// committed is gone, nothing after it is saved on its own, and work goes on
// once the server is back.

#include "app/tests/server/serverdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/databaseerror.h"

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

}  // namespace
