#include "app/globals.h"
#include "finance/latecharges.h"
#include "finance/receivablewriteoff.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

class LateCharges : public ReceivableDatabase {
protected:
    int chargeEntries() {
        return db
            ->value(u"select count(*) from receber where ctr_tipo = 1 and cli_codigo = :cli"_s, {{u"cli"_s, client}})
            .toInt();
    }
};

TEST(OverduePeriodTest, CountsYearsThenMonthsAndEveryDay) {
    const OverduePeriod p = overduePeriod({2025, 1, 6}, {2026, 3, 6});
    EXPECT_EQ(p.years, 1);
    EXPECT_EQ(p.months, 2);
    EXPECT_EQ(p.wholeMonths(), 14);
    EXPECT_EQ(p.days, 424);
    EXPECT_EQ(overduePeriod({2026, 3, 6}, {2026, 4, 5}).months, 0);
}

TEST_F(LateCharges, GraceDaysEndDifferentlyForSurchargesAndSeparateEntries) {
    const int due = addEntry({2026, 3, 1}, "100,00");
    setRates(5, "2", "1", "P");
    EXPECT_FALSE(chargeOnOpening(*db, client, true, {2026, 3, 6}, false));
    EXPECT_EQ(amountOf(entry(due), u"CTR_ACRESCIMO"_s), Currency());

    setRates(5, "2", "1", "S");
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 6}, false));
    ASSERT_EQ(chargeEntries(), 1);
    const Params charge = entries().back();
    // Fine for 0 whole months, interest for 5 days at 1 %.
    EXPECT_EQ(amountOf(charge, u"CTR_DEBITO"_s), money("5,00"));
    EXPECT_EQ(charge.value(u"CTR_PAI"_s).toInt(), due);
    EXPECT_EQ(charge.value(u"HIS_CODIGO"_s).toInt(), 9999999);
    EXPECT_EQ(charge.value(u"CTR_OBSV"_s).toString(), u"MULTA E JUROS POR ATRASO"_s);
    EXPECT_EQ(charge.value(u"CTR_DIAS"_s).toInt(), 5);
    // The balance was recomputed after the charge entries.
    EXPECT_EQ(amountOf(charge, u"CTR_SALDO"_s), money("-105,00"));

    // Opened again later the same day, and on the next day: still one charge entry.
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 6}, false));
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 7}, false));
    EXPECT_EQ(chargeEntries(), 1);
    EXPECT_EQ(amountOf(entries().back(), u"CTR_DEBITO"_s), money("6,00"));
}

TEST_F(LateCharges, TheFineCountsTheWholeYearsAsMonths) {
    const int due = addEntry({2025, 1, 1}, "100,00");
    setRates(0, "1", "0", "P");
    // 11 months overdue: 12 started months; 14 months: 15, never fewer.
    EXPECT_TRUE(chargeOnOpening(*db, client, true, {2025, 12, 5}, false));
    EXPECT_EQ(amountOf(entry(due), u"CTR_ACRESCIMO"_s), money("12,00"));
    EXPECT_TRUE(chargeOnOpening(*db, client, true, {2026, 3, 5}, false));
    Params row = entry(due);
    EXPECT_EQ(amountOf(row, u"CTR_ACRESCIMO"_s), money("15,00"));
    EXPECT_EQ(amountOf(row, u"CTR_DEBITO"_s), money("115,00"));
    // Charged again the same day: nothing to write. A day later the old
    // surcharge is replaced, not added to.
    EXPECT_FALSE(chargeOnOpening(*db, client, true, {2026, 3, 5}, false));
    EXPECT_TRUE(chargeOnOpening(*db, client, true, {2026, 3, 6}, false));
    EXPECT_EQ(amountOf(entry(due), u"CTR_DEBITO"_s), money("115,00"));

    // A separate charge entry counts the whole months only: 14.
    db->execute(u"update receber set ctr_debito = 100, ctr_acrescimo = 0, ctr_dias = null"_s);
    setRates(0, "1", "0", "S");
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 5}, false));
    ASSERT_EQ(chargeEntries(), 1);
    EXPECT_EQ(amountOf(entries().back(), u"CTR_DEBITO"_s), money("14,00"));
}

TEST_F(LateCharges, ThePgpxVariantKeepsWholeReais) {
    const int due = addEntry({2026, 1, 1}, "160,00");
    setRates(0, "0", "0,1", "P");
    // 80 days at 0,1 % of 160,00 = 12,80.
    EXPECT_TRUE(chargeOnOpening(*db, client, true, {2026, 3, 22}, true));
    EXPECT_EQ(amountOf(entry(due), u"CTR_ACRESCIMO"_s), money("12,00"));
}

TEST_F(LateCharges, AFailedPassWritesNothingAndLeavesTheBalanceUpdatesOn) {
    const int due = addEntry({2025, 1, 1}, "100,00");
    setRates(0, "2", "1", "P");
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    db->executeDirect(u"create trigger TRG_TEST for receber before update as begin exception E_TEST; end"_s);
    EXPECT_ANY_THROW(chargeOnOpening(*db, client, true, {2026, 3, 5}, false));
    EXPECT_TRUE(gNaoAtualizaSaldo.isEmpty());
    EXPECT_EQ(amountOf(entry(due), u"CTR_ACRESCIMO"_s), Currency());
}

TEST_F(LateCharges, TheWalkInClientAndEntriesOfAnUnknownCompanyAreNeverCharged) {
    setRates(0, "2", "1", "P");
    const int walkIn = addEntry({2025, 1, 1}, "100,00", "0", {}, 1);
    EXPECT_FALSE(chargeOnOpening(*db, 1, true, {2026, 3, 5}, false));
    EXPECT_EQ(amountOf(entry(walkIn), u"CTR_ACRESCIMO"_s), Currency());

    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito) "
        "values (9, 1, :cli, '2025-01-01', 100)"_s,
        {{u"cli"_s, client}});
    EXPECT_FALSE(chargeOnOpening(*db, client, true, {2026, 3, 5}, false));
    EXPECT_FALSE(chargeOnOpening(*db, client, false, {2026, 3, 5}, false));
}

TEST_F(LateCharges, APartPaymentKeepsOneChargeEntryPerDueDateAndChargeEntriesAreNeverSurcharged) {
    const int due = addEntry({2026, 3, 1}, "100,00");
    setRates(0, "0", "1", "S");
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 6}, false));
    ASSERT_EQ(chargeEntries(), 1);

    // 40,00 of the instalment paid: its rest becomes the due date's last entry.
    const PaymentDetails payment{1, {2026, 3, 6}, u"ANA"_s, {7, 1, QDateTime(QDate(2026, 3, 6), QTime())}, 1};
    ReceivableWriteOff(*db, client, payment, u"01"_s, {}).spread(money("40,00"), {1, due});

    // A day later the one charge entry is charged on the 60,00 still owed.
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 7}, false));
    ASSERT_EQ(chargeEntries(), 1);
    const auto charge = [&] {
        return db->value(u"select ctr_debito from receber where ctr_tipo = 1 and cli_codigo = :cli"_s,
                         {{u"cli"_s, client}});
    };
    EXPECT_EQ(charge().value<Currency>(), money("3,60"));

    // Surcharges charge the instalments only: the charge entry is lateness
    // already charged.
    setRates(0, "0", "1", "P");
    EXPECT_TRUE(applySurcharges(*db, client, {2026, 3, 7}, false));
    EXPECT_EQ(charge().value<Currency>(), money("3,60"));
}

}  // namespace
