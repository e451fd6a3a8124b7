/*
 * Covers the arithmetic and decisions around paying a sale: tolerance, change, discounts, billing
 * dates, credit checks and the receivable rows that follow. The rules are called with plain
 * values, and today's date is passed in, so results do not depend on the day the tests run. Where
 * a test changes one struct step by step, the changes add up, so the order of its lines matters.
 */
#include "platform/testing/amounts.h"
#include "sales/counter/paymentrules.h"
#include "sales/counter/receivablemapping.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PaymentRules, ToleranceRealPartAndChange) {
    EXPECT_TRUE(paymentComplete(cents(9997), cents(10000)));
    // Against 100,00 a gap of 0,04 is let through and one of 0,05 is not.
    EXPECT_FALSE(paymentComplete(cents(9995), cents(10000)));
    EXPECT_TRUE(paymentComplete(cents(9996), cents(10000)));
    // Money handed over counts only up to what is due; the rest is change, and too little gives no
    // change rather than a negative one.
    EXPECT_EQ(paymentReal(cents(5000), cents(3000)), cents(3000));
    EXPECT_EQ(paymentReal(cents(2000), cents(3000)), cents(2000));
    EXPECT_EQ(changeFor(cents(5000), cents(3000)), cents(2000));
    EXPECT_EQ(changeFor(cents(130000), cents(123456)), cents(6544));
    EXPECT_EQ(changeFor(cents(1000), cents(3000)), Currency());
}

TEST(PaymentRules, DiscountOnTheTotal) {
    // FPG_ARREDONDA: 10 % of 10,35 on two items is raised to leave 9,00.
    PercentDiscount rounded{cents(1035), Currency(10), 2, Currency(1), true};
    const Currency discount = discountFromPercent(rounded).rounded(2);
    // The plain 10 % is 1,035 and would leave 9,315; raising it to 1,35 leaves a whole 9,00.
    EXPECT_EQ(discount, cents(135));
    EXPECT_EQ(cents(1035) - discount, Currency(9));
    // A single item of quantity 1 is never rounded.
    EXPECT_EQ(discountFromPercent({cents(1035), Currency(10), 1, Currency(1), true}).rounded(2), cents(104));
    // With the rounding flag off, 1,035 just goes to cents as 1,04.
    EXPECT_EQ(discountFromPercent({cents(1035), Currency(10), 2, Currency(1), false}).rounded(2), cents(104));

    EXPECT_TRUE(discountNeedsSupervisor(Currency(10), cents(100), cents(1000), Currency(5), Currency()));
    // A limit of zero means no limit, and a discount equal to the limit still passes, as the next
    // line shows.
    EXPECT_FALSE(discountNeedsSupervisor(Currency(10), cents(100), cents(1000), Currency(), Currency()));
    EXPECT_FALSE(discountNeedsSupervisor(Currency(5), cents(50), cents(1000), Currency(5), Currency()));
    // The last argument alone makes even 1 % need a supervisor, but a sale without discount is let
    // through.
    EXPECT_TRUE(discountNeedsSupervisor(Currency(1), cents(10), cents(1000), Currency(), Currency(20)));
    EXPECT_FALSE(discountNeedsSupervisor(Currency(), Currency(), cents(1000), Currency(), Currency(20)));

    EXPECT_EQ(cashPriceDiscount(Currency(200), Currency(180)), Currency(10));
    EXPECT_EQ(cashPriceDiscount(Currency(3), Currency(2)), cents(3333));
    // A cash price above the normal one, or either price missing, gives no discount instead of a
    // negative or undefined percentage.
    EXPECT_EQ(cashPriceDiscount(Currency(100), Currency(120)), Currency());
    EXPECT_EQ(cashPriceDiscount(Currency(), Currency(5)), Currency());
    EXPECT_EQ(cashPriceDiscount(Currency(5), Currency()), Currency());
}

