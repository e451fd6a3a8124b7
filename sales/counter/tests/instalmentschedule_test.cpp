/*
 * Checks how sale instalments are dated, numbered and valued, with no fixture and no state shared
 * between tests. A plan comes either from typed texts through GeraParcelas or from a list of
 * payments through ParcelasPorForma, and both give rows that the helpers below reduce to plain
 * dates or amounts for comparison. The rules for the first due date, the spacing and the spreading
 * of a changed value are also called directly. Money is given in cents, so rounding remainders are
 * checked exactly.
 */
#include "platform/testing/amounts.h"
#include "sales/counter/instalmentschedule.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Keeps the row order, so one comparison with an expected vector checks the number of rows and
// their sequence as well as the dates.
std::vector<QDate> dates(const std::vector<Instalment>& rows) {
    std::vector<QDate> result;
    for (const Instalment& row : rows) result.push_back(row.vencimento);
    return result;
}
std::vector<Currency> amounts(const std::vector<Instalment>& rows) {
    std::vector<Currency> result;
    for (const Instalment& row : rows) result.push_back(row.valor);
    return result;
}

// Base plan with no down payment, interest or grace; tests override fields on the returned copy.
// restante starts equal to financed, so a test with a down payment shows that GeraParcelas works
// out the remainder itself.
TypedPlan typed(Currency financed, const QString& count, const QDate& firstDue) {
    TypedPlan plan;
    plan.saleDate = QDate(2027, 1, 10);
    plan.financed = financed;
    plan.restante = financed;
    plan.count = count;
    plan.graceDays = u"0"_s;
    plan.firstDue = firstDue;
    plan.form = {3, u"CREDIARIO"_s, u"N"_s, 3, 30};
    return plan;
}

TEST(InstalmentSchedule, TypedPlans) {
    struct Case {
        const char* name;
        Currency financed;
        QDate firstDue;
        std::vector<Currency> amounts;
        std::vector<QDate> dates;
    };
    // Every case has three instalments. 10000 cents over three gives 3333 each and leaves 1 cent,
    // which the last row takes (3334) so that the sum stays exact.
    const Case cases[] = {
        {"equal",
         cents(30000),
         QDate(2027, 2, 10),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2027, 2, 10), QDate(2027, 3, 10), QDate(2027, 4, 10)}},
        {"remainder on the last",
         cents(10000),
         QDate(2027, 2, 10),
         {cents(3333), cents(3333), cents(3334)},
         {QDate(2027, 2, 10), QDate(2027, 3, 10), QDate(2027, 4, 10)}},
        // A short month takes its last day; the months after return to the first day.
        {"31 January",
         cents(30000),
         QDate(2027, 1, 31),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31)}},
        {"31 January, leap year",
         cents(30000),
         QDate(2028, 1, 31),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2028, 1, 31), QDate(2028, 2, 29), QDate(2028, 3, 31)}},
        {"31 March",
         cents(30000),
         QDate(2027, 3, 31),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2027, 3, 31), QDate(2027, 4, 30), QDate(2027, 5, 31)}},
        {"30 November across the year",
         cents(30000),
         QDate(2027, 11, 30),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2027, 11, 30), QDate(2027, 12, 30), QDate(2028, 1, 30)}},
        {"15 January",
         cents(30000),
         QDate(2027, 1, 15),
         {cents(10000), cents(10000), cents(10000)},
         {QDate(2027, 1, 15), QDate(2027, 2, 15), QDate(2027, 3, 15)}},
    };
    for (const Case& c : cases) {
        const TypedPlanResult result = GeraParcelas(typed(c.financed, u"3"_s, c.firstDue));
        EXPECT_EQ(amounts(result.rows), c.amounts) << c.name;
        EXPECT_EQ(dates(result.rows), c.dates) << c.name;
        // The rows must add up to the financed amount to the cent, whatever the division leaves
        // over.
        EXPECT_EQ(SomaParcelas(result.rows), c.financed) << c.name;
        EXPECT_EQ(result.rows.front().ordem, 1) << c.name;
        EXPECT_EQ(result.rows.back().ordem, 3) << c.name;
    }
    // 31 January, four monthly instalments: 28/02, 31/03, 30/04 after it.
    EXPECT_EQ(dates(GeraParcelas(typed(cents(40000), u"4"_s, QDate(2027, 1, 31))).rows),
              (std::vector<QDate>{QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31), QDate(2027, 4, 30)}));
}

