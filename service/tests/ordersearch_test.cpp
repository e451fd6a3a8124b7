/*
 * Covers finding, listing, deleting and exporting service orders. The search, open-order and
 * supply lists are SQL texts built by the service code and run here on the fixture's connection,
 * so both their conditions and their sorting are tested against real rows. The deletion tests
 * follow an order's traces through stock, receivables and the customer's balance. The export tests
 * pass a dataset through gridText, whose tab-separated text is then the sole source for the
 * workbook. Tests needing special dates, prices or payments store a plain order first and change
 * it with direct SQL.
 */
#include "platform/clock/shopclock.h"
#include "service/tests/serviceorderfixture.h"

#include "platform/db/dataset.h"
#include "platform/ui/dbgrid.h"
#include "platform/db/valueconversion.h"
#include "service/gridexport.h"
#include "platform/net/ziparchive.h"
#include "platform/testing/sheetcells.h"
#include "service/orderclosing.h"
#include "service/orderheader.h"
#include "service/orderitems.h"
#include "service/ordersearch.h"

#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using valueconversion::toCurrency;

namespace {

class OrderSearch : public ServiceOrderFixture {
protected:
    // The rules alone, on orders of the test's own making.
    OrderSearch() { leaveBooksUnchecked(); }
    // Keeps the rows in the order the query returns them, so comparisons also check the sorting.
    // The order number is read by position, as the second column; changing the query's column
    // order breaks this helper.
    QList<int> found(const OrderSelection& selection) {
        const SelectQuery query = orderSearchQuery(selection);
        QList<int> numbers;
        for (const QVariantList& row : db->query(query.sql, query.params).rows) numbers << row.at(1).toInt();
        return numbers;
    }
};

TEST_F(OrderSearch, SelectionsPickOneConditionInOrder) {
    for (int number = 1; number <= 3; ++number) storeOrder(number);
    db->execute(
        u"update ordemserv set ord_nserie = 'ABC', ord_cliente = 'MARIA SILVA', "
        "ord_data = '2026-02-10' where ord_numero = 2"_s);
    db->execute(u"update ordemserv set ord_data = '2025-01-10' where ord_numero = 3"_s);
    // ZZZ matches no order, so a case that carries it passes only if that field is ignored. The
    // number wins over serial number and client, a start date over the serial number, and the
    // serial number over the client. A number of 0 means none was given, and an empty selection
    // returns everything, highest number first.
    const struct {
        OrderSelection selection;
        QList<int> expected;
    } cases[] = {
        {{}, {3, 2, 1}},
        {{2, {}, {}, u"ZZZ"_s, u"ZZZ"_s}, {2}},
        {{0, {}, {}, u"ABC"_s, u"ZZZ"_s}, {2}},
        {{0, {}, {}, {}, u"SILV"_s}, {2}},
        {{0, QDate(2026, 1, 1), {}, u"ZZZ"_s, {}}, {2, 1}},
        {{0, QDate(2025, 1, 1), QDate(2025, 12, 31), {}, {}}, {3}},
    };
    for (const auto& c : cases) EXPECT_EQ(found(c.selection), c.expected);
}

// Order 3 has the latest open date and comes first. Orders 2 and 1 share a date, so 08:00 goes
// before 10:00. Order 4 has no date and goes last despite its early time, and order 5 drops out
// because it is delivered, though its date is the latest of all.
TEST_F(OrderSearch, OpenOrdersRunByLatestForecastDateThenByTime) {
    const struct {
        int number;
        const char* date;
        const char* time;
    } orders[] = {{1, "2026-03-01", "10:00"},
                  {2, "2026-03-01", "08:00"},
                  {3, "2026-03-05", "09:00"},
                  {4, nullptr, "07:00"},
                  {5, "2026-04-01", "08:00"}};
    for (const auto& o : orders) {
        storeOrder(o.number);
        // A missing date is bound as a null QVariant, which stores a real null rather than an
        // empty text.
        db->execute(u"update ordemserv set ord_previsao = :d, ord_horaprev = :h where ord_numero = :n"_s,
                    {{u"d"_s, o.date ? QVariant(QDate::fromString(QLatin1String(o.date), Qt::ISODate)) : QVariant()},
                     {u"h"_s, QLatin1String(o.time)},
                     {u"n"_s, o.number}});
    }
    db->execute(u"update ordemserv set ord_entregue = cast(shop_now() as date) where ord_numero = 5"_s);
    QList<int> listed;
    const ResultSet open = db->query(openOrdersSql());
    for (const QVariantList& row : open.rows) listed << row.at(open.indexOf(u"ORD_NUMERO"_s)).toInt();
    EXPECT_EQ(listed, (QList<int>{3, 2, 1, 4}));
}

// Adding five pieces leaves 95 in stock, and the deletion must bring it back to 100. The quote
// rows in orcamento and itensorca go along with the order.
TEST_F(OrderSearch, DeletingAnOrdinaryOrderReturnsStockAndRemovesEverything) {
    storeOrder(1);
    addItem(1, Part, 5);
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, ord_numero, cli_codigo) values (1, 1, 1, 1)"_s);
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, ord_numero) values (1, 50, 1)"_s);
    db->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item) values (1, 50, 10, 1)"_s);
    EXPECT_TRUE(deleteServiceOrder(*db, 1));
    EXPECT_EQ(stock(Part), Currency(100));
    for (const char* table : {"receber", "itos", "ordemserv", "orcamento", "itensorca"})
        EXPECT_EQ(db->value(u"select count(*) from "_s + QLatin1String(table)).toInt(), 0) << table;
    // Nothing is left to delete, so the second call reports false.
    EXPECT_FALSE(deleteServiceOrder(*db, 1));
}