TEST(PaymentRules, ObservationsAndBillingDates) {
    const QString message = u"0123456789012345678901234567890123456789ABCDEF"_s;
    // The message of 46 characters is cut at 40, the blank line separates it from the text split
    // at its line breaks, and the empty second argument adds no line.
    EXPECT_EQ(saleObservations(u"A"_s, {}, true, message, u"L1\r\nL2"_s),
              (QStringList{u"A"_s, message.left(40), u"ABCDEF"_s, u" "_s, u"L1"_s, u"L2"_s}));
    EXPECT_EQ(saleObservations({}, {}, false, message, {}), QStringList());

    const QDate today(2027, 4, 20);
    // The new date falls in the month after today's and keeps its day: with today 20 April, 31
    // March becomes 31 May, not 30 April.
    EXPECT_EQ(billingDateAfterPayment(QDate(2027, 4, 10), today), QDate(2027, 5, 10));
    EXPECT_EQ(billingDateAfterPayment(QDate(2027, 3, 31), today), QDate(2027, 5, 31));
    // The month decides, not the day: 31 January is still ahead of 5 January but moves on, to the
    // last day of February.
    EXPECT_EQ(billingDateAfterPayment(QDate(2027, 1, 31), QDate(2027, 1, 5)), QDate(2027, 2, 28));
    EXPECT_EQ(billingDateAfterPayment(QDate(2027, 6, 10), today), std::nullopt);
    EXPECT_EQ(billingDateAfterPayment(QDate(1999, 6, 10), today), std::nullopt);
    // The instalment rule lands a month earlier, in today's own month.
    EXPECT_EQ(billingDateOnInstalments(QDate(2027, 3, 10), today), QDate(2027, 4, 10));
}

TEST(PaymentRules, CreditChecksOfASaleOnAccount) {
    const QDate today(2027, 4, 20);
    CreditStanding blocked{.code = 5, .blocked = true, .libera = 0};
    EXPECT_TRUE(checkCredit(blocked, Currency(10), {}, u"S"_s, 18000, today).blocked);
    blocked.libera = 1;  // released, whatever the date says
    const CreditCheck released = checkCredit(blocked, Currency(10), {}, u"S"_s, 18000, today);
    EXPECT_FALSE(released.blocked);

    CreditStanding limited{
        .code = 5, .libera = 1, .liberacao = today.addDays(-1), .limite = Currency(100), .saldo = Currency(80)};
    // The release ended yesterday, so the limit applies again: 80 owed + 30 now is 110, over 100.
    const CreditCheck refused = checkCredit(limited, Currency(30), {}, u"S"_s, 18000, today);
    EXPECT_TRUE(refused.endRelease);
    EXPECT_TRUE(refused.overLimit);
    EXPECT_FALSE(checkCredit(limited, Currency(30), {}, u"N"_s, 18000, today).overLimit);
    // The third argument comes off the sum: 80 + 30 - 20 = 90 fits the limit.
    EXPECT_FALSE(checkCredit(limited, Currency(30), Currency(20), u"S"_s, 18000, today).overLimit);
    // A release still holds on its last day, and lifts the limit.
    limited.liberacao = today;
    EXPECT_FALSE(checkCredit(limited, Currency(30), {}, u"S"_s, 18000, today).overLimit);

    CreditStanding late{.code = 5, .hasOverdue = true};
    EXPECT_TRUE(checkCredit(late, Currency(10), {}, u"S"_s, 30, today).overdue);
    EXPECT_FALSE(checkCredit(late, Currency(10), {}, u"S"_s, 18000, today).overdue);
    // Customer 1 is let through where customer 5 was refused.
    late.code = 1;
    EXPECT_FALSE(checkCredit(late, Currency(10), {}, u"S"_s, 30, today).overdue);
}

