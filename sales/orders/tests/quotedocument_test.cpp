/*
 * Exercises the rules for quotes and orders against a real database: numbering new headers,
 * dropping abandoned ones, recalling, reversing and renumbering. Each test writes its own rows
 * through the fixture's helpers, calls one of the document functions, then reads the tables back
 * with stock() and count() to see what changed. Where reseller and furniture shops differ, one
 * table or loop covers both policies, so a change to either shows up beside the other.
 */
#include "app/receivedmoney.h"
#include "platform/db/databaseerror.h"
#include "platform/db/valueconversion.h"
#include "sales/orders/quotedocument.h"
#include "sales/orders/tests/quotefixture.h"

using namespace Qt::StringLiterals;

namespace {

// Holds addresses, not copies, so a test can tell the variants apart by comparing with
// &ResellerPolicy. The reseller comes first, and renumbering relies on that order.
const QuotePolicy* const bothVariants[] = {&ResellerPolicy, &FurniturePolicy};

}  // namespace

// GoogleTest builds a fresh object for each test and runs the constructor before SetUp(), so the
// choice made there already holds while the fixture fills its tables.
class QuoteDocument : public QuoteFixture {
protected:
    // The rules alone, on rows of the test's own making.
    QuoteDocument() { leaveBooksUnchecked(); }
};

TEST_F(QuoteDocument, NewQuotesTakeConsecutiveNumbersAndAreRecordedOnTheCompany) {
    // Gives the company the two values a new header has to pick up by itself: createQuoteHeader
    // receives only the company number, yet the row must carry 5102 and 55.
    db->execute(u"update empresa set cfop = '5102', emp_modelonota = 55 where emp_empresa = 1"_s);
    const int first = createQuoteHeader(*db, 1);
    const int second = createQuoteHeader(*db, 1);
    EXPECT_EQ(second, first + 1);
    // The company row keeps the last number handed out, not the next free one.
    EXPECT_EQ(db->value(u"select emp_orcamento from empresa where emp_empresa = 1"_s).toInt(), second);
    const ResultSet header = db->query(
        u"select orc_tipo, orc_pedido, onf_nota, orc_desconto, cfo_codigo, onf_modelo "
        "from orcamento where emp_codigo = 1 and orc_numero = :orca"_s,
        {{u"orca"_s, first}});
    // ASSERT rather than EXPECT, because the lines below index rows[0].
    ASSERT_EQ(header.rows.size(), 1);
    EXPECT_EQ(header.rows[0][0].toString(), u"O");
    EXPECT_EQ(header.rows[0][1].toInt(), 0);
    EXPECT_EQ(header.rows[0][2].toInt(), 0);
    EXPECT_EQ(valueconversion::toCurrency(header.rows[0][3]), Currency());
    EXPECT_EQ(header.rows[0][4].toString(), u"5102");
    EXPECT_EQ(header.rows[0][5].toInt(), 55);
}

TEST_F(QuoteDocument, OnlyANamelessQuoteIsDroppedAsAbandonedWithItsLines) {
    // The empty name is stored as null. Documents 1 and 3 are both nameless, but 3 has pedido 7,
    // so only 1 meets both conditions for being dropped.
    storeDocument(1, 0, Client, OnAccount, u"O"_s, {});
    addLine(1, Plain, 1, 2);
    storeDocument(2, 0);  // named
    addLine(2, Plain, 1, 2);
    storeDocument(3, 7, Client, OnAccount, u"O"_s, {});  // an order
    EXPECT_TRUE(deleteAbandonedQuote(*db, 1, 1));
    EXPECT_FALSE(deleteAbandonedQuote(*db, 1, 2));
    EXPECT_FALSE(deleteAbandonedQuote(*db, 1, 3));
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 1), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 1), 0);
    // The line of document 2 must survive, which shows that the delete is limited to the one
    // quote.
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :orca"_s, 2), 1);
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :orca"_s, 3), 1);
}

