#include "app/globals.h"
#include "finance/instalmentsplit.h"
#include "finance/latecharges.h"
#include "finance/receivablewriteoff.h"
#include "finance/tests/receivablefixture.h"

#include <tuple>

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
    ReceivableWriteOff(*db, client, payment, u"01"_s, {true, true, false, {2026, 3, 6}})
        .spread(money("40,00"), {1, due});

    // A day later the one charge entry keeps the 5,00 counted on the 100,00
    // up to the payment, and a day on the 60,00 still owed.
    EXPECT_TRUE(chargeOnOpening(*db, client, false, {2026, 3, 7}, false));
    ASSERT_EQ(chargeEntries(), 1);
    const auto charge = [&] {
        return db->value(u"select ctr_debito from receber where ctr_tipo = 1 and cli_codigo = :cli"_s,
                         {{u"cli"_s, client}});
    };
    EXPECT_EQ(charge().value<Currency>(), money("5,60"));

    // Surcharges charge the instalments only: the charge entry is lateness
    // already charged.
    setRates(0, "0", "1", "P");
    EXPECT_TRUE(applySurcharges(*db, client, {2026, 3, 7}, false));
    EXPECT_EQ(charge().value<Currency>(), money("5,60"));
}

// The shop's rates: a fine of 2 %, 0,1 % a day, 3 days of grace. Every
// figure below is worked by hand from them.
class ShopCharges : public LateCharges {
protected:
    const QDate today{2026, 12, 17};

    void shopRates(bool separate) { setRates(3, "2", "0,1", separate ? "S" : "P"); }
    static ChargeOptions options(QDate day, bool separate) { return {true, separate, false, day}; }
    void openOn(QDate day, bool separate, int forClient = client) {
        chargeOnOpening(*db, forClient, !separate, day, false);
    }
    // "Baixa Parcial" of `amount` on the instalment, on `day`.
    void payPart(int lcto, const char* amount, QDate day, bool separate, int forClient = client) {
        Params edited = entry(lcto);
        edited.insert(u"CTR_CREDITO"_s, currencyValue(money(amount)));
        edited.insert(u"CTR_PGTO"_s, QDateTime(day, QTime()));
        const PaymentDetails payment{1, day, u"ANA"_s, {7, 1, QDateTime(day, QTime())}, 1};
        ReceivableWriteOff(*db, forClient, payment, u"01"_s, options(day, separate))
            .payPart({1, lcto}, edited, amountOf(entry(lcto), u"CTR_DEBITO"_s));
    }
    // What the client owes, charges included.
    Currency owed(int forClient = client) {
        return amountOf(
            db->value(u"select sum(ctr_debito - coalesce(ctr_credito, 0)) from receber where cli_codigo = :cli"_s,
                      {{u"cli"_s, forClient}}));
    }
    // The open instalments of the client, charge entries apart, by due date.
    QList<Params> openInstalments(int forClient = client) {
        QList<Params> open;
        for (const Params& row : entries(forClient))
            if (row.value(u"CTR_TIPO"_s).toInt() != 1 && amountOf(row, u"CTR_CREDITO"_s).isZero()) open << row;
        return open;
    }
    // The debit of each charge entry, by the due date it charges.
    QList<Currency> chargeDebits(int forClient = client) {
        QList<Currency> debits;
        for (const QVariantList& row :
             db->query(u"select ctr_debito from receber where cli_codigo = :cli and ctr_tipo = 1 "
                       "order by ctr_vencto, ctr_lcto"_s,
                       {{u"cli"_s, forClient}})
                 .rows)
            debits << row[0].value<Currency>();
        return debits;
    }
};

