// Purchase orders' rules: numbering with two terminals, the receipt an order
// becomes, the search's filters and the order's own product resolution.

#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/frmrpedcompra.h"
#include "purchasing/productresolution.h"
#include "purchasing/purchaseorders.h"
#include "purchasing/receiptitems.h"
#include "purchasing/tests/receiptfixture.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Runs the purchase order functions on a test database and judges them by reading the tables back.
// The helpers write orders and their lines straight into pedcompra and itpedcompra, so each test
// picks its own starting state. From there receiptFromOrder makes the compra and itenscompra rows,
// applyWaitingReceiptLines puts their goods into stock, and refreshReceiptOrderAttendance writes
// back to the order what came in. The tests that receive goods take these steps in that order,
// since a receipt fresh from an order has moved no stock yet.
class PurchaseOrders : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    PurchaseOrders() { leaveBooksUnchecked(); }
    // Company 2 lets a test place an order outside company 1, the company that orderLine writes
    // for.
    void SetUp() override {
        ReceiptFixture::SetUp();
        db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL')"_s);
    }
    // A supplier of 0 is stored as null, while the name stays filled in either way. The due date
    // is fixed at 10/01/2027, which the receipt's header is later checked against. pco_pedido is
    // left to the table.
    void order(int company, int number, int supplier = Supplier, const char* date = "2026-12-01") {
        db->execute(
            u"insert into pedcompra (emp_codigo, pco_numero, for_codigo, pco_nome, pco_data, pco_vencto) "
            "values (:emp, :num, :forn, 'DISTRIBUIDORA', :data, '2027-01-10')"_s,
            {{u"emp"_s, company},
             {u"num"_s, number},
             {u"forn"_s, supplier ? QVariant(supplier) : QVariant()},
             {u"data"_s, QString::fromLatin1(date)}});
    }
    // Works for orders of company 1 only. The total is bound unrounded, so 2.5 at 1.123456 goes in
    // as 2.80864 and any rounding seen later happened on the way to the database or to the
    // receipt.
    void orderLine(int number, int product, double quantity, double unit) {
        db->execute(
            u"insert into itpedcompra (emp_codigo, pco_numero, pro_codigo, pro_descricao, ipc_quantidade, "
            "ipc_unitario, ipc_total) values (1, :num, :pro, 'ITEM', :qtd, :unit, :total)"_s,
            {{u"num"_s, number},
             {u"pro"_s, product},
             {u"qtd"_s, quantity},
             {u"unit"_s, unit},
             {u"total"_s, quantity * unit}});
    }
    // Order 5 of 4 rice at 6 and 2 beans at 7, made a receipt not saved yet.
    ReceiptKey attendedOrder() {
        order(1, 5);
        orderLine(5, Rice, 4, 6);
        orderLine(5, Part1, 2, 7);
        // The key is company, supplier, note number and series. The note takes the order's number,
        // and the series PED is what the header query below looks for.
        const ReceiptKey receipt{1, Supplier, u"5"_s, u"PED"_s};
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_EQ(receiptFromOrder(*db, {1, 5}, receipt), OrderReceipt::Created);
        return receipt;
    }
};

// An empty table proposes 1. Order 7 of company 2 then makes the proposal 8, though company 1 has
// no order at all.
TEST_F(PurchaseOrders, NumbersAreProposedOverEveryCompany) {
    EXPECT_EQ(proposedOrderNumber(*db), 1);
    order(2, 7);
    EXPECT_EQ(proposedOrderNumber(*db), 8);
    // Another company's number typed here makes a new order of this company.
    const OrderKey typed = openOrderByNumber(*db, 1, 7, std::nullopt);
    EXPECT_EQ(typed.number, 7);
    // The company is part of the condition because company 2 already holds a 7, so the number
    // alone would count two.
    EXPECT_EQ(count(u"select count(*) from pedcompra where emp_codigo = 1 and pco_numero = 7"_s), 1);
    EXPECT_TRUE(db->value(u"select pco_data from pedcompra where emp_codigo = 1"_s).isValid());
    // A typed number of an existing order opens it.
    EXPECT_EQ(openOrderByNumber(*db, 1, 7, std::nullopt).number, 7);
    // One order 7 in each company: opening the existing one added no third row.
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 2);
}

