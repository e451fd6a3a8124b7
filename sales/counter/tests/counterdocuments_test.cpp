/*
 * Exercises CounterDocuments straight against the database, with no counter screen: reversing and
 * reopening a closed order, removing documents, numbering new ones and looking for overdue
 * receivables. SetUp writes order 800 as rows, a test alters what it needs, makes one call, and
 * reads the tables back through stock, rows and orderNumber. Refused, failed and abandoned calls
 * are held to expectAsClosed, the state SetUp left. reverseOrder is called bare and has to undo
 * its own failure, while applyReopening runs inside a transaction that its caller opens and
 * commits.
 */
#include "app/receivedmoney.h"
#include "platform/clock/shopclock.h"
#include "platform/db/databaseerror.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "sales/counter/counterdocuments.h"
#include "sales/counter/customercheck.h"
#include "sales/counter/tests/counterfixture.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

namespace {

// Order 800 closed with number 55: product 5 (stock 10 after the sale) and
// the kit 6 made of two units of product 7 (stock 4), an open receivable, an
// instalment and a payment.
class CounterDocumentsTest : public CounterFixture {
protected:
    // The rules alone, on an order of the test's own making.
    CounterDocumentsTest() { leaveBooksUnchecked(); }
    void SetUp() override {
        CounterFixture::SetUp();
        addProduct({.code = 5, .preco = 10, .qtdatual = 10});
        addProduct({.code = 6, .preco = 30, .qtdatual = 0});
        addProduct({.code = 7, .preco = 15, .qtdatual = 4});
        // One unit of product 6 consumes two of product 7, so the single kit sold on the order
        // stands for two units of 7.
        db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (6, 7, 2)"_s);
        // The 55 in orc_pedido is what makes the order closed. An open document has 0 there, which
        // is how the tests below tell the two apart.
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg, orc_tipo) "
            "values (1, 800, 1, 55, 1, 'O')"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_total, orc_pedido) values (1, 800, 5, 1, 2, 20, 55)"_s);
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_total, orc_pedido) values (1, 800, 6, 2, 1, 30, 55)"_s);
        // No ctr_credito is written, so the 50 is wholly unpaid and a reversal may delete the
        // entry. The refusal tests fill that column in first.
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_debito) "
            "values (1, 1, 1, 800, 50)"_s);
        // This table names its company column emp_numero, where the others here use emp_codigo.
        db->execute(u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor) values (1, 800, 1, 50)"_s);
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) "
            "values (1, 800, 1, 1, 50)"_s);
    }
    Currency stock(int product) {
        return valueconversion::toCurrency(
            value(u"select qtdatual from produtos where pro_codigo = :pro"_s, {{u"pro"_s, product}}));
    }
    // Table and column names cannot be bound as SQL parameters, so they are put into the text.
    // Pass literals only.
    int rows(const char* table, const char* numberColumn = "orc_numero") {
        return count(
            u"select count(*) from %1 where %2 = 800"_s.arg(QLatin1String(table), QLatin1String(numberColumn)));
    }
    int orderNumber() { return value(u"select orc_pedido from orcamento where orc_numero = 800"_s).toInt(); }
    // Compares the order number, the stocks and the row counts with what SetUp wrote, not the
    // contents of the rows. That lets the refusal tests use it after changing the receivable's
    // payment columns.
    void expectAsClosed() {
        EXPECT_EQ(orderNumber(), 55);
        EXPECT_EQ(stock(5), Currency(10));
        EXPECT_EQ(stock(7), Currency(4));
        EXPECT_EQ(rows("itensorca"), 2);
        for (const char* table : {"receber", "orcapg"}) EXPECT_EQ(rows(table), 1) << table;
        EXPECT_EQ(rows("pagamento"), 1);
    }
    // Makes every update of the order's header fail, at the end of a reversal.
    void failUpdatingTheHeader() {
        // The exception has to exist before the trigger that names it. The trigger then stops
        // every update of orcamento, the tests' own included, until t_teste is dropped.
        db->executeDirect(u"create exception e_teste 'falha injetada'"_s);
        db->executeDirect(u"create trigger t_teste for orcamento before update as begin exception e_teste; end"_s);
    }
};

