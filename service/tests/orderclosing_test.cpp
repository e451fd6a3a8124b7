/*
 * Exercises closing a service order against a real database: the order becomes a sale document in
 * orcamento with lines in itensorca, a payment row in orcapg and receivables in receber. The tests
 * store an order through the fixture, add items, close it, then read the tables back with SQL
 * instead of relying on the returned document alone. Several close the same order twice, changing
 * items, payments or discount in between, because the second closing has to reconcile with what is
 * already written and paid. The rest cover stock, shift stamps, refusals and rollback.
 */
#include "platform/clock/shopclock.h"
#include "service/tests/serviceorderfixture.h"

#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "service/orderclosing.h"
#include "service/orderitems.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Adds shorthands to the shared fixture. They are tied to order 1 wherever they name an order in
// SQL, so a test using pay or receivable must store its order under that number.
class OrderClosing : public ServiceOrderFixture {
protected:
    // Read once per test object, so the date passed to the closing and the date expected from the
    // tables are the same value.
    const QDate today = shopToday();

    // Closes without a till, which is enough for tests that don't look at shift stamps; the shift
    // test calls closeServiceOrder directly.
    ClosedDocument close(int order, int form) {
        return closeServiceOrder(*dmvend->juxdados, order, today, paymentFormFor(*db, form));
    }
    // Marks the order's receivables as received today by writing the rows directly. The amount
    // goes in full onto each matching row, not split among them, so call it while the order has a
    // single receivable.
    void pay(Currency amount) {
        db->execute(u"update receber set ctr_credito = :c, ctr_saldo = ctr_debito - :c, ctr_pgto = cast(shop_now() as date) "
                    "where ord_numero = 1"_s,
                    {{u"c"_s, currencyValue(amount)}});
    }
    // The column name is spliced into the text because SQL parameters can carry values but not
    // identifiers. There is no ordering, so the answer is only well defined while order 1 has one
    // receivable.
    QVariant receivable(const char* column) {
        return db->value(u"select %1 from receber where ord_numero = 1"_s.arg(QLatin1String(column)));
    }
};

TEST_F(OrderClosing, ACashFormWritesOneSettledReceivableAndEveryTotalAgrees) {
    storeOrder(1, u"1"_s, Currency(5));
    addItem(1, Part, 2);
    addItem(1, Service, 1, Currency(30));
    // Two parts at the default price of 10 plus a service at 30 make 50, and the discount of 5
    // leaves 45. That figure must then appear in the returned document, the order, the sale, the
    // receivable and the payment row.
    const ClosedDocument document = close(1, 1);
    EXPECT_EQ(document.total, Currency(45));
    EXPECT_EQ(toCurrency(db->value(u"select ord_total from ordemserv where ord_numero = 1"_s)), Currency(45));
    EXPECT_EQ(db->value(u"select ord_status from ordemserv where ord_numero = 1"_s).toString(), u"5"_s);
    const QVariantList doc = db->query(
                                   u"select onf_total, orc_tipo, cfo_codigo, orc_pedido, orc_data, orc_hora "
                                   "from orcamento where ord_numero = 1"_s)
                                 .rows.value(0);
    // A missing sale row yields an empty list, so this has to stop the test before the columns are
    // indexed below.
    ASSERT_EQ(doc.size(), 6);
    EXPECT_EQ(toDate(doc[4]), today);
    EXPECT_TRUE(QTime::fromString(doc[5].toString(), u"hh:mm:ss"_s).isValid());
    EXPECT_EQ(toCurrency(doc[0]), Currency(45));
    EXPECT_EQ(doc[1].toString(), u"O"_s);
    EXPECT_EQ(doc[2].toString(), u"5102"_s);
    EXPECT_FALSE(doc[3].isNull());
    // The tax codes are part of the filter, so a line written with a wrong code lowers the count
    // just as a missing line would.
    EXPECT_EQ(db->value(u"select count(*) from itensorca where orc_numero = :orc and orc_tipo = 'S' "
                        "and ite_csosn = '102' and ite_ncm = '84212300'"_s,
                        {{u"orc"_s, document.number}})
                  .toInt(),
              2);
    EXPECT_EQ(toCurrency(receivable("ctr_debito")), Currency(45));
    EXPECT_EQ(toCurrency(receivable("ctr_credito")), Currency(45));
    EXPECT_EQ(toCurrency(receivable("ctr_saldo")), Currency());
    EXPECT_EQ(toDate(receivable("ctr_pgto")), today);
    EXPECT_EQ(toDate(receivable("ctr_vencto")), today);
    EXPECT_EQ(
        toCurrency(db->value(u"select opg_valor from orcapg where orc_numero = :orc"_s, {{u"orc"_s, document.number}})),
        Currency(45));
    EXPECT_EQ(stock(Part), Currency(98));  // taken as it was entered, not again
}

