/*
 * Tests the sale prices suggested after goods are received, and their confirmation. The first
 * tests need no database: they build receipts or rows by hand and check the arithmetic of
 * suggestPrices and of the row actions. The later ones store a receipt with two lines, load it
 * back as suggested rows, mark some through setRowPrice and pass them to confirmPriceChanges. They
 * then read the products and the receipt's flag to see what was written, or that a failure left
 * nothing behind.
 */
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "purchasing/pricechanges.h"
#include "purchasing/receiptheader.h"
#include "purchasing/tests/receiptfixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The quantity must not be zero, since the unit cost is total / quantity. Price 15 and margin 50
// agree with a unit cost of 10; tests with other costs set their own where it matters.
PriceChangeItem item(Currency quantity, Currency total) {
    PriceChangeItem line;
    line.quantity = quantity;
    line.total = total;
    line.unitCost = total / quantity;
    line.price = Currency(15);
    line.margin = Currency(50);
    return line;
}

TEST(PriceSuggestion, FreightIsSharedByValueAndTakenPerUnit) {
    PriceChangeReceipt receipt;
    receipt.freight = Currency(40);
    receipt.items = {item(Currency(3), Currency(300)), item(Currency(1), Currency(100))};
    // The lines are worth 300 and 100 of 400, so the freight of 40 splits into 30 and 10. Per unit
    // that is 30 / 3 = 10 and 10 / 1 = 10, and the first cost becomes 100 + 10 = 110.
    const QList<PriceChangeRow> rows = suggestPrices(receipt, {}, true);
    EXPECT_EQ(rows.at(0).frete, Currency(10));
    EXPECT_EQ(rows.at(1).frete, Currency(10));
    EXPECT_EQ(rows.at(0).custon, Currency(110));
}

TEST(PriceSuggestion, AMissingMarginComesFromThePriceOverTheReceiptCost) {
    PriceChangeReceipt receipt;
    PriceChangeItem line = item(Currency(1), Currency(10));
    line.margin = Currency();
    line.landedCost = Currency(10);
    receipt.items = {line};
    // The list holds its own copy of the first line, so this changes only the second.
    line.landedCost = Currency();
    receipt.items << line;
    const QList<PriceChangeRow> rows = suggestPrices(receipt, {}, true);
    // A zero margin counts as missing: price 15 over the landed cost of 10 gives 50 %. With no
    // landed cost either, the margin falls back to 100 %, although the unit cost is 10.
    EXPECT_EQ(rows.at(0).margem, Currency(50));
    EXPECT_EQ(rows.at(1).margem, Currency(100));
}

TEST(PriceSuggestion, TaxRegimes) {
    PriceChangeReceipt receipt;
    PriceChangeItem line = item(Currency(1), Currency(9));
    line.margin = Currency(100);
    line.icmsRate = Currency(18);
    receipt.items = {line};
    PriceChangeCompany company;
    company.simplesRate = Currency(10);
    // PIS must not count under Simples: 18 / 0.9 is exactly 20, and adding these 2 % would break
    // that result.
    company.pis = Currency(2);
    // Simples: 18.00 grossed up by 10 % is 20.00.
    EXPECT_EQ(suggestPrices(receipt, company, true).first().precon, Currency(20));
    // Otherwise 18 + 2 = 20 %: 18 / 0.8 = 22.50, less the ICMS paid per unit (2.00 over 2 units).
    receipt.items.first().quantity = Currency(2);
    // item() derived the unit cost for one unit, so it has to follow the new quantity by hand: 9 /
    // 2 = 4.5.
    receipt.items.first().unitCost = plainAmount(u"4.5");
    receipt.items.first().icms = Currency(2);
    const PriceChangeRow row = suggestPrices(receipt, company, false).first();
    EXPECT_EQ(row.custon, plainAmount(u"4.5"));
    EXPECT_EQ(row.precon, plainAmount(u"10.25"));  // 9 / 0.8 = 11.25, less 1.00
    // A rate of 100 or more leaves the price untaxed.
    company.simplesRate = Currency(100);
    // A rate of 100 would make the divisor zero. The result is just the cost with its margin, 4.5
    // doubled.
    EXPECT_EQ(suggestPrices(receipt, company, true).first().precon, Currency(9));
}

TEST(PriceSuggestion, TheCheckBoxInvertsTheRegime) {
    EXPECT_TRUE(isSimples(u"1"_s, false));
    EXPECT_FALSE(isSimples(u"1"_s, true));
    // Of the codes tried only "1" means Simples, and the box reverses the answer for a null code
    // as well.
    for (const QString& other : {u"0"_s, u"2"_s, QString()}) {
        EXPECT_FALSE(isSimples(other, false));
        EXPECT_TRUE(isSimples(other, true));
    }
}

