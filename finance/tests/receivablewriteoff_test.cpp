/*
 * Pays receivables through ReceivableWriteOff against a Firebird database and reads the rows back.
 * spread() takes an amount and works from the oldest open entry on, payPart() and payInFull() deal
 * with the current entry, paySelection() with a list of them. An entry paid in part is closed at
 * what was received, its debit lowered to match the credit, and the remainder becomes a new entry
 * with the same due date, so the sum owed stays right. The tests rely on the order of entries(),
 * where that new entry comes after the one it was split from.
 */
#include "finance/receivablewriteoff.h"
#include "finance/tests/receivablefixture.h"
#include "platform/db/databaseerror.h"

#include <stdexcept>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

class WriteOffs : public ReceivableDatabase {
protected:
    // One day after the shift's day below, so CTR_PGTO, which takes this date, and CAX_DATA, which
    // takes the shift's, cannot be mistaken for each other.
    const QDate typed{2026, 3, 20};
    PaymentDetails payment() const { return {3, typed, u"ANA"_s, {7, 2, QDateTime(QDate(2026, 3, 19), QTime())}, 4}; }
    ReceivableWriteOff writeOff() { return {*db, client, payment(), u"01"_s, {}}; }
    // Credit comes before debit here, the reverse of addEntry(). The 7, 2 and 3 are those of
    // payment(), so this fits only rows written by a write-off.
    static void expectPaid(const Params& row, const char* credit, const char* debit, QDate on) {
        EXPECT_EQ(amountOf(row, u"CTR_CREDITO"_s), money(credit));
        EXPECT_EQ(amountOf(row, u"CTR_DEBITO"_s), money(debit));
        EXPECT_EQ(dateOf(row, u"CTR_PGTO"_s), on);
        EXPECT_EQ(row.value(u"CAX_CODIGO"_s).toInt(), 7);
        EXPECT_EQ(row.value(u"CAX_TURNO"_s).toInt(), 2);
        EXPECT_EQ(row.value(u"FPG_CODIGO"_s).toInt(), 3);
    }
};

TEST_F(WriteOffs, AnAmountIsSpreadFromTheOldestAndTheRestOfTheLastGoesToANewEntry) {
    const int paidBefore = addEntry({2025, 12, 10}, "80,00", "80,00", {2025, 12, 10});
    const int january = addEntry({2026, 1, 10}, "100,00");
    const int february = addEntry({2026, 2, 10}, "100,00");
    // The start entry is already paid and is passed over. January takes 100 of the 150, February
    // the other 50: its debit falls to 50 and a new entry carries the 50 not paid.
    const SpreadResult result = writeOff().spread(money("150,00"), {1, paidBefore});

    EXPECT_EQ(result.settled, money("150,00"));
    EXPECT_EQ(result.firstEntry.toInt(), january);
    expectPaid(entry(january), "100,00", "100,00", typed);
    EXPECT_EQ(entry(january).value(u"CTR_OBSV"_s).toString(), u"VENDA - ANA"_s);
    expectPaid(entry(february), "50,00", "50,00", typed);
    // Each stamped, as a payment in full is, with the shift's day and the terminal that took it.
    for (int paid : {january, february}) {
        EXPECT_EQ(dateOf(entry(paid), u"CAX_DATA"_s), QDate(2026, 3, 19));
        EXPECT_EQ(entry(paid).value(u"CTR_TERM"_s).toInt(), 4);
    }
    const QList<Params> all = entries();
    ASSERT_EQ(all.size(), 4);
    const Params& rest = all.back();
    EXPECT_NE(rest.value(u"CTR_LCTO"_s).toInt(), february);
    EXPECT_EQ(amountOf(rest, u"CTR_DEBITO"_s), money("50,00"));
    EXPECT_EQ(amountOf(rest, u"CTR_CREDITO"_s), Currency());
    EXPECT_EQ(dateOf(rest, u"CTR_VENCTO"_s), QDate(2026, 2, 10));
    EXPECT_TRUE(rest.value(u"CTR_PGTO"_s).isNull());
    EXPECT_EQ(rest.value(u"CTR_OBSV"_s).toString(), u"VENDA - ANA"_s);  // the operator named once
    // The balance procedure ran: nothing but the new entry is owed.
    EXPECT_EQ(amountOf(all.back(), u"CTR_SALDO"_s), money("-50,00"));
}