// One partly paid receivable, 10 out of 50, is enough to refuse the whole deletion. The refusal
// must leave everything as it was: the rows stay and stock remains at 95, the five pieces still
// taken.
TEST_F(OrderSearch, AnOrderWithAPaidReceivableIsNotDeleted) {
    storeOrder(1);
    addItem(1, Part, 5);
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, ord_numero, cli_codigo, ctr_vencto, ctr_debito, ctr_credito, "
        "ctr_pgto) values (1, 1, 1, 1, cast(shop_now() as date), 50, 10, cast(shop_now() as date))"_s);
    // Returning normally is a failure too, which ADD_FAILURE records; without it a deletion that
    // went through would skip the catch block unnoticed here.
    try {
        deleteServiceOrder(*db, 1);
        ADD_FAILURE() << "deleted";
    } catch (const PaidReceivablesRefusal& refused) {
        EXPECT_TRUE(refused.message().contains(u"valor 50,00, pago 10,00"_s)) << refused.message().toStdString();
    }
    for (const char* table : {"receber", "itos", "ordemserv"})
        EXPECT_EQ(db->value(u"select count(*) from "_s + QLatin1String(table)).toInt(), 1) << table;
    EXPECT_EQ(stock(Part), Currency(95));
}

TEST_F(OrderSearch, DeletingOrReopeningRecomputesTheCustomersBalance) {
    // Reads the balance afresh at each call, so the same expression serves after every step.
    const auto balance = [&] { return toCurrency(db->value(u"select saldo from saldocli where cli_codigo = 1"_s)); };
    for (int number : {1, 2}) {
        storeOrder(number);
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, ord_numero, cli_codigo, ctr_vencto, ctr_debito) "
            "values (1, :n, :n, 1, cast(shop_now() as date), 30)"_s,
            {{u"n"_s, number}});
    }
    // The receivables were inserted by plain SQL, so the balance is computed here once before the
    // rules are tried. Two debts of 30 must give 60; ASSERT stops the test otherwise, as the later
    // figures of 30 and 0 build on it.
    db->execute(u"execute procedure prc_gravarec(1, null, 0, 1, 0, 0, 0)"_s);
    ASSERT_EQ(balance(), Currency(60));
    // Removes just the receivables of order 1, leaving the 30 owed for order 2.
    deleteOrderReceivables(*db, 1);  // reopened
    EXPECT_EQ(balance(), Currency(30));
    EXPECT_TRUE(deleteServiceOrder(*db, 2));
    EXPECT_EQ(balance(), Currency(0));
}

// A quote never took its five pieces, so returning them on deletion would wrongly raise stock to
// 105.
TEST_F(OrderSearch, DeletingAQuoteReturnsNoStock) {
    storeOrder(1, QuoteStatus);
    addItem(1, Part, 5);
    EXPECT_TRUE(deleteServiceOrder(*db, 1));
    EXPECT_EQ(stock(Part), Currency(100));
}

