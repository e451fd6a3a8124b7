// The purchase suggestion: its arithmetic as a table, and the sales query
// over real documents.

#include "platform/db/valueconversion.h"
#include "platform/testing/amounts.h"
#include "purchasing/purchasesuggestion.h"
#include "purchasing/tests/receiptfixture.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

// The expected amounts follow sold / days * coverage - stock, rounded to whole units with halves
// going to the even number and negative results held at zero. Ten sold in 30 days, for 30 more,
// less 12 in stock is -2, hence 0; a negative stock adds to what is bought instead.
TEST(SuggestedQuantity, Table) {
    struct Case {
        const char16_t *sold, *stock;
        int days, coverage;
        const char16_t* expected;
    };
    const Case cases[] = {
        {u"10", u"4", 30, 30, u"6"},  {u"10", u"12", 30, 30, u"0"}, {u"10", u"-2", 30, 30, u"12"},
        {u"5", u"0", 2, 1, u"2"},     {u"7", u"0", 2, 1, u"4"},  // 2.5 → 2, 3.5 → 4
        {u"10", u"0.5", 30, 7, u"2"},  // 2.3333 − 0.5 = 1.8333
        {u"1", u"0", 3, 1, u"0"},  // 0.3333
    };
    for (const Case& c : cases)
        EXPECT_EQ(suggestedQuantity(plainAmount(c.sold), plainAmount(c.stock), c.days, c.coverage),
                  plainAmount(c.expected))
            << QString::fromUtf16(c.sold).toStdString() << " " << QString::fromUtf16(c.stock).toStdString();
    // The distance between the dates counts, not the days including both ends: 1 to 31 March is
    // 30. Reversed dates give the same, and a single day gives 1, so the division by days never
    // meets a zero.
    EXPECT_EQ(suggestionDays(QDate(2026, 3, 1), QDate(2026, 3, 31)), 30);
    EXPECT_EQ(suggestionDays(QDate(2026, 3, 31), QDate(2026, 3, 1)), 30);
    EXPECT_EQ(suggestionDays(QDate(2026, 3, 1), QDate(2026, 3, 1)), 1);
    EXPECT_EQ(coverageDays(u" 30 "_s), 30);
    // Typed text that is empty or no number falls back to one day of coverage.
    EXPECT_EQ(coverageDays(u""_s), 1);
    EXPECT_EQ(coverageDays(u"abc"_s), 1);
}

