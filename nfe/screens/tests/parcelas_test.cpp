/*
 * Checks how a sale is split into instalments and how they are stored. Most tests fill a
 * CondicaoParcelas in memory and compare the dates, values and order numbers that come back from
 * CalculaParcelas; two tables check the date rules on their own. The last test needs the database:
 * it saves through GravaParcelas, saves again over the same document and reads the total back with
 * SomaParcelas.
 */
#include "nfe/screens/parcelas.h"
#include "nfe/screens/tests/emissaofixture.h"

using namespace Qt::StringLiterals;

namespace {

QList<QDate> datas(const std::vector<Parcela>& parcelas) {
    QList<QDate> lista;
    for (const Parcela& p : parcelas) lista << p.vencimento;
    return lista;
}

}  // namespace

// Each date is reckoned from the one before, not from the departure day: 31 January plus 31 days
// is 3 March, and 3 March plus 31 is 3 April, so the 31st is not restored later.
TEST(Parcelas, MensaisDe31DeJaneiroPassamPorMarco) {
    CondicaoParcelas c;
    c.saida = QDate(2026, 1, 31);
    c.parcelas = 3;
    c.vfinan = Currency(300);
    const auto parcelas = CalculaParcelas(c);
    EXPECT_EQ(datas(parcelas), (QList<QDate>{{2026, 1, 31}, {2026, 3, 3}, {2026, 4, 3}}));
    EXPECT_EQ(parcelas[0].valor, Currency(100));
}

// The financed value in whole cents that sum to it; the last takes the remainder.
TEST(Parcelas, DivididasEmCentavosInteiros) {
    CondicaoParcelas c;
    c.saida = QDate(2026, 5, 10);
    c.parcelas = 3;
    c.vfinan = Currency(100);
    const auto parcelas = CalculaParcelas(c);
    QList<Currency> valores;
    for (const Parcela& p : parcelas) valores << p.valor;
    // Built from whole units, so that 3333 cents is exactly 33.33 with no rounding through a
    // double. 3 × 33.33 is 99.99, which leaves 33.34 for the last.
    const auto centavos = [](std::int64_t n) { return Currency::fromUnits(n * Currency::Scale / 100); };
    EXPECT_EQ(valores, (QList<Currency>{centavos(3333), centavos(3333), centavos(3334)}));
}

// The step is the length of the starting month: 29 January plus 31 days is 1 March in 2026 but 29
// February in the leap year 2028. 31 March is the exception, landing on 30 April and not on 1 May.
TEST(Parcelas, ProximoVencimentoMensal) {
    const std::pair<QDate, QDate> casos[] = {
        {{2026, 1, 31}, {2026, 3, 3}},   {{2026, 1, 29}, {2026, 3, 1}},  {{2028, 1, 31}, {2028, 3, 2}},
        {{2028, 1, 29}, {2028, 2, 29}},  {{2026, 3, 31}, {2026, 4, 30}},  // 31 before a 30-day month
        {{2026, 12, 15}, {2027, 1, 15}}, {{2026, 4, 30}, {2026, 5, 30}},
    };
    for (const auto& [de, para] : casos) EXPECT_EQ(ProximoVencimentoMensal(de), para) << de.toString().toStdString();
}

// With an interval the first instalment still falls on the departure day, and the next ones 15
// days apart. No financed value is given, so each carries valorParcela undivided.
TEST(Parcelas, PorIntervaloDeDias) {
    CondicaoParcelas c;
    c.saida = QDate(2026, 5, 10);
    c.parcelas = 3;
    c.intervalo = 15;
    c.difdia = 15;
    c.valorParcela = Currency(50);
    const auto parcelas = CalculaParcelas(c);
    EXPECT_EQ(datas(parcelas), (QList<QDate>{{2026, 5, 10}, {2026, 5, 25}, {2026, 6, 9}}));
    EXPECT_EQ(parcelas[2].valor, Currency(50));
}

// The down payment is added to the three financed instalments, giving four. It takes order 1 and
// falls due on hoje; the financed ones start at order 2, 30 days of carencia after departure: 10
// May to 9 June.
TEST(Parcelas, AEntradaEAParcelaUmEAsOutrasVemDepois) {
    CondicaoParcelas c;
    c.saida = QDate(2026, 5, 10);
    c.carencia = 30;
    c.parcelas = 3;
    c.vfinan = Currency(300);
    c.vproprio = Currency(50);
    c.hoje = QDate(2026, 5, 10);
    const auto parcelas = CalculaParcelas(c);
    ASSERT_EQ(parcelas.size(), 4u);
    EXPECT_EQ(parcelas[0].ordem, 1);
    EXPECT_EQ(parcelas[0].valor, Currency(50));
    EXPECT_EQ(parcelas[0].vencimento, QDate(2026, 5, 10));
    EXPECT_EQ(parcelas[1].ordem, 2);
    EXPECT_EQ(parcelas[1].vencimento, QDate(2026, 6, 9));
    EXPECT_EQ(parcelas[3].ordem, 4);
}

TEST(Parcelas, OVencimentoFixoDoClienteSoValeForaDeFormaAVista) {
    CondicaoParcelas c;
    c.saida = QDate(2026, 5, 10);
    c.parcelas = 1;
    c.vencimentoCliente = QDate(2026, 6, 20);
    EXPECT_EQ(CalculaParcelas(c)[0].vencimento, QDate(2026, 6, 20));
    c.formaCredito = true;
    EXPECT_EQ(CalculaParcelas(c)[0].vencimento, QDate(2026, 5, 10));
}

// A due date in a month after today's stands. Otherwise it moves to the month following today's,
// on the same day or the month's last: 31 January seen on 10 January gives 28 February.
TEST(Parcelas, VencimentoDoClienteVistoNumDia) {
    struct Caso {
        QDate vencimento, hoje, esperado;
    } casos[] = {
        {{2026, 5, 15}, {2026, 5, 10}, {2026, 6, 15}}, {{2026, 5, 15}, {2026, 4, 10}, {2026, 5, 15}},
        {{2026, 5, 15}, {2026, 5, 15}, {2026, 6, 15}}, {{2026, 5, 15}, {2026, 6, 20}, {2026, 7, 15}},
        {{2027, 5, 15}, {2026, 5, 10}, {2027, 5, 15}}, {{2026, 3, 31}, {2026, 4, 10}, {2026, 5, 31}},
        {{2026, 1, 31}, {2026, 1, 10}, {2026, 2, 28}}, {{2026, 12, 20}, {2026, 12, 1}, {2027, 1, 20}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VencimentoCliente(c.vencimento, c.hoje), c.esperado) << c.vencimento.toString().toStdString();
}

class ParcelasGravadas : public EmissaoFixture {};

TEST_F(ParcelasGravadas, GravaAtualizaESoma) {
    GravaParcelas(*db, 1, 100, {{1, {2026, 6, 1}, Currency(100)}, {2, {2026, 7, 1}, Currency(100)}}, u"DINHEIRO"_s, 1);
    // The second save holds order 2 alone: it overwrites that line and leaves order 1 in place, so
    // the sum is 100 + 150.
    GravaParcelas(*db, 1, 100, {{2, {2026, 7, 2}, Currency(150)}}, u"DINHEIRO"_s, 1);
    EXPECT_EQ(SomaParcelas(*db, 1, 100), Currency(250));
    EXPECT_EQ(valor("select pag_vencimento from pagamento where orc_numero = 100 and pag_ordem = 2").toDate(),
              QDate(2026, 7, 2));
    // A document without instalments sums to zero.
    EXPECT_EQ(SomaParcelas(*db, 1, 999), Currency());
}
