/*
 * Checks which receivables of a sale count as money received after it, and that deleting a
 * document's receivables refuses to touch those. SetUp writes one order with its payment lines;
 * the tests then add rows to receber and call receivedOnDocument, deleteDocumentReceivables or
 * paidOnServiceOrder. What decides is mostly the form a line was sold on, found through the
 * payment line or the order, and not the form it was later paid on.
 */
#include "app/receivedmoney.h"

#include "app/testing/testdatabase.h"
#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

#include <QDateTime>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Order 500 of company 1, sold on the form 2, on account ("N"); form 1
// settles at once ("S").
class ReceivedMoney : public ::testing::Test {
protected:
    void SetUp() override {
        db = database.connect();
        // A new database already holds form 1, so a plain insert would collide with it.
        for (const auto& [code, credito] : {std::pair{1, "S"}, std::pair{2, "N"}})
            db->execute(
                u"update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) "
                "values (:fpg, 'FORMA', :credito) matching (fpg_codigo)"_s,
                {{u"fpg"_s, code}, {u"credito"_s, QString::fromLatin1(credito)}});
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido, orc_formapg) "
            "values (1, 500, 10, 77, 2)"_s);
        // The counter's instalments 1 in cash and 2 on account; a quote's
        // payment line 3 in cash.
        for (const auto& [order, form] : {std::pair{1, 1}, std::pair{2, 2}})
            db->execute(
                u"insert into pagamento (emp_numero, orc_numero, pag_ordem, pag_valor, fpg_codigo) "
                "values (1, 500, :ordem, 50, :fpg)"_s,
                {{u"ordem"_s, order}, {u"fpg"_s, form}});
        // Line number 3 exists in orcapg alone, so an entry with ctr_ordem 3 can match nothing but
        // the quote's line.
        db->execute(
            u"insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_valor) "
            "values (1, 500, 1, 3, 50)"_s);
    }
    // One row of receber, with amounts in whole currency units. A null form means the entry names
    // none. The default ordem of 1 matches no quote line, as the only one is 3. The counter's
    // instalments carry a null ordem and their number in titular, "01" or "02", which corresponds
    // to pag_ordem.
    struct Entry {
        int lcto;
        int debit, credit;
        bool paidDate;
        QVariant form = QVariant();
        QVariant ordem = 1;
        QString titular = {};
        int financeira = 0;
    };
    // Company 1, order 500, customer 10 and the due date 05/02/2027 are fixed, and the expected
    // messages rely on them. An empty titular is stored as null.
    void add(const Entry& e) {
        db->execute(
            u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito, ctr_credito, ctr_data, "
            "ctr_vencto, ctr_pgto, fpg_codigo, ctr_ordem, ctr_titular, ctr_financeira) values (1, :lcto, 500, 10, "
            ":deb, :cred, :data, :venc, :pgto, :fpg, :ordem, :tit, :fin)"_s,
            {{u"lcto"_s, e.lcto},
             {u"deb"_s, currencyValue(Currency(e.debit))},
             {u"cred"_s, currencyValue(Currency(e.credit))},
             {u"data"_s, QDateTime(QDate(2027, 1, 5), QTime())},
             {u"venc"_s, QDateTime(QDate(2027, 2, 5), QTime())},
             {u"pgto"_s, e.paidDate ? QVariant(QDateTime(QDate(2027, 2, 5), QTime())) : QVariant()},
             {u"fpg"_s, e.form},
             {u"ordem"_s, e.ordem},
             {u"tit"_s, e.titular.isEmpty() ? QVariant() : QVariant(e.titular)},
             {u"fin"_s, e.financeira}});
    }
    // The entry number the database gave the one row.
    int stored() { return db->value(u"select ctr_lcto from receber"_s).toInt(); }
    int receivables() { return db->value(u"select count(*) from receber where orc_numero = 500"_s).toInt(); }

    // Declared before the connection, so that it is destroyed after it.
    TestDatabase database;
    std::unique_ptr<Connection> db;
};