// Both terminals read the proposal before either stores an order. The last argument tells
// openOrderByNumber that the number was proposed: a taken number then moves on to the next,
// whereas without it, as in the test above, the existing order is opened.
TEST_F(PurchaseOrders, TwoTerminalsProposedTheSameNumberEndWithTwoOrders) {
    std::unique_ptr<FirebirdConnection> other = database.connect();
    const int mine = proposedOrderNumber(*db);
    const int theirs = proposedOrderNumber(*other);
    // Without the same number on both sides there is no clash, and the checks below would prove
    // nothing.
    ASSERT_EQ(mine, theirs);
    // The other terminal stores first and keeps the number, 1 on this empty table. This one then
    // finds 1 taken and gets 2.
    EXPECT_EQ(openOrderByNumber(*other, 1, theirs, theirs).number, theirs);
    const OrderKey key = openOrderByNumber(*db, 1, mine, mine);
    EXPECT_EQ(key.number, mine + 1);
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 2);
}

TEST_F(PurchaseOrders, TheReceiptOfAnOrderCopiesItsLinesOnce) {
    order(1, 5);
    // More decimals than a receipt keeps: the unit price becomes 1.1235 and the total 2.80864
    // becomes 2.8086. A total worked out again from the rounded price would be 2.5 × 1.1235 =
    // 2.80875, so the check tells the two ways apart.
    orderLine(5, Rice, 2.5, 1.123456);
    orderLine(5, Part1, 1, 4);
    const OrderKey key{1, 5};
    const ReceiptKey receipt{1, Supplier, u"5"_s, u"PED"_s};
    EXPECT_EQ(receiptFromOrder(*db, key, receipt), OrderReceipt::Created);
    const ResultSet header =
        db->query(u"select com_dtpedido, com_vencto, cfo_codigo, com_data from compra where com_serie = 'PED'"_s);
    ASSERT_EQ(header.rows.size(), 1);
    // The order's own date and due date are carried over, while com_data is the day the receipt is
    // made.
    EXPECT_EQ(toDateTime(header.rows[0][0]).date(), QDate(2026, 12, 1));
    EXPECT_EQ(toDateTime(header.rows[0][1]).date(), QDate(2027, 1, 10));
    EXPECT_EQ(toText(header.rows[0][2]), u"1102"_s);
    EXPECT_EQ(toDateTime(header.rows[0][3]).date(), shopToday());
    const ResultSet lines = db->query(
        u"select pro_codigo, ico_item, ico_quantidade, ico_unitario, ico_total from itenscompra "
        "order by pro_codigo"_s);
    ASSERT_EQ(lines.rows.size(), 2);
    // Item numbers run through the whole receipt, 1 for the rice and 2 for the beans, and do not
    // restart with each product.
    EXPECT_EQ(toInt64(lines.rows[0][1]), 1);
    EXPECT_EQ(toCurrency(lines.rows[0][3]), *Currency::parsePlain(u"1.1235"));
    EXPECT_EQ(toCurrency(lines.rows[0][4]), *Currency::parsePlain(u"2.8086"));
    EXPECT_EQ(toInt64(lines.rows[1][1]), 2);
    // Attending again under the same key reopens that receipt; under another
    // key, while this one waits for its save, nothing is left to receive.
    EXPECT_EQ(receiptFromOrder(*db, key, receipt), OrderReceipt::Existing);
    EXPECT_EQ(receiptFromOrder(*db, key, {1, Supplier, u"6"_s, u"PED"_s}), OrderReceipt::NothingLeft);
    // Neither of the two later calls left a header or a line behind.
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 2);
    EXPECT_EQ(count(u"select count(*) from compra"_s), 1);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));  // an order moves no stock
}