TEST_F(WriteOffs, ASpreadSkipsPartlyPaidInstalmentsAndKeepsMoneyAboveTheDebtAsAPaymentRow) {
    const int partly = addEntry({2026, 1, 10}, "100,00", "30,00", {2026, 1, 12});
    const int open1 = addEntry({2026, 2, 10}, "100,00");
    const int open2 = addEntry({2026, 3, 10}, "200,00");
    // The current entry is the newest, yet the older open one is paid too: 100 + 200 settle both
    // and 200 remain. The entry with 30,00 received is left alone, though 70 is still owed on it.
    const SpreadResult result = writeOff().spread(money("500,00"), {1, open2});

    EXPECT_EQ(amountOf(entry(partly), u"CTR_CREDITO"_s), money("30,00"));
    expectPaid(entry(open1), "100,00", "100,00", typed);
    expectPaid(entry(open2), "200,00", "200,00", typed);
    EXPECT_EQ(result.settled, money("500,00"));
    const QList<Params> all = entries();
    ASSERT_EQ(all.size(), 4);
    const auto payment =
        std::find_if(all.begin(), all.end(), [](const Params& row) { return amountOf(row, u"CTR_DEBITO"_s).isZero(); });
    ASSERT_NE(payment, all.end());
    expectPaid(*payment, "200,00", "0", typed);
}

TEST_F(WriteOffs, AGroupWithoutBoletoNumberIsPaidByItsOwnOpenEntries) {
    const int open = addEntry({2026, 1, 10}, "100,00");
    // This leaves -30 and the entry above -100, which makes the group's balance of -130 passed
    // below. Only 100 is settled, and the 30 is not stored as a surplus; the entry of February
    // lies outside the group's due date.
    const int partly = addEntry({2026, 1, 10}, "50,00", "20,00", {2026, 1, 5});
    const int later = addEntry({2026, 2, 10}, "100,00");
    // The group's balance counts the partly paid entry too; what is left of
    // it after the open entries is no money received.
    const SpreadResult result =
        writeOff().spread(money("-130,00"), {1, open}, DueDateGroup{QDateTime(QDate(2026, 1, 10), QTime()), {}});
    EXPECT_EQ(result.settled, money("100,00"));
    expectPaid(entry(open), "100,00", "100,00", typed);
    EXPECT_EQ(amountOf(entry(partly), u"CTR_CREDITO"_s), money("20,00"));
    EXPECT_EQ(amountOf(entry(later), u"CTR_CREDITO"_s), Currency());
    EXPECT_EQ(entries().size(), 3);
}

TEST_F(WriteOffs, PartOfTheCurrentEntryIsPaidAndTheRestIsANewEntry) {
    addEntry({2026, 1, 10}, "100,00");  // older and open: not touched
    const int current = addEntry({2026, 2, 10}, "100,00");
    // Form 5 of the sale differs from form 3 of the payment, to tell which of them the remainder
    // keeps.
    db->execute(u"update receber set fpg_codigo = 5 where ctr_lcto = :l"_s, {{u"l"_s, current}});
    // A copy with the operator's changes; the stored row has no credit until payPart() writes it.
    // The last argument is the debit before payment, from which the remainder is made: 100 - 40 =
    // 60.
    Params edited = entry(current);
    edited.insert(u"CTR_CREDITO"_s, currencyValue(money("40,00")));
    edited.insert(u"CTR_PGTO"_s, QDateTime(typed, QTime()));
    edited.insert(u"FPG_CODIGO"_s, 3);
    writeOff().payPart({1, current}, edited, money("100,00"));

    expectPaid(entry(current), "40,00", "40,00", typed);
    const QList<Params> all = entries();
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(amountOf(all[0], u"CTR_CREDITO"_s), Currency());
    const Params& rest = all[2];
    EXPECT_EQ(amountOf(rest, u"CTR_DEBITO"_s), money("60,00"));
    EXPECT_TRUE(rest.value(u"CTR_PGTO"_s).isNull());
    EXPECT_TRUE(rest.value(u"CAX_DATA"_s).isNull());
    EXPECT_EQ(rest.value(u"CAX_TURNO"_s).toInt(), 2);
    // Still owed in the form the entry was sold in.
    EXPECT_EQ(rest.value(u"FPG_CODIGO"_s).toInt(), 5);
}