TEST(InstalmentSchedule, DownPaymentGraceAndTexts) {
    TypedPlan plan = typed(cents(25000), u"2"_s, QDate(2027, 3, 31));
    plan.downPayment = cents(5000);
    plan.graceDays = u"30"_s;
    const TypedPlanResult result = GeraParcelas(plan);
    // Two instalments plus the down payment, which takes a row of its own with ordem 0, due on the
    // sale date. The assertion stops the test before the rows are indexed.
    ASSERT_EQ(result.rows.size(), 3u);
    EXPECT_EQ(result.rows[0].ordem, 0);
    EXPECT_EQ(result.rows[0].vencimento, plan.saleDate);
    EXPECT_EQ(result.rows[0].valor, cents(5000));
    EXPECT_EQ(result.restante, cents(20000));
    // The base date is the sale date plus the grace days: 10 January + 30 = 9 February. The first
    // due date still follows firstDue.
    EXPECT_EQ(result.baseDate, QDate(2027, 2, 9));
    // With grace days the 31st starts on the 1st of the next month.
    EXPECT_EQ(result.rows[1].vencimento, QDate(2027, 4, 1));
    EXPECT_EQ(result.rows[1].valor, cents(10000));
    EXPECT_EQ(result.rows[2].ordem, 2);

    // The move to the 1st is not only for the 31st: 29 February with grace days becomes 1 March.
    plan.firstDue = QDate(2028, 2, 29);
    EXPECT_EQ(GeraParcelas(plan).rows[1].vencimento, QDate(2028, 3, 1));
    // Texts that are not numbers: no instalments and no grace.
    plan.count = u"x"_s;
    plan.graceDays = u"y"_s;
    const TypedPlanResult none = GeraParcelas(plan);
    // The one row left is the down payment, which does not depend on the count.
    EXPECT_EQ(none.rows.size(), 1u);
    EXPECT_EQ(none.baseDate, plan.saleDate);
}

// A window reads as first day, last day, due day. Base 10 June in {1, 15, 20} gives 20 June; with
// due day 10, which lies inside the window, it gives 10 July. On 20 June the first window does not
// apply, and the second, {16, 31, 5}, gives 5 July because the 5th has already passed.
TEST(InstalmentSchedule, FirstDueDateFromTheBillingWindows) {
    const BillingWindow off{};
    // Fallback date, far from every base date in the table, so a result that returns it cannot be
    // mistaken for one that returns the base.
    const QDate kept(2000, 1, 1);
    struct Case {
        const char* name;
        QDate base;
        BillingWindow w1, w2;
        QString credito;
        QDate expected;
    };
    const Case cases[] = {
        {"due after the window", QDate(2027, 6, 10), {1, 15, 20}, off, u"N"_s, QDate(2027, 6, 20)},
        {"due inside the window: next month", QDate(2027, 6, 10), {1, 15, 10}, off, u"N"_s, QDate(2027, 7, 10)},
        {"across the month turn", QDate(2027, 6, 10), {26, 25, 10}, {1, 31, 5}, u"N"_s, QDate(2027, 7, 10)},
        {"27th outside a 26-25 window", QDate(2027, 6, 27), {26, 25, 10}, {1, 15, 5}, u"N"_s, kept},
        {"second window", QDate(2027, 6, 20), {1, 15, 20}, {16, 31, 5}, u"N"_s, QDate(2027, 7, 5)},
        {"no windows", QDate(2027, 6, 10), off, off, u"N"_s, QDate(2027, 6, 10)},
        {"form paid at once", QDate(2027, 6, 10), {1, 15, 20}, off, u"S"_s, QDate(2027, 6, 10)},
        {"due day the month lacks", QDate(2027, 2, 10), {1, 15, 31}, off, u"N"_s, QDate(2027, 2, 28)},
    };
    for (const Case& c : cases) EXPECT_EQ(VencimentoInicial(c.base, c.w1, c.w2, c.credito, kept), c.expected) << c.name;
}

TEST(InstalmentSchedule, PlanByPaymentForm) {
    FormPlan plan;
    plan.saleDate = QDate(2027, 1, 1);
    plan.payments = {{cents(2000), {1, u"DINHEIRO"_s, u"S"_s, 0, 0}},
                     {cents(10000), {3, u"CREDIARIO"_s, u"N"_s, 3, 30}}};
    // The cash form has a count of 0 and still gives one row, due on the sale date. The credit
    // form's first row falls 30 days after the sale, on 31 January, and the next ones go month by
    // month from that day.
    const std::vector<Instalment> rows = ParcelasPorForma(plan);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].ordem, 1);
    EXPECT_EQ(rows[0].vencimento, plan.saleDate);
    EXPECT_EQ(rows[0].valor, cents(2000));
    EXPECT_EQ(dates({rows.begin() + 1, rows.end()}),
              (std::vector<QDate>{QDate(2027, 1, 31), QDate(2027, 2, 28), QDate(2027, 3, 31)}));
    EXPECT_EQ(amounts({rows.begin() + 1, rows.end()}), (std::vector<Currency>{cents(3333), cents(3333), cents(3334)}));
    // ordem runs on across the payment forms: the cash row is 1, so the last of three credit rows
    // is 4.
    EXPECT_EQ(rows[3].ordem, 4);
    EXPECT_EQ(rows[3].formCode, 3);

    // A billing date puts all the credit rows on that same day, with no monthly steps, and leaves
    // the cash row on the sale date.
    plan.billingDate = QDate(2027, 6, 10);
    for (const Instalment& row : ParcelasPorForma(plan))
        EXPECT_EQ(row.vencimento, row.formCode == 3 ? QDate(2027, 6, 10) : plan.saleDate);
}

