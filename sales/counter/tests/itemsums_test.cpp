/*
 * Checks the totals kept over a document's items against rows in a real database. One reading
 * yields three one-row results: the sums of all items, of those out of promotion, and of the
 * quantity. After that the object is kept current by handing it the old and new values of each
 * changed item, and a test compares the result with a second reading. The caller must report a
 * change with exactly the values counted before, or the totals drift from the table.
 */
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/itemsums.h"
#include "sales/counter/tests/counterfixture.h"

using namespace Qt::StringLiterals;

namespace {

// Document 900 of product 5, items added as each test needs.
class ItemSumsTest : public CounterFixture {
protected:
    // The sums alone, over lines of the test's own making.
    ItemSumsTest() { leaveBooksUnchecked(); }
    // The total also serves as ICMS base, and ICMS and cost are fixed at 1 and 2 per item, so
    // those two sums simply count the items: three items give 3 and 6.
    void addItem(int document, int item, const QVariant& promotion, int quantity, int total, int totv) {
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total, "
            "ite_baseicms, ite_icms, ite_totcusto, ite_totv, ite_promocao) "
            "values (1, :orc, 5, :item, :qtd, :total, :total, 1, 2, :totv, :promo)"_s,
            {{u"orc"_s, document}, {u"item"_s, item}, {u"qtd"_s, quantity}, {u"total"_s, total},
             {u"totv"_s, totv}, {u"promo"_s, promotion}});
    }
    static QVariant sum(const ResultSet& sums, const QString& column) {
        return sums.rows.at(0).at(sums.indexOf(column));
    }
};

}  // namespace

TEST_F(ItemSumsTest, EveryItemOutOfPromotionAndTheQuantityInOnePass) {
    addProduct({.code = 5, .preco = 10});
    addItem(900, 1, u"N"_s, 2, 20, 22);
    // A null promotion mark counts as out of promotion: 20 + 10 = 30 below, without the 15 of the
    // item marked S.
    addItem(900, 2, QVariant(), 1, 10, 11);
    addItem(900, 3, u"S"_s, 3, 15, 30);
    addItem(901, 1, u"N"_s, 9, 90, 90);  // another document

    ItemSums sums = ItemSums::read(*db, 1, 900);
    const auto amount = [](const QVariant& value) { return valueconversion::toCurrency(value); };
    EXPECT_EQ(amount(sum(sums.all(), u"TOTAL"_s)), Currency(45));
    EXPECT_EQ(amount(sum(sums.all(), u"BASE"_s)), Currency(45));
    EXPECT_EQ(amount(sum(sums.all(), u"ICMS"_s)), Currency(3));
    EXPECT_EQ(amount(sum(sums.all(), u"TOTCUSTO"_s)), Currency(6));
    // TOTV is summed for the items out of promotion only; here the column does not exist.
    EXPECT_EQ(sums.all().indexOf(u"TOTV"_s), -1);
    EXPECT_EQ(amount(sum(sums.outOfPromotion(), u"TOTAL"_s)), Currency(30));
    EXPECT_EQ(amount(sum(sums.outOfPromotion(), u"TOTV"_s)), Currency(33));
    EXPECT_EQ(amount(sum(sums.outOfPromotion(), u"ICMS"_s)), Currency(2));
    // The quantity comes under the name TOTAL as well: 2 + 1 + 3 = 6.
    EXPECT_EQ(sums.quantity().columns.size(), 1);
    EXPECT_EQ(amount(sum(sums.quantity(), u"TOTAL"_s)), Currency(6));

    // Nothing to add up gives one row of nulls, as a sum in the database does.
    addItem(902, 1, u"S"_s, 1, 5, 5);
    const ItemSums promoted = ItemSums::read(*db, 1, 902);
    // The document has an item, but its S leaves this sum with nothing to add, so it is null and
    // not zero.
    EXPECT_TRUE(sum(promoted.outOfPromotion(), u"TOTAL"_s).isNull());
    EXPECT_FALSE(sum(promoted.all(), u"TOTAL"_s).isNull());
    const ItemSums empty = ItemSums::read(*db, 1, 903);
    for (const ResultSet& sums : {empty.all(), empty.outOfPromotion(), empty.quantity()}) {
        ASSERT_EQ(sums.rows.size(), 1);
        for (const QVariant& value : sums.rows.at(0)) EXPECT_TRUE(value.isNull());
    }
}

// Items posted after the reading are followed as the database would sum them:
// a new item adds, a changed one counts with its new values only, also when
// its promotion mark changes.
TEST_F(ItemSumsTest, PostedItemsAreFollowedWithoutReadingAgain) {
    addProduct({.code = 5, .preco = 10});
    addItem(900, 1, u"N"_s, 2, 20, 22);
    ItemSums sums = ItemSums::read(*db, 1, 900);
    // The amounts go by position: total, ICMS base, ICMS, cost, TOTV, quantity. The 1 and 2 must
    // match what addItem stores.
    const auto values = [](const QVariant& promotion, int quantity, int total, int totv) {
        return SummedItem{promotion, {total, total, 1, 2, totv, quantity}};
    };

    addItem(900, 2, u"S"_s, 3, 15, 30);
    // No old values means a new item, so nothing is taken off first.
    sums.replace(std::nullopt, values(u"S"_s, 3, 15, 30));
    db->execute(u"update itensorca set ite_quantidade = 4, ite_total = 40, ite_baseicms = 40, ite_totv = 44, "
                "ite_promocao = null where orc_numero = 900 and ite_item = 1"_s);
    sums.replace(values(u"N"_s, 2, 20, 22), values(QVariant(), 4, 40, 44));
    db->execute(u"update itensorca set ite_promocao = 'N' where orc_numero = 900 and ite_item = 2"_s);
    // Only the mark changes, yet the out-of-promotion sums must gain the item's 15 and 30.
    sums.replace(values(u"S"_s, 3, 15, 30), values(u"N"_s, 3, 15, 30));

    const ItemSums read = ItemSums::read(*db, 1, 900);
    for (const auto& [followed, again] : {std::pair{sums.all(), read.all()},
                                          std::pair{sums.outOfPromotion(), read.outOfPromotion()},
                                          std::pair{sums.quantity(), read.quantity()}}) {
        ASSERT_EQ(followed.columns.size(), again.columns.size());
        for (int i = 0; i < followed.columns.size(); ++i) {
            EXPECT_EQ(followed.columns[i].name, again.columns[i].name);
            EXPECT_EQ(valueconversion::toCurrency(followed.rows[0][i]), valueconversion::toCurrency(again.rows[0][i]))
                << followed.columns[i].name.toStdString();
        }
    }
    // 44 of the first item plus 30 of the second, which has just left the promotion.
    EXPECT_EQ(valueconversion::toCurrency(sum(sums.outOfPromotion(), u"TOTV"_s)), Currency(74));
}