// A part paid at zero or below is no money received: refused, and the entry
// stays as it was, neither closed with nothing paid nor with a remainder
// owing more than it did.
TEST_F(WriteOffs, APartPaidAtZeroOrBelowIsRefusedAndWritesNothing) {
    const int current = addEntry({2026, 2, 10}, "100,00");
    const std::pair<const char*, QString> cases[] = {{"-20,00", u"O valor em Crédito não pode ser negativo."_s},
                                                     {"0,00", u"Informe o valor em Crédito."_s},
                                                     {"0,004", u"Informe o valor em Crédito."_s}};  // stored 0,00
    for (const auto& [credit, message] : cases) {
        Params edited = entry(current);
        edited.insert(u"CTR_CREDITO"_s, currencyValue(money(credit)));
        edited.insert(u"CTR_PGTO"_s, QDateTime(typed, QTime()));
        // Caught by hand because the message is checked too, not just the type; the failure line
        // is reached only if nothing was thrown.
        try {
            writeOff().payPart({1, current}, edited, money("100,00"));
            ADD_FAILURE() << "a part of " << credit << " was paid";
        } catch (const std::invalid_argument& refused) {
            EXPECT_EQ(QString::fromUtf8(refused.what()), message);
        }
        // One entry means no remainder was written; for -20,00 it would have been 100 + 20 = 120.
        ASSERT_EQ(entries().size(), 1) << credit;
        EXPECT_EQ(amountOf(entry(current), u"CTR_DEBITO"_s), money("100,00"));
        EXPECT_EQ(amountOf(entry(current), u"CTR_CREDITO"_s), Currency());
        EXPECT_TRUE(entry(current).value(u"CTR_PGTO"_s).isNull());
    }
}

TEST_F(WriteOffs, WithAnUnknownCompanyTheRestAndTheMoneyAboveTheDebtStayInTheEntrysCompany) {
    const int partly = addEntry({2026, 1, 10}, "100,00");
    const int spread = addEntry({2026, 2, 10}, "100,00");
    // Company 09 is not known, so both calls have to fall back on the company of the entry they
    // are given.
    ReceivableWriteOff unknownCompany(*db, client, payment(), u"09"_s, {});
    Params edited = entry(partly);
    edited.insert(u"CTR_CREDITO"_s, currencyValue(money("40,00")));
    unknownCompany.payPart({1, partly}, edited, money("100,00"));
    // The first call leaves 60 owed from January. The 250 pay that 60 and the 100 of February, and
    // 90 remain. Debits are then 40 + 60 + 100 = 200, credits those plus 90 = 290.
    unknownCompany.spread(money("250,00"), {1, spread});

    const ResultSet rows = db->query(
        u"select emp_codigo, sum(ctr_debito), sum(ctr_credito) from receber where cli_codigo = :cli "
        "group by emp_codigo"_s,
        {{u"cli"_s, client}});
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][0].toInt(), 1);
    // The 60,00 left of the first was there for the spread to pay, and the
    // 90,00 above every debt stays as a payment.
    EXPECT_EQ(amountOf(rows.rows[0][1]), money("200,00"));
    EXPECT_EQ(amountOf(rows.rows[0][2]), money("290,00"));
    EXPECT_EQ(amountOf(entries().back(), u"CTR_SALDO"_s), money("90,00"));
}

// An entry of the second company paid in part from an account opened for
// company 1: what is left stays owed in the second company, where its sale is.
TEST_F(WriteOffs, TheRestOfAnEntryPaidInPartStaysInItsCompany) {
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL DOIS')"_s);
    const int partly = addEntry({2026, 1, 10}, "140,00");
    const int spread = addEntry({2026, 2, 10}, "100,00");
    // addEntry() writes company 1 only, so the rows are moved afterwards; from here they are
    // loaded with loadReceivable(), as entry() looks in company 1.
    db->execute(u"update receber set emp_codigo = 2"_s);
    Params edited = loadReceivable(*db, 2, partly);
    edited.insert(u"CTR_CREDITO"_s, currencyValue(money("40,00")));
    writeOff().payPart({2, partly}, edited, money("140,00"));
    writeOff().spread(money("130,00"), {2, spread});

    const ResultSet open = db->query(
        u"select emp_codigo, ctr_debito from receber where cli_codigo = :cli and coalesce(ctr_credito, 0) = 0 "
        "order by ctr_vencto"_s,
        {{u"cli"_s, client}});
    ASSERT_EQ(open.rows.size(), 1);  // 130,00 paid the 100,00 left of the first and 30,00 of the second
    EXPECT_EQ(open.rows[0][0].toInt(), 2);
    EXPECT_EQ(amountOf(open.rows[0][1]), money("70,00"));
    EXPECT_EQ(db->value(u"select count(*) from receber where emp_codigo <> 2"_s).toInt(), 0);
}

TEST_F(WriteOffs, AnExactAmountPaysTheEntryOnTheTypedDateInTheShift) {
    const int current = addEntry({2026, 2, 10}, "100,00");
    writeOff().payInFull({1, current});
    const Params row = entry(current);
    expectPaid(row, "100,00", "100,00", typed);
    EXPECT_EQ(dateOf(row, u"CAX_DATA"_s), QDate(2026, 3, 19));
    EXPECT_EQ(row.value(u"CTR_TERM"_s).toInt(), 4);
}