TEST(PriceSuggestion, RowActions) {
    PriceChangeRow row;
    row.precoa = Currency(10);
    row.margem = Currency(20);
    row.precon = Currency(11);
    row.mgprazo = Currency(10);
    toggleRow(row);
    EXPECT_TRUE(row.alterar);
    // Marking a row works out its term price from the new price and mgprazo: 11 plus 10 % = 12.10.
    EXPECT_EQ(row.prprazo, plainAmount(u"12.1"));
    toggleRow(row);
    EXPECT_FALSE(row.alterar);
    setRowPrice(row, Currency(20));
    EXPECT_TRUE(row.alterar);
    EXPECT_EQ(row.prprazo, Currency(22));
    // The new price becomes the current one plus the margin, 10 plus 20 % = 12. The term price
    // stays at the 22 set before and isn't recalculated to 13.20.
    raiseCurrentPrice(row);
    EXPECT_EQ(row.precon, Currency(12));
    EXPECT_EQ(row.prprazo, Currency(22));
}

class PriceConfirmation : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    PriceConfirmation() { leaveBooksUnchecked(); }
    // Leaves a receipt with 2 units of Rice at 6 and 1 of EmptyFlagGroup at 4, the costs from
    // which the margins below follow.
    void SetUp() override {
        ReceiptFixture::SetUp();
        storeHeader();
        commit(line(Rice, 1, Currency(2), Currency(6)));
        commit(line(EmptyFlagGroup, 2, Currency(1), Currency(4)));
    }
    // A receipt that isn't found gives an empty list, so a test should check the size before
    // indexing. The company is left at its defaults and the regime is Simples.
    QList<PriceChangeRow> loaded() {
        const std::optional<PriceChangeReceipt> receipt = loadPriceChangeReceipt(*db, Supplier, u"123"_s, u"1"_s);
        return receipt ? suggestPrices(*receipt, {}, true) : QList<PriceChangeRow>();
    }
};

TEST_F(PriceConfirmation, UnmarkedRowsStillGetTheirCostAndMargin) {
    QList<PriceChangeRow> rows = loaded();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_FALSE(loadPriceChangeReceipt(*db, Supplier, u"999"_s, u"1"_s));
    // Only the second row is marked. Rice keeps its price of 8 but takes the new cost of 6, so its
    // margin becomes 2 / 6 = 33.3333 %; the marked one gets 6 / 4 = 150 %.
    setRowPrice(rows[1], Currency(10));
    confirmPriceChanges(*db, key, rows);
    EXPECT_EQ(db->value(u"select com_alterpr from compra"_s).toString(), u"S"_s);
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(Rice, u"MARGEM"_s), plainAmount(u"33.3333"));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"PRECO"_s), Currency(10));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"MARGEM"_s), Currency(150));
    EXPECT_TRUE(loadPriceChangeReceipt(*db, Supplier, u"123"_s, u"1"_s)->alreadyAdjusted);
}

TEST_F(PriceConfirmation, AFailureHalfWayLeavesEveryProductAsItWas) {
    QList<PriceChangeRow> rows = loaded();
    for (PriceChangeRow& row : rows) setRowPrice(row, Currency(50));
    // Another terminal holds the second product: its update fails.
    std::unique_ptr<FirebirdConnection> other = database.connect();
    // The transaction stays open during the confirmation, because the uncommitted update is what
    // makes the other connection's write fail. Code 3 has to remain the product of the second row.
    other->beginTransaction();
    other->execute(u"update produtos set descricao = 'VELA 2' where pro_codigo = 3"_s);
    EXPECT_ANY_THROW(confirmPriceChanges(*db, key, rows));
    other->rollback();
    // Rice is the first row and has no conflict of its own; its old values show that the failure
    // on the second undid the whole confirmation, the receipt's flag included.
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
    EXPECT_TRUE(db->value(u"select com_alterpr from compra"_s).isNull());
}

TEST_F(PriceConfirmation, AMarkedNegativePriceIsRefusedBeforeAnythingIsWritten) {
    // Read beforehand, as the stored term price is whatever the fixture gave the product.
    const Currency termPrice = amountOf(EmptyFlagGroup, u"PRPRAZO"_s);
    QList<PriceChangeRow> rows = loaded();
    // A valid marked row comes before the refused one: if rows were checked and written one at a
    // time, Rice could already be at 9.
    setRowPrice(rows[0], Currency(9));
    setRowPrice(rows[1], Currency(-5));
    EXPECT_THROW(confirmPriceChanges(*db, key, rows), std::invalid_argument);
    EXPECT_EQ(amountOf(Rice, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"PRECO"_s), Currency(8));
    EXPECT_EQ(amountOf(EmptyFlagGroup, u"PRPRAZO"_s), termPrice);
    EXPECT_TRUE(db->value(u"select com_alterpr from compra"_s).isNull());
}

}  // namespace
