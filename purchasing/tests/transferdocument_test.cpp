/*
 * Checks the rules for building a transfer: starting and dropping a header, judging the recipient,
 * finding a product from typed text, and pricing, taxing and totalling the items. Some rules are
 * plain functions, tested with tables of values; the others read or write rows that the fixture
 * has prepared. Amounts flow from item to header: an item is posted with its own totals and taxes,
 * and refreshTransferTotals then carries the sums to the header. The tables are also the place to
 * see which rule wins when several apply.
 */
#include "platform/clock/shopclock.h"
#include "platform/db/valueconversion.h"
#include "purchasing/tests/transferfixture.h"
#include "purchasing/transferdocument.h"
#include "purchasing/transferitems.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class TransferDocument : public TransferFixture {
protected:
    // The rules alone, on rows of the test's own making.
    TransferDocument() { leaveBooksUnchecked(); }
};

TEST_F(TransferDocument, StartingPostsANumberedOpenHeader) {
    // The CFOP 6152 and the model 55 expected below come from the company's row. Company 99 has no
    // row, so there is nothing to start from and no number is answered.
    const auto number = startTransfer(*db, Company);
    ASSERT_TRUE(number);
    EXPECT_GT(*number, 0);
    EXPECT_EQ(toText(header(*number, u"CFO_CODIGO"_s)), u"6152"_s);
    EXPECT_EQ(toInt64(header(*number, u"ORC_PEDIDO"_s)), 0);
    EXPECT_EQ(toText(header(*number, u"ORC_TIPO"_s)), u"O"_s);
    EXPECT_EQ(toInt64(header(*number, u"ONF_MODELO"_s)), 55);
    EXPECT_EQ(toDate(header(*number, u"ORC_DATA"_s)), shopToday());
    // The hour is stored as text, so it is parsed back to prove both its form and that it is a
    // real time.
    EXPECT_TRUE(QTime::fromString(toText(header(*number, u"ORC_HORA"_s)), u"hh:mm:ss"_s).isValid());
    const auto next = startTransfer(*db, Company);
    ASSERT_TRUE(next);
    EXPECT_NE(*next, *number);
    EXPECT_FALSE(startTransfer(*db, 99));
}

TEST_F(TransferDocument, AnAbandonedHeaderGoesWithItsItems) {
    const int number = documentWithItems();
    EXPECT_FALSE(dropAbandonedHeader(*db, Company, number));  // it has a name
    // The name decides whether a header is abandoned, not the items: this one still has two and is
    // dropped together with them.
    db->execute(u"update orcamento set orc_nome = null where orc_numero = :n"_s, {{u"n"_s, number}});
    EXPECT_TRUE(dropAbandonedHeader(*db, Company, number));
    EXPECT_EQ(count(u"select count(*) from orcamento where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
    EXPECT_EQ(count(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, number}}), 0);
}

TEST_F(TransferDocument, RecipientStandingTable) {
    // With a limit above 0 the balance is judged first: 100 against 100 is already too low, even
    // with situacao S, and 99 passes. With a limit of 0 the balance of 500 is ignored; situacao S
    // then blocks, while padrao S or code 1 accepts by default.
    struct Case {
        const char* situacao;
        int limite, saldo;
        const char* padrao;
        int code;
        RecipientStanding expected;
    } cases[] = {{"N", 100, 100, "N", 20, RecipientStanding::LowBalance},
                 {"S", 100, 100, "N", 20, RecipientStanding::LowBalance},
                 {"N", 100, 99, "N", 20, RecipientStanding::Accepted},
                 {"S", 0, 500, "N", 20, RecipientStanding::Blocked},
                 {"N", 0, 500, "S", 20, RecipientStanding::AcceptedByDefault},
                 {"N", 0, 0, "N", 1, RecipientStanding::AcceptedByDefault}};
    for (const Case& c : cases) {
        Recipient r;
        r.code = c.code;
        r.situacao = QString::fromLatin1(c.situacao);
        r.limite = Currency(c.limite);
        r.saldo = Currency(c.saldo);
        r.padrao = QString::fromLatin1(c.padrao);
        EXPECT_EQ(recipientStanding(r), c.expected) << c.situacao << c.limite << c.saldo << c.padrao << c.code;
    }
}