TEST_F(ShopCharges, OnOpeningTheChargeFollowsTheDaysLateInBothVariants) {
    struct Case {
        int daysLate;
        const char* surcharge;  // "Na Parcela": limit = due + 3, fine per started month
        const char* chargeEntry;  // "No Saldo": from the due date once the grace is over, fine per whole month
    };
    // 10 days: limit 10/12, 7 days: 2,00 + 0,70; charge entry 10 days: 1,00.
    // 40 days (due 07/11): limit 10/11, a month started and one more: 4,00 +
    // 37 × 0,10; charge entry: one whole month 2,00 + 40 × 0,10.
    // 400 days (due 12/11/2025): 14 months started, 397 days; 13 whole months, 400 days.
    const Case cases[] = {{0, "0", nullptr},    {1, "0", nullptr},    {3, "0", "0,30"},       {10, "2,70", "1,00"},
                          {20, "3,70", "2,00"}, {40, "7,70", "6,00"}, {400, "67,70", "66,00"}};
    for (const bool separate : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << (separate ? "No Saldo " : "Na Parcela ") << c.daysLate << " days late");
            db->execute(u"delete from receber"_s);
            shopRates(separate);
            const int lcto = addEntry(today.addDays(-c.daysLate), "100,00");
            for (int opening = 0; opening < 2; ++opening) {  // opened twice the same day: charged once
                openOn(today, separate);
                if (separate) {
                    EXPECT_EQ(chargeDebits(),
                              c.chargeEntry ? QList<Currency>{money(c.chargeEntry)} : QList<Currency>{});
                    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), money("100,00"));
                } else {
                    EXPECT_EQ(amountOf(entry(lcto), u"CTR_ACRESCIMO"_s), money(c.surcharge));
                    EXPECT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), money("100,00") + money(c.surcharge));
                }
            }
        }
    }
}

// Money received pays the charges first, then the principal: the rest owes
// what was due less what was paid, and is charged from that day on its own
// principal, with no month fined twice.
TEST_F(ShopCharges, APartPaymentOfALateInstalmentLeavesARestOwingWhatWasDue) {
    struct Later {
        QDate day;
        const char* rest;
    };
    struct Case {
        const char* name;
        const char* debit;
        QDate due;
        QList<QDate> openedOn;  // the last is the day of the payment
        const char* shown;
        const char* paid;
        const char* paidCharges;
        const char* rest;
        QList<Later> later;
    };
    const Case cases[] = {
        // 2,70 of charges paid first, 47,30 of the principal: 52,70 left.
        // 18/12: a day on 52,70. 10/01: the second month started, 2 % of
        // 52,70 = 1,054, and 24 days since 17/12: 1,2648.
        {"late, paid the day it is charged",
         "100,00",
         {2026, 12, 7},
         {today},
         "102,70",
         "50,00",
         "2,70",
         "52,70",
         {{{2026, 12, 18}, "52,75"}, {{2027, 1, 10}, "55,02"}}},
        // 150,00 due 20/12 on 30/12: 3,00 + 7 × 0,15. The day after: 0,0540.
        {"the second customer",
         "150,00",
         {2026, 12, 20},
         {{2026, 12, 30}},
         "154,05",
         "100,00",
         "4,05",
         "54,05",
         {{{2026, 12, 31}, "54,10"}}},
        // Less than the charges: 0,70 of them stays owed beside the 100,00.
        {"paid less than the charges",
         "100,00",
         {2026, 12, 7},
         {today},
         "102,70",
         "2,00",
         "2,00",
         "100,70",
         {{{2026, 12, 18}, "100,80"}}},
        // Not late: the rest is charged from the limit like any instalment
        // (23/12), 4 days on 27/12: 1,20 + 0,24.
        {"not late yet",
         "100,00",
         {2026, 12, 20},
         {today},
         "100,00",
         "40,00",
         "0",
         "60,00",
         {{{2026, 12, 27}, "61,44"}}},
        // Charged on 17/12 and again on 20/12 (10 days: 3,00), paid then.
        {"paid on a later day than first charged",
         "100,00",
         {2026, 12, 7},
         {today, {2026, 12, 20}},
         "103,00",
         "50,00",
         "3,00",
         "53,00",
         {{{2026, 12, 21}, "53,05"}}},
    };
    int forClient = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shopRates(false);
        ++forClient;
        const int lcto = addEntry(c.due, c.debit, "0", {}, forClient);
        for (const QDate& day : c.openedOn) openOn(day, false, forClient);
        ASSERT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), money(c.shown));
        payPart(lcto, c.paid, c.openedOn.back(), false, forClient);

        const Params paid = entry(lcto);
        EXPECT_EQ(amountOf(paid, u"CTR_DEBITO"_s), money(c.paid));
        EXPECT_EQ(amountOf(paid, u"CTR_CREDITO"_s), money(c.paid));
        EXPECT_EQ(amountOf(paid, u"CTR_ACRESCIMO"_s), money(c.paidCharges));
        const QList<Params> open = openInstalments(forClient);
        ASSERT_EQ(open.size(), 1);
        const int rest = open[0].value(u"CTR_LCTO"_s).toInt();
        // Reopened the same day: the rest owes what was due less what was paid.
        openOn(c.openedOn.back(), false, forClient);
        EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), money(c.rest));
        EXPECT_EQ(owed(forClient), money(c.shown) - money(c.paid));
        for (const Later& later : c.later) {
            openOn(later.day, false, forClient);
            EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), money(later.rest)) << later.day.toString().toStdString();
        }
    }
}