TEST_F(QuoteDocument, RecallRulesOverBothVariants) {
    const RecalledHeader quote{0, 0, u"O"_s, Client, OnAccount};
    const RecalledHeader order{12, 0, u"O"_s, Client, OnAccount};
    // A null pedido, unlike the quote's 0, together with a 4 in the second field, makes this a
    // case of its own.
    const RecalledHeader serviceDocument{QVariant(), 4, u"O"_s, Client, OnAccount};
    // Under the reseller policy an order with pedido 12 may change only if credito is "C" or the
    // user is privileged; with "N" and no privilege it is refused. The furniture policy lets the
    // same order change. A quote reopens unasked in both variants and an order in neither, while
    // the service document is asked about only by the reseller.
    const struct {
        const QuotePolicy* policy;
        const RecalledHeader* header;
        const char* credito;
        bool privileged;
        bool mayChange;
        bool unasked;
    } cases[] = {
        {&ResellerPolicy, &quote, "N", false, true, true},
        {&ResellerPolicy, &order, "C", false, true, false},
        {&ResellerPolicy, &order, "N", false, false, false},
        {&ResellerPolicy, &order, "N", true, true, false},
        {&ResellerPolicy, &serviceDocument, "N", false, true, false},
        {&FurniturePolicy, &quote, "N", false, true, true},
        {&FurniturePolicy, &order, "N", false, true, false},
        {&FurniturePolicy, &serviceDocument, "N", false, true, true},
    };
    for (const auto& c : cases) {
        // The null pedido of the service document prints as 0, just like the quote's.
        SCOPED_TRACE(testing::Message() << int(c.policy->variant) << " pedido " << c.header->pedido.toInt() << " "
                                        << c.credito << " privileged " << c.privileged);
        EXPECT_EQ(mayChangeDocument(*c.policy, *c.header, QString::fromLatin1(c.credito), c.privileged), c.mayChange);
        EXPECT_EQ(c.header->reopensUnasked(*c.policy), c.unasked);
    }
    EXPECT_TRUE(reversalQuestion(ResellerPolicy, serviceDocument).startsWith(u"Os produtos desta O.S."));
    EXPECT_TRUE(reversalQuestion(FurniturePolicy, serviceDocument).startsWith(u"Esta venda já foi confirmada"));
    // The line break and the widely spaced letters are part of the expected text, so reformatting
    // the message breaks this check.
    EXPECT_TRUE(reversalQuestion(ResellerPolicy, order).endsWith(u"\r\nclique em   N   Ã   O   para desistir"));
}

TEST_F(QuoteDocument, ReversalTakesTheFinanceCompanyOverBothVariants) {
    // With the reseller policy either extReceb "S" or client 1 is enough to set the finance
    // company; an ordinary client with "N" is not. With the furniture policy none of the three
    // combinations sets it.
    const struct {
        const QuotePolicy* policy;
        const char* extReceb;
        int client;
        bool setsFinance;
    } cases[] = {
        {&ResellerPolicy, "N", Client, false},  {&ResellerPolicy, "N", 1, true},
        {&ResellerPolicy, "S", Client, true},   {&FurniturePolicy, "N", 1, false},
        {&FurniturePolicy, "N", Client, false}, {&FurniturePolicy, "S", Client, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.policy->variant) << " " << c.extReceb << " client " << c.client);
        const ReversalDecision decision = decideReversal(*c.policy, QString::fromLatin1(c.extReceb), c.client);
        EXPECT_EQ(decision.setsFinanceCompany, c.setsFinance);
    }
}

TEST_F(QuoteDocument, ReversingGivesStockBackAsTheWriteOffTookItAndDropsTheReceivables) {
    // The helpers only insert rows and take nothing out of stock, so each product still stands at
    // 100 and every expectation below is 100 plus what the reversal gives back.
    storeDocument(5, 9);
    addLine(5, Plain, 1, 3);
    addLine(5, NoStockGroup, 2, 3);
    addLine(5, MissingGroup, 3, 3);
    addLine(5, Kit, 4, 1);
    addLine(5, KitSoldWhole, 5, 1);
    // Nothing has been paid on it, so it doesn't block the reversal and can be deleted.
    addReceivable(5, 1, Currency(100), Currency());
    reverseOrder(*db, 1, 5, u"O"_s, QVariant(77));
    EXPECT_EQ(stock(Plain), Currency(105));  // 3 + 2 of the kit
    EXPECT_EQ(stock(NoStockGroup), Currency(101));  // only as a component of the kit
    // Its group code 99 has no row in grupo, and the 3 units still come back: only a group that
    // says 'N' holds stock still.
    EXPECT_EQ(stock(MissingGroup), Currency(103));
    // One Kit returns 2 Plain and 1 NoStockGroup instead of itself, so its own figure stays put.
    // KitSoldWhole does the opposite: it gains 1 and its components gain nothing.
    EXPECT_EQ(stock(Kit), Currency(100));
    EXPECT_EQ(stock(KitSoldWhole), Currency(101));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 5), 0);
    // count() returns the first column as a number, so here it reads the pedido itself. Zero means
    // the order is a quote again.
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 5), 0);
    EXPECT_EQ(count(u"select orc_financeira from orcamento where orc_numero = :orca"_s, 5), 77);
}

