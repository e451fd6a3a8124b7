/*
 * Checks the pricing, tax, commission and product-code helpers behind a note's item lines.
 * Promotions, CEST codes and the closing of the items are read from rows the tests insert into the
 * fixture's database, while the percentage, average-cost and commission functions are plain
 * arithmetic and need no fixture. Limits are tested on both sides, so a change from "above" to "at
 * or above" shows up here.
 */
#include "nfe/screens/itemnota.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

class ItemNotaTeste : public EmissaoFixture {
protected:
    void promocao(const char* preco, const char* qtde, const char* vendidos) {
        // The three values enter the SQL as bare text, so they must be valid numerals. The period
        // is fixed to May 2026, and dates in the tests are chosen against it.
        db->execute(
            u"insert into promocao (pro_codigo, pro_inicio, pro_fim, pro_precov, pro_qtde, pro_vendidos, "
            "pro_data) values (123, '2026-05-01', '2026-05-31', %1, %2, %3, '2026-05-01')"_s.arg(
                QLatin1String(preco), QLatin1String(qtde), QLatin1String(vendidos)));
    }
};

TEST_F(ItemNotaTeste, PromocaoSemLimiteValeSempre) {
    // A quantity of 0 means no limit: 100 already sold does not end the promotion.
    promocao("25", "0", "100");
    EXPECT_EQ(PrecoPromocional(*db, 123, QDate(2026, 5, 10)), Currency(25));
    EXPECT_EQ(PrecoPromocional(*db, 123, QDate(2026, 6, 1)), std::nullopt);  // over
}

TEST_F(ItemNotaTeste, PromocaoEsgotadaNaoVale) {
    promocao("25", "10", "10");
    EXPECT_EQ(PrecoPromocional(*db, 123, QDate(2026, 5, 10)), std::nullopt);
    // One unit left is enough: 9 sold of 10 gives the price again, 10 of 10 does not.
    db->execute("update promocao set pro_vendidos = 9");
    EXPECT_EQ(PrecoPromocional(*db, 123, QDate(2026, 5, 10)), Currency(25));
}

TEST_F(ItemNotaTeste, PromocaoDePrecoZeroNuncaVale) {
    promocao("0", "0", "0");
    EXPECT_EQ(PrecoPromocional(*db, 123, QDate(2026, 5, 10)), std::nullopt);
}

TEST(ItemNota, BaseDoIcmsComReducaoTotal) {
    // At the code and the unit price: no base; at the item's CFOP: the whole total.
    EXPECT_EQ(PercentualBase(Currency(18), Currency(100), false), Currency());
    EXPECT_EQ(PercentualBase(Currency(18), Currency(100), true), Currency(100));
    // The base is what the reduction leaves: 100 − 33.33 = 66.67.
    EXPECT_EQ(PercentualBase(Currency(18), plainAmount("33.33"), false), plainAmount("66.67"));
    // With both percentages zero, the flag alone does not bring the whole total back.
    EXPECT_EQ(PercentualBase(Currency(), Currency(), true), Currency());
    // 50 × 66.67 / 100 = 33.335, kept unrounded.
    EXPECT_EQ(Percentual(Currency(50), plainAmount("66.67")), plainAmount("33.335"));
}

TEST(ItemNota, CustoMedioAcimaDeUmMilhaoUsaOCusto) {
    // Past one million the average is dropped and the cost used, 2 × 4 = 8; at exactly one million
    // it still counts.
    EXPECT_EQ(CustoMedioTotal(Currency(2), Currency(4), plainAmount("1000000.01")), Currency(8));
    EXPECT_EQ(CustoMedioTotal(Currency(2), Currency(4), Currency(1000000)), Currency(2000000));
    EXPECT_EQ(CustoMedioTotal(Currency(2), Currency(4), plainAmount("5.5")), Currency(11));
}

TEST(ItemNota, Comissao) {
    EXPECT_EQ(Comissao(Currency(200), Currency(5), Currency(3), u"S"_s), Currency(10));  // the form's
    EXPECT_EQ(Comissao(Currency(200), Currency(), Currency(3), u"S"_s), Currency(6));  // the salesperson's
    EXPECT_EQ(Comissao(Currency(200), Currency(5), Currency(3), u"N"_s), Currency());  // group not its own
    EXPECT_EQ(Comissao(Currency(200), Currency(), Currency(), {}), Currency());
}

TEST_F(ItemNotaTeste, CestPeloNcmInteiroDepoisQuatroDepoisDois) {
    db->execute("insert into tab_cest (cest, ncm) values ('1700100', '0406')");
    db->execute("insert into tab_cest (cest, ncm) values ('0100100', '22')");
    EXPECT_EQ(BuscaCest(*db, u"04069010"_s), u"1700100"_s);
    EXPECT_EQ(BuscaCest(*db, u"22021000"_s), u"0100100"_s);
    EXPECT_EQ(BuscaCest(*db, u"99999999"_s), QString());
    // Once the whole code has a row it wins over the four-digit '0406'; the blanks around the
    // argument are ignored.
    db->execute("insert into tab_cest (cest, ncm) values ('1700200', '04069010')");
    EXPECT_EQ(BuscaCest(*db, u" 04069010 "_s), u"1700200"_s);
}

TEST_F(ItemNotaTeste, FinalizarOsItensSomaOTotalDaNota) {
    item(2, 501, {{u"ite_desconto"_s, 2}});
    item(1, 123, {{u"ite_quantidade"_s, 2}, {u"ite_total"_s, 10}});
    const QVariantMap cabecalho = FinalizaItens(*db, 1, 100, Currency(5), Currency(7), Currency(3), Currency(1));
    EXPECT_EQ(cabecalho.value(u"ORC_DESCONTO"_s).value<Currency>(), Currency(2));
    // 30 − 2 + 5 + 7 + 3 + 1
    EXPECT_EQ(cabecalho.value(u"ONF_TOTAL"_s).value<Currency>(), Currency(44));
    // The discount of 2 lowers the note's total but not this base.
    EXPECT_EQ(cabecalho.value(u"ONF_BASEICMS"_s).value<Currency>(), Currency(30));
    EXPECT_EQ(cabecalho.value(u"ONF_ICMCOBR"_s).value<Currency>(), plainAmount("5.4"));
    EXPECT_EQ(cabecalho.value(u"ONF_PESOLIQ"_s).value<Currency>(), Currency(2));
    EXPECT_EQ(cabecalho.value(u"ONF_PESOBR"_s).value<Currency>(), plainAmount("2.4"));
}
