/*
 * Checks how a total becomes dated instalments and how those rows reach the database. The first
 * tests cover the calculations alone: amounts, due dates, then calculatePlan, which joins both
 * with the down payment and the receipt rules. The PlanWriting tests hand its rows to the two
 * writers and read the tables back, to see what was replaced, what was left alone and what a
 * failure undoes. A renegotiation needs one step more: the debt is copied before its plan is
 * written.
 */
#include "finance/plans/instalmentplan.h"
#include "finance/plans/planwriter.h"
#include "finance/plans/renegotiation.h"
#include "finance/tests/receivablefixture.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

namespace {

QList<Currency> amounts(std::initializer_list<const char*> texts) {
    QList<Currency> list;
    for (const char* text : texts) list << money(text);
    return list;
}

TEST(InstalmentPlanTest, WholeCentsWithTheLastTakingTheRemainder) {
    // 100 / 3 is cut to 33,33 for the first two; the last takes 100 - 66,66 = 33,34, so the parts
    // add up to the total.
    EXPECT_EQ(planAmounts(money("100"), 3, {}), amounts({"33,33", "33,33", "33,34"}));
    // Simple interest on the whole amount, once per instalment: 900 × 2 % × 3 = 54, and 954 / 3 =
    // 318.
    EXPECT_EQ(planAmounts(money("900"), 3, money("2")), amounts({"318", "318", "318"}));
    EXPECT_EQ(planAmounts(money("900"), 3, {}), amounts({"300", "300", "300"}));
    // 100 in 3 at 1 %: 34,3333 each, 103,00 in all.
    EXPECT_EQ(planAmounts(money("100"), 3, money("1")), amounts({"34,33", "34,33", "34,34"}));
    // A count of 0 still gives one instalment with the whole amount, not an empty plan.
    EXPECT_EQ(planAmounts(money("50"), 0, {}), amounts({"50"}));
}

// The one monthly rule every plan takes its due dates from: the first date's
// day, or the month's last day when it has fewer, counted from the first.
TEST(InstalmentPlanTest, MonthlyDueDatesKeepTheFirstDayOrTheMonthsLast) {
    const struct {
        QDate first;
        QList<QDate> next;
    } cases[] = {
        {{2027, 1, 31}, {{2027, 2, 28}, {2027, 3, 31}, {2027, 4, 30}}},
        {{2028, 1, 31}, {{2028, 2, 29}, {2028, 3, 31}, {2028, 4, 30}}},
        {{2027, 11, 30}, {{2027, 12, 30}, {2028, 1, 30}}},
        {{2027, 1, 15}, {{2027, 2, 15}}},
        {{2027, 12, 31}, {{2028, 1, 31}, {2028, 2, 29}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first.toString(Qt::ISODate).toStdString());
        QList<QDate> next;
        // Each date is counted from c.first, not from the date before it, so 28 February is
        // followed by 31 March and not by 28 March.
        for (int month = 1; month <= c.next.size(); ++month) next << monthlyDueDate(c.first, month);
        EXPECT_EQ(next, c.next);
    }
    // A day of a month counted past December or before January.
    EXPECT_EQ(dayOfMonth(2027, 14, 31), QDate(2028, 2, 29));
    // Month 0 is December of the year before; -11 is eleven months further back.
    EXPECT_EQ(dayOfMonth(2027, 0, 31), QDate(2026, 12, 31));
    EXPECT_EQ(dayOfMonth(2027, -11, 15), QDate(2026, 1, 15));
}

TEST(InstalmentPlanTest, FebruaryStopsAtThe28thAndAMissingDayIsTheMonthsLast) {
    EXPECT_EQ(planDueDates({2026, 1, 30}, 4),
              (QList<QDate>{{2026, 1, 30}, {2026, 2, 28}, {2026, 3, 30}, {2026, 4, 30}}));
    // The list starts with the first date itself, so a count of 3 reaches two months ahead. 2028
    // is a leap year, yet February stops at the 28th here, where monthlyDueDate can give the 29th.
    EXPECT_EQ(planDueDates({2027, 12, 29}, 3), (QList<QDate>{{2027, 12, 29}, {2028, 1, 29}, {2028, 2, 28}}));
    EXPECT_EQ(planDueDates({2026, 3, 31}, 2), (QList<QDate>{{2026, 3, 31}, {2026, 4, 30}}));
}

TEST(InstalmentPlanTest, DownPaymentAndReceiptsOfTheServiceOrderPlan) {
    const QDate today(2026, 5, 10);
    PlanOwner owner{1, 77, 10, {2026, 5, 2}, 4, false, true};
    const QList<PlanRow> rows =
        calculatePlan({money("1000"), 3, money("2"), {2026, 5, 10}, money("100"), 2}, owner, today);
    // The down payment is a row of its own before the 3 instalments. It comes off before the
    // interest: 900 at 2 % in 3 is 318 each.
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].debit, money("100"));
    EXPECT_EQ(rows[0].credit, money("100"));
    EXPECT_EQ(rows[0].paid, today);
    EXPECT_EQ(rows[0].paymentForm.toInt(), 2);
    EXPECT_EQ(rows[0].balance, Currency());
    // The first instalment falls due today: received today as the down
    // payment is, with its form, though sold on the plan's.
    EXPECT_EQ(rows[1].paid, today);
    EXPECT_EQ(rows[1].credit, money("318"));
    EXPECT_EQ(rows[1].paymentForm.toInt(), 2);
    // The payment form became the down payment's 2, so the plan's own form 4 is kept as the sale
    // form. Rows still open need no such record, as checked below.
    EXPECT_EQ(rows[1].saleForm.toInt(), 4);
    EXPECT_FALSE(receivedWithoutForm(rows[1]));
    EXPECT_FALSE(rows[2].paid.isValid());
    // Open debt is a negative balance. The received first instalment does not count, which leaves
    // 2 × 318.
    EXPECT_EQ(rows[3].balance, money("-636"));
    for (const PlanRow& row : rows.mid(1)) {
        EXPECT_EQ(row.debit, money("318"));
        EXPECT_EQ(row.entryDate, QDate(2026, 5, 2));
        EXPECT_EQ(row.document, 77);
    }
    for (const PlanRow& row : rows.mid(2)) {
        EXPECT_EQ(row.paymentForm.toInt(), 4);
        EXPECT_FALSE(row.saleForm.isValid());
    }
    // Without a down payment form, what it is received with is missing.
    EXPECT_TRUE(receivedWithoutForm(calculatePlan({money("300"), 3, {}, today}, owner, today)[0]));