// Each marked instalment paid names the cashier, as every write-off does.
TEST_F(WriteOffs, TheMarkedInstalmentsArePaidAndUnmarked) {
    const int a = addEntry({2026, 1, 10}, "100,00");
    const int b = addEntry({2026, 2, 10}, "200,00");
    const int untouched = addEntry({2026, 3, 10}, "50,00");
    // The marks are set by hand here, and the keys are passed as well; after payment the mark must
    // read N.
    db->execute(u"update receber set selecionado = 'S' where ctr_lcto in (:a, :b)"_s, {{u"a"_s, a}, {u"b"_s, b}});
    writeOff().paySelection({a, b});
    for (int lcto : {a, b}) {
        const Params row = entry(lcto);
        EXPECT_EQ(amountOf(row, u"CTR_CREDITO"_s), amountOf(row, u"CTR_DEBITO"_s));
        EXPECT_EQ(row.value(u"SELECIONADO"_s).toString(), u"N"_s);
        EXPECT_EQ(row.value(u"CTR_OBSV"_s).toString(), u"VENDA - ANA"_s);
        EXPECT_EQ(row.value(u"CAX_TURNO"_s).toInt(), 2);
    }
    EXPECT_EQ(amountOf(entry(untouched), u"CTR_CREDITO"_s), Currency());
}

// Another terminal paid one of the marked instalments meanwhile: nothing is
// written, and the paid one is answered.
TEST_F(WriteOffs, ASelectionHoldingAPaidInstalmentWritesNothing) {
    // The open entry comes first in the list, so paying one by one would already have written it
    // when the paid one is met.
    const int open = addEntry({2026, 1, 10}, "100,00");
    const int paid = addEntry({2026, 2, 10}, "200,00");
    db->execute(u"update receber set ctr_credito = ctr_debito, ctr_pgto = '2026-02-01' where ctr_lcto = :l"_s,
                {{u"l"_s, paid}});
    const Params before = entry(paid);
    // The date answered is the due date of the paid instalment, 10 February, not the day it was
    // paid, 1 February.
    EXPECT_EQ(writeOff().paySelection({open, paid}), QDate(2026, 2, 10));
    EXPECT_EQ(amountOf(entry(open), u"CTR_CREDITO"_s), Currency());
    EXPECT_EQ(entry(paid), before);
}

TEST_F(WriteOffs, AFailureHalfWayLeavesEveryEntryAsItWas) {
    const int january = addEntry({2026, 1, 10}, "100,00");
    const int february = addEntry({2026, 2, 10}, "100,00");
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    // The trigger fails on February alone, by which time January has been updated in the same
    // spread, so its credit must be rolled back. The number is joined into the text because a
    // trigger definition takes no parameters.
    db->executeDirect(
        u"create trigger TRG_TEST for receber before update as begin "
        "if (new.ctr_lcto = "_s +
        QString::number(february) + u") then exception E_TEST; end"_s);
    EXPECT_THROW(writeOff().spread(money("150,00"), {1, january}), DatabaseError);
    EXPECT_EQ(amountOf(entry(january), u"CTR_CREDITO"_s), Currency());
    EXPECT_EQ(entries().size(), 2);
}

TEST_F(WriteOffs, RemaindersWrittenFromTwoTerminalsGetTheirOwnNumbers) {
    const int a = addEntry({2026, 1, 10}, "100,00");
    const int b = addEntry({2026, 1, 10}, "100,00", "0", {}, 11);
    // Each thread works on a connection of its own, as two terminals would.
    auto other = database.connect();
    ReceivableWriteOff first(*db, client, payment(), u"01"_s, {});
    ReceivableWriteOff second(*other, 11, payment(), u"01"_s, {});
    std::thread t([&] { second.spread(money("30,00"), {1, b}); });
    first.spread(money("30,00"), {1, a});
    // Joined before any row is read, or the other remainder might not be written yet.
    t.join();
    const QList<Params> rows = entries();
    const QList<Params> others = entries(11);
    ASSERT_EQ(rows.size(), 2);
    ASSERT_EQ(others.size(), 2);
    // Both accounts hold the part paid, 30,00, and then the remainder of 70,00; the numbers
    // compared are those of the remainders.
    EXPECT_NE(rows[1].value(u"CTR_LCTO"_s), others[1].value(u"CTR_LCTO"_s));
}

}  // namespace
