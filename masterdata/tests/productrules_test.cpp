/*
 * Checks the product rules against worked figures: bar codes made from a clock or a product code,
 * the CEST lookup by NCM, margins and suggested prices, composed costs, and whether a product is
 * still in use. The code and pricing tests call pure functions. The ProductRules ones write rows
 * through db and read the result back from the database, and the cost tests also walk the shared
 * dmvend->tblproduto, which they reopen with a query of their own after the inserts.
 */
#include "masterdata/productcodes.h"
#include "masterdata/productpricing.h"
#include "masterdata/tests/lookupfixture.h"
#include "platform/db/dataset.h"
#include "platform/testing/amounts.h"

#include <QDateTime>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

TEST(ProductCodes, CheckDigitOfEan13) {
    // Weights 1 and 3 alternate from the left: 7+9+0+0+0+1 = 17 and 3 x (8+1+0+1+0+0) = 30,
    // together 47, so 3 brings the sum to 50.
    EXPECT_EQ(DigitoEAN13(u"789100010010"), u"7891000100103"_s);
    EXPECT_EQ(DigitoEAN13(u"7891000100109999"), u"7891000100103"_s);  // only the first twelve count
    EXPECT_EQ(DigitoEAN13(u"111000000000"), u"1110000000005"_s);
    EXPECT_THROW(DigitoEAN13(u"78910001001A"), std::invalid_argument);
}

TEST(ProductCodes, EachRegisterGeneratesItsForm) {
    // 2026-03-07 14:25:38: the hour is not used, the tens of the second are.
    const QDateTime clock(QDate(2026, 3, 7), QTime(14, 25, 38));
    // After the prefix 111 come year 26, month 03, day 07, minute 25 and the 3 of 38 seconds, so
    // two codes made within the same ten seconds are equal and need freeBarcode to part them.
    EXPECT_EQ(barcodeFromClock(clock), DigitoEAN13(u"111260307253"));
    // 12 is written twice and padded to ten digits, 0000001212. DigitoEAN13 keeps twelve digits in
    // total, so the last 2 gives way to the check digit.
    EXPECT_EQ(barcodeFromDoubledCode(12), DigitoEAN13(u"1110000001212"));
    EXPECT_EQ(barcodeFromDoubledCode(123456), DigitoEAN13(u"111123456123456"));
    // Hour, minute and second go in without leading zeros, then the code twice: 9, 5, 7, 12, 12
    // make 9571212, padded to nine digits.
    EXPECT_EQ(barcodeFromTimeAndCode(QTime(9, 5, 7), 12), DigitoEAN13(u"111009571212"));
    // Seven-digit codes overflow 64 bits: the number counts as 0.
    EXPECT_EQ(barcodeFromTimeAndCode(QTime(23, 59, 59), 1234567), u"1110000000005"_s);
}

class ProductRules : public MasterdataFixture {};

TEST_F(ProductRules, AGeneratedBarcodeTakenMovesOnToTheNextFreeOne) {
    const QString first = barcodeFromClock(QDateTime(QDate(2026, 3, 7), QTime(14, 25, 38)));
    EXPECT_EQ(freeBarcode(*db, first), first);
    // Once product 1 holds the code, freeBarcode adds 1 to the twelve digits before the check
    // digit, 253 to 254 at the end, and works out a new check digit.
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (1, 'A', :b)"_s,
                {{u"b"_s, first}});
    const QString second = freeBarcode(*db, first);
    EXPECT_EQ(second, DigitoEAN13(u"111260307254"));
    // An extra bar code holds its code too.
    db->execute(u"insert into barras (pro_barras, pro_codigo) values (:b, 1)"_s, {{u"b"_s, second}});
    EXPECT_EQ(freeBarcode(*db, first), DigitoEAN13(u"111260307255"));
    // The fallback of the simplified register.
    db->execute(u"insert into produtos (pro_codigo, descricao, pro_codbarras) values (2, 'B', '1110000000005')"_s);
    EXPECT_EQ(freeBarcode(*db, barcodeFromTimeAndCode(QTime(23, 59, 59), 1234567)), DigitoEAN13(u"111000000001"));
    // The last argument is the product being edited, whose own bar code is no clash: asked for
    // product 1 the answer is 0, asked for product 5 it is the holder, 1.
    EXPECT_EQ(barcodeHolder(*db, first, 1), 0);
    EXPECT_EQ(barcodeHolder(*db, first, 5), 1);
}

TEST_F(ProductRules, CestComesFromTheWholeNcmThenFourThenTwoCharacters) {
    db->execute(u"insert into tab_cest (cest, ncm) values ('0100100', '22030000')"_s);
    db->execute(u"insert into tab_cest (cest, ncm) values ('0200200', '2204')"_s);
    db->execute(u"insert into tab_cest (cest, ncm) values ('0300300', '21')"_s);
    // The blanks around the NCM are dropped before the comparison. The rows below match by prefix:
    // 22041000 finds 2204, 21069090 finds 21, and 84713012 finds neither 8471 nor 84.
    EXPECT_EQ(cestForNcm(*db, u" 22030000 "_s), u"0100100"_s);
    EXPECT_EQ(cestForNcm(*db, u"22041000"_s), u"0200200"_s);
    EXPECT_EQ(cestForNcm(*db, u"21069090"_s), u"0300300"_s);
    EXPECT_EQ(cestForNcm(*db, u"84713012"_s), std::nullopt);
}

