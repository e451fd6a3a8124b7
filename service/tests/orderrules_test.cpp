/*
 * Checks the rules behind a service order: numbering, item and stock movements, the switch between
 * order and quote, hand-over times and colour marks. Most tests store an order, add items, call
 * the rule on the shared connection and read the result back with SQL. Stock of Part starts at
 * 100, and the expected figures follow from that start, so the order of the calls within a test
 * matters.
 */
#include "service/tests/serviceorderfixture.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "service/ordercolor.h"
#include "service/orderheader.h"
#include "service/orderitems.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class OrderRules : public ServiceOrderFixture {
protected:
    // The rules alone, on orders of the test's own making.
    OrderRules() { leaveBooksUnchecked(); }
    // A new order in insert state on `dataset`, as "&Nova" leaves it.
    static void startOrder(Dataset& dataset) {
        // Key 0 is there to load the table's columns without an existing order; append then opens
        // the new record. ORD_NUMERO is left unset because saveOrderHeader supplies the number.
        dataset.close();
        dataset.setSql(u"select * from ordemserv where ord_numero = :ordem"_s);
        dataset.setUpdateTable(u"ORDEMSERV"_s);
        dataset.setParam(u"ordem"_s, 0);
        dataset.open();
        dataset.append();
        dataset.fieldByName(u"CLI_CODIGO"_s).setValue(1);
        dataset.fieldByName(u"EMP_CODIGO"_s).setValue(1);
        dataset.fieldByName(u"RESP_CODIGO"_s).setValue(7);
        dataset.fieldByName(u"ORD_STATUS"_s).setValue(u"1"_s);
    }
};

TEST_F(OrderRules, TheFirstOrderIsOneAndMovesTheCompanyCounters) {
    startOrder(*dmvend->tblos);
    EXPECT_EQ(saveOrderHeader(*dmvend->tblos), 1);
    EXPECT_EQ(db->value(u"select emp_os from empresa where emp_empresa = 1"_s).toInt(), 1);
    EXPECT_EQ(db->value(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), 1);
    EXPECT_EQ(count(u"select count(*) from ordemserv where ord_numero = :ord"_s, 1), 1);
}

// Both records are open before either is saved, so the numbers 1 and 2 have to be drawn at saving
// time. The second connection is declared before the dataset using it and so outlives it.
TEST_F(OrderRules, TwoConnectionsSavingNewOrdersBothSaveWithDistinctNumbers) {
    auto other = database.connect();
    Dataset first(dmvend->juxdados.get()), second(other.get());
    startOrder(first);
    startOrder(second);
    EXPECT_EQ(saveOrderHeader(first), 1);
    EXPECT_EQ(saveOrderHeader(second), 2);
    EXPECT_EQ(db->value(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), 2);
}

// Stock goes 100, 99, 97 as one and then two pieces are added. Reposting item 2 with five takes
// only the difference of three, giving 94, and deleting it returns all five, giving 99.
TEST_F(OrderRules, ItemsOfAnOrdinaryOrderMoveStockByTheirChange) {
    storeOrder(1);
    addItem(1, Part, 1);
    EXPECT_EQ(stock(Part), Currency(99));
    addItem(1, Part, 2);  // item 2
    EXPECT_EQ(stock(Part), Currency(97));
    postServiceItem(*db, {1, Part, 2, u"ITEM"_s, Currency(5), Currency(10), Currency(4)});
    EXPECT_EQ(stock(Part), Currency(94));
    EXPECT_TRUE(deleteServiceItem(*db, 1, Part, 2));
    EXPECT_EQ(stock(Part), Currency(99));
    EXPECT_EQ(toCurrency(db->value(u"select ite_total from itos where ord_numero = 1"_s)), Currency(10));
}

TEST_F(OrderRules, ItemsOfAQuoteLeaveStockAlone) {
    storeOrder(1, QuoteStatus);
    addItem(1, Part, 2);
    postServiceItem(*db, {1, Part, 1, u"ITEM"_s, Currency(5), Currency(10), Currency(4)});
    EXPECT_TRUE(deleteServiceItem(*db, 1, Part, 1));
    EXPECT_EQ(stock(Part), Currency(100));
}

// Becoming a quote gives the three pieces back, 97 to 100. Asking for the same state again must
// not return them twice, and leaving it takes them once more. The order then comes back with state
// "0".
TEST_F(OrderRules, TheQuoteBoxReturnsAndTakesStockOnlyWhenTheStateChanges) {
    storeOrder(1);
    addItem(1, Part, 3);
    EXPECT_EQ(stock(Part), Currency(97));
    setQuoteState(*db, 1, true);
    EXPECT_EQ(stock(Part), Currency(100));
    setQuoteState(*db, 1, true);
    EXPECT_EQ(stock(Part), Currency(100));
    EXPECT_EQ(db->value(u"select ord_status from ordemserv where ord_numero = 1"_s).toString(), u"2"_s);
    setQuoteState(*db, 1, false);
    EXPECT_EQ(stock(Part), Currency(97));
    EXPECT_EQ(db->value(u"select ord_status from ordemserv where ord_numero = 1"_s).toString(), u"0"_s);
}

// Items 1 and 3 remain after the deletion, and the next number is 4: neither the gap nor the count
// of two decides it. An order without items starts at 1.
TEST_F(OrderRules, TheNextItemNumberFollowsTheHighestOne) {
    storeOrder(1);
    for (int i = 0; i < 3; ++i) addItem(1, Part, 1);
    EXPECT_TRUE(deleteServiceItem(*db, 1, Part, 2));
    EXPECT_EQ(nextItemNumber(*db, 1), 4);
    EXPECT_EQ(nextItemNumber(*db, 2), 1);
}

TEST_F(OrderRules, HandOverTogglesBetweenNowAndNone) {
    storeOrder(1);
    addItem(1, Part, 1);
    const QDateTime now(QDate(2026, 3, 4), QTime(10, 30));
    EXPECT_EQ(toggleHandOver(*db, 1, Part, 1, now), now);
    EXPECT_FALSE(toggleHandOver(*db, 1, Part, 1, now).isValid());
    // 2010-01-01 stands for "not handed over", so toggling it sets the time instead of clearing
    // it.
    db->execute(u"update itos set ite_entregue = '2010-01-01 00:00:00' where ord_numero = 1"_s);
    EXPECT_EQ(toggleHandOver(*db, 1, Part, 1, now), now);
}

TEST_F(OrderRules, ColourMarksReadBackInBothForms) {
    EXPECT_EQ(colorFromText(u"clBlack"_s), QColor(Qt::black));
    EXPECT_EQ(colorToText(QColor(Qt::black)), u"clBlack"_s);
    EXPECT_TRUE(colorFromText(WindowColorText).isValid());
    // The hex digits are read blue, green, red: 80, FF, FF becomes QColor(FF, FF, 80), and writing
    // it must give the same text back.
    EXPECT_EQ(colorFromText(u"$0080FFFF"_s), QColor(0xFF, 0xFF, 0x80));
    EXPECT_EQ(colorToText(QColor(0xFF, 0xFF, 0x80)), u"$0080FFFF"_s);
    EXPECT_FALSE(colorFromText(QString()).isValid());
    EXPECT_TRUE(isDarkMark(QColor(0x80, 0, 0)));
    EXPECT_FALSE(isDarkMark(QColor(0xFF, 0xFF, 0x80)));
}

}  // namespace
