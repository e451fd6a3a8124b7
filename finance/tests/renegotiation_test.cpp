/*
 * Exercises the renegotiation of a client's receivables against a real database. The usual path
 * is: entries go into receber, copyForRenegotiation puts them in renegocia under a date,
 * renegotiationBalance gives the debt, calculatePlan and writeRenegotiationPlan put instalments
 * marked 'RNG' in its place, and undoRenegotiation puts the entries back. The client and the date
 * tie the steps together, so a test passes the same pair throughout. Results are read back with
 * plain SQL or the fixture's helpers rather than taken from the functions' word.
 */
#include "finance/plans/instalmentplan.h"
#include "finance/plans/planwriter.h"
#include "finance/plans/renegotiation.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

class Renegotiation : public ReceivableDatabase {
protected:
    const QDate today{2026, 5, 10};
    // The 50 is the document number that setDocument later gives to entries, which is how the
    // Document mode finds them.
    RenegotiationSubject subject{1, client, 50};

    int count(const QString& sql, const Params& params = {}) { return db->value(sql, params).toInt(); }
    // QDateTime with a null QTime means midnight, so this counts only copies whose dtlct is stored
    // as the bare date, with no time of day.
    int copies(QDate on) {
        return count(u"select count(*) from renegocia where cli_codigo = 10 and dtlct = :d"_s,
                     {{u"d"_s, QDateTime(on, QTime())}});
    }
    void setDocument(int lcto, int document) {
        db->execute(u"update receber set orc_numero = :o where ctr_lcto = :l"_s, {{u"o"_s, document}, {u"l"_s, lcto}});
    }
    // Sums debit less credit over every row of the client, paid ones and instalments included. A
    // settled row adds zero, so the figure can be compared before and after a plan is written.
    Currency clientBalance() {
        return db->value(u"select sum(ctr_debito - ctr_credito) from receber where cli_codigo = 10"_s)
            .value<Currency>();
    }
};

TEST_F(Renegotiation, TheWholeDebtIsCopiedOncePerEntryPaidOnesIncluded) {
    const int old = addEntry({2008, 1, 10}, "100,00", "100,00", {2008, 1, 10});
    addEntry({2026, 1, 10}, "500,00", "100,00", {2026, 1, 12});
    addEntry({2026, 2, 10}, "400,00");
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    // Copying again on the same date must not double the rows: three entries still give three
    // copies below.
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    EXPECT_EQ(copies(today), 3);
    EXPECT_TRUE(db->value(u"select ctr_pgto from renegocia where ctr_lcto = :l"_s, {{u"l"_s, old}}).isNull());
    // The entry of 100 paid in full adds nothing: 0 + (500 - 100) + 400 = 800.
    EXPECT_EQ(renegotiationBalance(*db, RenegotiationMode::Whole, subject, today), money("800"));

    for (RenegotiationMode mode : {RenegotiationMode::View, RenegotiationMode::NoEntry}) {
        // The next day has no copies yet, so a zero here shows that these modes write none;
        // today's date would still count the three made above.
        copyForRenegotiation(*db, mode, subject, today.addDays(1));
        EXPECT_EQ(copies(today.addDays(1)), 0);
    }
}

TEST_F(Renegotiation, TheDocumentsBalanceCountsEarlierCopies) {
    const int a = addEntry({2026, 1, 10}, "300,00");
    const int b = addEntry({2026, 2, 10}, "200,00");
    setDocument(a, 50);
    // Copied three days back so that this copy and today's stay apart by date.
    copyForRenegotiation(*db, RenegotiationMode::Document, subject, today.addDays(-3));
    // The earlier renegotiation replaced the entry; a new one of the document follows.
    db->execute(u"delete from receber where ctr_lcto = :l"_s, {{u"l"_s, a}});
    setDocument(b, 50);
    copyForRenegotiation(*db, RenegotiationMode::Document, subject, today);
    // Only b, worth 200, is still in receber for document 50; the other 300 can only come from the
    // earlier copy of a.
    EXPECT_EQ(renegotiationBalance(*db, RenegotiationMode::Document, subject, today), money("500"));
    const Params params = renegotiationListParams(RenegotiationMode::Document, subject, today);
    EXPECT_EQ(db->query(renegotiationListSql(RenegotiationMode::Document), params).rows.size(), 1);
    // For the same subject and date, the Document list shows just one copy, while View shows both,
    // the one of three days ago included.
    EXPECT_EQ(db->query(renegotiationListSql(RenegotiationMode::View),
                        renegotiationListParams(RenegotiationMode::View, subject, today))
                  .rows.size(),
              2);
}

