/*
 * Checks the tax arithmetic of one invoice item, and the rule that decides whether the recipient
 * is a final consumer. The first test runs a table: each row starts from the same basic item,
 * changes a few inputs and lists five expected amounts, which a single loop compares with what
 * CalculaImpostos returns. The second test calls ConsumidorFinal directly, with no shared state
 * between the two.
 */
#include "nfe/screens/impostositem.h"
#include "nfe/screens/tests/emissaofixture.h"
#include "platform/testing/amounts.h"

using namespace Qt::StringLiterals;

namespace {

// The flags stand, in order, for the item's own ICMS, substitution charged now, and substitution
// charged earlier.
const GrupoIcms Proprio{true, false, false}, ComSubstituicao{true, true, false}, SoSubstituicao{false, true, false},
    Retido{false, false, true}, Nenhum{};

// Every row starts with quantity 10 and an ICMS rate of 18%, so an expected ICMS of 18 on a total
// of 100 needs no further setup.
ValoresDoItem item(const char* total, GrupoIcms grupo) {
    ValoresDoItem v;
    v.quantidade = Currency(10);
    v.total = plainAmount(total);
    v.grupo = grupo;
    v.aliquotas.alicms = Currency(18);
    return v;
}

}  // namespace

// The ICMS base the law asks: the value less the unconditional discount, plus
// freight, insurance and other charges, then the reduction; a final consumer
// pays ICMS on the IPI too. Every value at the cents the note carries.
TEST(ImpostosDoItem, ABaseEOValorMenosODescontoMaisOsEncargos) {
    struct Caso {
        const char* nome;
        ValoresDoItem v;
        // Amounts are kept as text and go through plainAmount on comparison, so cents such as
        // 17.91 never pass through a binary fraction.
        const char *base, *icms, *ipi, *baseSt, *st;
    };
    // Takes the item by value and returns the changed copy, which lets a row adjust its input
    // inside the initializer.
    const auto com = [](ValoresDoItem v, auto&& muda) {
        muda(v);
        return v;
    };
    const Caso casos[] = {
        {"value alone", item("100", Proprio), "100", "18", "0", "0", "0"},
        {"discount and freight",
         com(item("100", Proprio),
             [](auto& v) {
                 // 100 - 10 + 9.51 = 99.51, and 18% of that is 17.9118, expected as 17.91.
                 v.desconto = Currency(10);
                 v.frete = plainAmount("9.51");
             }),
         "99.51", "17.91", "0", "0", "0"},
        {"insurance and other charges",
         com(item("57.77", Proprio),
             [](auto& v) {
                 // 57.77 + 1 + 5.49 = 64.26; 18% gives 11.5668, which must round up to 11.57.
                 v.seguro = Currency(1);
                 v.outras = plainAmount("5.49");
             }),
         "64.26", "11.57", "0", "0", "0"},
        {"reduction of a third", com(item("100", Proprio), [](auto& v) { v.aliquotas.reducao = plainAmount("33.33"); }),
         "66.67", "12", "0", "0", "0"},
        {"reduction of 100 is none", com(item("100", Proprio), [](auto& v) { v.aliquotas.reducao = Currency(100); }),
         "100", "18", "0", "0", "0"},
        {"IPI outside the base of a contributor",
         com(item("200", Proprio), [](auto& v) { v.aliquotas.aliqipi = Currency(10); }), "200", "36", "20", "0", "0"},
        {"IPI inside the base of a final consumer",
         com(item("200", Proprio),
             [](auto& v) {
                 // The IPI of 20 joins the base: 200 + 20 = 220, and 18% of it is 39.60. The row
                 // before has the same amounts without the flag and stays at 200.
                 v.aliquotas.aliqipi = Currency(10);
                 v.consumidorFinal = true;
             }),
         "220", "39.6", "20", "0", "0"},
        {"substitution with MVA over value, charges and IPI",
         com(item("100", ComSubstituicao),
             [](auto& v) {
                 // Discount and freight cancel out, leaving 100. With the IPI of 5 and the 40%
                 // margin the substitution base is 105 * 1.4 = 147; 18% is 26.46, less the item's
                 // own ICMS of 18 leaves 8.46.
                 v.desconto = Currency(10);
                 v.frete = Currency(10);
                 v.aliquotas.aliqipi = Currency(5);
                 v.aliquotas.mva = Currency(40);
                 v.aliquotas.aliqst = Currency(18);
             }),
         "100", "18", "5", "147", "8.46"},
        {"substitution never below zero",
         com(item("100", ComSubstituicao),
             [](auto& v) {
                 // Half of 100 at 18% is 9, less than the own ICMS of 18. The difference would be
                 // -9, so the tax is expected as zero, and its base is zero as well.
                 v.aliquotas.mva = Currency(-50);
                 v.aliquotas.aliqst = Currency(18);
             }),
         "100", "18", "0", "0", "0"},
        {"substitution only (CST 30)",
         com(item("100", SoSubstituicao),
             [](auto& v) {
                 // With no ICMS of its own to deduct, the whole 18% of 140 is due: 25.20.
                 v.aliquotas.mva = Currency(40);
                 v.aliquotas.aliqst = Currency(18);
             }),
         "0", "0", "0", "140", "25.2"},
        {"price list: the margin per unit",
         com(item("100", ComSubstituicao),
             [](auto& v) {
                 // Here mva is an amount per unit, not a percentage: 10 units * 15 = 150, whose
                 // 18% is 27, less 18 leaves 9.
                 v.pauta = true;
                 v.aliquotas.mva = Currency(15);
                 v.aliquotas.aliqst = Currency(18);
             }),
         "100", "18", "0", "150", "9"},
        {"charged before: kept as it was",
         com(item("100", Retido),
             [](auto& v) {
                 v.baseSubstRetida = Currency(140);
                 v.icmsSubstRetido = plainAmount("7.2");
             }),
         "0", "0", "0", "140", "7.2"},
        {"no ICMS of its own (CSOSN 102)", item("100", Nenhum), "0", "0", "0", "0", "0"},
        {"a CFOP that charges no ICMS", com(item("100", Proprio), [](auto& v) { v.tributa = false; }), "0", "0", "0",
         "0", "0"},
        {"typed over: base, IPI and substitution stay",
         com(item("100", ComSubstituicao),
             [](auto& v) {
                 // The own ICMS isn't typed, so it still follows from the typed base: 18% of 80 is
                 // 14.40.
                 v.baseDigitada = Currency(80);
                 v.ipiDigitado = Currency(3);
                 v.baseSubstDigitada = Currency(120);
                 v.icmsSubstDigitado = Currency(4);
             }),
         "80", "14.4", "3", "120", "4"},
    };
    for (const Caso& c : casos) {
        // Names the failing row in the output, since all rows share the same five checks.
        SCOPED_TRACE(c.nome);
        const ImpostosDoItem r = CalculaImpostos(c.v);
        EXPECT_EQ(r.base, plainAmount(c.base));
        EXPECT_EQ(r.icms, plainAmount(c.icms));
        EXPECT_EQ(r.ipi, plainAmount(c.ipi));
        EXPECT_EQ(r.baseSubst, plainAmount(c.baseSt));
        EXPECT_EQ(r.icmsSubst, plainAmount(c.st));
    }
}

// The arguments are the recipient's document, the state registration and the final consumer flag.
// Any one of them is enough: a CPF counts even with a registration, and a flag of S even for a
// registered company. Only a CNPJ with a real registration and the flag N gives false.
TEST(ImpostosDoItem, ConsumidorFinalPeloDestinatario) {
    EXPECT_TRUE(ConsumidorFinal(u"123.456.789-09"_s, u"110042490114"_s, u"N"_s));  // a CPF
    EXPECT_TRUE(ConsumidorFinal(u"33.444.555/0001-81"_s, {}, u"N"_s));  // no registration
    EXPECT_TRUE(ConsumidorFinal(u"33.444.555/0001-81"_s, u"ISENTO"_s, u"N"_s));
    EXPECT_TRUE(ConsumidorFinal(u"33.444.555/0001-81"_s, u"12345678"_s, u"S"_s));  // registered as one
    EXPECT_FALSE(ConsumidorFinal(u"33.444.555/0001-81"_s, u"12345678"_s, u"N"_s));
}
