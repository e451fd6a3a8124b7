/*
 * Checks insertWithNextCode against a test database: the code it picks, how it gets past a code
 * held by another connection's open transaction, which failures it passes on, and what it leaves
 * of a caller's transaction. Two connections to one database play two terminals.
 */
#include "app/nextcode.h"
#include "platform/db/databaseerror.h"
#include "app/testing/testdatabase.h"

#include <gtest/gtest.h>

namespace {

void insertCity(Connection& db, int code) {
    db.execute("insert into cidade (cid_codigo, cid_nome) values (:c, 'X')", {{"c", code}});
}

const NextCodeQuery cities{"CIDADE", "CID_CODIGO", {}, {}};

TEST(NextCode, TakesTheHighestPlusOne) {
    TestDatabase database;
    auto db = database.connect();
    EXPECT_EQ(insertWithNextCode(*db, cities, insertCity), 1);
    EXPECT_EQ(insertWithNextCode(*db, cities, insertCity), 2);
    // The condition limits the numbering to company 2, which has no employee yet, so its first
    // code is 1.
    EXPECT_EQ(insertWithNextCode(
                  *db, {"FUNCIONARIO", "FUN_CODIGO", "emp_codigo = :emp", {{"emp", 2}}},
                  [](Connection& c, int code) {
                      c.execute("insert into funcionario (emp_codigo, fun_codigo) values (2, :f)", {{"f", code}});
                  }),
              1);
}

TEST(NextCode, ACodeAnotherTerminalHoldsIsSkipped) {
    TestDatabase database;
    auto db = database.connect();
    auto otherTerminal = database.connect();
    insertCity(*db, 1);
    otherTerminal->beginTransaction();
    insertCity(*otherTerminal, 2);  // not committed yet
    // The other terminal's row is not visible here, so the highest code seen is 1; inserting 2
    // collides with the held key and 3 goes in.
    EXPECT_EQ(insertWithNextCode(*db, cities, insertCity), 3);
    otherTerminal->commit();
    EXPECT_EQ(insertWithNextCode(*db, cities, insertCity), 4);
}

TEST(NextCode, OtherFailuresAreNotRetried) {
    TestDatabase database;
    auto db = database.connect();
    int calls = 0;
    EXPECT_THROW(insertWithNextCode(*db, cities,
                                    [&](Connection& c, int) {
                                        ++calls;
                                        // Leaving out cid_codigo makes the insert fail for a
                                        // reason no other code could cure, so a second call would
                                        // be a useless retry.
                                        c.execute("insert into cidade (cid_nome) values ('sem codigo')");
                                    }),
                 DatabaseError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(db->value("select count(*) from cidade").toInt(), 0);
}

TEST(NextCode, JoinsTheCallersTransaction) {
    TestDatabase database;
    auto db = database.connect();
    auto otherTerminal = database.connect();
    otherTerminal->beginTransaction();
    insertCity(*otherTerminal, 1);  // not committed yet
    db->beginTransaction();
    // The held code is skipped within the caller's transaction too.
    EXPECT_EQ(insertWithNextCode(*db, cities, insertCity), 2);
    EXPECT_TRUE(db->inTransaction());
    // Takes back city 2, which leaves the other terminal's city 1 alone in the table.
    db->rollback();
    otherTerminal->commit();
    EXPECT_EQ(db->value("select count(*) from cidade").toInt(), 1);
}

}  // namespace