// An order received in part: each line keeps what came in, the order stays
// pending until every line has all it ordered, the next receipt brings only
// the rest, and a receipt deleted makes its goods awaited again.
TEST_F(PurchaseOrders, AnOrderReceivedInPartWaitsForTheRest) {
    const ReceiptKey first = attendedOrder();  // 4 rice, 2 beans
    const ReceiptHeaderValues header{Currency(), Currency(), QDateTime(QDate(2026, 12, 10), QTime())};
    // Committing the rice line puts its 3 into stock at once. The beans are still waiting and go
    // in with the next call.
    commitReceiptLine(*db, first, line(Rice, 1, Currency(3), Currency(6)), header);  // 3 of the 4 came
    applyWaitingReceiptLines(*db, first, header);
    refreshReceiptOrderAttendance(*db, first);
    // Looking up by product alone is enough while the test has a single order with one line per
    // product.
    const auto attended = [this](int product) {
        return toDouble(db->value(u"select ipc_atendido from itpedcompra where pro_codigo = :pro"_s,
                                  {{u"pro"_s, product}}));
    };
    EXPECT_DOUBLE_EQ(attended(Rice), 3);
    EXPECT_DOUBLE_EQ(attended(Part1), 2);
    // The beans are complete, but the rice has 3 of 4, and one short line keeps the whole order
    // pending.
    EXPECT_FALSE(orderAttended(*db, {1, 5}));
    EXPECT_EQ(count(u"select count(*) from pedcompra where pco_pedido = 0"_s), 1);

    const ReceiptKey second{1, Supplier, u"6"_s, u"PED"_s};
    EXPECT_EQ(receiptFromOrder(*db, {1, 5}, second), OrderReceipt::Created);
    const ResultSet rest = db->query(
        u"select pro_codigo, ico_quantidade, ico_total from itenscompra where com_nota = '6'"_s);
    // The beans get no line at all, not one with quantity 0. The rice comes with 4 − 3 = 1, and
    // its total is worked out for that 1: 6, not the order line's 24.
    ASSERT_EQ(rest.rows.size(), 1);
    EXPECT_EQ(toInt64(rest.rows[0][0]), Rice);
    EXPECT_EQ(toCurrency(rest.rows[0][1]), Currency(1));
    EXPECT_EQ(toCurrency(rest.rows[0][2]), Currency(6));
    applyWaitingReceiptLines(*db, second, header);
    refreshReceiptOrderAttendance(*db, second);
    EXPECT_TRUE(orderAttended(*db, {1, 5}));
    // pco_pedido is 0 while goods are awaited and holds the order's own number once all have come.
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 5);
    // 10 at the start, 3 from the first receipt and 1 from the second.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    // Nothing is received twice.
    EXPECT_EQ(receiptFromOrder(*db, {1, 5}, {1, Supplier, u"7"_s, u"PED"_s}), OrderReceipt::NothingLeft);

    // Deleting updates the order by itself, with no refresh call here: the rice falls from 4 back
    // to 3 and the order is pending again.
    deleteReceipt(*db, second);
    EXPECT_DOUBLE_EQ(attended(Rice), 3);
    EXPECT_EQ(toInt64(db->value(u"select pco_pedido from pedcompra"_s)), 0);
}

