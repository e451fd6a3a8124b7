#include "finance/billing/billingrun.h"
#include "finance/cashclosing.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

class Billing : public ReceivableDatabase {
protected:
    const QDate due{2026, 4, 10};
    BillingRequest request{{2026, 3, 1}, {2026, 3, 31}, due, {2026, 4, 10}};

    void addOrder(int number, int forClient, const char* total, QDate date = {2026, 3, 5}) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
            "onf_total, orc_nome) values (1, :n, :cli, :d, :n, 'O', :t, 'CLIENTE')"_s,
            {{u"n"_s, number},
             {u"cli"_s, forClient},
             {u"d"_s, QDateTime(date, QTime())},
             {u"t"_s, currencyValue(money(total))}});
    }
    ResultSet receivables(int forClient) {
        return db->query(
            u"select ctr_lcto, ctr_debito, ctr_credito from receber where cli_codigo = :cli "
            "order by ctr_lcto"_s,
            {{u"cli"_s, forClient}});
    }
    QList<int> linksOf(const QVariant& entry) {
        QList<int> orders;
        for (const QVariantList& row :
             db->query(u"select rec_orcamento from orcarec where rec_lcto = :l order by 1"_s, {{u"l"_s, entry}}).rows)
            orders << row[0].toInt();
        return orders;
    }
};

TEST_F(Billing, OneReceivablePerClientAndDueDateLinkedToItsOrders) {
    addOrder(101, client, "100,00");
    addOrder(102, client, "50,50", {2026, 3, 20});
    addOrder(103, client, "70,00", {2026, 4, 2});  // after the period
    addOrder(104, 1, "30,00");
    addOrder(105, 1, "20,00");
    QList<int> steps;
    EXPECT_EQ(runBilling(*db, request, [&](int done, int) { steps << done; }).orders, 4);
    EXPECT_EQ(steps, (QList<int>{1, 2, 3, 4}));

    const ResultSet billed = receivables(client);
    ASSERT_EQ(billed.rows.size(), 1);
    EXPECT_EQ(billed.rows[0][1].value<Currency>(), money("150,50"));
    EXPECT_EQ(linksOf(billed.rows[0][0]), (QList<int>{101, 102}));
    EXPECT_EQ(amountOf(entries().front(), u"CTR_SALDO"_s), money("-150,50"));

    const ResultSet walkIn = receivables(1);
    ASSERT_EQ(walkIn.rows.size(), 2);
    for (const QVariantList& row : walkIn.rows) EXPECT_EQ(row[1].value<Currency>(), row[2].value<Currency>());
    EXPECT_EQ(db->value(u"select count(*) from orcamento where orc_dtatua is null"_s).toInt(), 1);

    EXPECT_EQ(runBilling(*db, request).orders, 0);
}

// The walk-in client's bill is the payment its order took: dated on the
// order's day, in its form and the shift that took it. That shift's closing
// counts the money once: by the order's payment line (104), or by the bill
// when the order has none (105).
TEST_F(Billing, TheWalkInClientsBillIsThePaymentItsOrderTookCountedOnce) {
    const QDate day{2026, 3, 5};
    db->execute(
        u"insert into caixa (cax_id, cax_data, cax_terminal, cax_turno, cax_codigo, cax_inicial) "
        "values (1, :d, 1, 2, 7, 0)"_s,
        {{u"d"_s, QDateTime(day, QTime())}});
    addOrder(104, 1, "30,00", day);
    addOrder(105, 1, "20,00", day);
    db->execute(u"update orcamento set orc_formapg = 1, orc_caixa = 7, cax_turno = 2, cax_data = orc_data"_s);
    db->execute(
        u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao) "
        "values (1, 104, 1, 1, 30, 30, 'DINHEIRO')"_s);
    runBilling(*db, request);
    EXPECT_EQ(db->value(u"select count(*) from receber where cli_codigo = 1 and ctr_pgto = :d and fpg_codigo = 1 "
                        "and cax_codigo = 7 and cax_turno = 2 and cax_data = :d and ctr_credito = ctr_debito"_s,
                        {{u"d"_s, QDateTime(day, QTime())}})
                  .toInt(),
              2);
    const CashClosing closing = loadCashClosing(*db, day, 7, 2);
    EXPECT_EQ(closing.salesTotal(), money("30"));
    EXPECT_EQ(closing.receiptsTotal(), money("20"));
    EXPECT_EQ(closing.cashTotal({}), money("50"));
}