TEST_F(OrderClosing, ATermFormLeavesTheReceivableOwedAndDueAfterItsDays) {
    storeOrder(1);
    addItem(1, Part, 1);
    // The on-account form falls due 30 days after closing, and nothing counts as received: credit
    // is zero and the payment date stays null.
    close(1, OnAccount);
    EXPECT_EQ(toCurrency(receivable("ctr_credito")), Currency());
    EXPECT_TRUE(receivable("ctr_pgto").isNull());
    EXPECT_EQ(toCurrency(receivable("ctr_debito")), Currency(10));
    EXPECT_EQ(toDate(receivable("ctr_vencto")), today.addDays(30));
    EXPECT_GT(receivable("ctr_lcto").toInt(), 0);
}

// Code 0 stands for no form chosen and resolves to form 1, the cash form the other tests close
// with.
TEST_F(OrderClosing, WithoutAFormTheFirstOneIsUsed) { EXPECT_EQ(paymentFormFor(*db, 0).code, 1); }

TEST_F(OrderClosing, ClosingAgainReplacesTheSaleAndKeepsWhatWasPaid) {
    // The service's line is deleted by hand, the stock it took kept.
    exemptFromBooks(Invariant::Stock);

    // The payments are written by hand, outside the balance row.
    exemptFromBooks(Invariant::CustomerBalance);

    storeOrder(1);
    addItem(1, Part, 5);
    addItem(1, Service, 1);
    const ClosedDocument first = close(1, OnAccount);
    const QVariant pedido = db->value(u"select orc_pedido from orcamento where ord_numero = 1"_s);
    const QVariant paidEntry = receivable("ctr_lcto");
    pay(Currency(20));  // 20 of the 60 received
    // The service leaves the order; a part comes in.
    db->execute(u"delete from itos where pro_codigo = :pro"_s, {{u"pro"_s, Service}});
    addItem(1, Part, 1, Currency(15));
    // The order is now worth 5 x 10 + 15 = 65. The first receivable already carries 60 and has
    // money on it, so it is kept, and the second closing writes one for the remaining 5. The
    // document number and orc_pedido are reused.
    const ClosedDocument second = close(1, OnAccount);
    EXPECT_EQ(second.number, first.number);
    EXPECT_EQ(db->value(u"select orc_pedido from orcamento where ord_numero = 1"_s), pedido);
    EXPECT_EQ(toCurrency(db->value(u"select onf_total from orcamento where ord_numero = 1"_s)), Currency(65));
    EXPECT_EQ(db->value(u"select count(*) from itensorca"_s).toInt(), 2);
    EXPECT_EQ(db->value(u"select count(*) from itensorca where pro_codigo = :pro"_s, {{u"pro"_s, Service}}).toInt(), 0);
    // The paid receivable stays as it was; a new one takes what it does not carry.
    const ResultSet rows = db->query(
        u"select ctr_lcto, ctr_debito, ctr_credito from receber where ord_numero = 1 order by ctr_lcto"_s);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(rows.rows[0][0], paidEntry);
    EXPECT_EQ(toCurrency(rows.rows[0][1]), Currency(60));
    EXPECT_EQ(toCurrency(rows.rows[0][2]), Currency(20));
    EXPECT_EQ(toCurrency(rows.rows[1][1]), Currency(5));
    EXPECT_EQ(toCurrency(db->value(u"select opg_valor from orcapg"_s)), Currency(65));
    // Closed again with nothing changed, nothing new is owed.
    db->execute(u"update receber set ctr_credito = ctr_debito, ctr_pgto = cast(shop_now() as date) where ord_numero = 1"_s);
    close(1, OnAccount);
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1"_s).toInt(), 2);
}