TEST_F(PurchaseOrders, AnOrdersLinesMoveStockCostAndSupplierCodeOnceWhenTheirReceiptIsSaved) {
    const ReceiptKey receipt = attendedOrder();
    const ReceiptHeaderValues header{Currency(), Currency(), QDateTime(QDate(2026, 12, 10), QTime())};
    // Saved twice: the lines are applied the first time only.
    for (int save = 0; save < 2; ++save) EXPECT_TRUE(applyWaitingReceiptLines(*db, receipt, header).isEmpty());
    // 10 + 4. Had the second save applied the lines again, this would be 18.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(14));
    EXPECT_EQ(amountOf(Rice, u"CUSTO"_s), Currency(6));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(12));
    // One row per product for the supplier, and the second save added none.
    EXPECT_EQ(count(u"select count(*) from prodfor where fornecedor = 7"_s), 2);
    // A line opened again and committed with 3 takes 1 back; deleting it takes back the 3 it holds.
    ReceiptLine edited = line(Rice, 1, Currency(3), Currency(6));
    // The line is already in stock with 4, so only the difference counts: 14 − 4 + 3 = 13.
    commitReceiptLine(*db, receipt, edited, header);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(13));
    EXPECT_TRUE(deleteReceiptLine(*db, receipt, Rice, 1));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
    // The rice line is gone by now, so the receipt gives back just the 2 beans, 12 − 2 = 10.
    deleteReceipt(*db, receipt);
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(10));
}

TEST_F(PurchaseOrders, LinesNotAppliedYetGiveNothingBack) {
    const ReceiptKey receipt = attendedOrder();
    // Opened from the grid before any save: the whole new quantity goes in.
    commitReceiptLine(*db, receipt, line(Rice, 1, Currency(3), Currency(6)),
                      {Currency(), Currency(), QDateTime(QDate(2026, 12, 10), QTime())});
    // 10 + 3. Taking back the 4 that never went in would leave 9.
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(13));
    // The beans were still waiting, so deleting their line must not touch stock. Taking 2 back
    // would leave 8.
    EXPECT_TRUE(deleteReceiptLine(*db, receipt, Part1, 2));
    EXPECT_EQ(amountOf(Part1, u"QTDATUAL"_s), Currency(10));
    deleteReceipt(*db, receipt);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
}

// The rice line is valid by itself, so the empty tables show that the header and good lines are
// undone together with the failing one.
TEST_F(PurchaseOrders, AFailingLineLeavesNoReceipt) {
    order(1, 5);
    orderLine(5, Rice, 2, 1);
    orderLine(5, Part1, 1e17, 1);  // more than a receipt line holds
    EXPECT_ANY_THROW(receiptFromOrder(*db, {1, 5}, {1, Supplier, u"5"_s, u"PED"_s}));
    EXPECT_EQ(count(u"select count(*) from compra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itenscompra"_s), 0);
}

TEST_F(PurchaseOrders, DeletingAndTheEmptyOrderCleanUp) {
    order(1, 5);
    orderLine(5, Rice, 2, 1);
    order(1, 6);
    // Order 5 has a line and stays, order 6 has none and goes.
    removeOrderWithoutLines(*db, {1, 5});
    removeOrderWithoutLines(*db, {1, 6});
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 1);
    // Takes the order's lines along with its header, so no itpedcompra row is left without an
    // order.
    deleteOrder(*db, {1, 5});
    EXPECT_EQ(count(u"select count(*) from pedcompra"_s), 0);
    EXPECT_EQ(count(u"select count(*) from itpedcompra"_s), 0);
}