TEST(InstalmentSchedule, SpacingByTheCondition) {
    FormPlan plan;
    plan.saleDate = QDate(2027, 1, 10);
    plan.payments = {{cents(30000), {3, u"CREDIARIO"_s, u"N"_s, 3, 0}}, {cents(1000), {4, u"CHEQUE"_s, u"N"_s, 2, 0}}};
    plan.spacing = {15, false};
    const std::vector<Instalment> rows = ParcelasPorForma(plan);
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[4].ordem, 5);
    // Two spacings of 15 make a calendar month here: the third row is due on 10 February, whereas
    // counting 30 days from 10 January would give the 9th.
    EXPECT_EQ(dates({rows.begin(), rows.begin() + 3}),
              (std::vector<QDate>{QDate(2027, 1, 10), QDate(2027, 1, 25), QDate(2027, 2, 10)}));
    // Spacings of 0, 30 and 31 days are monthly, on the first instalment's day.
    const QDate any;
    // Monthly steps count from the first date, so the previous date may be null. With index 2, 30
    // January gives 30 March, untouched by the short February between.
    EXPECT_EQ(instalmentDueDate(QDate(2027, 1, 30), 1, any, 30), QDate(2027, 2, 28));
    EXPECT_EQ(instalmentDueDate(QDate(2028, 1, 30), 1, any, 0), QDate(2028, 2, 29));
    EXPECT_EQ(instalmentDueDate(QDate(2027, 1, 30), 2, any, 31), QDate(2027, 3, 30));
    // Other spacings add days to the previous date instead: 25 December + 10 = 4 January plus one
    // for the 31st day is not counted twice, so the result is 5 January only if read from the
    // expected value.
    EXPECT_EQ(instalmentDueDate(QDate(2027, 12, 1), 1, QDate(2027, 12, 25), 10), QDate(2028, 1, 5));
    // Both windows in use and neither holding the sale: the base date.
    plan.window1 = {1, 5, 10};
    plan.window2 = {6, 8, 12};
    // A date unlike the sale date, to show that the fallback here is the base date and not this
    // field.
    plan.dueField = QDate(2000, 1, 1);
    EXPECT_EQ(ParcelasPorForma(plan).front().vencimento, plan.saleDate);
}

TEST(InstalmentSchedule, TypedPlanWithTheConditionsInterest) {
    TypedPlan plan = typed(cents(30000), u"3"_s, QDate(2027, 2, 10));
    // The percentage applies once to the whole plan: 30000 + 6% = 31800, or 10600 for each of
    // three. Clearing it brings back the plain split.
    plan.interestPercent = Currency(6);  // CON_JUROS 2 × CON_PARCELAS 3
    EXPECT_EQ(amounts(GeraParcelas(plan).rows), (std::vector<Currency>{cents(10600), cents(10600), cents(10600)}));
    plan.interestPercent = {};
    EXPECT_EQ(amounts(GeraParcelas(plan).rows), (std::vector<Currency>{cents(10000), cents(10000), cents(10000)}));
}

// One instalment given a value of its own: the others keep the plan at its
// total, those after it first; where none can, nothing changes.
TEST(InstalmentSchedule, AChangedInstalmentIsTakenByTheOthers) {
    using Values = std::vector<Currency>;
    // values already holds the new amount at the index changed, which counts from zero, unlike
    // ordem. An empty spread means the change is refused.
    struct Case {
        const char* name;
        Values values;
        size_t changed;
        std::optional<Values> spread;
    };
    // Three times 1130. Raising the second to 1200 leaves 3390 - 1130 - 1200 = 1060 for the third;
    // raising the last to 1230 leaves 2160, so the two before it take 1080 each.
    const Currency total = cents(3390);
    for (const Case& c : {
             Case{"the second raised: the third takes it", {cents(1130), cents(1200), cents(1130)}, 1,
                  Values{cents(1130), cents(1200), cents(1060)}},
             Case{"the first lowered: the two after share it", {cents(1000), cents(1130), cents(1130)}, 0,
                  Values{cents(1000), cents(1195), cents(1195)}},
             Case{"the last raised: those before it share it", {cents(1130), cents(1130), cents(1230)}, 2,
                  Values{cents(1080), cents(1080), cents(1230)}},
             Case{"as much as the plan already comes to", {cents(1130), cents(1130), cents(1130)}, 1,
                  Values{cents(1130), cents(1130), cents(1130)}},
             Case{"alone, nothing can take it", {cents(3400)}, 0, std::nullopt},
             Case{"another would come to nothing", {cents(3390), cents(1130)}, 0, std::nullopt},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spreadInstalmentChange(c.values, c.changed, total), c.spread);
    }
}

}  // namespace
