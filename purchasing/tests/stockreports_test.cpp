// The stock reports' selections and pages: the conference, the products
// without movement, the movement extract and the change register, against
// golden pages of one fixture.

#include "platform/report/pagemodel.h"
#include "platform/testing/golden.h"
#include "platform/textprint/textreport.h"
#include "purchasing/changeregister.h"
#include "purchasing/idlestock.h"
#include "purchasing/movementextract.h"
#include "purchasing/qrmdsemmov.h"
#include "purchasing/stockconference.h"
#include "purchasing/stockmovements.h"
#include "purchasing/tests/stockreportfixture.h"

using namespace Qt::StringLiterals;

namespace {

// Passed explicitly to the reports, so ages in days and printed dates do not move with the clock.
// It is also the date of CESTA's sale.
const QDate Today(2026, 3, 10);

// Form feeds stand between pages, so a report of n pages holds n - 1 of them and a single page
// holds none.
QString pagesOf(const TextReport& report) { return report.previewPages().join(u"\f\n"_s) + u"\n"_s; }

void compareGolden(const QString& actual, const QString& name) {
    // A match is an empty string; comparing with one makes a failure print whatever goldenMismatch
    // returned.
    EXPECT_EQ(goldenMismatch(name, actual.toUtf8()), QString());
}

// Each helper builds a fresh report, prints into it and returns its pages as one text, so a test
// can compare the whole with a golden page or search it for a line.
class StockReports : public StockReportFixture {
protected:
    // The rules alone, on rows of the test's own making.
    StockReports() { leaveBooksUnchecked(); }
    // The range is used twice, first to select the rows and then as an argument for printing, so
    // both must receive the same dates.
    QString conference(const QDate& from, const QDate& to) {
        TextReport report = conferenceReport();
        printConference(report, conferenceRows(*db, from, to), QString::fromLatin1(Company), from, to, Today);
        return pagesOf(report);
    }
    // The product selects the movements while the description is passed separately as text, so a
    // test on another product has to pass its name too.
    QString extract(int product, const QDate& from, const QDate& to, const QString& description = u"ARROZ"_s) {
        TextReport report = extractReport();
        printExtract(report, *db, product, {QString::fromLatin1(Company), description, from, to, Today});
        return pagesOf(report);
    }
    QString changes(int product, const QDateTime& from, const QDateTime& to, const QString& typed = u"1"_s,
                    const QString& description = u"ARROZ"_s) {
        // The two moments go in as QDateTime for the selection and again as separate date and time
        // texts for the page.
        TextReport report = changeRegisterReport();
        printChangeRegister(report, *db, product, from, to,
                            {QString::fromLatin1(Company), typed, description, from.date().toString(u"dd/MM/yyyy"_s),
                             from.time().toString(u"HH:mm:ss"_s), to.date().toString(u"dd/MM/yyyy"_s),
                             to.time().toString(u"HH:mm:ss"_s), Today});
        return pagesOf(report);
    }
    // Products 101.. named "PRODUTO nnn", each with a balance on 03/03.
    void manyProducts(int count) {
        // For `count` up to 999 the number is padded to three digits, so 7 becomes "PRODUTO 007"
        // and ordering by description agrees with ordering by code.
        db->beginTransaction();
        for (int i = 1; i <= count; ++i) {
            db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (:pro, :descr, 1)"_s,
                        {{u"pro"_s, 100 + i}, {u"descr"_s, u"PRODUTO %1"_s.arg(i, 3, 10, QChar(u'0'))}});
            balance(100 + i, march(3), i);
        }
        // Removes the set-up's balances and others of different dates, leaving those of 03/03.
        // ARROZ has no movement that day, so a conference of that single day lists the new
        // products alone.
        db->execute(u"delete from saldo_estoque where data <> :data"_s, {{u"data"_s, QDateTime(march(3), QTime())}});
        db->commit();
    }
};