TEST_F(PurchaseOrders, TheSearchListsPendingOrdersWithASupplier) {
    order(1, 1);
    order(1, 2, 0);  // no supplier
    order(2, 3, Supplier, "2026-12-05");
    // Marks order 3 as attended. It shares its date with order 4, so a search by that date must
    // drop it for being attended.
    db->execute(u"update pedcompra set pco_pedido = 3 where pco_numero = 3"_s);
    order(1, 4, Supplier, "2026-12-05");
    // The column is found by name, so the test does not depend on where the search's SQL places
    // it.
    auto numbers = [this](const QString& sql, const Params& params = {}) {
        QList<int> found;
        for (const QVariantList& row : db->query(sql, params).rows)
            found << int(toInt64(row.at(db->query(sql, params).indexOf(u"PCO_NUMERO"_s))));
        return found;
    };
    EXPECT_EQ(numbers(allPendingOrdersSql()), (QList<int>{1, 4}));
    // No expected value means the search refuses to build any SQL for lack of a filter. An empty
    // list is a valid search that finds nothing.
    struct Case {
        PendingOrderFilter filter;
        std::optional<QList<int>> expected;
    };
    const Case cases[] = {
        {{4, {}, {}}, QList<int>{4}},
        {{0, QDate(2026, 12, 5), {}}, QList<int>{4}},
        {{0, QDate(2000, 1, 1), u"DIST"_s}, QList<int>{1, 4}},  // that date counts as empty
        {{0, QDate(2000, 1, 1), u"  "_s}, std::nullopt},
        {{0, {}, u"NADA"_s}, QList<int>{}},
    };
    for (const Case& c : cases) {
        Params params;
        const std::optional<QString> sql = pendingOrdersSql(c.filter, params);
        // Must hold before the next line, which reads the expected list whenever there is SQL.
        ASSERT_EQ(sql.has_value(), c.expected.has_value());
        if (sql) EXPECT_EQ(numbers(*sql, params), *c.expected);
    }
}

TEST_F(PurchaseOrders, TheOrdersProductResolution) {
    db->execute(u"update produtos set pro_codbarras = '7891234567895', referencia = 'REF1' where pro_codigo = 1"_s);
    // A barcode of six digits, as long as a code padded with zeros, to see that such a text is
    // still found as a barcode.
    db->execute(u"update produtos set pro_codbarras = '123456' where pro_codigo = 2"_s);
    db->execute(u"insert into barras (pro_codigo, pro_barras) values (3, '7890000000001')"_s);
    struct Case {
        const char16_t* typed;
        bool byReference;
        std::optional<int> found;
    };
    // Plain and padded codes find the product, and so does its main barcode. The one kept in
    // barras does not, since extra barcodes are ignored here. By reference there is no falling
    // back to the code, so 1 finds nothing.
    const Case cases[] = {
        {u"1", false, 1},      {u"00002", false, 2},       {u"7891234567895", false, 1},
        {u"123456", false, 2}, {u"000003", false, 3},      {u"7890000000001", false, std::nullopt},
        {u"REF1", true, 1},    {u"1", true, std::nullopt}, {u"ABC", false, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(resolveReceiptProduct(*db, QString::fromUtf16(c.typed), c.byReference, ExtraBarcodes::Ignored),
                  c.found)
            << QString::fromUtf16(c.typed).toStdString();
}

TEST_F(PurchaseOrders, ThePrintShowsCodesOrReferences) {
    order(1, 12);
    orderLine(12, Rice, 2, 3);
    orderLine(12, 77, 1, 4);  // a product no longer registered
    db->execute(u"update produtos set referencia = 'REF-ARROZ' where pro_codigo = 1"_s);
    auto texts = [this](bool byReference) {
        const PageModel model = Tfrmrpedcompra(*db, {1, 12}, byReference).pages();
        QStringList all;
        for (const Page& page : model.pages) all << page.texts();
        return all;
    };
    const QStringList codes = texts(false);
    EXPECT_TRUE(codes.contains(u"000001"_s));
    EXPECT_TRUE(codes.contains(u"000077"_s));
    EXPECT_TRUE(codes.contains(u"Solicitação  000012"_s));
    EXPECT_TRUE(codes.contains(u"Fornecedor  DISTRIBUIDORA"_s));
    // 2 × 3 + 1 × 4, so the line of the unregistered product counts too.
    EXPECT_TRUE(codes.contains(u"10,00"_s));  // the total
    const QStringList references = texts(true);
    // Product 77 has no reference to show, and zeros are expected in the print instead of its
    // code.
    EXPECT_TRUE(references.contains(u"REF-ARROZ"_s));
    EXPECT_TRUE(references.contains(u"000000"_s));
    EXPECT_FALSE(references.contains(u"000001"_s));
}

}  // namespace