TEST_F(ShopCharges, AnAmountSpreadOverLateInstalmentsPaysTheChargesOfTheLastFirst) {
    shopRates(false);
    const int november = addEntry({2026, 11, 7}, "100,00");
    const int december = addEntry({2026, 12, 7}, "100,00");
    openOn(today, false);
    ASSERT_EQ(owed(), money("210,40"));  // 107,70 + 102,70
    const PaymentDetails payment{1, today, u"ANA"_s, {7, 1, QDateTime(today, QTime())}, 1};
    ReceivableWriteOff(*db, client, payment, u"01"_s, options(today, false)).spread(money("150,00"), {1, november});
    // 42,30 of December: its 2,70 of charges and 39,60 of the principal.
    EXPECT_EQ(amountOf(entry(december), u"CTR_ACRESCIMO"_s), money("2,70"));
    ASSERT_EQ(openInstalments().size(), 1);
    const int rest = openInstalments()[0].value(u"CTR_LCTO"_s).toInt();
    EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), money("60,40"));
    openOn({2026, 12, 18}, false);
    EXPECT_EQ(amountOf(entry(rest), u"CTR_DEBITO"_s), money("60,46"));
}

// Money above every late instalment stays as a payment row: it owes nothing,
// so it carries no surcharge of the instalment it was copied from.
TEST_F(ShopCharges, MoneyAboveTheDebtIsAPaymentRowWithoutSurcharge) {
    shopRates(false);
    const int late = addEntry({2026, 12, 7}, "100,00");
    openOn(today, false);
    const PaymentDetails payment{1, today, u"ANA"_s, {7, 1, QDateTime(today, QTime())}, 1};
    ReceivableWriteOff(*db, client, payment, u"01"_s, options(today, false)).spread(money("110,00"), {1, late});
    const QList<Params> all = entries();
    ASSERT_EQ(all.size(), 2);
    EXPECT_EQ(amountOf(all[0], u"CTR_ACRESCIMO"_s), money("2,70"));
    EXPECT_EQ(amountOf(all[1], u"CTR_CREDITO"_s), money("7,30"));
    EXPECT_EQ(amountOf(all[1], u"CTR_ACRESCIMO"_s), Currency());
    EXPECT_EQ(owed(), money("-7,30"));
}

// With charge entries of their own, the charge counted on the whole
// instalment up to the payment stays; from then on it runs on what is owed.
TEST_F(ShopCharges, APartPaymentKeepsTheChargeEntryCountedUpToIt) {
    shopRates(true);
    const int lcto = addEntry({2026, 12, 7}, "100,00");
    openOn(today, true);
    ASSERT_EQ(chargeDebits(), QList<Currency>{money("1,00")});  // 10 days on 100,00
    payPart(lcto, "50,00", today, true);
    const struct {
        QDate day;
        const char* charge;
    } days[] = {{today, "1,00"},
                {{2026, 12, 18}, "1,05"},
                // 07/01: a whole month, 2 % of 50,00, and 21 days on 50,00.
                {{2027, 1, 7}, "3,05"}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day.toString().toStdString());
        openOn(d.day, true);
        EXPECT_EQ(chargeDebits(), QList<Currency>{money(d.charge)});
    }
    EXPECT_EQ(owed(), money("53,05"));
}

