// Reading in other threads on connections of their own: the rows come back
// whole, giving up stops even a statement that would run for hours, and a
// failure is the caller's.

#include "platform/db/backgroundreading.h"
#include "platform/db/databaseerror.h"
#include "platform/db/tests/dbfixture.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {

// Gives each test a table with the numbers 0 to 4999.
class BackgroundReading : public FirebirdTest {
protected:
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(u"create table NUMERO (N integer)"_s);
        // The loop runs on the server in a single block, instead of 5000 statements sent one by
        // one.
        db->executeDirect(u"execute block as declare i integer = 0; begin while (i < 5000) do begin "
                          "insert into numero values (:i); i = i + 1; end end"_s);
    }
};

TEST_F(BackgroundReading, EachReadingComesBackWhole) {
    // Each reading fills a result of its own, so the two share no variable; both are looked at
    // only after readInBackground() has returned.
    ResultSet evens, odds;
    readInBackground(*db,
                     {[&](Connection& c, const RowsRead& read) {
                          evens = queryInBatches(c, u"select n from numero where mod(n, 2) = 0"_s, {}, read);
                      },
                      [&](Connection& c, const RowsRead& read) {
                          odds = queryInBatches(c, u"select n from numero where mod(n, 2) = 1"_s, {}, read);
                      }},
                     [](qsizetype) { return true; });
    // Half of 0 to 4999 is even and half odd, so a lost or repeated batch would change a count.
    EXPECT_EQ(evens.rows.size(), 2500);
    EXPECT_EQ(odds.rows.size(), 2500);
}

TEST_F(BackgroundReading, GivingUpStopsAStatementThatWouldRunForHours) {
    QElapsedTimer clock;
    clock.start();
    int asked = 0;
    EXPECT_THROW(readInBackground(*db,
                                  {[](Connection& c, const RowsRead&) {
                                      // Three copies of the table joined without a condition make
                                      // 5000 x 5000 x 5000 rows, 125 billion, all to be counted
                                      // before the first result row. The reading can end in time
                                      // only if the statement itself is interrupted.
                                      c.query(u"select count(*) from numero a, numero b, numero c"_s);
                                  }},
                                  [&asked](qsizetype) { return ++asked < 3; }),
                 ReadingStopped);
    EXPECT_LT(clock.elapsed(), 10000);
    // The third answer is the first false, and after it the callback is not asked again.
    EXPECT_EQ(asked, 3);
}

TEST_F(BackgroundReading, AFailedReadingIsThrownToTheCaller) {
    // The table does not exist, so the query fails inside the reading and the error has to cross
    // over to the calling thread.
    EXPECT_THROW(readInBackground<ResultSet>(
                     *db, [](Connection& c, const RowsRead&) { return c.query(u"select x from nenhuma"_s); },
                     [](qsizetype) { return true; }),
                 DatabaseError);
}

}  // namespace
