/*
 * Checks the arithmetic of a goods receipt on plain values, without a database: fiscal codes, tax
 * substitution, landed cost, quantity conversion, prices, barcodes and the log line. Nearly all
 * the functions are called with values and compared with results worked out by hand. Quantity
 * conversion is the exception: its object remembers the last result, so the order of calls matters
 * there.
 */
#include "purchasing/receiptcalc.h"
#include "purchasing/receiptlog.h"

#include <QDateTime>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

// Dereferences the parse result unchecked, so the text must be a plain number with a decimal
// point.
Currency c(const char* text) { return *Currency::parsePlain(QString::fromLatin1(text)); }

// The first digit typed does not carry over: 6102 and 1102 both give 5102. The codes ending in
// 403, 404 and 405 give 5405 with CSOSN 500, and an empty code gets the ordinary pair.
TEST(ReceiptCalculation, OutgoingCfopAndCsosn) {
    const struct {
        const char* typed;
        const char* cfop;
        const char* csosn;
    } cases[] = {{"6102", "5102", "102"}, {"1102", "5102", "102"}, {"5403", "5405", "500"},
                 {"6404", "5405", "500"}, {"5405", "5405", "500"}, {"", "5102", "102"}};
    for (const auto& t : cases) {
        const OutgoingCfop out = outgoingCfop(QString::fromLatin1(t.typed));
        EXPECT_EQ(out.cfop, QString::fromLatin1(t.cfop)) << t.typed;
        EXPECT_EQ(out.csosn, QString::fromLatin1(t.csosn)) << t.typed;
    }
}

TEST(ReceiptCalculation, SubstitutionByIvaAndByPriceList) {
    // (10 IPI + 100) grown 40 % = 144; 18 % of it less the line's 12 of ICMS.
    const Substitution byIva =
        substitution(Currency(100), Currency(10), Currency(40), Currency(18), Currency(12), false);
    EXPECT_EQ(byIva.base, Currency(144));
    // 18 % of 144 is 25.92, less 12.
    EXPECT_EQ(byIva.icms, c("13.92"));
    // The price-list value is the base itself; the ICMS may go negative.
    const Substitution byList =
        substitution(Currency(100), Currency(10), Currency(50), Currency(18), Currency(12), true);
    EXPECT_EQ(byList.base, Currency(50));
    // 18 % of 50 is 9, less 12. Products and IPI play no part in this base, and the result is not
    // held at zero.
    EXPECT_EQ(byList.icms, Currency(-3));
    EXPECT_EQ(percentOf(Currency(18), Currency(250)), Currency(45));
}

TEST(ReceiptCalculation, LandedUnitCost) {
    // 10 % of the products: 10 of 100 freight and expenses over 10 units,
    // plus IPI 0,50, ST 0,30, less discount 0,20 per unit.
    const LandedCostInput line{Currency(100), Currency(1000), Currency(50), Currency(50), Currency(10),
                               Currency(10),  Currency(5),    Currency(3),  Currency(2)};
    // 10 + 1 + 0.5 + 0.3 - 0.2, where the 1 is the line's share of 10 spread over 10 units.
    EXPECT_EQ(landedUnitCost(line), c("11.6"));
    LandedCostInput none = line;
    none.quantity = Currency();
    EXPECT_THROW(landedUnitCost(none), std::domain_error);
    // Restored first, so that the base is the only zero: quantity and base are both divisors and
    // each must be refused by itself.
    none = line;
    none.base = Currency();
    EXPECT_THROW(landedUnitCost(none), std::domain_error);
}

// With a factor of zero the cut divides instead, 10 / 2 = 5; with both zero the quantity stays as
// typed.
TEST(ReceiptCalculation, ConversionAppliesOnceToWhatWasTyped) {
    const struct {
        const char* factor;
        const char* op;
        const char* cut;
        const char* typed;
        const char* converted;
    } cases[] = {{"12", "*", "0", "2", "24"},
                 {"12", "/", "0", "24", "2"},
                 {"1.2", "*", "0", "11", "13.2"},
                 {"0", "*", "2", "10", "5"},
                 {"0", "*", "0", "7", "7"}};
    for (const auto& t : cases) {
        // A new object for each row, since a remembered result from the row before could pass for
        // the quantity typed now.
        QuantityConversion conversion;
        const Currency once = conversion.leave(c(t.typed), c(t.factor), QString::fromLatin1(t.op), c(t.cut));
        EXPECT_EQ(once, c(t.converted)) << t.factor << t.op << t.typed;
        // Leaving again with the converted quantity changes nothing.
        EXPECT_EQ(conversion.leave(once, c(t.factor), QString::fromLatin1(t.op), c(t.cut)), once);
    }
    QuantityConversion conversion;
    // Remembers 24; the 3 typed next differs from it and is therefore converted.
    conversion.leave(Currency(2), Currency(12), u"*"_s, Currency());
    // A quantity typed anew converts again.
    EXPECT_EQ(conversion.leave(Currency(3), Currency(12), u"*"_s, Currency()), Currency(36));
}

TEST(ReceiptCalculation, TermPriceAndAverageCost) {
    // The cash price goes from 8 to 10 (+25 %): the term price 9 becomes 11,25,
    // however often it is computed.
    EXPECT_EQ(raisedTermPrice(Currency(9), Currency(8), Currency(10)), c("11.25"));
    // (5 * 10 + 6 * 2) / 12.
    EXPECT_EQ(weightedAverageCost(Currency(5), Currency(10), Currency(6), Currency(2)), c("5.1667"));
    EXPECT_EQ(weightedAverageCost(Currency(5), Currency(0), Currency(6), Currency(2)), Currency(6));
    // Without positive stock the new cost stands alone; weighing -3 units would give 3, below both
    // costs.
    EXPECT_EQ(weightedAverageCost(Currency(5), Currency(-3), Currency(6), Currency(2)), Currency(6));
    // An edited line weighs its change only: 12 in stock, 1 more.
    EXPECT_EQ(weightedAverageCost(c("5.1667"), Currency(12), Currency(6), Currency(1)), c("5.2308"));
}

// Only the 14-digit code loses its leading zero; 13 digits and plain text pass unchanged.
TEST(ReceiptCalculation, BarcodeFromInvoice) {
    EXPECT_EQ(barcodeFromInvoice(u"07891000100103"_s), u"7891000100103"_s);
    EXPECT_EQ(barcodeFromInvoice(u"7891000100103"_s), u"7891000100103"_s);
    EXPECT_EQ(barcodeFromInvoice(u"SEM GTIN"_s), u"SEM GTIN"_s);
}

TEST(ReceiptCalculation, LogLine) {
    EXPECT_EQ(
        receiptLogLine(QDateTime(QDate(2026, 12, 13), QTime(14, 7, 35)), u"divisão por zero"_s, u"Desconto exit"_s),
        u"13/12/2026 14:07:35:divisão por zero - Desconto exit"_s);
}

}  // namespace
