/*
 * Checks the quote rules without opening a screen: finding a product from typed text, pricing and
 * taxing a line, judging a client's credit, and totalling a document. The tests built on the
 * fixture write their own rows through db, call the rule, and compare what it returns or what it
 * stored in the header. The line pricing test is plain arithmetic and needs no fixture or
 * database. Where reseller and furniture stores differ, the policy is passed in with each case, so
 * one table of cases holds both behaviours side by side.
 */
#include "platform/clock/shopclock.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "sales/orders/clientcredit.h"
#include "sales/orders/documenttotals.h"
#include "sales/orders/linepricing.h"
#include "sales/orders/productresolver.h"
#include "sales/orders/tests/quotefixture.h"

using namespace Qt::StringLiterals;

// The constructor runs for each test, since GoogleTest builds a fresh fixture object every time,
// so its setting covers the TEST_F cases here but not LinePricing, which has no fixture.
class QuoteRules : public QuoteFixture {
protected:
    // The rules alone, on rows of the test's own making.
    QuoteRules() { leaveBooksUnchecked(); }
};

TEST_F(QuoteRules, ProductCodesResolveByTheirLengthOverBothVariants) {
    db->execute(u"update produtos set referencia = 'REF10' where pro_codigo = :pro"_s, {{u"pro"_s, Plain}});
    // The bar code of this product reads as 10 when taken as a number, so the text 000010 can mean
    // product 10 or product 123456. The two variants must decide differently, and without this row
    // the difference would not show.
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (123456, 'SEIS', '000010')"_s);
    const struct {
        const QuotePolicy* policy;
        const char* text;
        const char* compraRef;
        // An empty optional is the expected answer when the text matches no product.
        std::optional<int> found;
    } cases[] = {
        {&ResellerPolicy, "10", "N", Plain},
        {&ResellerPolicy, "7891000100103", "N", Plain},
        {&ResellerPolicy, "7890000000017", "N", ExtraBarcode},  // only in BARRAS
        {&ResellerPolicy, "000010", "N", 10},  // six digits: a product code, never a bar code
        {&ResellerPolicy, "REF10", "S", Plain},
        {&ResellerPolicy, "10", "S", std::nullopt},  // with references a short code is one
        {&ResellerPolicy, "ABC", "N", std::nullopt},
        {&FurniturePolicy, "10", "N", Plain},
        {&FurniturePolicy, "7891000100103", "N", Plain},
        {&FurniturePolicy, "7890000000017", "N", std::nullopt},  // no extra bar codes
        {&FurniturePolicy, "000010", "N", 123456},  // six characters are a bar code here
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.policy->variant) << " " << c.text << " " << c.compraRef);
        EXPECT_EQ(resolveProduct(*db, *c.policy, QString::fromLatin1(c.text), QString::fromLatin1(c.compraRef)),
                  c.found);
    }
    // With N the second price is proposed and with V the first. A second price of zero counts as
    // not set: 10 and 0 under N give 10, not a free line.
    EXPECT_EQ(proposedPrice(Currency(10), Currency(12), u"N"_s), Currency(12));
    EXPECT_EQ(proposedPrice(Currency(10), Currency(12), u"V"_s), Currency(10));
    EXPECT_EQ(proposedPrice(Currency(10), Currency(), u"N"_s), Currency(10));
}