    // A form that credits at once: every instalment received, by today.
    owner.receivedAtOnce = true;
    // The first due date, 1 June, is after today, so these receipts come from the flag and not
    // from the date.
    for (const PlanRow& row : calculatePlan({money("300"), 3, {}, {2026, 6, 1}}, owner, today)) {
        EXPECT_EQ(row.paid, today);
        EXPECT_EQ(row.credit, money("100"));
        EXPECT_EQ(row.paymentForm.toInt(), 4);
    }
}

class PlanWriting : public ReceivableDatabase {
protected:
    void SetUp() override {
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA')"_s);
        // Longer than 20 characters on purpose, so that the cut made for opg_descricao shows.
        db->execute(u"insert into formapg (fpg_codigo, fpg_descricao) values (4, 'BOLETO BANCARIO DE COBRANCA XX')"_s);
    }
    // The first due date lies after the 10 May the tests pass as today, so no instalment is
    // received for falling due.
    QList<PlanRow> plan(QDate today) {
        return calculatePlan({money("100"), 3, {}, {2026, 6, 5}}, {1, 77, client, today, 4}, today);
    }
    int count(const QString& sql) { return db->value(sql).toInt(); }
};

TEST_F(PlanWriting, TheServiceOrderPlanReplacesTheDocumentsReceivablesAndPaymentLines) {
    const int old = addEntry({2026, 5, 1}, "100,00");
    // The document number alone ties this entry to the plan; the next entry goes without it and
    // must survive.
    db->execute(u"update receber set orc_numero = 77 where ctr_lcto = :l"_s, {{u"l"_s, old}});
    const int other = addEntry({2026, 5, 1}, "40,00");
    // Order 9 is outside the 1 to 3 the plan writes, so finding just those three later shows that
    // this line was removed.
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) "
        "values (1, 77, 4, 9, 100)"_s);
    const QDate today(2026, 5, 10);
    writeServiceOrderPlan(*db, plan(today), 5, 1, 77, today);

    const ResultSet rows = db->query(
        u"select ctr_debito, ctr_ordem, ord_numero, his_codigo, propriedade, fpg_codigo "
        "from receber where orc_numero = 77 order by ctr_ordem"_s);
    ASSERT_EQ(rows.rows.size(), 3);
    const char* debits[] = {"33,33", "33,33", "33,34"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rows.rows[i][0].value<Currency>(), money(debits[i]));
        EXPECT_EQ(rows.rows[i][1].toInt(), i + 1);
        EXPECT_EQ(rows.rows[i][2].toInt(), 5);
        EXPECT_EQ(rows.rows[i][3].toInt(), 77);
        EXPECT_EQ(rows.rows[i][4].toInt(), 0);
    }
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(other)), 1);
    const ResultSet lines =
        db->query(u"select opg_ordem, opg_valor, opg_descricao from orcapg where orc_numero = 77 order by 1"_s);
    ASSERT_EQ(lines.rows.size(), 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(lines.rows[i][0].toInt(), i + 1);
    EXPECT_EQ(lines.rows[2][1].value<Currency>(), money("33,34"));
    EXPECT_EQ(lines.rows[0][2].toString(), u"BOLETO BANCARIO DE C"_s);
    // The client's balance was recomputed over what remains: 40 of the other entry and 100 of the
    // plan, without the replaced 100.
    EXPECT_EQ(amountOf(entries().back(), u"CTR_SALDO"_s), money("-140"));
}