// What was left of a receivable paid in part, written in another company
// than the order's (as a part payment once did), is still the order's:
// closing again replaces it, so the customer owes the rest once.
TEST_F(OrderClosing, ClosingAgainOwesTheRestOnceWhateverCompanyItStoodIn) {
    db->execute(u"insert into empresa (emp_empresa, emp_descricao) values (2, 'FILIAL DOIS')"_s);
    storeOrder(1);
    db->execute(u"update ordemserv set emp_codigo = 2 where ord_numero = 1"_s);
    addItem(1, Part, 1, Currency(140));
    close(1, OnAccount);
    const QVariant entry = receivable("ctr_lcto");
    // Splits the 140 receivable by hand: this row holds the unpaid 100 in company 1, and the
    // update after it shrinks the original to 40, fully paid. The new number comes from the
    // generator, so ordering by ctr_lcto lists the paid row first.
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, ord_numero, his_codigo, orc_numero, cli_codigo, "
        "ctr_data, ctr_vencto, ctr_debito, ctr_credito) select 1, gen_id(gctrlcto, 1), ord_numero, "
        "his_codigo, orc_numero, cli_codigo, ctr_data, ctr_vencto, 100, 0 from receber where ctr_lcto = :l"_s,
        {{u"l"_s, entry}});
    db->execute(
        u"update receber set ctr_debito = 40, ctr_credito = 40, ctr_pgto = cast(shop_now() as date) "
        "where ctr_lcto = :l"_s,
        {{u"l"_s, entry}});
    // 140 for the order less the 40 kept on the paid entry. The open 100 in company 1 is not
    // deducted, since closing will replace it.
    EXPECT_EQ(owedOnClosing(*db, 1, Currency()), Currency(100));
    close(1, OnAccount);
    const ResultSet rows =
        db->query(u"select emp_codigo, ctr_debito, ctr_credito from receber where ord_numero = 1 order by ctr_lcto"_s);
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(toCurrency(rows.rows[0][2]), Currency(40));
    // The replacement is written in the order's company, 2. Had the old row in company 1 survived,
    // there would be three rows and the customer's balance would be 200 instead of 100.
    EXPECT_EQ(rows.rows[1][0].toInt(), 2);
    EXPECT_EQ(toCurrency(rows.rows[1][1]), Currency(100));
    EXPECT_EQ(toCurrency(db->value(u"select saldo from saldocli where cli_codigo = 1"_s)), Currency(100));
}

// The entries a closing writes are the shift's that closes it; an entry paid
// before keeps the shift that took its money.
TEST_F(OrderClosing, AClosingStampsItsShiftOnTheSaleAndTheEntriesItWrites) {
    storeOrder(1);
    addItem(1, Part, 5);
    // Both closings happen at terminal 3 on the same day, so only the till number (7, then 8) and
    // the shift (1, then 2) tell the stamps apart.
    const ClosingTill morning{3, ShiftStamp{today, 7, 1}}, afternoon{3, ShiftStamp{today, 8, 2}};
    // Reduces a row of till, shift and date to strings so that one comparison covers the three. It
    // reads the first row returned, so the query must select those columns in that order.
    const auto shiftOf = [this](const QString& sql, const Params& params = {}) {
        const QVariantList row = db->query(sql, params).rows.value(0);
        return QStringList{row.value(0).toString(), row.value(1).toString(), toDate(row.value(2)).toString()};
    };
    const QStringList morningStamp{u"7"_s, u"1"_s, today.toString()}, afternoonStamp{u"8"_s, u"2"_s, today.toString()};
    closeServiceOrder(*dmvend->juxdados, 1, today, paymentFormFor(*db, OnAccount), {}, morning);
    EXPECT_EQ(shiftOf(u"select orc_caixa, cax_turno, cax_data from orcamento"_s), morningStamp);
    EXPECT_EQ(db->value(u"select cax_terminal from orcamento"_s).toInt(), 3);
    EXPECT_EQ(shiftOf(u"select cax_codigo, cax_turno, cax_data from receber"_s), morningStamp);
    const QVariant paidEntry = receivable("ctr_lcto");
    pay(Currency(20));
    addItem(1, Part, 1);
    // The sale grows from 50 to 60 after a part payment, so the first entry of 50 stays and a new
    // one covers 10. The sale itself takes the afternoon stamp, while the two receivables end up
    // with different shifts.
    closeServiceOrder(*dmvend->juxdados, 1, today, paymentFormFor(*db, OnAccount), {}, afternoon);
    EXPECT_EQ(shiftOf(u"select orc_caixa, cax_turno, cax_data from orcamento"_s), afternoonStamp);
    const Params paid{{u"lcto"_s, paidEntry}};
    EXPECT_EQ(shiftOf(u"select cax_codigo, cax_turno, cax_data from receber where ctr_lcto = :lcto"_s, paid),
              morningStamp);
    EXPECT_EQ(shiftOf(u"select cax_codigo, cax_turno, cax_data from receber where ctr_lcto <> :lcto"_s, paid),
              afternoonStamp);
}