TEST(ProductPricing, MarginsAndSuggestedPrice) {
    EXPECT_EQ(marginOverCost(money("15"), money("10")), money("50"));
    // A cost of zero gives no margin at all rather than a division by zero.
    EXPECT_EQ(marginOverCost(money("15"), Currency()), std::nullopt);
    // 10 x 1,333333 = 13,33333, kept to the four decimals of Currency.
    EXPECT_EQ(priceFromMargin(money("10"), money("33,3333")), money("13,3333"));

    TaxBurden burden;
    burden.aliquota = money("18");
    burden.pis = money("0,65");
    burden.cofins = money("3");
    burden.csl = money("9");  // counts a third
    // 10 x 1,5 = 15; burden 24,65; 15 / 0,7535 = 19,9071
    EXPECT_EQ(suggestedPrice(money("10"), money("50"), burden), money("19,9071"));
    // With a burden of 100 or more the divisor would be zero or negative, so the price stays at
    // cost plus margin, 10 x 1,5 = 15.
    burden.outras = money("80");  // 104,65: nothing left of the price
    EXPECT_EQ(suggestedPrice(money("10"), money("50"), burden), money("15"));
}

TEST_F(ProductRules, ComposedCostsAndComponentDescriptions) {
    // The kit's own cost of 1 is there to be replaced. frete and outras act as percentages,
    // applied one after the other to the sum of the components.
    db->execute(u"insert into produtos (pro_codigo, descricao, custo, frete, outras) values (1, 'KIT', 1, 10, 5)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, custo) values (2, 'PECA', 2.5)"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao, custo) values (3, 'SOLTO', 7)"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, pro_descricao, com_qtde) values (1, 2, 'X', 3)"_s);
    // Component 9 has no row in produtos, so it must add nothing and must not stop the
    // calculation.
    db->execute(u"insert into composicao (pro_codigo, com_produto, pro_descricao, com_qtde) values (1, 9, 'Y', 1)"_s);

    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos order by pro_codigo"_s);
    products.open();
    int seen = 0;
    processComposedCosts(products, [&seen](int done) { seen = done; });
    // The callback last reports 3, so products without a composition count as progress too.
    EXPECT_EQ(seen, 3);
    // 3 x 2,5 = 7,5 (the missing component costs 0); +10% = 8,25; +5% = 8,6625.
    EXPECT_EQ(db->value(u"select custo from produtos where pro_codigo = 1"_s).value<Currency>(), money("8,6625"));
    EXPECT_EQ(db->value(u"select custo from produtos where pro_codigo = 3"_s).value<Currency>(), money("7"));

    updateComponentDescription(*db, 2, u"PECA NOVA COM UM NOME BEM MAIS LONGO QUE QUARENTA"_s);
    // The name is cut to its first 40 characters, and the row of component 9 keeps its own text.
    EXPECT_EQ(db->value(u"select pro_descricao from composicao where com_produto = 2"_s).toString(),
              u"PECA NOVA COM UM NOME BEM MAIS LONGO QUE"_s);
    EXPECT_EQ(db->value(u"select pro_descricao from composicao where com_produto = 9"_s).toString(), u"Y"_s);
}

TEST_F(ProductRules, ATableWithoutCompositionsKeepsItsCosts) {
    db->execute(u"insert into produtos (pro_codigo, descricao, custo) values (1, 'A', 4)"_s);
    Dataset& products = *dmvend->tblproduto;
    products.close();
    products.setSql(u"select * from produtos order by pro_codigo"_s);
    products.open();
    // The progress callback may be left out.
    processComposedCosts(products);
    EXPECT_EQ(db->value(u"select custo from produtos where pro_codigo = 1"_s).value<Currency>(), money("4"));
    // The insert left pro_enviar unset and it must still be unset, so a product that was not
    // recalculated is not marked either.
    EXPECT_EQ(db->value(u"select pro_enviar from produtos where pro_codigo = 1"_s), QVariant());
}

TEST_F(ProductRules, AProductNamedElsewhereIsInUse) {
    db->execute(u"insert into produtos (pro_codigo, descricao) values (1, 'A')"_s);
    db->execute(u"insert into produtos (pro_codigo, descricao) values (2, 'B')"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (2, 1, 1)"_s);
    // One composition row holds both products: 1 as the component and 2 as the product composed of
    // it.
    EXPECT_TRUE(productInUse(*db, 1).has_value());
    EXPECT_TRUE(productInUse(*db, 2).has_value());
    db->execute(u"delete from composicao"_s);
    EXPECT_FALSE(productInUse(*db, 1).has_value());
}

}  // namespace
