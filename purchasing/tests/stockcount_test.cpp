/*
 * Checks how a stock count is recorded and how the recorded counts are printed. recordStockCount
 * keeps one inventario row per product and date, sets the product's stock to the counted figure
 * and returns the stock it found. The tests read the rows back through counts() and the stock from
 * the product itself. The page tests record counts first, then print a range of dates and compare
 * the joined pages with a golden file. Rice is product 101, which some queries name by number.
 */
#include "platform/db/valueconversion.h"
#include "platform/textprint/textreport.h"
#include "purchasing/countedreport.h"
#include "purchasing/stockcount.h"
#include "platform/testing/golden.h"
#include "purchasing/tests/transferfixture.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class StockCount : public TransferFixture {
protected:
    // The rules alone, on rows of the test's own making.
    StockCount() { leaveBooksUnchecked(); }
    // With a valid date, QDateTime turns the null QTime into midnight, so both instants carry a
    // plain date.
    const QDateTime first{QDate(2026, 12, 1), QTime()};
    const QDateTime second{QDate(2026, 12, 2), QTime()};

    // The order puts the earlier date in row 0. The tests read columns by position: 2 is the
    // count, 3 the stock before it, 4 the justification.
    ResultSet counts() {
        return db->query(u"select data, produto, contados, anterior, justif from inventario order by data, produto"_s);
    }
    QString pages(const QDate& from, const QDate& to) {
        TextReport report = countedItemsReport();
        printCountedItems(report, *db, from, to, u"LOJA MATRIZ LTDA"_s, QDate(2026, 12, 15));
        return report.previewPages().join(u"\f\n"_s);
    }
};

TEST_F(StockCount, TheSameProductTwiceOnOneDateKeepsOneRow) {
    EXPECT_EQ(recordStockCount(*db, first, Rice, Currency(8), u""_s), Currency(10));
    // The call returns 8, the stock the first count left, while the row's anterior stays at 10,
    // the stock before the date's first count.
    EXPECT_EQ(recordStockCount(*db, first, Rice, Currency(7), u"quebra"_s), Currency(8));
    const ResultSet rows = counts();
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(toCurrency(rows.rows[0][2]), Currency(7));
    EXPECT_EQ(toCurrency(rows.rows[0][3]), Currency(10));
    EXPECT_EQ(toText(rows.rows[0][4]), u"QUEBRA"_s);
    EXPECT_EQ(stockOf(Rice), Currency(7));
    EXPECT_EQ(toInt64(db->value(u"select pro_enviar from produtos where pro_codigo = 101"_s)), 1);
}

TEST_F(StockCount, TwoDatesChainAndABlankJustificationIsACount) {
    const qint64 logged = toInt64(db->value(u"select count(*) from logprod where pro_codigo = 101"_s));
    recordStockCount(*db, first, Rice, Currency(8), u"  "_s);
    recordStockCount(*db, second, Rice, Currency(9), u"ajuste de fim de mes"_s, u"ARROZ TIPO 1"_s);
    const ResultSet rows = counts();
    ASSERT_EQ(rows.rows.size(), 2);
    EXPECT_EQ(toText(rows.rows[0][4]), u"CONTAGEM"_s);
    EXPECT_EQ(toCurrency(rows.rows[1][3]), Currency(8));
    EXPECT_EQ(toText(rows.rows[1][4]), u"AJUSTE DE FIM DE MES"_s);
    EXPECT_EQ(toText(db->value(u"select descricao from produtos where pro_codigo = 101"_s)), u"ARROZ TIPO 1"_s);
    EXPECT_EQ(toInt64(db->value(u"select count(*) from logprod where pro_codigo = 101"_s)), logged + 2);
}

TEST_F(StockCount, AnUnknownProductSavesNothing) {
    EXPECT_ANY_THROW(recordStockCount(*db, first, 999, Currency(1), u""_s));
    EXPECT_EQ(counts().rows.size(), 0);
}

TEST_F(StockCount, EmptyRangePrintsHeaderAndZeroTotals) {
    recordStockCount(*db, first, Rice, Currency(8), u""_s);
    EXPECT_EQ(goldenMismatch(u"contagem_vazia.txt"_s, pages(QDate(2026, 11, 1), QDate(2026, 11, 30)).toUtf8()),
              QString());
}

TEST_F(StockCount, CountsBreakPagesWithARunningDifference) {
    for (int i = 0; i < 60; ++i) {
        db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (:p, :d, 5)"_s,
                    {{u"p"_s, 1000 + i}, {u"d"_s, u"PRODUTO DE NOME BEM COMPRIDO PARA O CORTE %1"_s.arg(i)}});
        // A stock of 5 counted as i % 7 differs by -5 to +1; over the 60 products the differences
        // add up to -126.
        recordStockCount(*db, i < 30 ? first : second, 1000 + i, Currency(i % 7), u"Inventário anual"_s);
    }
    recordStockCount(*db, QDateTime(QDate(2026, 12, 3), QTime()), Rice, Currency(8), u""_s);  // out of range
    EXPECT_EQ(goldenMismatch(u"contagem_paginas.txt"_s, pages(QDate(2026, 12, 1), QDate(2026, 12, 2)).toUtf8()),
              QString());
}

}  // namespace