TEST(ReceivableMapping, RowsAndConditions) {
    const ReceivableDocument document{900, 20, QDate(2027, 4, 1), 55, 0, u"JOAO"_s, true};
    const ReceivableShift shift{7, 1, QDateTime(QDate(2027, 4, 20), QTime())};
    const QDate today(2027, 4, 20);
    // Ordem 0 is the down payment: it is written as settled although its form says N, and dated
    // with the document instead of today.
    const Params entrada = receivableRow({{0, QDate(2027, 4, 1), cents(5000), 1, u"DINHEIRO"_s}, 0, {}},
                                         {u"N"_s, u"VENDA"_s, 3}, document, shift, today);
    EXPECT_EQ(entrada[u"CTR_TITULAR"_s].toString(), u"Entrada"_s);
    EXPECT_EQ(entrada[u"CTR_CREDITO"_s].value<Currency>(), cents(5000));
    EXPECT_EQ(entrada[u"CTR_SALDO"_s].value<Currency>(), Currency());
    EXPECT_EQ(entrada[u"CTR_DATA"_s].toDateTime().date(), document.date);
    EXPECT_EQ(entrada[u"CTR_PGTO"_s].toDateTime().date(), QDate(2027, 4, 1));
    EXPECT_EQ(entrada[u"CTR_MUDAVENCFAT"_s].toString(), u"N"_s);
    // The line brings no cheque number (0), so the document's 55 fills in; the open row below
    // keeps its own 123.
    EXPECT_EQ(entrada[u"CTR_CHEQUE"_s].toInt(), 55);
    EXPECT_EQ(entrada[u"HIS_CODIGO"_s].toInt(), 55);
    EXPECT_EQ(entrada[u"CTR_LCTO"_s].toInt(), PlaceholderLcto);

    const Params open = receivableRow({{2, QDate(2027, 6, 1), cents(3000), 3, u"CREDIARIO"_s}, 123, u"ANA"_s},
                                      {u"N"_s, u"VENDA"_s, 3}, document, shift, today);
    EXPECT_EQ(open[u"CTR_TITULAR"_s].toString(), u"02"_s);
    EXPECT_EQ(open[u"CTR_CREDITO"_s].value<Currency>(), Currency());
    // An open row carries its debt as a negative balance and has no payment date.
    EXPECT_EQ(open[u"CTR_SALDO"_s].value<Currency>(), -cents(3000));
    EXPECT_TRUE(open[u"CTR_PGTO"_s].isNull());
    EXPECT_EQ(open[u"CTR_DATA"_s].toDateTime().date(), today);
    EXPECT_EQ(open[u"CTR_CHEQUE"_s].toInt(), 123);
    EXPECT_EQ(open[u"CTR_TITULAR1"_s].toString(), u"ANA"_s);
    const Params paid = receivableRow({{1, QDate(2027, 4, 20), cents(3000), 2, u"CARTAO"_s}, 0, {}}, {u"S"_s, {}, {}},
                                      document, shift, today);
    EXPECT_EQ(paid[u"CTR_PGTO"_s].toDateTime().date(), QDate(2027, 4, 20));
    EXPECT_EQ(paid[u"CTR_CREDITO"_s].value<Currency>(), cents(3000));
    // Settled at once but due next month: paid today, never on a later date.
    const Params settledAhead = receivableRow({{2, QDate(2027, 5, 20), cents(3000), 2, u"CARTAO"_s}, 0, {}},
                                              {u"S"_s, {}, {}}, document, shift, today);
    EXPECT_EQ(settledAhead[u"CTR_PGTO"_s].toDateTime().date(), today);
    EXPECT_EQ(settledAhead[u"CTR_VENCTO"_s].toDateTime().date(), QDate(2027, 5, 20));

    ReceivableConditions c{false, u"S"_s, u"N"_s, u"N"_s, 0, 20, u"S"_s};
    EXPECT_TRUE(writesReceivables(c));
    // From here one condition changes at a time: a form with C writes nothing unless it names a
    // customer of its own or, for customer 1, gravaVendasAvulsas is S.
    c.formCredito = u"C"_s;
    EXPECT_FALSE(writesReceivables(c));
    c.customer = 1;
    EXPECT_FALSE(writesReceivables(c));
    c.formCustomer = 9;
    EXPECT_TRUE(writesReceivables(c));
    c.formCustomer = 0;
    c.gravaVendasAvulsas = u"S"_s;
    EXPECT_TRUE(writesReceivables(c));
    // The last three are vetoes, each tried alone: the previous one is put back before the next,
    // so each refusal has a single cause.
    c.cfoReceber = u"N"_s;
    EXPECT_FALSE(writesReceivables(c));
    c.cfoReceber = u"S"_s;
    c.quote = true;
    EXPECT_FALSE(writesReceivables(c));
    c.quote = false;
    c.gravaRec = u"N"_s;
    EXPECT_FALSE(writesReceivables(c));
}

}  // namespace
