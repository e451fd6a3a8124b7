/*
 * Checks confirming and reopening transfers on database rows: what reaches the header, the payment
 * row, the stock and the list of transfers that still owe a file. A test builds a document with
 * two fixed items, runs confirmTransfer or reopenTransfer with a callback that moves the stock,
 * then reads the outcome back with queries of its own. The order number ties the steps together,
 * since a confirmed document has one above 0 and a reopened one reads 0. Because the stock
 * movement is a callback, a test can also pass one that throws or does nothing.
 */
#include "app/globals.h"
#include "app/stockmovement.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/db/valueconversion.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/transferconfirm.h"

#include <functional>
#include <future>
#include <stdexcept>

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// Wraps the two calls so that a test names just what it varies. The defaults stand for a first
// confirmation at the cash price, with the program itself moving the stock (trgEstoque N).
class TransferConfirm : public TransferFixture {
protected:
    // The rules alone, on rows of the test's own making.
    TransferConfirm() { leaveBooksUnchecked(); }
    // Confirms on the data module's connection with its stock write-off.
    ConfirmOutcome confirm(int number, const QString& trgEstoque = u"N"_s, bool reopened = false,
                           std::optional<int> form = AtCash) {
        // The 1 is the confirming terminal, the same one transfersWithoutFile is asked about
        // further down. BaixaEstoque takes no document number, so the items dataset has to be
        // opened on this document right before it.
        return confirmTransfer(*dmvend->juxdados, {Company, number, form, reopened, trgEstoque, 1, {}}, [&] {
            openItems(number);
            BaixaEstoque();
        });
    }
    bool reopen(int number, const QString& trgEstoque = u"N"_s) {
        // Mirrors confirm with the stock return in place of the write-off. The answer is false
        // when the document was not confirmed, and then no stock comes back.
        return reopenTransfer(*dmvend->juxdados, Company, number, trgEstoque, [&] {
            openItems(number);
            EstornaEstoque();
        });
    }
    void openItems(int number) {
        Dataset& items = *dmvend->tblitensorca;
        items.reopen({{u"emp"_s, Company}, {u"orca"_s, number}});
    }
};

TEST_F(TransferConfirm, ConfirmingNumbersPaysAndWritesOffInOneGo) {
    // An open cash session for terminal 1: its code 77 and shift 2 must turn up on the header
    // confirmed by that terminal.
    db->execute(
        u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
        "values ('2026-12-10', 1, 2, 77, 5)"_s);
    const int number = documentWithItems();
    const ConfirmOutcome outcome = confirm(number);
    ASSERT_TRUE(outcome.confirmed());
    EXPECT_GT(outcome.orderNumber, 0);
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), outcome.orderNumber);
    EXPECT_EQ(toDate(header(number, u"ORC_DTPEDIDO"_s)), shopToday());
    // The document was posted without a carrier, so the company's own one is filled in.
    EXPECT_EQ(toText(header(number, u"ONF_TRANSP"_s)), u"TRANSP PADRAO"_s);
    EXPECT_EQ(toInt64(header(number, u"ORC_CAIXA"_s)), 77);
    EXPECT_EQ(toInt64(header(number, u"CAX_TURNO"_s)), 2);
    const ResultSet payment = db->query(
        u"select fpg_codigo, opg_ordem, opg_valor, opg_real, opg_descricao from orcapg "
        "where orc_numero = :n"_s,
        {{u"n"_s, number}});
    ASSERT_EQ(payment.rows.size(), 1);
    EXPECT_EQ(toInt64(payment.rows[0][0]), AtCash);
    // 3 x 2.50 plus 2 x 5.00 is 17.50, which is 175000 in units of a ten-thousandth.
    EXPECT_EQ(toCurrency(payment.rows[0][2]), Currency::fromUnits(175000));
    EXPECT_EQ(toCurrency(payment.rows[0][3]), Currency::fromUnits(175000));
    EXPECT_EQ(toText(payment.rows[0][4]), u"TRANSF VISTA"_s);
    // Both products start at 10, and the document takes 3 of Rice and 2 of Beans.
    EXPECT_EQ(stockOf(Rice), Currency(7));
    EXPECT_EQ(stockOf(Beans), Currency(8));
}