TEST_F(StockReports, ConferenceOpeningMovementsAndTheLastBalanceOfTheRange) {
    const QList<ConferenceRow> rows = conferenceRows(*db, march(1), march(31));
    ASSERT_EQ(rows.size(), 2);  // FEIJAO has a balance before the range only
    EXPECT_EQ(rows[0].description, u"ARROZ"_s);
    EXPECT_EQ(rows[0].opening, Currency(8));
    EXPECT_EQ(rows[0].entries, Currency(24));  // the receipt and the count that found 4 more
    // Closed sales give 3 + 4 + 1 = 8 and the lower counts give 5 + 1 + 4 = 10.
    EXPECT_EQ(rows[0].sales, Currency(18));  // closed sales and the counts that found less
    EXPECT_EQ(rows[0].recorded, Currency(19));  // the later of 26 and 19
    // 8 + 24 - 18 = 14. The shelf count of 20/03 is 15; the missing unit is the count of 25/02,
    // which raised 8 to 9 after the opening balance and before the range.
    EXPECT_EQ(rows[0].computed(), Currency(14));
    EXPECT_EQ(rows[1].description, u"OLEO"_s);
    EXPECT_EQ(rows[1].opening, Currency(0));  // no balance before
    EXPECT_EQ(rows[1].recorded, Currency(6));
    // Both ends of the range are included, so the same day twice selects that day. OLEO drops out
    // because its balance is of 15/03.
    const QList<ConferenceRow> oneDay = conferenceRows(*db, march(2), march(2));
    ASSERT_EQ(oneDay.size(), 1);
    EXPECT_EQ(oneDay[0].recorded, Currency(26));
    EXPECT_EQ(oneDay[0].sales, Currency(3));
    compareGolden(conference(march(1), march(31)), u"conferencia.txt"_s);
}

TEST_F(StockReports, ConferencePages) {
    manyProducts(60);
    compareGolden(conference(march(3), march(3)), u"conferencia_paginas.txt"_s);
    // A range with no rows must not add a page break.
    EXPECT_EQ(conference(QDate(2027, 1, 1), QDate(2027, 1, 31)).count(u'\f'), 0);
}

TEST_F(StockReports, IdleProductsAreTheActiveInStockLastSoldMoreThanTheDaysAgo) {
    auto codes = [&](int days) {
        QList<int> list;
        for (const IdleProduct& p : idleProducts(*db, days, Today)) list << p.codigo;
        return list;
    };
    // By last sale, then description; CESTA sold today, OLEO never, FRETE inactive.
    EXPECT_EQ(codes(0), (QList<int>{EmptyFlagGroup, Rice, Part1}));
    // ARROZ is absent as well, because a sale exactly one day old is not more than one day ago.
    EXPECT_EQ(codes(1), QList<int>{EmptyFlagGroup});  // FEIJAO sold on 05/01 and yesterday
    // From 05/01 to 10/03 is 26 + 28 + 10 = 64 days, so VELA sits exactly on the limit and is left
    // out; the comparison is strict.
    EXPECT_EQ(codes(64), QList<int>{});
    // With its stock at zero VELA leaves the list, which also makes ARROZ the first row below.
    db->execute(u"update produtos set qtdatual = 0 where pro_codigo = :pro"_s, {{u"pro"_s, EmptyFlagGroup}});
    EXPECT_EQ(codes(1), QList<int>{});
    const QList<IdleProduct> list = idleProducts(*db, 0, Today);
    // ARROZ's documents of 09/03 carry no order number, yet they date its last sale here. Its last
    // closed sale is of 08/03, which would give 2 days.
    EXPECT_EQ(list[0].dias, 1);
    EXPECT_EQ(list[0].data, march(9));
    EXPECT_EQ(list[0].venda, Currency(8));
}

TEST_F(StockReports, EveryIdleProductsPrintStartsItsTotalsFromZero) {
    const Tqrmdsemmov print(idleProducts(*db, 0, Today), u"MODELO"_s, QDateTime(Today, QTime(9, 30)));
    // Each call asks the same print object for its pages again, which is what exposes totals kept
    // from an earlier run.
    auto texts = [&] {
        QStringList all;
        for (const Page& page : print.pages().pages) all << page.texts();
        return all;
    };
    const QStringList first = texts();
    // ARROZ, FEIJAO and VELA: 10 each at cost 5 and price 8.
    EXPECT_TRUE(first.contains(u"150,000"_s)) << first.join(u'|').toStdString();
    // Three products of 10 make 30 units: 30 x 5 = 150 at cost and 30 x 8 = 240 at price.
    EXPECT_TRUE(first.contains(u"240,00"_s));
    EXPECT_TRUE(first.contains(u"Página: 1"_s));
    // Totals carried over from the first run would show here as 300 and 480.
    EXPECT_EQ(texts(), first);
}

