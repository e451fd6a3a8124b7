/*
 * Dates purchases in March 2026, runs moveBillingDueDates over a period and reads back which
 * receivables took the common due date and number and which kept their own.
 */
#include "finance/billingduedates.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

class BillingDueDates : public ReceivableDatabase {
protected:
    // addEntry takes the due date, so the purchase date is written afterwards. An entry left alone
    // is recognised by its due date still being 31/03/2026.
    int purchase(QDate on, int forClient = client) {
        const int lcto = addEntry({2026, 3, 31}, "10,00", "0", {}, forClient);
        db->execute(u"update receber set ctr_data = :d where ctr_lcto = :l"_s,
                    {{u"d"_s, QDateTime(on, QTime())}, {u"l"_s, lcto}});
        return lcto;
    }
};

TEST_F(BillingDueDates, APeriodsPurchasesFallDueTogetherWithABoletoNumber) {
    const int first = purchase({2026, 3, 2});
    const int last = purchase({2026, 3, 12});
    const int withBoleto = purchase({2026, 3, 5});
    db->execute(u"update receber set ctr_nossonum = '999' where ctr_lcto = :l"_s, {{u"l"_s, withBoleto}});
    const int keptOut = purchase({2026, 3, 6});
    db->execute(u"update receber set ctr_mudavencfat = 'S' where ctr_lcto = :l"_s, {{u"l"_s, keptOut}});
    const int walkIn = purchase({2026, 3, 6}, 1);

    moveBillingDueDates(*db, {2026, 3, 1}, {2026, 3, 31});

    for (int lcto : {first, last}) {
        EXPECT_EQ(dateOf(entry(lcto), u"CTR_VENCTO"_s), QDate(2026, 4, 7));
        // The number starts with the new due date, 07/04/26 as 070426, and is the same for both
        // purchases.
        EXPECT_EQ(entry(lcto).value(u"CTR_NOSSONUM"_s).toString(), u"07042600010"_s);
    }
    for (int lcto : {withBoleto, keptOut, walkIn}) EXPECT_EQ(dateOf(entry(lcto), u"CTR_VENCTO"_s), QDate(2026, 3, 31));
    EXPECT_EQ(entry(withBoleto).value(u"CTR_NOSSONUM"_s).toString(), u"999"_s);
}

TEST_F(BillingDueDates, AnEmptyDateChangesNothing) {
    const int lcto = purchase({2026, 3, 2});
    // The end date is valid and the purchase lies before it, so only the empty start can stop the
    // move.
    moveBillingDueDates(*db, {}, {2026, 3, 31});
    EXPECT_EQ(dateOf(entry(lcto), u"CTR_VENCTO"_s), QDate(2026, 3, 31));
}

}  // namespace