// Two instalments of one due date, one of them paid whole: the charge
// counted on it up to its payment stays on the due date's charge entry.
TEST_F(ShopCharges, AnInstalmentOfADueDatePaidWholeKeepsItsChargeCounted) {
    shopRates(true);
    const int first = addEntry({2026, 12, 7}, "100,00");
    addEntry({2026, 12, 7}, "100,00");
    openOn(today, true);
    ASSERT_EQ(chargeDebits(), QList<Currency>{money("2,00")});  // 10 days on 200,00
    const PaymentDetails payment{1, today, u"ANA"_s, {7, 1, QDateTime(today, QTime())}, 1};
    EXPECT_TRUE(ReceivableWriteOff(*db, client, payment, u"01"_s, options(today, true)).payInFull({1, first}));
    openOn({2026, 12, 18}, true);
    EXPECT_EQ(chargeDebits(), QList<Currency>{money("2,10")});  // and a day on the 100,00 owed
}

// F4 on a late instalment: principal and charges are divided apart, the
// parts add up to what was owed, and each is charged on its own principal
// from then on.
TEST_F(ShopCharges, ASplitLateInstalmentOwesWhatWasDueOnEveryLaterDay) {
    struct Day {
        QDate day;
        QList<const char*> parts;  // "Na Parcela": each part's debit
    };
    // 300,00 due 27/11 on 17/12: limit 30/11, 17 days: 6,00 + 5,10. Each
    // part 100,00 + 3,70. On 31/12 the first has a second month started
    // (2,00) and 14 more days (1,40); the second is a day past 30/12.
    const Day fromTheDueDate[] = {{today, {"103,70", "103,70", "103,70"}},
                                  {{2026, 12, 18}, {"103,80", "103,70", "103,70"}},
                                  {{2026, 12, 31}, {"107,10", "105,80", "103,70"}}};
    // From 17/01: no part late before 20/01; on 21/01 the first is a day late.
    const Day fromALaterDate[] = {{{2026, 12, 31}, {"103,70", "103,70", "103,70"}},
                                  {{2027, 1, 21}, {"105,80", "103,70", "103,70"}}};
    const struct {
        QDate first;
        const Day* days;
        int count;
    } splits[] = {{{2026, 11, 27}, fromTheDueDate, 3}, {{2027, 1, 17}, fromALaterDate, 2}};
    for (const auto& split : splits) {
        SCOPED_TRACE(split.first.toString().toStdString());
        db->execute(u"delete from receber"_s);
        shopRates(false);
        const int lcto = addEntry({2026, 11, 27}, "300,00");
        openOn(today, false);
        ASSERT_EQ(amountOf(entry(lcto), u"CTR_DEBITO"_s), money("311,10"));
        splitInstalments(*db, client, {{1, lcto}}, 3, split.first, options(today, false));
        for (const Params& part : entries()) EXPECT_EQ(amountOf(part, u"CTR_ACRESCIMO"_s), money("3,70"));
        for (int d = 0; d < split.count; ++d) {
            const Day& day = split.days[d];
            SCOPED_TRACE(day.day.toString().toStdString());
            openOn(day.day, false);
            const QList<Params> parts = entries();
            ASSERT_EQ(parts.size(), 3);
            Currency total;
            for (int i = 0; i < 3; ++i) {
                EXPECT_EQ(amountOf(parts[i], u"CTR_DEBITO"_s), money(day.parts[i])) << i;
                total += money(day.parts[i]);
            }
            EXPECT_EQ(owed(), total);
        }
    }
}