class PurchaseSuggestion : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    PurchaseSuggestion() { leaveBooksUnchecked(); }
    // The order matters: the header must exist before the line is committed, the commit lifts rice
    // from 10 to 11 in stock, and the updates after it replace the prices and costs which the
    // commit may have written.
    void SetUp() override {
        ReceiptFixture::SetUp();
        storeHeader();
        commit(line(Rice, 1, Currency(1), Currency(5)));
        // No where clause, so this is the ground state of each product, and the updates below make
        // the exceptions. ATIVO reads backwards here: "N" rows pass the active filter, and product
        // 5 with "S" is the one left out. The blanks around ACME check that brands are compared
        // and returned trimmed.
        db->execute(u"update produtos set marca = ' ACME ', ativo = 'N', ultcusto = 4, custo = 5, preco = 8"_s);
        db->execute(u"update produtos set marca = 'OUTRA' where pro_codigo = 2"_s);
        // Zero cost leaves nothing to divide a margin by, and the negative stock must raise the
        // suggestion.
        db->execute(u"update produtos set custo = 0, qtdatual = -2 where pro_codigo = 3"_s);
        db->execute(u"update produtos set ativo = 'S' where pro_codigo = 5"_s);
        sale(1, "2026-03-10", {{Rice, 6}, {2, 1}, {3, 10}, {5, 1}});
        sale(2, "2026-03-20", {{Rice, 4}});
        sale(3, "2026-03-21", {{Rice, 100}}, "O", 0);  // not confirmed
        sale(4, "2026-04-02", {{Rice, 100}});  // out of the period
        // Sale 2 falls in the period and is confirmed, so its cancellation alone must keep it out.
        // Rice then counts 6 from sale 1 and 4 from sale 5.
        db->execute(u"update orcamento set orc_datacancel = '2026-03-25' where orc_numero = 2"_s);
        sale(5, "2026-03-22", {{Rice, 4}});
        // Update or insert, because the pair of rice and supplier 7 may already have a row from
        // the receipt committed above.
        db->execute(
            u"update or insert into prodfor (produto, fornecedor, for_produto) values (1, 7, 'A') "
            "matching (produto, fornecedor)"_s);
        // A second supplier for rice: a join over PRODFOR without care would count its sales
        // twice.
        db->execute(u"insert into fornecedor (for_codigo, for_nome) values (8, 'ATACADO')"_s);
        db->execute(u"insert into prodfor (produto, fornecedor, for_produto) values (1, 8, 'B')"_s);
    }
    // Stores one document of company 1 with its items. ORC_FORMAPG and the cancellation date stay
    // unset; a test that needs them updates the row afterwards.
    void sale(int number, const char* date, QList<std::pair<int, int>> items, const char* type = "O",
              int confirmed = 1) {
        db->execute(
            u"insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido) values (1, "
            ":num, :data, :tipo, :ped)"_s,
            {{u"num"_s, number},
             {u"data"_s, QString::fromLatin1(date)},
             {u"tipo"_s, QString::fromLatin1(type)},
             {u"ped"_s, confirmed}});
        int item = 0;
        for (const auto& [product, quantity] : items)
            db->execute(
                u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
                "values (1, :num, :pro, :item, :qtd)"_s,
                {{u"num"_s, number}, {u"pro"_s, product}, {u"item"_s, ++item}, {u"qtd"_s, quantity}});
    }
    // A fresh copy for each call, so a test can change its own. The period is 30 days and so is
    // the coverage, which makes the suggestion simply sold less stock.
    SuggestionCriteria criteria() const {
        SuggestionCriteria c;
        c.first = QDate(2026, 3, 1);
        c.last = QDate(2026, 3, 31);
        c.coverage = 30;
        c.brands = {u"ACME"_s};
        return c;
    }
    // The pointer leads into the given list, which must outlive it; a temporary list would leave
    // it dangling. Null when the product has no line.
    static const SuggestionLine* find(const QList<SuggestionLine>& lines, int product) {
        for (const SuggestionLine& line : lines)
            if (line.product == product) return &line;
        return nullptr;
    }
};

