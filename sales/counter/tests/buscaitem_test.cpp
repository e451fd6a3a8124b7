#include "sales/counter/buscaitem.h"

#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "sales/counter/tests/weighingfixture.h"

using namespace Qt::StringLiterals;

namespace {

class ItemSearchTest : public WeighingCounter {
protected:
    void SetUp() override {
        WeighingCounter::SetUp();
        addProduct(123);
        addProduct(124, {{u"PRECO"_s, currencyValue(0)}});
        addProduct(200, {{u"PRO_CODBARRAS"_s, u"7891234567895"_s}});
        addProduct(201);
        db->execute(u"insert into barras (pro_barras, pro_codigo) values ('7890000000001', 201)"_s);
        // An extra bar code that is also another product's own: the own one wins.
        db->execute(u"insert into barras (pro_barras, pro_codigo) values ('7891234567895', 201)"_s);
        addProduct(12345, {{u"PRPRAZO"_s, currencyValue(12)}, {u"TAB2PRECO"_s, currencyValue(8)}, {u"ACIMADE"_s, 10}});
        addProduct(300, {{u"REFERENCIA"_s, u"ABC"_s}});
        addProduct(301, {{u"REFERENCIA"_s, u"12345"_s}});
        addProduct(302, {{u"QTDATUAL"_s, currencyValue(0)}});
        addProduct(512345);
    }
    ItemSearch search(const QString& text, ItemSearchOptions options = {}) {
        return BuscaItem(text, options, *dmvend->tblproduto);
    }
    int productFound() { return dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger(); }
};

TEST_F(ItemSearchTest, CodesLabelsBarCodesAndReferences) {
    const struct {
        QString text;
        int product;
        Currency labelQuantity, itemAmount;
    } cases[] = {
        // Price label: product in 2-7, amount in centavos in 8-12.
        {u"2000123045679"_s, 123, Currency::fromScaled(4567, 3), Currency::fromScaled(4567, 2)},
        // Short label: product in 2-5, a 0 in 6, amount in 7-12.
        {u"2012305"_s, 123, Currency::fromScaled(5, 3), Currency::fromScaled(5, 2)},
        // First digit below 5 and a second digit 1-9: price label by code (3-7), value in 8-12.
        {u"1100123020009"_s, 123, Currency(2), {}},
        {u"3900123005009"_s, 123, Currency::fromScaled(5, 1), {}},
        // A second digit 0: weight label, grams in 8-12.
        {u"4000123015007"_s, 123, Currency::fromScaled(15, 1), {}},
        {u"3000123000007"_s, 123, {}, {}},
        {u"7891234567895"_s, 200, {}, {}},
        {u"7890000000001"_s, 201, {}, {}},  // an extra bar code
        {u"12345"_s, 12345, {}, {}},
        {u"512345"_s, 512345, {}, {}},  // short enough to be a code after the bar codes
        {u"-ABC"_s, 300, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const ItemSearch found = search(c.text);
        ASSERT_EQ(found.outcome, ItemSearch::Found);
        EXPECT_EQ(productFound(), c.product);
        EXPECT_EQ(found.labelQuantity, c.labelQuantity);
        EXPECT_EQ(found.itemAmount, c.itemAmount);
    }
    EXPECT_EQ(search(u"-ABC "_s).itemText, u"ABC"_s);
    const ItemSearch priced = search(u"12345"_s);
    EXPECT_EQ(priced.listPrice, Currency(10));
    EXPECT_EQ(priced.unitPrice, Currency(12));  // the term price when there is one
    EXPECT_EQ(priced.secondPrice, Currency(8));
    EXPECT_EQ(priced.secondPriceFrom, 10);
}

TEST_F(ItemSearchTest, WhatIsNotFoundOrHasNoStock) {
    for (const QString& text : {u"99999"_s, u"2999999045679"_s, u"7899999999999"_s, u"-XYZ"_s, u"AB"_s}) {
        const ItemSearch found = search(text);
        EXPECT_EQ(found.outcome, ItemSearch::NotFound) << text.toStdString();
        EXPECT_TRUE(found.labelQuantity.isZero());
    }
    EXPECT_EQ(search(u"302"_s).outcome, ItemSearch::Found);
    EXPECT_EQ(search(u"302"_s, {false, true}).outcome, ItemSearch::NoStock);
    // With SATREFEREN "S" every text is a reference.
    const ItemSearch reference = search(u" 12345 "_s, {true, false});
    EXPECT_EQ(reference.outcome, ItemSearch::Found);
    EXPECT_EQ(productFound(), 301);
    EXPECT_EQ(reference.itemText, u"12345"_s);
}

TEST_F(ItemSearchTest, APriceLabelOfAProductWithoutPriceTakesOneAndAsksThePrice) {
    const ItemSearch found = search(u"2000124045679"_s);
    ASSERT_EQ(found.outcome, ItemSearch::Found);
    EXPECT_EQ(found.labelQuantity, Currency(1));
    EXPECT_TRUE(found.pricelessLabel);
    EXPECT_EQ(found.itemAmount, Currency::fromScaled(4567, 2));
}

}  // namespace