TEST(LinePricing, TotalsTaxesAndTheFurnitureFitting) {
    // Money to the cent it is shown and charged, halves up as shown.
    EXPECT_EQ(priceLine(Currency(3), money("1,3333"), {}).total, money("4"));
    // 0,5 x 16,51 is 8,255, exactly half a cent, so this line fails if the rounding goes down or
    // to even.
    EXPECT_EQ(priceLine(money("0,5"), money("16,51"), {}).total, money("8,26"));
    // 2 x 50 is 100. The 10 % reduction leaves a base of 90 and 18 % of that is 16,20, while the 5
    // % IPI is taken on the full 100, giving 5 and not 4,50.
    const LineAmounts taxed = priceLine(Currency(2), Currency(50), {Currency(10), Currency(18), Currency(5)});
    EXPECT_EQ(taxed.baseIcms, Currency(90));
    EXPECT_EQ(taxed.icms, money("16,2"));
    EXPECT_EQ(taxed.ipi, Currency(5));
    // A full reduction and a product without rates must both end with a zero base: a line with no
    // ICMS rate does not report its 50 as taxable.
    for (const ProductTaxes& none : {ProductTaxes{Currency(100), Currency(18), {}}, ProductTaxes{{}, {}, {}}}) {
        const LineAmounts line = priceLine(Currency(1), Currency(50), none);
        EXPECT_EQ(line.baseIcms, Currency());
        EXPECT_EQ(line.icms, Currency());
    }
    // A size of 2 doubles the price of 10, but a size left at zero keeps the price instead of
    // wiping it out.
    EXPECT_EQ(priceForSize(Currency(10), Currency(2)), Currency(20));
    EXPECT_EQ(priceForSize(Currency(10), Currency()), Currency(10));
    EXPECT_EQ(fittingValue(Currency(20), Currency(10)), Currency(2));
    EXPECT_EQ(fittedDescription(u" MESA  "_s), u"MESA APARELHADO");
    EXPECT_EQ(furnitureLineCost(Currency(4), Currency(2), Currency(3), Currency(10), Currency(10)), Currency(25));
    // The first rate wins when it is set: 5 % of 200 is 10. At zero the second rate steps in, 3 %
    // giving 6, and the final flag cancels the commission whatever the rates are.
    EXPECT_EQ(lineCommission(Currency(200), Currency(5), Currency(3), false), Currency(10));
    EXPECT_EQ(lineCommission(Currency(200), Currency(), Currency(3), false), Currency(6));
    EXPECT_EQ(lineCommission(Currency(200), Currency(5), Currency(3), true), Currency());
}