TEST_F(OrderClosing, AClosingThatWouldDeletePaidReceivablesIsRefusedNamingThem) {
    storeOrder(1);
    addItem(1, Part, 5);
    close(1, 1);  // cash: received at once
    const QString entry = receivable("ctr_lcto").toString();
    // The discount brings the order to 50 - 20 = 30, less than the 50 already received, so the
    // closing cannot keep the paid receivable and still match the total.
    db->execute(u"update ordemserv set ord_desconto = 20 where ord_numero = 1"_s);
    try {
        close(1, 1);
        // Reached only if the closing didn't throw. It records a failure without ending the test,
        // so the checks on the untouched tables still run.
        ADD_FAILURE() << "closed";
    } catch (const PaidReceivablesRefusal& refused) {
        EXPECT_TRUE(refused.message().contains(u"Lcto "_s + entry)) << refused.message().toStdString();
        EXPECT_TRUE(refused.message().contains(u"30,00"_s)) << refused.message().toStdString();
    }
    // The refusal must leave the earlier closing intact: the order and sale still say 50, not 30,
    // and the receivable is still there.
    EXPECT_EQ(toCurrency(db->value(u"select ord_total from ordemserv where ord_numero = 1"_s)), Currency(50));
    EXPECT_EQ(toCurrency(db->value(u"select onf_total from orcamento where ord_numero = 1"_s)), Currency(50));
    EXPECT_EQ(db->value(u"select count(*) from receber where ord_numero = 1"_s).toInt(), 1);
}

TEST_F(OrderClosing, TheDatabaseRefusesANegativeDiscountOrTotal) {
    // The order must exist, because an update that matches no row would not trip a constraint and
    // nothing would be thrown.
    storeOrder(1);
    for (const char* column : {"ord_desconto", "ord_total"})
        EXPECT_THROW(db->execute(u"update ordemserv set %1 = -1 where ord_numero = 1"_s.arg(QLatin1String(column))),
                     DatabaseError)
            << column;
}

TEST_F(OrderClosing, ClosingAQuoteTakesItsPartsOutOfStock) {
    storeOrder(1, QuoteStatus);
    addItem(1, Part, 4);
    // Adding items to a quote leaves stock alone; the 4 parts leave at closing. An order stored
    // with status 1 works the other way, with stock taken on entry.
    EXPECT_EQ(stock(Part), Currency(100));
    close(1, 1);
    EXPECT_EQ(stock(Part), Currency(96));
}

TEST_F(OrderClosing, AFailureBetweenTheDocumentAndItsItemsLeavesTheOrderOpenWithoutDocument) {
    storeOrder(1, QuoteStatus);
    addItem(1, Part, 1);
    db->executeDirect(u"create table FALHA (X integer)"_s);
    db->executeDirect(u"create exception E_TEST 'falha'"_s);
    // The trigger fails only while falha holds a row, so the fault can be switched off later by
    // emptying the table, without dropping the trigger.
    db->executeDirect(
        u"create trigger T_FAIL for itensorca before insert as begin "
        "if (exists(select 1 from falha)) then exception E_TEST; end"_s);
    db->execute(u"insert into falha values (1)"_s);
    EXPECT_THROW(closeServiceOrder(*dmvend->juxdados, 1, today, paymentFormFor(*db, 1)), DatabaseError);
    // The sale, the status change, the delivery mark and the stock movement must be undone
    // together; a leftover from any of them would mean the closing is not one transaction.
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select ord_status from ordemserv where ord_numero = 1"_s).toString(), QuoteStatus);
    EXPECT_TRUE(db->value(u"select ord_entregue from ordemserv where ord_numero = 1"_s).isNull());
    EXPECT_EQ(stock(Part), Currency(100));
    db->execute(u"delete from falha"_s);
    // With the fault lifted the same order closes normally and yields a single document, so the
    // failed attempt left nothing that blocks or duplicates it.
    close(1, 1);
    EXPECT_EQ(db->value(u"select count(*) from orcamento"_s).toInt(), 1);
}

}  // namespace