// Order 1 holds items 1 to 4: two parts, a part without group and a service. Item 1 is handed
// over, item 4 is no part, and order 2 is delivered as a whole, which leaves items 2 and 3.
TEST_F(OrderSearch, TheSupplyListHoldsOnlyPartsStillToHandOver) {
    storeOrder(1);
    storeOrder(2);
    addItem(1, Part, 1);
    addItem(1, Part, 1);
    addItem(1, PartWithoutGroup, 1);
    addItem(1, Service, 1);
    addItem(2, Part, 1);
    db->execute(u"update ordemserv set ord_entregue = cast(shop_now() as date) where ord_numero = 2"_s);
    toggleHandOver(*db, 1, Part, 1, shopNow());
    const ResultSet rows = db->query(supplyListSql());
    QList<int> items;
    for (const QVariantList& row : rows.rows) items << row.at(rows.indexOf(u"ITE_NITEM"_s)).toInt();
    // The size check rules out extra rows, and the two checks after it leave the list's sorting
    // open.
    EXPECT_EQ(items.size(), 2);
    EXPECT_TRUE(items.contains(2));
    EXPECT_TRUE(items.contains(3));
}

TEST_F(OrderSearch, EveryExportedLineEndsWithATab) {
    storeOrder(1);
    storeOrder(2);
    Dataset list(db.get());
    const SelectQuery query = orderSearchQuery();
    list.setSql(query.sql);
    list.open();
    // Moves to the second row on purpose: the export must still begin at the first row and
    // afterwards put the cursor back where it was, at index 1.
    list.next();
    const QString text = gridText(list, {{u"ORD_NUMERO"_s, u"O.S."_s}, {u"ORD_CLIENTE"_s, u"Cliente"_s}});
    EXPECT_EQ(text, u"O.S.\tCliente\t\n2\tCONSUMIDOR\t\n1\tCONSUMIDOR\t\n"_s);
    EXPECT_EQ(list.currentRow(), 1);
}

// "Exportar para o Excel": the list's dates and totals are dates and numbers
// in the workbook, the order number and the client text.
TEST_F(OrderSearch, TheExportedWorkbookKeepsDatesAndTotals) {
    storeOrder(1);
    db->execute(u"update ordemserv set ord_data = '2026-03-05', ord_total = 1234.5 where ord_numero = 1"_s);
    Dataset list(db.get());
    list.setSql(orderSearchQuery().sql);
    list.open();
    // The workbook writer gets this text and a path, not the dataset, so it has to tell dates and
    // amounts from plain text by what is written here.
    const QString text = gridText(list, {{u"ORD_NUMERO"_s, u"O.S."_s},
                                         {u"ORD_DATA"_s, u"Data"_s},
                                         {u"ORD_CLIENTE"_s, u"Cliente"_s},
                                         {u"ORD_TOTAL"_s, u"Total"_s}});
    QTemporaryDir dir;
    const QString xlsx = dir.filePath(u"ordens.xlsx"_s);
    writeGridWorkbook(text, xlsx);
    // Three parts of the xlsx are needed to judge a cell: the sheet holds the values,
    // sharedStrings the texts they point to, and styles the formats that mark a number as a date.
    const QMap<QString, StoredCell> cells =
        storedCells(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s), readZipEntry(xlsx, u"xl/sharedStrings.xml"_s),
                    readZipEntry(xlsx, u"xl/styles.xml"_s));
    EXPECT_EQ(cells.value(u"A2"_s).text, u"1"_s);
    EXPECT_TRUE(cells.value(u"B2"_s).isDate()) << text.toStdString();
    // Row 1 holds the headings, so the order is in row 2. Excel stores a date as a day count, and
    // 5 March 2026 is day 46086.
    EXPECT_EQ(cells.value(u"B2"_s).text, u"46086"_s);
    EXPECT_EQ(cells.value(u"C2"_s).type, u"s"_s);
    EXPECT_TRUE(cells.value(u"D2"_s).isNumber()) << text.toStdString();
    // The stored number uses a point as its decimal sign, whatever the language of the list.
    EXPECT_EQ(cells.value(u"D2"_s).text, u"1234.5"_s);
    EXPECT_GE(columnWidths(readZipEntry(xlsx, u"xl/worksheets/sheet1.xml"_s)).value(2), 7);  // "Cliente"
    // A folder that cannot take the file is said by name.
    const QString nowhere = dir.filePath(u"sem/pasta/ordens.xlsx"_s);
    // The folders sem/pasta are never created, so writing must throw, and the message must contain
    // the full path.
    try {
        writeGridWorkbook(text, nowhere);
        ADD_FAILURE() << "written where no folder is";
    } catch (const std::runtime_error& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(u"Não foi possível gravar "_s + nowhere)) << e.what();
    }
}

}  // namespace