// What the sale's own closing wrote settled goes with the sale; what a
// customer paid afterwards, in part or whole, does not.
TEST_F(ReceivedMoney, OnlyWhatWasPaidAfterTheSaleCounts) {
    struct Case {
        const char* name;
        Entry entry;
        bool received;
    };
    // Entries 10 and 11 are both paid whole on form 1. Titular "01" leads to the instalment sold
    // in cash, which the sale itself settled; "02" leads to the one sold on account, so only 11
    // counts. Entry 12 reaches the quote's cash line by ctr_ordem 3. Entry 6 is paid in cash too,
    // but has no such line and the order's form is on account, so it counts.
    const Case cases[] = {
        {"open instalment", {1, 50, 0, false}, false},
        {"paid in part", {2, 50, 20, true}, true},
        {"paid in part, no date", {3, 50, 20, false}, true},
        {"paid whole", {4, 50, 50, true}, true},
        {"paid whole on a form of its own", {5, 50, 50, true, 2}, true},
        {"paid afterwards in cash", {6, 50, 50, true, 1}, true},
        {"the counter's instalment sold in cash", {10, 50, 50, true, 1, QVariant(), u"01"_s}, false},
        {"the counter's instalment on account paid in cash", {11, 50, 50, true, 1, QVariant(), u"02"_s}, true},
        {"a quote's line sold in cash", {12, 50, 50, true, 1, 3}, false},
        {"down payment", {7, 30, 30, true, {}, 0, u"Entrada"_s}, false},
        {"paid by the financing party", {8, 40, 40, true, {}, 1, {}, 999999}, false},
        {"cash form paid in part", {9, 50, 20, true, 1}, true},
        {"0,00 dated paid on account", {13, 0, 0, true, 2, QVariant(), u"02"_s}, false},
    };
    for (const Case& c : cases) {
        // Leaves one row at a time in the table, which stored() needs because it reads without a
        // condition.
        db->execute(u"delete from receber"_s);
        add(c.entry);
        const PaidReceivables received = receivedOnDocument(*db, 1, 500);
        EXPECT_EQ(received.lines.size(), c.received ? 1 : 0) << c.name;
        // A shop that reverses no sale with money on it counts the sale's own payment too.
        EXPECT_EQ(receivedOnDocument(*db, 1, 500, ReceivedScope::AnyPayment).lines.size(),
                  c.entry.credit > 0 || (c.entry.paidDate && c.entry.debit > 0) ? 1 : 0)
            << c.name;
        if (!c.received) continue;
        // The credits are whole numbers, so ",00" is simply appended: entry 2 ends in "pago
        // 20,00". value(0) gives an empty string if the size check above failed, where an index
        // would abort the run.
        EXPECT_EQ(received.lines.value(0),
                  u"Lcto %1, venc. 05/02/2027, valor 50,00, pago %2"_s.arg(stored()).arg(c.entry.credit) + u",00"_s)
            << c.name;
    }
}

TEST_F(ReceivedMoney, TheDocumentsFormDecidesForAnEntryWithoutOne) {
    add({1, 50, 50, true});
    EXPECT_FALSE(receivedOnDocument(*db, 1, 500).isEmpty());  // the order's form is on account
    // The entry stays as it is. Only the order's form changes, from on account to cash, and the
    // same payment now belongs to the sale.
    db->execute(u"update orcamento set orc_formapg = 1"_s);
    EXPECT_TRUE(receivedOnDocument(*db, 1, 500).isEmpty());
}

TEST_F(ReceivedMoney, EntriesKeptApartAsReceivedAlwaysCount) {
    // This row has no payment date and no form; lying in recebido is enough for it to count, and
    // its line gets the prefix "Recebido: ".
    db->execute(
        u"insert into recebido (emp_codigo, ctr_lcto, orc_numero, ctr_debito, ctr_credito, ctr_vencto) "
        "values (1, 3, 500, 25, 25, '2027-03-01')"_s);
    EXPECT_EQ(receivedOnDocument(*db, 1, 500).lines,
              QStringList{u"Recebido: Lcto 3, venc. 01/03/2027, valor 25,00, pago 25,00"_s});
    EXPECT_TRUE(receivedOnDocument(*db, 1, 501).isEmpty());
}

