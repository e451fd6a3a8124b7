/*
 * Checks the correction of sale costs at two levels: the rules on bare amounts, then a run over a
 * period on item rows inserted straight into the database. Rows go in through item() and their
 * cost is read back with costOf(), by company and document number, to show which ones the run
 * rewrote.
 */
#include "platform/db/valueconversion.h"
#include "purchasing/costcorrection.h"
#include "purchasing/tests/transferfixture.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class CostCorrection : public TransferFixture {
protected:
    // The rules alone, on rows of the test's own making.
    CostCorrection() { leaveBooksUnchecked(); }
    // An item of one product in a document of `company`, kind `kind`, dated `date`.
    void item(int company, int number, const char* kind, const QDate& date, Currency quantity, Currency total,
              Currency cost) {
        // Stored at 15:30, so an item of the period's last day counts only if the run takes in
        // that whole day and not just its midnight.
        db->execute(u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo) values (:e, :n, :d, :k)"_s,
                    {{u"e"_s, company},
                     {u"n"_s, number},
                     {u"d"_s, QDateTime(date, QTime(15, 30))},
                     {u"k"_s, QString::fromLatin1(kind)}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total, "
            "ite_totcusto) values (:e, :n, 101, 1, :q, :t, :c)"_s,
            {{u"e"_s, company},
             {u"n"_s, number},
             {u"q"_s, currencyValue(quantity)},
             {u"t"_s, currencyValue(total)},
             {u"c"_s, currencyValue(cost)}});
    }
    // Relies on item() giving a document a single line, as the query names no item.
    Currency costOf(int company, int number) {
        return toCurrency(db->value(u"select ite_totcusto from itensorca where emp_codigo = :e and orc_numero = :n"_s,
                                    {{u"e"_s, company}, {u"n"_s, number}}));
    }
};

TEST_F(CostCorrection, WhichCostsAreCorrected) {
    // A cost is corrected when it is zero or negative, or when it exceeds a total that is not
    // zero: 12 against 10 is corrected, 12 against 0 and 10 against 10 are kept.
    const struct {
        int cost, total;
        bool corrected;
    } cases[] = {{0, 10, true},  {0, 0, true},   {-1, 10, true}, {12, 10, true},
                 {8, 10, false}, {12, 0, false}, {10, 10, false}};
    for (const auto& c : cases)
        EXPECT_EQ(costNeedsCorrection(Currency(c.cost), Currency(c.total)), c.corrected) << c.cost << " " << c.total;
    // 2.5 x 3.3333 is 8.33325, which comes to 8.3332 at four decimals; the stored cost then keeps
    // two, 8.33.
    EXPECT_EQ(correctedCost(Currency::fromUnits(25000), Currency::fromUnits(33333)), Currency::fromUnits(83332));
    EXPECT_EQ(storedCost(Currency::fromUnits(83332)), Currency::fromUnits(83300));
}

TEST_F(CostCorrection, EveryCompanyAndKindInThePeriod) {
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL')"_s);
    db->execute(u"update produtos set custo = 3.3333 where pro_codigo = 101"_s);
    const Currency qty = Currency::fromUnits(25000);
    item(1, 1, "O", QDate(2026, 11, 1), qty, Currency(10), Currency());  // first day
    item(2, 2, "V", QDate(2026, 11, 15), qty, Currency(10), Currency(12));
    item(1, 3, "A", QDate(2026, 11, 30), qty, Currency(10), Currency(8));  // kept
    item(1, 4, "N", QDate(2026, 11, 30), qty, Currency(), Currency(12));  // kept
    item(1, 5, "O", QDate(2026, 12, 1), qty, Currency(10), Currency());  // the day after
    // A document of the period without items, which must not add to the rows counted.
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, orc_data) values (1, 6, '2026-11-20')"_s);
    int lastDone = 0, rowsSeen = 0;
    const CostCorrectionResult result =
        correctCostOfSales(*db, QDate(2026, 11, 1), QDate(2026, 11, 30), [&](int done, int total) {
            lastDone = done;
            rowsSeen = total;
        });
    // Items 1 to 4; the fifth is dated a day late.
    EXPECT_EQ(result.rows, 4);
    // Cost 0 and cost 12 over a total of 10 are rewritten; 8 under 10 and 12 against a zero total
    // stay.
    EXPECT_EQ(result.corrected, 2);
    EXPECT_EQ(result.failed, 0);
    EXPECT_EQ(lastDone, 4);
    EXPECT_EQ(rowsSeen, 4);
    EXPECT_EQ(costOf(1, 1), Currency::fromUnits(83300));
    EXPECT_EQ(costOf(2, 2), Currency::fromUnits(83300));
    EXPECT_EQ(costOf(1, 3), Currency(8));
    EXPECT_EQ(costOf(1, 4), Currency(12));
    EXPECT_EQ(costOf(1, 5), Currency());
}

TEST_F(CostCorrection, AProductWithoutCostGivesZeroAndAFailingRowIsCounted) {
    // Both costs, 20 and 30, exceed the total of 10 and so qualify; without a product cost the
    // corrected value is zero.
    db->execute(u"update produtos set custo = null where pro_codigo = 101"_s);
    item(1, 1, "O", QDate(2026, 11, 2), Currency(2), Currency(10), Currency(20));
    item(1, 2, "O", QDate(2026, 11, 2), Currency(2), Currency(10), Currency(30));
    // Another terminal holds the second item.
    auto other = database.connect();
    other->beginTransaction();
    // Setting the column to itself changes no value but locks the row until the rollback, so the
    // run cannot write it.
    other->execute(u"update itensorca set ite_total = ite_total where orc_numero = 2"_s);
    const CostCorrectionResult result = correctCostOfSales(*db, QDate(2026, 11, 1), QDate(2026, 11, 30));
    other->rollback();
    // The locked row neither stops the run nor undoes the row that could be written.
    EXPECT_EQ(result.corrected, 1);
    EXPECT_EQ(result.failed, 1);
    EXPECT_EQ(costOf(1, 1), Currency());
    EXPECT_EQ(costOf(1, 2), Currency(30));
}

}  // namespace