// Without a product the movements of all products are returned. The end of 31/03 is used so that
// movements during the last day are included.
QList<StockMovement> marchOf(Connection& db, std::optional<int> product) {
    return stockMovements(db, {product, startOf(QDate(2026, 3, 1)), endOf(QDate(2026, 3, 31))});
}

TEST_F(StockReports, ExtractRunsFromTheStockBeforeThroughCountsAndMovements) {
    const QList<StockMovement> movements = marchOf(*db, Rice);
    // One receipt, four counts and four sale items. The two items of M-77 are separate movements,
    // and the three documents of 09/03 that were never closed are absent.
    ASSERT_EQ(movements.size(), 9);
    EXPECT_EQ(movements[0].kind, MovementKind::Receipt);  // receipts before sales on one date
    EXPECT_EQ(movements[1].note, u"501"_s);
    EXPECT_EQ(movements[2].kind, MovementKind::Count);
    EXPECT_EQ(movements[2].counted, Currency(30));
    EXPECT_EQ(movements[2].quantity, Currency(4));
    EXPECT_EQ(movements[4].manualOrder, u"M-77"_s);
    EXPECT_EQ(movements[5].manualOrder, movements[4].manualOrder);  // equal items both count
    EXPECT_EQ(movements[6].kind, MovementKind::Count);  // a count of the day before its sales
    EXPECT_EQ(movements[7].order, 42);
    const QString text = extract(Rice, march(1), march(31));
    compareGolden(text, u"extrato.txt"_s);
    // The opening is the count of 25/02, not the balance of 8 recorded on 20/02.
    EXPECT_TRUE(lineWith(text, u"Saldo Inicial"_s).endsWith(u"9,000"_s)) << text.toStdString();
    // The count of 20/03 sets the stock to 15, and nothing follows it in the month.
    EXPECT_TRUE(lineWith(text, u"Saldo Atual"_s).endsWith(u"15,000"_s)) << text.toStdString();
    // Up to 09/03 the movements leave 19, the last balance recorded.
    EXPECT_EQ(stockFromMovements(*db, Rice, march(9)), Currency(19));
}

// Every sale that moved the stock counts, as the stock rule moved it: an
// order closed without a CFOP, a kit as its components; a product whose
// group keeps no stock has none.
TEST_F(StockReports, ExtractCountsEverySaleThatMovedTheStock) {
    // The insert statements below repeat this code as a literal 50, so the two must change
    // together.
    constexpr int RiceKit = 50;
    db->execute(u"insert into produtos (pro_codigo, descricao, gru_codigo) values (50, 'KIT ARROZ', 1)"_s);
    db->execute(u"insert into composicao (pro_codigo, com_produto, com_qtde) values (50, :pro, 2)"_s,
                {{u"pro"_s, Rice}});
    // Dated after the last count of 15, so the sales lower that figure: 2 sold directly and 2
    // through the kit leave 11.
    sale({12, march(21), u"O"_s, {}, {}, {}, 43}, Rice, {2});
    sale({13, march(21), u"O"_s, {}, {}, {}, 44}, RiceKit, {1});
    sale({14, march(21), u"O"_s, {}, {}, {}, 45}, NoStockGroup, {1});
    const QList<StockMovement> movements = marchOf(*db, Rice);
    ASSERT_EQ(movements.size(), 11);
    EXPECT_EQ(movements[9].order, 43);
    EXPECT_EQ(movements[10].order, 44);
    EXPECT_EQ(movements[10].quantity, Currency(-2));
    // The kit's sale is listed under its component, and the kit itself has no movement of its own.
    EXPECT_TRUE(marchOf(*db, RiceKit).isEmpty());
    EXPECT_TRUE(marchOf(*db, NoStockGroup).isEmpty());
    EXPECT_TRUE(lineWith(extract(Rice, march(1), march(31)), u"Saldo Atual"_s).endsWith(u"11,000"_s));
}