// "No Saldo": F4 settles the due date's charge entry up to the split. The
// charges counted stay with that due date, charged on from the split on
// what it still owes there; a part moved to another due date is charged
// from its own.
TEST_F(ShopCharges, ASplitKeepsTheChargeEntryCountedUpToItOnItsDueDate) {
    struct Day {
        QDate day;
        QList<Currency> charges;  // by the due date they charge
    };
    const struct {
        const char* name;
        QList<const char*> dueOn2711;  // the instalments; the last is split
        int parts;
        QDate first;
        QList<Day> days;
    } cases[] = {
        {"300,00 in 3 from 27/11",
         {"300,00"},
         3,
         {2026, 11, 27},
         // 20 days on 300,00. On 31/12, 27/11's: a whole month on 100,00 and
         // 14 more days; 27/12's part: 4 days on 100,00 once its grace is over.
         {{today, {money("6,00")}},
          {{2026, 12, 18}, {money("6,10")}},
          {{2026, 12, 31}, {money("9,40"), money("0,40")}}}},
        {"200,00 of 300,00 in 2 from 17/01",
         {"100,00", "200,00"},
         2,
         {2027, 1, 17},
         // On 21/01, 27/11's: a whole month and 35 more days on the 100,00
         // left there; 17/01's part: 4 days on 100,00.
         {{today, {money("6,00")}},
          {{2026, 12, 18}, {money("6,10")}},
          {{2027, 1, 21}, {money("11,50"), money("0,40")}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->execute(u"delete from receber"_s);
        shopRates(true);
        int split = 0;
        for (const char* debit : c.dueOn2711) split = addEntry({2026, 11, 27}, debit);
        openOn(today, true);
        ASSERT_EQ(chargeDebits(), QList<Currency>{money("6,00")});  // 20 days on 300,00
        splitInstalments(*db, client, {{1, split}}, c.parts, c.first, options(today, true));
        for (const Day& d : c.days) {
            SCOPED_TRACE(d.day.toString().toStdString());
            openOn(d.day, true);
            EXPECT_EQ(chargeDebits(), d.charges);
        }
    }
}

// "No Saldo": the charge entry paid (F8) is money received and stays as
// paid whenever the account is opened; what is charged after it, on the
// 100,00 still owed, goes to a new charge entry counted from its day.
TEST_F(ShopCharges, APaidChargeEntryStaysPaidAndLaterChargesGoToANewOne) {
    shopRates(true);
    addEntry({2026, 12, 7}, "100,00");
    openOn(today, true);
    ASSERT_EQ(chargeDebits(), QList<Currency>{money("1,00")});  // 10 days, no whole month
    const int charge = db->value(u"select ctr_lcto from receber where ctr_tipo = 1"_s).toInt();
    const PaymentDetails payment{1, today, u"ANA"_s, {7, 1, QDateTime(today, QTime())}, 1};
    ASSERT_TRUE(ReceivableWriteOff(*db, client, payment, u"01"_s, options(today, true)).payInFull({1, charge}));
    auto paidCharge = [&] {
        const Params row = entry(charge);
        return std::tuple(amountOf(row, u"CTR_DEBITO"_s), amountOf(row, u"CTR_CREDITO"_s), dateOf(row, u"CTR_PGTO"_s));
    };
    ASSERT_EQ(paidCharge(), std::tuple(money("1,00"), money("1,00"), today));
    const struct {
        QDate day;
        QList<Currency> charges;
        const char* owed;
    } days[] = {{today, {money("1,00")}, "100,00"},
                {{2026, 12, 18}, {money("1,00"), money("0,10")}, "100,10"},
                // A whole month from 07/12 (2,00) and 21 days after the 17/12 paid (2,10).
                {{2027, 1, 7}, {money("1,00"), money("4,10")}, "104,10"}};
    for (const auto& d : days) {
        SCOPED_TRACE(d.day.toString().toStdString());
        openOn(d.day, true);
        EXPECT_EQ(paidCharge(), std::tuple(money("1,00"), money("1,00"), today));
        EXPECT_EQ(chargeDebits(), d.charges);
        EXPECT_EQ(owed(), money(d.owed));
    }
}

}  // namespace