TEST_F(QuoteDocument, ADocumentOfKindAMovesNoStockOnReversal) {
    // The kind is stored on the row and passed to reverseOrder as well. The order still turns back
    // into a quote; only the stock step is left out.
    storeDocument(5, 9, Client, OnAccount, u"A"_s);
    addLine(5, Plain, 1, 3);
    reverseOrder(*db, 1, 5, u"A"_s, std::nullopt);
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 5), 0);
}

TEST_F(QuoteDocument, AFailureInTheReversalLeavesEverythingAsItWas) {
    storeDocument(5, 9);
    addLine(5, Plain, 1, 3);
    // The trigger fires for each deleted row, so without a receivable here nothing would fail.
    addReceivable(5, 1, Currency(100), Currency());
    failDeletesOf(u"RECEBER"_s);
    EXPECT_THROW(reverseOrder(*dmvend->juxdados, 1, 5, u"O"_s, QVariant(77)), DatabaseError);
    // Stock, receivable and pedido must all keep their old values, so whatever the reversal wrote
    // before the failing delete has to be undone with it.
    EXPECT_EQ(stock(Plain), Currency(100));
    EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 5), 1);
    EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 5), 9);
}

// Paid in part, then whole: the reversal is refused and nothing changes.
TEST_F(QuoteDocument, MoneyReceivedRefusesTheReversal) {
    storeDocument(5, 9);
    addLine(5, Plain, 1, 3);
    addReceivable(5, 1, Currency(100), Currency());
    // The second round reuses the same document, which works only because the refused first round
    // left the order and its receivable in place.
    for (const int paid : {30, 100}) {
        db->execute(u"update receber set ctr_credito = :c, ctr_pgto = cast(shop_now() as date) where orc_numero = 5"_s,
                    {{u"c"_s, currencyValue(Currency(paid))}});
        EXPECT_THROW(reverseOrder(*dmvend->juxdados, 1, 5, u"O"_s, QVariant(77)), PaidReceivablesRefusal) << paid;
        EXPECT_EQ(stock(Plain), Currency(100));
        EXPECT_EQ(count(u"select count(*) from receber where orc_numero = :orca"_s, 5), 1);
        EXPECT_EQ(count(u"select orc_pedido from orcamento where orc_numero = :orca"_s, 5), 9);
    }
}

TEST_F(QuoteDocument, RecalledLinesAreNumberedInOrderAndTakeTheirFixedComplement) {
    db->execute(
        u"update produtos set pro_fixacompl = 'S', pro_complemento = 'GARANTIA 1 ANO', cfop = '5405' "
        "where pro_codigo = :pro"_s,
        {{u"pro"_s, Plain}});
    storeDocument(5, 0);
    addLine(5, Plain, 4, 1);
    addLine(5, NoStockGroup, 9, 1);
    addLine(5, Plain, 12, 1);
    // Inserted directly, with a product that has no row in produtos. Such a line must still be
    // numbered and kept, not lost through a join.
    db->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item) values (1, 5, 999, 20)"_s);
    for (const QuotePolicy* policy : bothVariants) {
        // The first pass turns items 4, 9, 12 and 20 into 1 to 4. The second starts from lines
        // already in sequence and must leave them so.
        renumberLines(*db, *policy, 1, 5);
        const ResultSet lines = db->query(
            u"select pro_codigo, ite_item, ite_complemento, cfo_codigo from itensorca "
            "where orc_numero = 5 order by ite_item"_s);
        ASSERT_EQ(lines.rows.size(), 4);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(lines.rows[i][1].toInt(), i + 1);
        EXPECT_EQ(lines.rows[0][2].toString(), u"GARANTIA 1 ANO");
        EXPECT_EQ(lines.rows[3][0].toInt(), 999);
        // addLine() writes no cfo_codigo, so 5405 can only have come from the product during
        // renumbering; the document itself carries 5102.
        if (policy == &ResellerPolicy) EXPECT_EQ(lines.rows[0][3].toString(), u"5405");
    }
}