TEST_F(StockReports, ExtractWithoutMovementOrWithManyPages) {
    const QString empty = extract(Part2, march(1), march(31), u"OLEO"_s);
    compareGolden(empty, u"extrato_vazio.txt"_s);
    // OLEO has a recorded balance of 6 on 15/03, but the extract works from movements and so shows
    // zero.
    EXPECT_TRUE(lineWith(empty, u"Saldo Inicial"_s).endsWith(u"0,000"_s));
    db->beginTransaction();
    // Parentheses matter: QList<int>(60, 1) is sixty items of quantity 1, whereas braces would
    // make two items, 60 and 1.
    sale({20, march(12)}, Part2, QList<int>(60, 1));
    db->commit();
    compareGolden(extract(Part2, march(1), march(31), u"OLEO"_s), u"extrato_paginas.txt"_s);
    // 60 items here, 9 movements of ARROZ and 2 from the other two products.
    EXPECT_EQ(marchOf(*db, std::nullopt).size(), 71);  // with FEIJAO's and CESTA's
}

class ChangeRegister : public StockReports {
protected:
    void SetUp() override {
        // Must come first, because the base set-up empties logprod.
        StockReports::SetUp();
        db->beginTransaction();
        // The missing stock before leaves the change null. The register prints both as 0,000 and
        // calls the row "Alteracao", not an entry.
        logRow(Rice, QDateTime(march(1), QTime(8, 0)), {}, 10);  // created
        logRow(Rice, QDateTime(march(2), QTime(9, 15)), 10, 30);  // received
        logRow(Rice, QDateTime(march(2), QTime(10, 0)), 30, 30);  // prices only
        logRow(Rice, QDateTime(march(5), QTime(11, 0)), 30, 25);  // counted lower
        logRow(Part1, QDateTime(march(5), QTime(11, 30)), 10, 2);
        logRow(Rice, QDateTime(march(10), QTime(14, 0)), 25, 24);  // sold on the end day
        db->commit();
    }
};

TEST_F(ChangeRegister, TheEndTimeDecidesTheEndDay) {
    const QString wholeDay = changes(Rice, QDateTime(march(1), QTime()), QDateTime(march(10), QTime(23, 59, 59)));
    compareGolden(wholeDay, u"registro.txt"_s);
    EXPECT_EQ(lineWith(wholeDay, u"08:00:00"_s).simplified(), u"01/03/2026 08:00:00 0,000 0,000 10,000 Alteracao"_s);
    // The sign decides the word: -20 is an entry and 5 is an exit.
    EXPECT_EQ(lineWith(wholeDay, u"09:15:00"_s).simplified(), u"02/03/2026 09:15:00 10,000 -20,000 30,000 Entrada"_s);
    EXPECT_EQ(lineWith(wholeDay, u"11:00:00"_s).simplified(), u"05/03/2026 11:00:00 30,000 5,000 25,000 Saida"_s);
    EXPECT_TRUE(wholeDay.contains(u"10/03/2026 14:00:00"_s));
    // With the end at midnight, the sale logged at 14:00 on that same day falls outside the range.
    const QString midnight = changes(Rice, QDateTime(march(1), QTime()), QDateTime(march(10), QTime()));
    EXPECT_FALSE(midnight.contains(u"10/03/2026 14:00:00"_s));
}

TEST_F(ChangeRegister, ABlankProductPrintsTheHeaderAndTheDashesOnly) {
    compareGolden(changes(0, QDateTime(march(1), QTime()), QDateTime(march(31), QTime()), QString(), QString()),
                  u"registro_vazio.txt"_s);
}

TEST_F(ChangeRegister, Pages) {
    db->beginTransaction();
    // One row a minute from 08:00 to 08:59, running from 100 to 99 down to 41 to 40. The loop
    // index is also the minute, so more than 60 rows would need another way to form the time.
    for (int i = 0; i < 60; ++i) logRow(Part2, QDateTime(march(12), QTime(8, i)), 100 - i, 99 - i);
    db->commit();
    compareGolden(
        changes(Part2, QDateTime(march(12), QTime()), QDateTime(march(12), QTime(23, 59, 59)), u"6"_s, u"OLEO"_s),
        u"registro_paginas.txt"_s);
}

}  // namespace