// A refusal comes back as a list in the outcome, not as an exception, and it gathers the problems
// found instead of stopping at the first: here the unknown client and the absent payment form.
TEST_F(TransferConfirm, RefusalsNumberNothing) {
    const int number = documentWithItems();
    db->execute(u"update orcamento set cli_codigo = 999 where orc_numero = :n"_s, {{u"n"_s, number}});
    const ConfirmOutcome outcome = confirm(number, u"N"_s, false, std::nullopt);
    EXPECT_EQ(outcome.refusals, (QStringList{u"Cliente Inválido!"_s, u"Falta forma de pagamento!"_s}));
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(stockOf(Rice), Currency(10));
    // With the client valid again the payment form stands alone in the list, and a form of -1
    // counts as absent just like no value.
    db->execute(u"update orcamento set cli_codigo = 20 where orc_numero = :n"_s, {{u"n"_s, number}});
    EXPECT_EQ(confirm(number, u"N"_s, false, -1).refusals, QStringList{u"Falta forma de pagamento!"_s});
}

TEST_F(TransferConfirm, FreightByTable) {
    // A stored 9 is turned into 2, while 1 and 2 stay as they are. The carrier already on the
    // document is kept, unlike the missing one that the company's default replaces.
    const struct {
        const char* stored;
        const char* expected;
    } cases[] = {{"", "2"}, {"9", "2"}, {"1", "1"}, {"2", "2"}};
    int number = 500;
    for (const auto& c : cases) {
        documentWithItems(++number);
        db->execute(u"update orcamento set onf_fretepor = :f, onf_transp = 'OUTRA' where orc_numero = :n"_s,
                    {{u"f"_s, QString::fromLatin1(c.stored)}, {u"n"_s, number}});
        ASSERT_TRUE(confirm(number, u"S"_s).confirmed());
        EXPECT_EQ(toText(header(number, u"ONF_FRETEPOR"_s)), QString::fromLatin1(c.expected)) << c.stored;
        EXPECT_EQ(toText(header(number, u"ONF_TRANSP"_s)), u"OUTRA"_s);
    }
}

// Two conditions switch the movement off: trgEstoque S, for confirming and reopening alike, and a
// document of type A even when trgEstoque is N. In both cases the confirmation itself still
// succeeds.
TEST_F(TransferConfirm, StockMovesOnlyWhenTheProgramMovesIt) {
    const int number = documentWithItems();
    ASSERT_TRUE(confirm(number, u"S"_s).confirmed());
    EXPECT_EQ(stockOf(Rice), Currency(10));
    EXPECT_TRUE(reopen(number, u"S"_s));
    EXPECT_EQ(stockOf(Rice), Currency(10));
    db->execute(u"update orcamento set orc_tipo = 'A' where orc_numero = :n"_s, {{u"n"_s, number}});
    ASSERT_TRUE(confirm(number).confirmed());
    EXPECT_EQ(stockOf(Rice), Currency(10));
}

// Rice goes 10, 7, 10, 7 along this path. Reopening clears the order number, and the second
// confirmation draws another one instead of taking the first back.
TEST_F(TransferConfirm, ReopenedAndConfirmedAgainEndsWithTheSameStockAndANewNumber) {
    const int number = documentWithItems();
    const int first = confirm(number).orderNumber;
    EXPECT_EQ(stockOf(Rice), Currency(7));
    EXPECT_TRUE(reopen(number));
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(stockOf(Rice), Currency(10));
    EXPECT_FALSE(reopen(number));  // an open document gives nothing back
    const int second = confirm(number, u"N"_s, true).orderNumber;
    EXPECT_NE(second, first);
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), second);
    // Had the refused reopen returned stock as well, Rice would have gone to 13 and ended at 10,
    // so the 7 also proves that call moved nothing.
    EXPECT_EQ(stockOf(Rice), Currency(7));
    EXPECT_EQ(stockOf(Beans), Currency(8));
}