// A bill is a receivable a run made: a later run due on the same date adds
// to it; a sale's instalment due that day is left as it is.
TEST_F(Billing, ABillOfAnEarlierRunTakesTheOrdersAnInstalmentDoesNot) {
    const int instalment = addEntry(due, "50,00");
    addOrder(101, client, "80,00");
    addOrder(102, client, "45,00");
    const BillingResult first = runBilling(*db, request);
    EXPECT_EQ(first.orders, 2);
    EXPECT_EQ(first.amount, money("125,00"));
    EXPECT_EQ(amountOf(entry(instalment), u"CTR_DEBITO"_s), money("50,00"));
    EXPECT_TRUE(linksOf(instalment).isEmpty());
    const ResultSet billed = receivables(client);
    ASSERT_EQ(billed.rows.size(), 2);
    const QVariant bill = billed.rows[1][0];
    EXPECT_EQ(billed.rows[1][1].value<Currency>(), money("125,00"));

    addOrder(103, client, "30,00", {2026, 4, 5});
    runBilling(*db, {{2026, 4, 1}, {2026, 4, 30}, due, due});
    EXPECT_EQ(receivables(client).rows.size(), 2);
    EXPECT_EQ(amountOf(entry(bill.toInt()), u"CTR_DEBITO"_s), money("155,00"));
    EXPECT_EQ(linksOf(bill), (QList<int>{101, 102, 103}));
}

// A run redone takes back what the period's orders added and nothing else:
// a sale's instalment stays whole, and a bill another period's orders share
// keeps their part.
TEST_F(Billing, RedoingTakesBackOnlyWhatThePeriodsOrdersAdded) {
    const int instalment = addEntry(due, "50,00");
    addOrder(101, client, "80,00");
    addOrder(102, client, "45,00");
    addOrder(103, client, "30,00", {2026, 4, 5});
    const BillingRequest april{{2026, 4, 1}, {2026, 4, 30}, due, due};
    runBilling(*db, request);
    runBilling(*db, april);
    const auto bill = [&] {
        return db->value(u"select ctr_lcto from receber where cli_codigo = :cli and ctr_lcto <> :l"_s,
                         {{u"cli"_s, client}, {u"l"_s, instalment}});
    };
    for (BillingRequest redo : {request, april}) {
        SCOPED_TRACE(redo.from.toString().toStdString());
        redo.redo = true;
        EXPECT_EQ(runBilling(*db, redo).orders, redo.from == request.from ? 2 : 1);
        EXPECT_EQ(receivables(client).rows.size(), 2);
        EXPECT_EQ(amountOf(entry(instalment), u"CTR_DEBITO"_s), money("50,00"));
        EXPECT_EQ(amountOf(entry(bill().toInt()), u"CTR_DEBITO"_s), money("155,00"));
        EXPECT_EQ(linksOf(bill()), (QList<int>{101, 102, 103}));
        EXPECT_EQ(db->value(u"select sum(rec_valor) from orcarec"_s).value<Currency>(), money("155,00"));
        EXPECT_EQ(amountOf(entries().back(), u"CTR_SALDO"_s), money("-205,00"));
    }
}

// An earlier version added the orders into any open receivable of the due
// date and kept no amount per link: redoing such a run gives the instalment
// back what it was.
TEST_F(Billing, RedoingARunOfAnEarlierVersionGivesAnInstalmentBackItsOwnAmount) {
    const int instalment = addEntry(due, "175,00");
    addOrder(101, client, "80,00");
    addOrder(102, client, "45,00");
    db->execute(u"update orcamento set orc_dtatua = shop_now()"_s);
    db->execute(u"insert into orcarec (rec_lcto, rec_orcamento) values (:l, 101)"_s, {{u"l"_s, instalment}});
    db->execute(u"insert into orcarec (rec_lcto, rec_orcamento) values (:l, 102)"_s, {{u"l"_s, instalment}});
    request.redo = true;
    EXPECT_EQ(runBilling(*db, request).amount, money("125,00"));
    EXPECT_EQ(amountOf(entry(instalment), u"CTR_DEBITO"_s), money("50,00"));
    EXPECT_TRUE(linksOf(instalment).isEmpty());
    EXPECT_EQ(receivables(client).rows.size(), 2);
    EXPECT_EQ(amountOf(entries().back(), u"CTR_SALDO"_s), money("-175,00"));
}

TEST_F(Billing, RedoingBillsAgainAndLeavesPaidAndUnlinkedReceivables) {
    addOrder(101, client, "100,00");
    addOrder(102, 11, "60,00");
    addOrder(103, 1, "30,00");
    runBilling(*db, request);
    const int instalment = addEntry(due, "45,00", "0", {}, 12);  // a sale's instalment in the range
    // Client 11 paid part of his receivable.
    db->execute(u"update receber set ctr_credito = 10 where cli_codigo = 11"_s);
    db->execute(u"update orcamento set onf_total = 120 where orc_numero = 101"_s);

    request.redo = true;
    EXPECT_EQ(runBilling(*db, request).orders, 2);
    const ResultSet billed = receivables(client);
    ASSERT_EQ(billed.rows.size(), 1);
    EXPECT_EQ(billed.rows[0][1].value<Currency>(), money("120"));
    EXPECT_EQ(linksOf(billed.rows[0][0]), QList<int>{101});
    EXPECT_EQ(receivables(11).rows.size(), 1);
    EXPECT_EQ(receivables(11).rows[0][2].value<Currency>(), money("10"));
    EXPECT_EQ(receivables(1).rows.size(), 1);
    EXPECT_EQ(db->value(u"select count(*) from receber where ctr_lcto = :l"_s, {{u"l"_s, instalment}}).toInt(), 1);
    EXPECT_EQ(db->value(u"select count(*) from orcarec"_s).toInt(), 3);
}