TEST_F(QuoteRules, ClientCreditChecks) {
    const QDate today = shopToday();
    const struct {
        const char* name;
        const QuotePolicy* policy;
        const char* limit;
        const char* saldo;
        const char* situacao;
        // For resellers this lifts the limit and the block, with no release date needed; the
        // furniture rule refuses in spite of it.
        int libera;
        int overdueDays;  // 0: none
        // Last day on which the release covers overdue debt: dated today it still holds, dated
        // yesterday it has lapsed.
        QDate liberacao;
        // Days of delay tolerated: with 30, a debt 30 days late passes and one of 31 is refused.
        int vencidos;
        CreditRefusal refusal;
    } cases[] = {
        {"limit reached", &ResellerPolicy, "1000", "1000", "N", 0, 0, {}, 18000, CreditRefusal::Limit},
        {"below the limit", &ResellerPolicy, "1000", "999,99", "N", 0, 0, {}, 18000, CreditRefusal::None},
        {"released past the limit", &ResellerPolicy, "1000", "1000", "N", 1, 0, {}, 18000, CreditRefusal::None},
        {"blocked", &ResellerPolicy, "0", "0", "S", 0, 0, {}, 18000, CreditRefusal::Blocked},
        {"blocked but released", &ResellerPolicy, "0", "0", "S", 1, 0, {}, 18000, CreditRefusal::None},
        {"31 days overdue", &ResellerPolicy, "0", "0", "N", 0, 31, {}, 30, CreditRefusal::Overdue},
        {"30 days overdue", &ResellerPolicy, "0", "0", "N", 0, 30, {}, 30, CreditRefusal::None},
        {"overdue check off", &ResellerPolicy, "0", "0", "N", 0, 31, {}, 18000, CreditRefusal::None},
        {"release holds", &ResellerPolicy, "0", "0", "N", 1, 31, today, 30, CreditRefusal::None},
        {"release lapsed", &ResellerPolicy, "0", "0", "N", 1, 31, today.addDays(-1), 30, CreditRefusal::Overdue},
        {"furniture limit", &FurniturePolicy, "1000", "1000", "N", 1, 0, {}, 18000, CreditRefusal::Limit},
        {"furniture blocked", &FurniturePolicy, "0", "0", "S", 1, 0, {}, 18000, CreditRefusal::Blocked},
        {"furniture overdue", &FurniturePolicy, "0", "0", "N", 0, 31, {}, 30, CreditRefusal::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one client, so debts and balance are cleared first; an overdue row left
        // by one case would refuse the next.
        db->execute(u"delete from receber"_s);
        db->execute(u"delete from saldocli"_s);
        db->execute(
            u"update cliente set cli_limite = :lim, cli_situacao = :sit, cli_libera = :lib, "
            "cli_liberacao = :data where cli_codigo = :cli"_s,
            {{u"lim"_s, currencyValue(money(c.limit))},
             {u"sit"_s, QString::fromLatin1(c.situacao)},
             {u"lib"_s, c.libera},
             {u"data"_s, c.liberacao.isValid() ? QVariant(QDateTime(c.liberacao, QTime())) : QVariant()},
             {u"cli"_s, Client}});
        db->execute(u"insert into saldocli (cli_codigo, saldo) values (:cli, :saldo)"_s,
                    {{u"cli"_s, Client}, {u"saldo"_s, currencyValue(money(c.saldo))}});
        if (c.overdueDays > 0)
            db->execute(
                u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_credito, ctr_vencto) "
                "values (1, 1, :cli, 50, 0, :venc)"_s,
                {{u"cli"_s, Client}, {u"venc"_s, QDateTime(today.addDays(-c.overdueDays), QTime())}});
        // The same date that placed the due dates is handed to the rule, so the day counts agree
        // even if midnight passes during the test.
        EXPECT_EQ(checkClientCredit(*db, *c.policy, Client, c.vencidos, today), c.refusal);
    }
    EXPECT_EQ(db->value(u"select cli_libera from cliente where cli_codigo = :cli"_s, {{u"cli"_s, Client}}).toInt(), 0);
    EXPECT_EQ(creditRefusalMessage(CreditRefusal::Limit), u"Saldo insuficiente, procurar a administração!");
}

TEST_F(QuoteRules, DiscountFreightAndTheHeaderTotals) {
    EXPECT_EQ(discountFromPercent(Currency(200), Currency(10)), Currency(20));
    EXPECT_EQ(percentFromDiscount(Currency(20), Currency(200)), Currency(10));
    // A document worth nothing gives 0 % instead of a division by zero.
    EXPECT_EQ(percentFromDiscount(Currency(20), Currency()), Currency());
    storeDocument(5, 0);
    addLine(5, Plain, 1, Currency(4), Currency(50));
    db->execute(u"update itensorca set ite_baseicms = 200, ite_icms = 36 where orc_numero = 5"_s);
    // Goods of 4 x 50 less 20 discount plus 15 freight make the 195 expected below.
    db->execute(u"update orcamento set orc_desconto = 20, onf_valorfrete = 15 where orc_numero = 5"_s);
    // The order matters: the first pass stores ICMS of 36, so the second shows that the flag
    // overwrites it with zero, leaving the total alone.
    for (const bool simples : {false, true}) {
        writeHeaderTotals(*db, 1, 5, simples);
        const ResultSet header =
            db->query(u"select onf_total, onf_baseicms, onf_icms from orcamento where orc_numero = 5"_s);
        EXPECT_EQ(valueconversion::toCurrency(header.rows[0][0]), Currency(195));
        EXPECT_EQ(valueconversion::toCurrency(header.rows[0][2]), simples ? Currency() : Currency(36));
    }
    // Quantity and line count are told apart by one line of four pieces.
    EXPECT_EQ(readQuantitySum(*db, 1, 5), Currency(4));
    EXPECT_EQ(readLineCount(*db, 1, 5), 1);
}