// A confirmed transfer owes its file to the terminal that confirmed it until
// the file is written; one reopened, or cancelled or deleted from the
// documents' list meanwhile, owes none: no file is written for it.
TEST_F(TransferConfirm, OnlyATransferStillConfirmedOwesItsFile) {
    const struct {
        const char* name;
        // What happens to the document between its confirmation and the second look at the list.
        // It returns void because ASSERT_TRUE inside a lambda needs a void function.
        std::function<void(int number)> since;
    } cases[] = {
        {"its file written", [&](int number) { transferFileWritten(*db, Company, number); }},
        {"reopened", [&](int number) { ASSERT_TRUE(reopen(number)); }},
        {"cancelled",
         [&](int number) {
             db->execute(
                 u"update orcamento set orc_pedido = null, orc_datacancel = cast(shop_now() as date) "
                 "where orc_numero = :n"_s,
                 {{u"n"_s, number}});
         }},
        {"deleted",
         [&](int number) {
             // Items and payment go before the header, so at no step does a row refer to a
             // document that is gone.
             db->execute(u"delete from itensorca where orc_numero = :n"_s, {{u"n"_s, number}});
             db->execute(u"delete from orcapg where orc_numero = :n"_s, {{u"n"_s, number}});
             db->execute(u"delete from orcamento where orc_numero = :n"_s, {{u"n"_s, number}});
         }},
    };
    int number = 42;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        documentWithItems(++number);
        ASSERT_TRUE(confirm(number).confirmed());
        const std::pair<int, int> owed{Company, number};
        // The debt must be there before the step runs, otherwise its absence afterwards would
        // prove nothing.
        ASSERT_TRUE(transfersWithoutFile(*db, 1).contains(owed));
        EXPECT_FALSE(transfersWithoutFile(*db, 2).contains(owed));  // another terminal's
        c.since(number);
        EXPECT_FALSE(transfersWithoutFile(*db, 1).contains(owed));
    }
}

TEST_F(TransferConfirm, TheAddressIsCopiedOnlyWhenNotReopened) {
    const int number = documentWithItems();
    db->execute(u"update orcamento set orc_endereco = 'ENDERECO ANTIGO' where orc_numero = :n"_s, {{u"n"_s, number}});
    // Confirmed as reopened, the document keeps the address it holds. The second call confirms the
    // same document as a first confirmation, and the client's current address and phone replace
    // what was there.
    ASSERT_TRUE(confirm(number, u"S"_s, true).confirmed());
    EXPECT_EQ(toText(header(number, u"ORC_ENDERECO"_s)), u"ENDERECO ANTIGO"_s);
    ASSERT_TRUE(confirm(number, u"S"_s, false).confirmed());
    EXPECT_EQ(toText(header(number, u"ORC_ENDERECO"_s)), u"AV B"_s);
    EXPECT_EQ(toText(header(number, u"ORC_TELEFONE"_s)), u"2122223333"_s);
}

TEST_F(TransferConfirm, AFailureBeforeTheWriteOffLeavesTheDocumentOpenAndTheStockUntouched) {
    const int number = documentWithItems();
    // The exception must reach the caller unchanged, and the order number and payment row must be
    // undone with it.
    EXPECT_THROW(confirmTransfer(*dmvend->juxdados, {Company, number, AtCash, false, u"N"_s, 1, {}},
                                 [] { throw std::runtime_error("falha"); }),
                 std::runtime_error);
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(count(u"select count(*) from orcapg where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
    EXPECT_EQ(stockOf(Rice), Currency(10));
    // A product another terminal holds makes the write-off itself fail.
    auto other = database.connect();
    other->beginTransaction();
    // The update changes no value, but until it is rolled back Firebird holds the row of Beans for
    // this transaction, so the write-off cannot update it.
    other->execute(u"update produtos set preco = preco where pro_codigo = 102"_s);
    EXPECT_ANY_THROW(confirm(number));
    other->rollback();
    EXPECT_EQ(toInt64(header(number, u"ORC_PEDIDO"_s)), 0);
    // Rice is free to be written off, yet it must read 10 as well: a failure on one item takes
    // back the whole confirmation.
    EXPECT_EQ(stockOf(Rice), Currency(10));
    EXPECT_EQ(stockOf(Beans), Currency(10));
}

TEST_F(TransferConfirm, TwoConnectionsConfirmingAtOnceGetDistinctNumbers) {
    documentWithItems(61);
    documentWithItems(62);
    auto first = database.connect();
    auto second = database.connect();
    // Each thread works on its own connection, hence in its own transaction. The empty callback
    // and trgEstoque S leave the stock out, so the two meet just at the numbering.
    auto confirmOn = [](Connection* connection, int number) {
        return confirmTransfer(*connection, {Company, number, AtCash, false, u"S"_s, 1, {}}, [] {}).orderNumber;
    };
    // The launch policy forces real threads; without it the calls might be deferred and run one
    // after the other inside get. An exception in either thread is rethrown by its get.
    auto a = std::async(std::launch::async, confirmOn, first.get(), 61);
    auto b = std::async(std::launch::async, confirmOn, second.get(), 62);
    const int numberA = a.get(), numberB = b.get();
    EXPECT_GT(numberA, 0);
    EXPECT_GT(numberB, 0);
    EXPECT_NE(numberA, numberB);
}

}  // namespace