TEST_F(CounterDocumentsTest, AReversalGivesStockBackDeletesTheReceivablesAndClearsTheOrderNumber) {
    CounterDocuments(*db).reverseOrder(800, true);
    EXPECT_EQ(orderNumber(), 0);
    // The 10 left after the sale plus the 2 units of the item.
    EXPECT_EQ(stock(5), Currency(12));
    EXPECT_EQ(stock(7), Currency(6));  // the kit gives back its component
    // The kit's own stock stays at 0, since only its component is given back: 4 + 1 x 2 = 6 for
    // product 7.
    EXPECT_EQ(stock(6), Currency());
    EXPECT_EQ(rows("receber"), 0);
}

// The test opens no transaction, so the unchanged rows show that reverseOrder itself rolls back
// the stock and receivables it had already touched.
TEST_F(CounterDocumentsTest, AReversalThatFailsHalfWayChangesNothing) {
    failUpdatingTheHeader();
    EXPECT_THROW(CounterDocuments(*db).reverseOrder(800, true), DatabaseError);
    expectAsClosed();
}

// A customer paid part of the receivable (on account), then all of it:
// neither the reversal nor the reopening goes, and nothing of the order
// changes.
TEST_F(CounterDocumentsTest, MoneyReceivedRefusesTheReversalAndTheReopening) {
    // Works whether or not payment form 2 is already registered.
    db->execute(
        u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) "
        "values (2, 'CREDIARIO', 'N') matching (fpg_codigo)"_s);
    db->execute(u"update pagamento set fpg_codigo = 2 where orc_numero = 800"_s);  // sold on account
    db->execute(u"update receber set ctr_titular = '01' where orc_numero = 800"_s);
    // 20 of the 50 is a part payment, 50 the whole. The second pass can overwrite the first
    // because the refused calls leave the receivable in place.
    for (const int paid : {20, 50}) {
        SCOPED_TRACE(paid);
        db->execute(
            u"update receber set fpg_codigo = 2, ctr_credito = :paid, ctr_pgto = cast(shop_now() as date) "
            "where orc_numero = 800"_s,
            {{u"paid"_s, currencyValue(Currency(paid))}});
        EXPECT_THROW(CounterDocuments(*db).reverseOrder(800, true), PaidReceivablesRefusal);
        expectAsClosed();
        {
            // The guard ends with this block, uncommitted, so the check after it reads what is
            // left once the transaction is gone.
            TransactionGuard closing(*db);
            EXPECT_THROW(CounterDocuments(*db).applyReopening(800, u"N"_s), PaidReceivablesRefusal);
        }
        expectAsClosed();
    }
}

// The cash its closing took (its entry settled at once) keeps the order too:
// reversed, it would leave the shift's closing.
TEST_F(CounterDocumentsTest, CashTakenAtTheClosingRefusesTheReversal) {
    // Unlike the payment on account above, the entry is in form 1, credited in full and paid on
    // the very day it is dated.
    db->execute(
        u"update receber set fpg_codigo = 1, ctr_credito = ctr_debito, ctr_pgto = cast(shop_now() as date), "
        "ctr_data = cast(shop_now() as date) where orc_numero = 800"_s);
    EXPECT_THROW(CounterDocuments(*db).reverseOrder(800, true), PaidReceivablesRefusal);
    expectAsClosed();
}

TEST_F(CounterDocumentsTest, ReopeningTakesEffectOnlyWithTheTransactionThatClosesAgain) {
    {
        // Leaving the block without commit stands for a closing given up after the reopening was
        // applied. All of it has to be undone.
        TransactionGuard abandoned(*db);
        CounterDocuments(*db).applyReopening(800, u"N"_s);
    }
    expectAsClosed();
    failUpdatingTheHeader();
    {
        TransactionGuard failing(*db);
        EXPECT_THROW(CounterDocuments(*db).applyReopening(800, u"N"_s), DatabaseError);
    }
    expectAsClosed();
    // With the trigger still there, the last reopening would fail like the one before it.
    db->executeDirect(u"drop trigger t_teste"_s);
    TransactionGuard closing(*db);
    CounterDocuments(*db).applyReopening(800, u"N"_s);
    closing.commit();
    EXPECT_EQ(orderNumber(), 0);
    EXPECT_EQ(stock(5), Currency(12));
    EXPECT_EQ(stock(7), Currency(6));
    // The reopening also deletes the payment and the instalment, since closing again writes new
    // ones. The two items stay, as they are what is to be sold.
    for (const char* table : {"receber", "orcapg"}) EXPECT_EQ(rows(table), 0) << table;
    EXPECT_EQ(rows("pagamento"), 0);
    EXPECT_EQ(rows("itensorca"), 2);
}