// The counter writes a paid receivable for what its closing received, and
// open ones for instalments.
TEST_F(Billing, WhatTheOrdersOwnReceivablesCarryIsNotBilledAgain) {
    addOrder(101, client, "100,00");
    addOrder(102, client, "50,00");  // paid in cash at its closing
    addOrder(103, client, "40,00");  // 15,00 down at its closing
    addOrder(104, 1, "30,00");  // the walk-in client's, paid
    auto paidAtClosing = [&](int order, int forClient, const char* amount) {
        const int lcto = addEntry({2026, 3, 5}, amount, amount, {2026, 3, 5}, forClient);
        db->execute(u"update receber set orc_numero = :o where ctr_lcto = :l"_s, {{u"o"_s, order}, {u"l"_s, lcto}});
    };
    paidAtClosing(102, client, "50,00");
    paidAtClosing(103, client, "15,00");
    paidAtClosing(104, 1, "30,00");
    // Sold on instalments at its closing: they are on her account already.
    addOrder(105, client, "60,00");
    const int instalment = addEntry({2026, 4, 5}, "60,00");
    db->execute(u"update receber set orc_numero = 105 where ctr_lcto = :l"_s, {{u"l"_s, instalment}});
    const BillingResult result = runBilling(*db, request);
    EXPECT_EQ(result.orders, 2);
    EXPECT_EQ(result.amount, money("125,00"));
    EXPECT_EQ(result.alreadyOnAccount, 3);
    const QVariant billed = db->value(u"select ctr_lcto from receber where cli_codigo = :cli and ctr_vencto = :v"_s,
                                      {{u"cli"_s, client}, {u"v"_s, QDateTime(due, QTime())}});
    EXPECT_EQ(amountOf(entry(billed.toInt()), u"CTR_DEBITO"_s), money("125,00"));
    EXPECT_EQ(linksOf(billed), (QList<int>{101, 103}));
    EXPECT_EQ(receivables(1).rows.size(), 1);
    // What the client owes is what she bought and did not pay.
    EXPECT_EQ(amountOf(entries().back(), u"CTR_SALDO"_s), money("-185,00"));
}

// Another terminal inserting a receivable in the middle of a run takes a
// number of its own; every link names the receivable of its order's client.
TEST_F(Billing, AnotherTerminalInsertingMeanwhileGetsItsOwnNumber) {
    addOrder(101, client, "100,00");
    addOrder(102, 11, "60,00");
    addOrder(103, 12, "30,00");
    std::unique_ptr<FirebirdConnection> other = database.connect();
    runBilling(*db, request, [&](int done, int) {
        if (done < 3)
            other->execute(
                u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_vencto, ctr_debito, "
                "ctr_credito) values (1, gen_id(gctrlcto, 0) + 1, 99, :v, 5, 0)"_s,
                {{u"v"_s, QDateTime(due, QTime())}});
    });
    EXPECT_EQ(db->value(u"select count(*) from orcarec l join receber r on r.ctr_lcto = l.rec_lcto "
                        "join orcamento o on o.orc_numero = l.rec_orcamento where r.cli_codigo = o.cli_codigo"_s)
                  .toInt(),
              3);
    EXPECT_EQ(db->value(u"select count(distinct ctr_lcto) from receber"_s).toInt(),
              db->value(u"select count(*) from receber"_s).toInt());
    EXPECT_EQ(db->value(u"select count(*) from receber where cli_codigo = 99"_s).toInt(), 2);
}

TEST_F(Billing, AFailureHalfWayLeavesEverythingAsItWas) {
    addOrder(101, client, "100,00");
    addOrder(102, 11, "60,00");
    db->executeDirect(u"create exception E_TEST 'recusado'"_s);
    db->executeDirect(
        u"create trigger TRG_TEST for orcarec before insert as begin "
        "if (new.rec_orcamento = 102) then exception E_TEST; end"_s);
    EXPECT_THROW(runBilling(*db, request), std::exception);
    EXPECT_EQ(db->value(u"select count(*) from receber"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select count(*) from orcarec"_s).toInt(), 0);
    EXPECT_EQ(db->value(u"select count(*) from orcamento where orc_dtatua is not null"_s).toInt(), 0);
}

}  // namespace
