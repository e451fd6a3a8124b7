// Whatever path ends or changes the debt a boleto stands for (a write-off at
// the counter in whole or in part, a payment spread on the account, a split,
// another amount or due date typed, a sale's receivables taken back or
// deleted), the boleto stops being live; one the bank registered is asked
// off, one only printed is not. The rest of a debt paid in part, or split off
// it, is no debt the old boleto asks for. What leaves the debt as it was (the
// account's late charges, a note) leaves the boleto live.

#include "boleto/screens/boletodelivery.h"
#include "boleto/screens/boletoduedate.h"
#include "boleto/screens/boletoissue.h"
#include "boleto/screens/boletowriteoffs.h"

#include "app/receivedmoney.h"
#include "app/testing/testdatabase.h"
#include "finance/instalmentsplit.h"
#include "finance/latecharges.h"
#include "finance/receivablewriteoff.h"
#include "platform/clock/shopclock.h"
#include "platform/testing/shopclockat.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

Currency reais(const char* text) { return *Currency::parse(QString::fromLatin1(text)); }

class DebtEnded : public ::testing::Test {
protected:
    TestDatabase database;
    std::unique_ptr<FirebirdConnection> db = database.connect();
    const QDate today = shopToday();

    DebtEnded() {
        db->execute("insert into cidade (cid_codigo, cid_nome) values (1, 'ARARAQUARA')");
        db->execute("insert into cliente (cli_codigo, cli_nome, cid_codigo) values (10, 'CLIENTE 10', 1)");
        db->execute("insert into confboleto (empresa, banco, carteira, convenio) values (1, '756', '1', '')");
    }

    // An entry of 100,00 of sale 7 issued as a boleto, registered at the
    // bank in a file unless only printed; answers the entry.
    int issuedEntry(bool inAFile = true) {
        const int entry =
            db->query(
                  "insert into receber (emp_codigo, cli_codigo, orc_numero, ctr_debito, ctr_data, ctr_vencto, "
                  "ctr_enviar) values (1, 10, 7, 100, :d, :v, 'T') returning ctr_lcto",
                  {{"d", QDateTime(today, QTime())}, {"v", QDateTime(today.addDays(-40), QTime())}})
                .rows.front()
                .front()
                .toInt();
        const QList<WorkListRow> rows =
            loadWorkList(*db, {1, today.addDays(-40), today.addDays(-40), false, std::nullopt});
        QList<WorkListRow> marked;
        for (WorkListRow row : rows) {
            row.CTR_ENVIAR = row.CTR_LCTO == entry ? u"T"_s : u"F"_s;
            marked << row;
        }
        IssueOptions options;
        options.conf.EMPRESA = 1;
        options.conf.BANCO = "756";
        options.conf.CARTEIRA = "1";
        options.runMark = shopNow().addSecs(entry);
        options.today = today;
        const QList<IssuedBoleto> issued = issueBoletos(*db, marked, options);
        markBoletosSent(*db, {issued.front().ID_BOLETO}, shopNow(),
                        inAFile ? u"CB010101.TXT"_s : QString());
        return entry;
    }
    QVariantList boletoOf(int entry) {
        return db
            ->query(
                "select b.bol_status, b.bol_baixa from boleto b join receber r on r.ctr_idboleto = b.id_boleto "
                "where r.ctr_lcto = :l",
                {{"l", entry}})
            .rows.value(0);
    }
    ReceivableWriteOff writeOff() {
        PaymentDetails payment;
        payment.form = 1;
        payment.date = today;
        payment.operatorName = "CAIXA";
        return ReceivableWriteOff(*db, 10, payment, u"1"_s, {});
    }
};