TEST_F(PurchaseSuggestion, SalesOfThePeriodAndBrandsBecomeLines) {
    QList<std::pair<int, int>> steps;
    const QList<SuggestionLine> lines =
        purchaseSuggestion(*db, criteria(), [&](int done, int total) { steps.append({done, total}); });
    ASSERT_EQ(lines.size(), 2);  // rice and product 3; 2's group keeps no stock, 5 is inactive
    // The progress steps through every sold product of the active ones, chosen brand or not.
    EXPECT_EQ(steps, (QList<std::pair<int, int>>{{1, 2}, {2, 2}}));
    const SuggestionLine* rice = find(lines, Rice);
    ASSERT_TRUE(rice);
    // Each sale that should be skipped would show here: the cancelled one adds 4, the unconfirmed
    // and the later one 100 each.
    EXPECT_EQ(rice->sold, Currency(10));
    EXPECT_EQ(rice->stock, Currency(11));  // 10 + the receipt's 1
    // 10 - 11 is negative, so nothing is to be bought, yet the line stays in the list.
    EXPECT_EQ(rice->suggestion, Currency(0));
    EXPECT_EQ(rice->brand, u"ACME"_s);
    // Over CUSTO: (8 - 5) / 5 is 60 %. The other margin is over ULTCUSTO: (8 - 4) / 4 is 100 %.
    EXPECT_EQ(rice->costMargin, Currency(60));
    EXPECT_EQ(rice->margin, Currency(100));
    EXPECT_EQ(rice->supplier, u"DISTRIBUIDORA"_s);
    const SuggestionLine* never = find(lines, 3);
    ASSERT_TRUE(never);
    EXPECT_EQ(never->suggestion, Currency(12));  // 10 in 30 days for 30, stock −2
    // Empty rather than zero, as a cost of 0 gives no percentage.
    EXPECT_FALSE(never->costMargin);
    EXPECT_TRUE(never->supplier.isEmpty());

    SuggestionCriteria bySupplier = criteria();
    bySupplier.supplier = 8;  // two PRODFOR rows count the sales once
    const QList<SuggestionLine> supplied = purchaseSuggestion(*db, bySupplier);
    ASSERT_EQ(supplied.size(), 1);
    EXPECT_EQ(supplied[0].sold, Currency(10));

    // Inactive products bring in 5, and OUTRA would bring in 2 if its group kept stock: the three
    // are 1, 3 and 5.
    SuggestionCriteria all = criteria();
    all.activeOnly = false;
    all.brands << u"OUTRA"_s;
    EXPECT_EQ(purchaseSuggestion(*db, all).size(), 3);  // nothing of a group that keeps no stock is bought
}

// A loss or a transfer is no sale; a product below its minimum stock is to
// be bought up to it, sold in the period or not.
TEST_F(PurchaseSuggestion, LossesAreNoSalesAndTheMinimumStockIsBoughtUpTo) {
    db->execute(
        u"insert into formapg (fpg_codigo, fpg_descricao, fpg_tipo) values (20, 'PERDAS', 'P')"_s);
    // Confirmed and within the period, so the payment form of type "P" is all that can exclude it.
    sale(6, "2026-03-15", {{Rice, 50}});
    db->execute(u"update orcamento set orc_formapg = 20 where orc_numero = 6"_s);
    // Product 6 appears in no sale, so its shortage alone must produce the line: 4 - 2 = 2.
    db->execute(u"update produtos set qtdatual = 2, minimo = 4 where pro_codigo = :pro"_s, {{u"pro"_s, Part2}});
    const QList<SuggestionLine> lines = purchaseSuggestion(*db, criteria());
    const SuggestionLine* rice = find(lines, Rice);
    ASSERT_TRUE(rice);
    EXPECT_EQ(rice->sold, Currency(10));  // the loss of 50 left out
    const SuggestionLine* oil = find(lines, Part2);
    ASSERT_TRUE(oil);
    EXPECT_EQ(oil->sold, Currency());
    EXPECT_EQ(oil->suggestion, Currency(2));
    // The shortage of 2.5 goes up to 3, unlike the half-to-even of the sales arithmetic; 2 would
    // leave the stock at 3.5, still under the minimum.
    EXPECT_EQ(belowMinimum(*Currency::parsePlain(u"1.5"), Currency(4)), Currency(3));
    EXPECT_EQ(belowMinimum(Currency(4), Currency(4)), Currency());
}

// The sheet's stock correction is the day's count of the product.
TEST_F(PurchaseSuggestion, StockCorrection) {
    // The new stock is the counted amount itself, not a change to add; the difference from the old
    // stock goes to INVENTARIO with its sign.
    correctStock(*db, Rice, *Currency::parsePlain(u"4.5"));
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), *Currency::parsePlain(u"4.5"));
    EXPECT_EQ(toText(db->value(u"select justif from inventario where produto = 1"_s)), u"COTACAO PARA COMPRA"_s);
    EXPECT_EQ(toCurrency(db->value(u"select inv_ajuste from inventario where produto = 1"_s)),
              *Currency::parsePlain(u"-6.5"));  // 11 to 4,5
}

}  // namespace