TEST_F(ReceivedMoney, DeletingRefusesNamingThePaidEntriesAndDeletesNothing) {
    add({1, 50, 0, false});
    add({2, 50, 20, true});
    add({3, 50, 50, true});
    // Caught by hand, not with EXPECT_THROW, because the wording is checked too: it lists entries
    // 2 and 3 and leaves out the open entry 1.
    try {
        deleteDocumentReceivables(*db, 1, 500);
        FAIL() << "not refused";
    } catch (const PaidReceivablesRefusal& refused) {
        EXPECT_EQ(refused.message(),
                  u"Este pedido tem recebimentos que não podem ser apagados:\n"
                  "Lcto 2, venc. 05/02/2027, valor 50,00, pago 20,00\n"
                  "Lcto 3, venc. 05/02/2027, valor 50,00, pago 50,00\n"
                  "Estorne esses recebimentos antes de continuar."_s);
    }
    // The open entry must survive as well, although nothing forbids deleting it alone.
    EXPECT_EQ(receivables(), 3);
}

TEST_F(ReceivedMoney, DeletingTakesTheOpenAndTheSettledBySaleEntries) {
    // One entry of each kind that goes with the sale: open, sold in cash at the counter, and down
    // payment. None was received afterwards, so the call does not refuse.
    add({1, 50, 0, false});
    add({2, 50, 50, true, 1, QVariant(), u"01"_s});
    add({3, 30, 30, true, {}, 0, u"Entrada"_s});
    deleteDocumentReceivables(*db, 1, 500);
    EXPECT_EQ(receivables(), 0);
}

// A note cancelled, or an order reversed or reopened, took its instalments
// out of the customer's balance only on the next payment.
TEST_F(ReceivedMoney, DeletingTakesTheEntriesOutOfTheCustomersBalance) {
    add({1, 50, 0, false});
    add({2, 20, 0, false});
    db->executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, 10}});
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_pedido) values (1, 501, 10, 78)"_s);
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, orc_numero, cli_codigo, ctr_debito) "
                "values (1, 9, 501, 10, 15)"_s);
    // Brings the customer's balance to 85: 50 and 20 from order 500, and 15 from order 501.
    db->executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, 10}});
    // The test runs no balance procedure after this, so the drop from 85 to 15 has to come from
    // the deletion itself.
    deleteDocumentReceivables(*db, 1, 500);
    EXPECT_EQ(valueconversion::toCurrency(db->value(u"select saldo from saldocli where cli_codigo = 10"_s)),
              Currency(15));
}

TEST_F(ReceivedMoney, AServiceOrderKeepsEveryPaidEntry) {
    // Paid whole on the cash form, which on a sale could pass for the sale's own settlement; on a
    // service order it counts all the same.
    db->execute(
        u"insert into receber (emp_codigo, ctr_lcto, ord_numero, ctr_debito, ctr_credito, ctr_vencto, ctr_pgto, "
        "fpg_codigo) values (1, 1, 9, 50, 50, '2027-02-05', '2027-02-05', 1)"_s);
    db->execute(u"insert into receber (emp_codigo, ctr_lcto, ord_numero, ctr_debito) values (1, 2, 9, 50)"_s);
    const PaidReceivables paid = paidOnServiceOrder(*db, 1, 9);
    EXPECT_EQ(paid.lines, QStringList{u"Lcto 1, venc. 05/02/2027, valor 50,00, pago 50,00"_s});
    // The unpaid entry adds nothing: the debit is 50, not 100.
    EXPECT_EQ(paid.debit, Currency(50));
}

}  // namespace