TEST_F(TransferDocument, RecipientIsReadWithItsBalanceAndATextIsNoClient) {
    // Limit and balance both become 50, the edge at which the recipient is already refused. The
    // item limit is read from cli_ip.
    db->execute(u"update cliente set cli_limite = 50, cli_ip = 2 where cli_codigo = 20"_s);
    db->execute(u"insert into saldocli (cli_codigo, saldo) values (20, 50)"_s);
    const auto branch = findRecipient(*db, Branch);
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->nome, u"FILIAL RIO"_s);
    EXPECT_EQ(branch->itemLimit, 2);
    EXPECT_EQ(recipientStanding(*branch), RecipientStanding::LowBalance);
    EXPECT_EQ(recipientCode(u""_s), 0);
    // Blanks around a code are ignored, while letters give -1, a code that finds no client.
    EXPECT_EQ(recipientCode(u" 20 "_s), 20);
    EXPECT_EQ(recipientCode(u"ABC"_s), -1);
    EXPECT_FALSE(findRecipient(*db, recipientCode(u"ABC"_s)));
}

TEST_F(TransferDocument, ItemLimitRefusesTheItemPastIt) {
    // The first argument is the limit and the second the number of items already there. A limit of
    // 0 means none, and with a limit of 2 the second item still goes in.
    EXPECT_FALSE(itemLimitReached(0, 50));
    EXPECT_FALSE(itemLimitReached(2, 0));
    EXPECT_FALSE(itemLimitReached(2, 1));
    EXPECT_TRUE(itemLimitReached(2, 2));  // the third item
}

TEST_F(TransferDocument, ResolutionTable) {
    // This product's code equals the bar code of Beans, so typing 123456 fits two products and
    // shows which search comes first.
    db->execute(
        u"insert into produtos (pro_codigo, descricao, pro_codbarras, referencia) values "
        "(123456, 'CODIGO LONGO', null, 'REF77')"_s);
    // Extra bar codes live in a table of their own. The second one has seven digits and matches no
    // product code, so a search by code must fail before it is reached.
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('7899999000019', 102)"_s);
    db->execute(u"insert into barras (pro_barras, pro_codigo) values ('1234567', 101)"_s);
    // compraRef S makes the reference the first search, and with N a reference is not looked up,
    // so REF77 finds nothing although a product has it.
    struct Case {
        const char* typed;
        const char* compraRef;
        int expected;  // 0: not found
    } cases[] = {
        {"101", "N", Rice},
        {"7891000100103", "N", Rice},  // own bar code
        {"123456", "N", Beans},  // six characters: the bar code wins over the code 123456
        {"0123456", "N", 123456},  // no bar code: the code
        {"7899999000019", "N", Beans},  // extra bar code
        {"1234567", "N", Rice},  // seven characters, no product: extra bar codes
        {"999999", "N", 0},
        {"ARZ", "S", Rice},  // the reference
        {"101", "S", 0},  // up to 5 characters and no reference: not found
        {"7891000100103", "S", Rice},  // no such reference: the bar code
        {"REF77", "N", 0},
    };
    for (const Case& c : cases) {
        const auto found = resolveTransferProduct(*db, QString::fromLatin1(c.typed), QString::fromLatin1(c.compraRef));
        // No match is turned into 0, the table's mark for not found, so both outcomes go through
        // one comparison.
        EXPECT_EQ(found.value_or(0), c.expected) << c.typed << " " << c.compraRef;
    }
}

TEST_F(TransferDocument, PriceByThePaymentForm) {
    // Three different prices, so that picking the wrong one cannot pass unnoticed.
    const Currency cost(2), cash(3), term(4);
    EXPECT_EQ(transferPrice(u"C"_s, cost, cash, term), cost);
    EXPECT_EQ(transferPrice(u"V"_s, cost, cash, term), cash);
    EXPECT_EQ(transferPrice(u"P"_s, cost, cash, term), term);
    EXPECT_EQ(transferPrice(u""_s, cost, cash, Currency()), cash);
}