TEST_F(DebtEnded, EveryPathThatEndsTheDebtCancelsTheBoletoAndAsksTheBankOff) {
    struct Case {
        const char* path;
        std::function<void(int entry)> end;
    };
    const Case cases[] = {
        {"F8, Baixa por Total",
         [&](int entry) {
             EXPECT_TRUE(writeOff().payInFull({1, entry}));
         }},
        {"Baixa Parcial",
         [&](int entry) {
             writeOff().payPart({1, entry}, {{"CTR_CREDITO", currencyValue(reais("40,00"))}}, reais("100,00"));
         }},
        {"a payment spread on the account",
         [&](int entry) {
             writeOff().spread(reais("30,00"), {1, entry});
         }},
        {"F4, split in two",
         [&](int entry) {
             splitInstalments(*db, 10, {{1, entry}}, 2, today.addDays(-40));
         }},
        {"another amount typed",
         [&](int entry) {
             db->execute("update receber set ctr_debito = 90 where ctr_lcto = :l", {{"l", entry}});
         }},
        {"the sale's receivables taken back", [&](int) { deleteDocumentReceivables(*db, 1, 7); }},
        // The bank keeps the date it registered: the boleto no longer asks
        // for this debt, and the entry is issued again.
        {"another due date typed",
         [&](int entry) {
             EXPECT_TRUE(dueDateChangeNotice(*db, 1, entry, today.addDays(10)).contains("pedido de baixa"));
             EXPECT_TRUE(dueDateChangeNotice(*db, 1, entry, today.addDays(-40)).isEmpty());
             db->execute("update receber set ctr_vencto = :v where ctr_lcto = :l",
                         {{"v", QDateTime(today.addDays(10), QTime())}, {"l", entry}});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        db->execute("delete from receber");
        const int entry = issuedEntry();
        const qint64 boleto =
            db->value("select ctr_idboleto from receber where ctr_lcto = :l", {{"l", entry}}).toLongLong();
        c.end(entry);
        EXPECT_EQ(db->value("select bol_status from boleto where id_boleto = :b", {{"b", boleto}}).toString(), "C");
        const QList<StoredBoleto> due = pendingWriteOffs(*db);
        ASSERT_FALSE(due.isEmpty());
        EXPECT_EQ(due.last().ID_BOLETO, boleto);
        // What is still owed is listed to be issued: the entry whose boleto
        // was cancelled "N", a rest or a part split off it "F".
        for (const WorkListRow& row :
             loadWorkList(*db, {1, today.addDays(-40), today.addDays(40), false, std::nullopt}))
            EXPECT_EQ(row.CTR_ENVIAR, row.CTR_LCTO == entry ? "N" : "F") << row.CTR_LCTO;
        EXPECT_EQ(
            db->value("select count(*) from receber where ctr_idboleto is null and ctr_envio is not null").toInt(), 0);
    }
}

// A boleto only printed never reached the bank: cancelled, nothing to ask off.
TEST_F(DebtEnded, APrintedBoletoOfAPaidDebtIsCancelledWithNothingToAskOff) {
    const int entry = issuedEntry(false);
    EXPECT_TRUE(writeOff().payInFull({1, entry}));
    EXPECT_EQ(boletoOf(entry).value(0).toString(), "C");
    EXPECT_TRUE(boletoOf(entry).value(1).isNull());
    EXPECT_TRUE(pendingWriteOffs(*db).isEmpty());
}

// A registered boleto's debt paid in the shop's evening or the first hour of
// its next day, on a computer kept on UTC or a terminal in Tokyo: its
// write-off falls due at the shop's day and hour.
TEST_F(DebtEnded, AWriteOffFallsDueOnTheShopsClock) {
    onEachShopClock([&](const ShopClockCase& c) {
        const int entry = issuedEntry();
        EXPECT_TRUE(writeOff().payInFull({1, entry}));
        const QDateTime due = boletoOf(entry).value(1).toDateTime();
        EXPECT_EQ(due.date(), c.shopInstant.date());
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(due.time())), 300) << due.toString().toStdString();
    });
}

// The account's late charges grow the debit by the shop's own surcharge, and
// a note changes nothing owed: the boleto, with its own interest, stays live.
TEST_F(DebtEnded, ChargesAndNotesLeaveTheBoletoLive) {
    db->execute("update empresa set emp_multa = 2, emp_juros = 1 where emp_empresa = 1");
    const int entry = issuedEntry();
    EXPECT_TRUE(applySurcharges(*db, 10, today, false));
    db->execute("update receber set ctr_obsv = 'LIGAR ANTES' where ctr_lcto = :l", {{"l", entry}});
    EXPECT_EQ(boletoOf(entry).value(0).toString(), "E");
    EXPECT_TRUE(pendingWriteOffs(*db).isEmpty());
}

}  // namespace