TEST_F(PlanWriting, AFailureHalfWayLeavesEverythingAsItWas) {
    const int old = addEntry({2026, 5, 1}, "100,00");
    db->execute(u"update receber set orc_numero = 77 where ctr_lcto = :l"_s, {{u"l"_s, old}});
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    // Refuses only the second payment line, so the write fails with part of its work already done.
    db->executeDirect(
        u"create trigger TRG_TEST for orcapg before insert as begin "
        "if (new.opg_ordem = 2) then exception E_TEST; end"_s);
    const QDate today(2026, 5, 10);
    EXPECT_THROW(writeServiceOrderPlan(*db, plan(today), 5, 1, 77, today), std::exception);
    // Together with the next check: the one row left is the old entry, so its removal and the new
    // instalments were undone as one.
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = 77"_s), 1);
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(old)), 1);
    EXPECT_EQ(count(u"select count(*) from orcapg"_s), 0);
}

TEST_F(PlanWriting, TheRenegotiationLeavesOnlyItsInstalmentsOrReplacesOneDocument) {
    const int first = addEntry({2026, 1, 10}, "500,00");
    const int second = addEntry({2026, 2, 10}, "400,00");
    db->execute(u"update receber set orc_numero = 50 where ctr_lcto = :l"_s, {{u"l"_s, second}});
    addEntry({2026, 2, 10}, "70,00", "0", {}, 11);
    // In company 2 this entry is out of reach of the first renegotiation, of document 50 in
    // company 1, and is the debt the second one replaces.
    db->execute(u"update receber set emp_codigo = 2 where ctr_lcto = :l"_s, {{u"l"_s, first}});
    const QDate today(2026, 5, 10);
    PlanOwner owner{1, 50, client, today};
    // As the renegotiation screen does, the debt is copied when it opens.
    copyForRenegotiation(*db, RenegotiationMode::Document, {1, client, 50}, today);
    writeRenegotiationPlan(*db, calculatePlan({money("400"), 2, {}, {2026, 6, 5}}, owner, today),
                           RenegotiationScope::Document, today);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and orc_numero = 50"_s), 2);
    EXPECT_EQ(count(u"select count(*) from receber where ctr_lcto = %1"_s.arg(first)), 1);

    owner.company = 2;
    copyForRenegotiation(*db, RenegotiationMode::Whole, {2, client, 0}, today);
    writeRenegotiationPlan(*db, calculatePlan({money("900"), 3, {}, {2026, 6, 5}}, owner, today),
                           RenegotiationScope::Client, today);
    const ResultSet rows = db->query(
        u"select ctr_debito, propriedade, ctr_obsv, ctr_credito, ctr_pgto "
        "from receber where cli_codigo = 10 and emp_codigo = 2"_s);
    ASSERT_EQ(rows.rows.size(), 3);
    for (const QVariantList& row : rows.rows) {
        EXPECT_EQ(row[0].value<Currency>(), money("300"));
        // Renegotiated rows carry 999 and the note RNG, where the service order plan writes 0 in
        // propriedade.
        EXPECT_EQ(row[1].toInt(), 999);
        EXPECT_EQ(row[2].toString(), u"RNG"_s);
        EXPECT_EQ(row[3].value<Currency>(), Currency());
        EXPECT_TRUE(row[4].isNull());
    }
    // The owner still names document 50, but the second pass went by client and company, so
    // company 1's two instalments stay.
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 10 and emp_codigo = 1"_s), 2);
    EXPECT_EQ(count(u"select count(*) from receber where cli_codigo = 11"_s), 1);
}

}  // namespace