TEST_F(TransferDocument, CommissionPrecedence) {
    // The first rate above 0 wins, in the order payment form, product, salesperson. A negative
    // rate counts as not given: -1 and -2 are passed over and the salesperson's 4 is used.
    struct Case {
        int form, product, salesperson, expected;
    } cases[] = {{3, 2, 1, 3}, {0, 2, 1, 2}, {0, 0, 1, 1}, {0, 0, 0, 0}, {-1, -2, 4, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(transferCommission(Currency(c.form), Currency(c.product), Currency(c.salesperson)),
                  Currency(c.expected))
            << c.form << c.product << c.salesperson;
}

TEST_F(TransferDocument, ItemAmountsAndTaxes) {
    // 3 x 2.50 is 7.50. The 40 % reduction leaves a base of 4.50, and 18 % of that is 0.81 of
    // ICMS. The IPI ignores the reduction: 10 % of 7.50 is 0.75. The cost is 3 x 2.
    const ItemTaxes taxes = transferItemTaxes(Currency(3), Currency::fromUnits(25000), Currency(40), Currency(18),
                                              Currency(10), Currency(2));
    EXPECT_EQ(taxes.total, Currency::fromUnits(75000));
    EXPECT_EQ(taxes.baseIcms, Currency::fromUnits(45000));
    EXPECT_EQ(taxes.icms, Currency::fromUnits(8100));
    EXPECT_EQ(taxes.ipi, Currency::fromUnits(7500));
    EXPECT_EQ(taxes.totalCost, Currency(6));
    // Without an ICMS rate the base is 0 too, although the reduction alone would have left 3.60.
    const ItemTaxes exempt = transferItemTaxes(Currency(3), Currency(2), Currency(40), Currency(), {}, {});
    EXPECT_EQ(exempt.icms, Currency());
    EXPECT_EQ(exempt.baseIcms, Currency());
}

TEST_F(TransferDocument, PostedItemCarriesUnitCfopAndTheTotalsReachTheHeader) {
    // Set before the document is built, because an item takes its rate from the product when it is
    // posted.
    db->execute(u"update produtos set ipi = 10 where pro_codigo = 101"_s);
    const int number = documentWithItems();
    const ResultSet rice = db->query(
        u"select ite_total, ite_baseicms, ite_icms, ite_nserie, cfo_codigo, ite_encomenda, ite_totcusto, ite_unidade, "
        "ite_ipi, ite_aliqipi from itensorca where orc_numero = :n and pro_codigo = 101"_s,
        {{u"n"_s, number}});
    ASSERT_EQ(rice.rows.size(), 1);
    EXPECT_EQ(toCurrency(rice.rows[0][0]), Currency::fromUnits(75000));
    EXPECT_EQ(toCurrency(rice.rows[0][1]), Currency::fromUnits(45000));
    EXPECT_EQ(toCurrency(rice.rows[0][2]), Currency::fromUnits(8100));
    // The unit goes into ite_nserie as well as ite_unidade.
    EXPECT_EQ(toText(rice.rows[0][3]), u"PC"_s);
    EXPECT_EQ(toText(rice.rows[0][4]), u"6409"_s);
    EXPECT_EQ(toText(rice.rows[0][5]), u"Não"_s);
    EXPECT_EQ(toCurrency(rice.rows[0][6]), Currency(6));
    EXPECT_EQ(toText(rice.rows[0][7]), u"PC"_s);
    // The IPI with the rate it was computed with, for the transfer's NF-e.
    EXPECT_EQ(toCurrency(rice.rows[0][8]), Currency::fromUnits(7500));
    EXPECT_EQ(toCurrency(rice.rows[0][9]), Currency(10));
    EXPECT_EQ(toCurrency(header(number, u"ONF_TOTAL"_s)), Currency::fromUnits(175000));
    // 4.50 for Rice plus the full 10.00 for Beans, which has no reduction.
    EXPECT_EQ(toCurrency(header(number, u"ONF_BASEICMS"_s)), Currency::fromUnits(145000));
    // The last argument is the company's Simples mark. With 1 the header's ICMS base and amount
    // become 0, while the items are still counted.
    const TransferTotals simples = refreshTransferTotals(*db, Company, number, u"1"_s);
    EXPECT_EQ(simples.items, 2);
    EXPECT_EQ(toCurrency(header(number, u"ONF_BASEICMS"_s)), Currency());
    EXPECT_EQ(toCurrency(header(number, u"ONF_ICMS"_s)), Currency());
}

TEST_F(TransferDocument, ItemCfopFromTheGroupElseTheDocument) {
    // Group 1 has a CFOP of its own and group 2 falls back on the document's. An unknown or null
    // group gives no answer at all, not the document's CFOP. The dash makes a missing answer fail
    // the comparison.
    EXPECT_EQ(itemCfop(*db, 1, u"6152"_s).value_or(u"-"_s), u"6409"_s);
    EXPECT_EQ(itemCfop(*db, 2, u"6152"_s).value_or(u"-"_s), u"6152"_s);
    EXPECT_FALSE(itemCfop(*db, 9, u"6152"_s));
    EXPECT_FALSE(itemCfop(*db, QVariant(), u"6152"_s));
}

}  // namespace