// The "S" passed here, against "N" in the other tests, leaves the stock to the database. Product 5
// staying at 10 instead of going to 12 shows that the reopening does not give it back a second
// time.
TEST_F(CounterDocumentsTest, WithStockKeptByTriggersReopeningOnlyClearsTheItemsOrderNumber) {
    TransactionGuard closing(*db);
    CounterDocuments(*db).applyReopening(800, u"S"_s);
    closing.commit();
    EXPECT_EQ(stock(5), Currency(10));
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = 800 and orc_pedido = 0"_s), 2);
}

// A closed order and a number that does not exist both answer false and delete nothing. Only the
// header is then set to 0, the items still carrying 55, so it is the header that decides.
TEST_F(CounterDocumentsTest, CtrlEndRemovesOnlyAnOpenDocumentWithItsItemsPaymentsAndInstalments) {
    EXPECT_FALSE(CounterDocuments(*db).removeOpen(800));
    expectAsClosed();
    EXPECT_FALSE(CounterDocuments(*db).removeOpen(801));
    db->execute(u"update orcamento set orc_pedido = 0 where orc_numero = 800"_s);
    EXPECT_TRUE(CounterDocuments(*db).removeOpen(800));
    for (const char* table : {"orcamento", "itensorca", "orcapg"}) EXPECT_EQ(rows(table), 0) << table;
    EXPECT_EQ(rows("pagamento"), 0);
}

// Unlike removeOpen, removeWithItems does not ask whether the order is closed: 800 goes while
// still numbered 55.
TEST_F(CounterDocumentsTest, AHeaderWithoutCustomerGoesWithItsItems) {
    CounterDocuments(*db).removeWithItems(800);
    EXPECT_EQ(rows("orcamento"), 0);
    EXPECT_EQ(rows("itensorca"), 0);
}

TEST_F(CounterDocumentsTest, TwoTerminalsStartingSalesGetDifferentNumbers) {
    // A second connection plays the other terminal. Both calls get the same NewDocument, so the
    // differing numbers can only come from create.
    auto other = database.connect();
    NewDocument document;
    document.created = shopNow();
    document.serie = u"1"_s;
    document.customer = newDocumentCustomer(*db, 1);
    const int first = CounterDocuments(*db).create(document);
    const int second = CounterDocuments(*other).create(document);
    EXPECT_NE(first, second);
    // Each is the walk-in customer's, dated and timed when it was started.
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero in (:a, :b) and orc_nome = 'CONSUMIDOR' "
                    "and orc_data = cast(shop_now() as date) and orc_hora = :hora"_s,
                    {{u"a"_s, first}, {u"b"_s, second}, {u"hora"_s, document.created.time().toString(u"hh:mm:ss"_s)}}),
              2);
    EXPECT_EQ(newDocumentCustomer(*db, 4321).code, 0);  // not registered
}

// The limit itself is not overdue. Due 30 days ago, the entry is not before the limit of 30 days,
// but it is before the limit of 29. Once its 10 is credited in full it no longer counts, however
// old.
TEST_F(CounterDocumentsTest, OverdueIsDueBeforeTheDayVencidosAgo) {
    const QDate today = shopToday();
    // QDateTime takes an invalid time with a valid date as midnight, so the due date is stored at
    // the start of its day.
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito) "
        "values (1, 2, 9, :venc, 10)"_s,
        {{u"venc"_s, QDateTime(today.addDays(-30), QTime())}});
    CounterDocuments documents(*db);
    EXPECT_FALSE(documents.hasOverdue(9, overdueBefore(today, 30)));
    EXPECT_TRUE(documents.hasOverdue(9, overdueBefore(today, 29)));
    db->execute(u"update receber set ctr_credito = 10 where cli_codigo = 9"_s);
    EXPECT_FALSE(documents.hasOverdue(9, overdueBefore(today, 29)));
}

}  // namespace