TEST_F(Renegotiation, GivingUpRestoresTheEntriesAndRemovesThatDatesInstalments) {
    addEntry({2026, 1, 10}, "500,00", "100,00", {2026, 1, 12});
    addEntry({2026, 2, 10}, "400,00");
    // Belongs to client 11 and must come through the plan and the undo untouched, as the last
    // check confirms.
    const int otherClient = addEntry({2026, 2, 10}, "70,00", "0", {}, 11);
    const Currency before = clientBalance();
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    const Currency balance = renegotiationBalance(*db, RenegotiationMode::Whole, subject, today);
    writeRenegotiationPlan(*db, calculatePlan({balance, 2, {}, {2026, 6, 5}}, {1, 0, client, today}, today),
                           RenegotiationScope::Client, today);
    // One 'RNG' row for each of the two instalments asked of calculatePlan.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 2);

    ASSERT_TRUE(undoRenegotiation(*db, client, today));
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 0);
    EXPECT_EQ(entries().size(), 2);
    // The balance alone could match with the wrong rows, so the part payment of 100 and its date
    // are checked on the restored entry as well.
    EXPECT_EQ(clientBalance(), before);
    EXPECT_EQ(amountOf(entries().front(), u"CTR_CREDITO"_s), money("100"));
    EXPECT_EQ(dateOf(entries().front(), u"CTR_PGTO"_s), QDate(2026, 1, 12));
    // The undo also uses up the copies it restored from, leaving none under that date.
    EXPECT_EQ(copies(today), 0);
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(otherClient)), 1);
}

// Money received is never deleted: the plan takes what the client owes,
// and an entry he paid in whole stays as it was, one paid in part stays
// settled at what he paid, with its date; the open one goes. The client owes
// the plan's total, as before the renegotiation.
TEST_F(Renegotiation, TheMoneyReceivedStaysWhenTheDebtIsRenegotiated) {
    const int paid = addEntry({2026, 1, 10}, "80,00", "80,00", {2026, 1, 10});
    // Paid in part on the very day of the renegotiation, so the payment date kept below is the
    // same as the plan's date.
    const int inPart = addEntry({2026, 2, 10}, "500,00", "100,00", today);
    const int open = addEntry({2026, 3, 10}, "400,00");
    const Currency before = clientBalance();
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    const Currency balance = renegotiationBalance(*db, RenegotiationMode::Whole, subject, today);
    EXPECT_EQ(balance, money("800"));
    writeRenegotiationPlan(*db, calculatePlan({balance, 2, {}, {2026, 6, 5}}, {1, 0, client, today}, today),
                           RenegotiationScope::Client, today);
    EXPECT_EQ(amountOf(entry(paid), u"CTR_DEBITO"_s), money("80"));
    // The debit drops from 500 to the 100 received, which settles the row; the missing 400 is now
    // owed through the plan.
    EXPECT_EQ(amountOf(entry(inPart), u"CTR_DEBITO"_s), money("100"));
    EXPECT_EQ(amountOf(entry(inPart), u"CTR_CREDITO"_s), money("100"));
    EXPECT_EQ(dateOf(entry(inPart), u"CTR_PGTO"_s), today);
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(open)), 0);
    // The settled rows come to zero (80 - 80 and 100 - 100), so the 800 of the instalments is the
    // whole balance, as it was before.
    EXPECT_EQ(clientBalance(), before);

    ASSERT_TRUE(undoRenegotiation(*db, client, today));
    // The undo has to raise a surviving row's debit back to 500 as well as bring back the deleted
    // one.
    EXPECT_EQ(amountOf(entry(inPart), u"CTR_DEBITO"_s), money("500"));
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(open)), 1);
    EXPECT_EQ(clientBalance(), before);
}

TEST_F(Renegotiation, GivingUpIsRefusedOnceAnInstalmentWasPaid) {
    addEntry({2026, 2, 10}, "400,00");
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    writeRenegotiationPlan(*db, calculatePlan({money("400"), 2, {}, {2026, 6, 5}}, {1, 0, client, today}, today),
                           RenegotiationScope::Client, today);
    // A credit of 10 on the first instalment is enough to refuse the undo; it need not be paid in
    // full.
    db->execute(u"update receber set ctr_credito = 10 where ctr_obsv = 'RNG' and ctr_ordem = 1"_s);
    EXPECT_FALSE(undoRenegotiation(*db, client, today));
    // A refusal returns false and leaves both instalments and the copy in place, so nothing is
    // half undone.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 2);
    EXPECT_EQ(copies(today), 1);
}

TEST_F(Renegotiation, AFailureHalfWayThroughTheUndoChangesNothing) {
    addEntry({2026, 1, 10}, "500,00");
    addEntry({2026, 2, 10}, "400,00");
    copyForRenegotiation(*db, RenegotiationMode::Whole, subject, today);
    writeRenegotiationPlan(*db, calculatePlan({money("900"), 3, {}, {2026, 6, 5}}, {1, 0, client, today}, today),
                           RenegotiationScope::Client, today);
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    // Makes any delete from renegocia fail, so the undo breaks when it comes to remove the copies.
    db->executeDirect(u"create trigger TRG_TEST for renegocia before delete as begin exception E_TEST; end"_s);
    EXPECT_THROW(undoRenegotiation(*db, client, today), std::exception);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and ctr_obsv = 'RNG'"_s), 3);
    // The three rows are the instalments alone. Had the restored entries outlived the failure
    // there would be up to five, so the undo has to run as one transaction.
    EXPECT_EQ(entries().size(), 3);
    EXPECT_EQ(copies(today), 2);
}

}  // namespace
