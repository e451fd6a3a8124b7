#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/itemsums.h"
#include "sales/counter/tests/counterfixture.h"

using namespace Qt::StringLiterals;

namespace {

class ItemSumsTest : public CounterFixture {
protected:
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
    addItem(900, 2, QVariant(), 1, 10, 11);
    addItem(900, 3, u"S"_s, 3, 15, 30);
    addItem(901, 1, u"N"_s, 9, 90, 90);  // another document

    const ItemSums sums = readItemSums(*db, 1, 900);
    const auto amount = [](const QVariant& value) { return valueconversion::toCurrency(value); };
    EXPECT_EQ(amount(sum(sums.all, u"TOTAL"_s)), Currency(45));
    EXPECT_EQ(amount(sum(sums.all, u"BASE"_s)), Currency(45));
    EXPECT_EQ(amount(sum(sums.all, u"ICMS"_s)), Currency(3));
    EXPECT_EQ(amount(sum(sums.all, u"TOTCUSTO"_s)), Currency(6));
    EXPECT_EQ(sums.all.indexOf(u"TOTV"_s), -1);
    EXPECT_EQ(amount(sum(sums.outOfPromotion, u"TOTAL"_s)), Currency(30));
    EXPECT_EQ(amount(sum(sums.outOfPromotion, u"TOTV"_s)), Currency(33));
    EXPECT_EQ(amount(sum(sums.outOfPromotion, u"ICMS"_s)), Currency(2));
    EXPECT_EQ(sums.quantity.columns.size(), 1);
    EXPECT_EQ(amount(sum(sums.quantity, u"TOTAL"_s)), Currency(6));

    // Nothing to add up gives one row of nulls, as a sum in the database does.
    addItem(902, 1, u"S"_s, 1, 5, 5);
    const ItemSums promoted = readItemSums(*db, 1, 902);
    EXPECT_TRUE(sum(promoted.outOfPromotion, u"TOTAL"_s).isNull());
    EXPECT_FALSE(sum(promoted.all, u"TOTAL"_s).isNull());
    const ItemSums empty = readItemSums(*db, 1, 903);
    for (const ResultSet* sums : {&empty.all, &empty.outOfPromotion, &empty.quantity}) {
        ASSERT_EQ(sums->rows.size(), 1);
        for (const QVariant& value : sums->rows.at(0)) EXPECT_TRUE(value.isNull());
    }
}
