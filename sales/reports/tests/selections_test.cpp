/*
 * Builds the sales reports' SQL statements from filter structs, runs them against the database
 * that SalesFixture sets up, and compares the rows with expected values. A filter starts as one
 * day's period, a test changes a field or two, a selection function turns it into a Statement, and
 * run() executes that. Helpers then reduce the ResultSet to short strings, so one comparison
 * checks content and row order together. Other tests check that a second route gives the same
 * answer: readings split into parts against one statement, or totals summed in memory against
 * totals summed by SQL. The expected numbers depend on each other through the shared fixture
 * documents, so a changed quantity or amount there shows up in several tests.
 */
#include "platform/db/backgroundreading.h"
#include "platform/db/firebirdconnection.h"
#include "sales/reports/dailytotals.h"
#include "sales/reports/productssoldselection.h"
#include "sales/reports/resultrow.h"
#include "sales/reports/salesreportdata.h"
#include "sales/reports/salesselection.h"
#include "salesfixture.h"

#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Holds what the tests share: filters for the fixture's day and helpers that flatten result rows
// into comparable strings. The helpers keep the rows in the order the database gave them, so an
// expected list also pins the sort order of the statement.
class Selections : public SalesFixture {
protected:
    ResultSet run(const Statement& s) { return db->query(s.sql, s.params); }

    // A period of one day has both ends on the same date; the other fields keep their defaults, so
    // a test shows just the conditions it adds.
    ProductsSoldFilter productsOfTheDay() const {
        ProductsSoldFilter f;
        f.from = f.to = day;
        return f;
    }
    SalesFilter salesOfTheDay() const {
        SalesFilter f;
        f.from = f.to = day;
        return f;
    }
    // "product:quantity" per row of a products-sold selection.
    static QStringList quantities(const ResultSet& rows, const QString& column = u"QUANTIDADE"_s) {
        QStringList found;
        for (const ResultRow row : rowsOf(rows))
            found << row.text(u"PRO_CODIGO"_s) + u':' + row.money(column).format(0);
        // The quantity is formatted without decimals, so 8 units of product 100 read "100:8". The
        // column is a parameter because the analytic selection names its quantity EXPR1003.
        return found;
    }
    // Each row, all its columns.
    static QStringList rowTexts(const ResultSet& rows) {
        QStringList found;
        for (const QVariantList& row : rows.rows) {
            QStringList values;
            // Currency is written with four decimals so that small differences still show: 15
            // becomes "15.0000". A null value becomes an empty string, which makes it look the
            // same as an empty text.
            for (const QVariant& value : row)
                values << (holdsCurrency(value) ? value.value<Currency>().toPlain(4) : value.toString());
            found << values.join(u'|');
        }
        return found;
    }
    static QStringList column(const ResultSet& rows, const QString& name) {
        QStringList found;
        for (const ResultRow row : rowsOf(rows)) {
            const QVariant value = row.value(name);
            // Currency loses its decimals here, so this helper suits whole amounts; rowTexts is
            // the one to use where cents matter.
            found << (holdsCurrency(value) ? value.value<Currency>().toPlain(0) : value.toString());
        }
        return found;
    }
};

// Product 100 adds up to 8 from 2 units in document 1, 5 in document 9 and 1 in document 10.
// Joining the payment lines without care would count document 2's item twice and give "200:3".
TEST_F(Selections, ProductsSoldCountEachItemOnceWhateverItsDocumentsPaymentLines) {
    ProductsSoldFilter f = productsOfTheDay();
    // Documents 1, 9 and 10 sell product 100; 2 (two payment lines) and 7 sell 200.
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Sintetico, f))),
              (QStringList{u"100:8"_s, u"200:2"_s}));
    // Dropping document 9 takes its 5 units away: 8 - 5 = 3. The flag stays set for the rest of
    // the test, because the same filter is carried on.
    f.financialOnly = true;  // document 9 was paid "Sem Caixa"
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Sintetico, f))),
              (QStringList{u"100:3"_s, u"200:2"_s}));
    f.paymentForm = 2;  // the card paid part of document 2: its item counts whole, once
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Sintetico, f))), QStringList{u"200:1"_s});
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Analitico, f)), u"EXPR1003"_s),
              QStringList{u"200:1"_s});
    // Clearing the optional form lifts that condition while financialOnly still holds, so the
    // statement lists one row for each item of the four documents left.
    f.paymentForm.reset();
    EXPECT_EQ(run(productsSoldSelection(ProductsSoldKind::Extrato, f)).rows.size(), 4);  // items of 1, 2, 7, 10
}

// The same flag means two things. For the synthetic kind the loose invoice's 3 units are added to
// the 8 sold, giving 11; for the analytic kind the result holds those 3 units alone.
TEST_F(Selections, LooseInvoicesJoinTheReportsOrAloneTheAnalyticOne) {
    ProductsSoldFilter f = productsOfTheDay();
    f.looseInvoices = true;
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Sintetico, f))),
              (QStringList{u"100:11"_s, u"200:2"_s}));
    const ResultSet analytic = run(productsSoldSelection(ProductsSoldKind::Analitico, f));
    EXPECT_EQ(quantities(analytic, u"EXPR1003"_s), QStringList{u"100:3"_s});
    EXPECT_EQ(ResultRow(analytic, 0).text(u"CLI_NOME"_s), u"ANA PAULA"_s);
    EXPECT_EQ(ResultRow(analytic, 0).text(u"DESCRICAO"_s), u"BALCAO"_s);
}

// The values compared are order numbers from ORC_PEDIDO, not document numbers, and their sequence,
// 8 before 1, is part of the expectation.
TEST_F(Selections, TheShiftDateSelectsByTheCashShiftInsteadOfTheSaleDate) {
    ProductsSoldFilter f = productsOfTheDay();
    f.shiftDate = true;
    EXPECT_EQ(column(run(productsSoldSelection(ProductsSoldKind::Extrato, f)), u"ORC_PEDIDO"_s),
              (QStringList{u"8"_s, u"1"_s}));
}

TEST_F(Selections, ProductFiltersAndTheStatementByQuantity) {
    ProductsSoldFilter f = productsOfTheDay();
    // With byQuantity the statement sums per product instead of listing items, so a row has no
    // single sale date. ORC_DATA then carries the fixed date 1899-01-01, which readers of the
    // result must not take for a real day.
    f.byQuantity = true;
    const ResultSet byQuantity = run(productsSoldSelection(ProductsSoldKind::Extrato, f));
    EXPECT_EQ(quantities(byQuantity), (QStringList{u"100:8"_s, u"200:2"_s}));
    EXPECT_EQ(ResultRow(byQuantity, 0).date(u"ORC_DATA"_s), QDate(1899, 1, 1));
    // Switched off again because the cases below start from copies of this filter.
    f.byQuantity = false;
    // One filter condition to try: set changes a copy of the day's filter, expected lists the
    // resulting "product:quantity" rows, and name identifies the case when a comparison fails.
    struct Case {
        const char* name;
        std::function<void(ProductsSoldFilter&)> set;
        QStringList expected;
    };
    // The quantities tell which documents pass. Client 1 leaves 5 units, which is document 9
    // alone; the fiscal condition leaves 3, the 2 of document 1 plus the 1 of document 10. Company
    // 2 expects an empty list, so a condition that was ignored would be noticed.
    const Case cases[] = {
        {"brand", [](ProductsSoldFilter& f) { f.brand = u"COR"_s; }, {u"200:2"_s}},
        {"group", [](ProductsSoldFilter& f) { f.group = 10; }, {u"100:8"_s}},
        {"commission groups", [](ProductsSoldFilter& f) { f.commissionGroups = true; }, {u"100:8"_s}},
        {"stock", [](ProductsSoldFilter& f) { f.withStock = true; }, {u"100:8"_s}},
        {"product", [](ProductsSoldFilter& f) { f.product = 200; }, {u"200:2"_s}},
        {"client", [](ProductsSoldFilter& f) { f.client = 1; }, {u"100:5"_s}},
        {"fiscal", [](ProductsSoldFilter& f) { f.fiscalOnly = true; }, {u"100:3"_s}},
        {"company", [](ProductsSoldFilter& f) { f.company = 2; }, {}},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case keeps the conditions from piling up, which would make later
        // cases depend on earlier ones.
        ProductsSoldFilter filtered = f;
        c.set(filtered);
        EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Sintetico, filtered))), c.expected) << c.name;
    }
}

TEST_F(Selections, TheRollListTestsTheHeadersForm) {
    ProductsSoldFilter f = productsOfTheDay();
    f.financialOnly = true;
    f.paymentForm = 2;  // not a condition of the roll list
    // This has no effect on the roll list either: product 100 stays as two rows, 2 and 1, where
    // the extract would merge them into one row of 3. Document 9's 5 units are absent because of
    // financialOnly.
    f.byQuantity = true;
    EXPECT_EQ(quantities(run(productsSoldSelection(ProductsSoldKind::Bobina, f))),
              (QStringList{u"100:2"_s, u"100:1"_s, u"200:1"_s, u"200:1"_s}));
}

// Documents 2 and 7 have two payment lines each and so appear twice. Code that adds up these rows
// must know which columns belong to the line and which repeat for the whole document.
TEST_F(Selections, SalesDocumentsGiveOneRowPerPaymentLine) {
    const ResultSet query1 = run(salesDocuments(salesOfTheDay()));
    EXPECT_EQ(column(query1, u"ORC_NUMERO"_s), (QStringList{u"1"_s, u"2"_s, u"2"_s, u"7"_s, u"7"_s, u"10"_s}));
    // The service-order sale carries each instalment, not its whole total twice.
    EXPECT_EQ(column(query1, u"OPG_REAL"_s).mid(3, 2), (QStringList{u"40"_s, u"50"_s}));
    // Rows 1 and 2 are both document 2. The cost is the document's and is repeated on each line,
    // so summing CUSTO over the rows would give 120 instead of 60.
    EXPECT_EQ(ResultRow(query1, 1).money(u"CUSTO"_s), Currency(60));
    EXPECT_EQ(ResultRow(query1, 2).money(u"CUSTO"_s), Currency(60));

    SalesFilter f = salesOfTheDay();
    // Changing both fields brings in documents 5 and 9. They take their places by document number
    // rather than being appended at the end.
    f.financialOnly = false;
    f.looseInvoices = true;
    EXPECT_EQ(column(run(salesDocuments(f)), u"ORC_NUMERO"_s),
              (QStringList{u"1"_s, u"2"_s, u"2"_s, u"5"_s, u"7"_s, u"7"_s, u"9"_s, u"10"_s}));
    // The first two situations split the default list between them: document 10 in one, the rest
    // in the other. The situations are not exclusive as a whole, since document 1 is found under
    // NfAEmitir and under CuponsFiscais.
    const std::pair<Situacao, QStringList> situations[] = {
        {Situacao::NfEmitidas, {u"10"_s}},
        {Situacao::NfAEmitir, {u"1"_s, u"2"_s, u"2"_s, u"7"_s, u"7"_s}},
        {Situacao::CuponsFiscais, {u"1"_s}},
        {Situacao::Orcamentos, {u"1"_s, u"2"_s, u"2"_s, u"7"_s, u"7"_s, u"10"_s}},
    };
    for (const auto& [situacao, expected] : situations) {
        SalesFilter s = salesOfTheDay();
        s.situacao = situacao;
        EXPECT_EQ(column(run(salesDocuments(s)), u"ORC_NUMERO"_s), expected) << int(situacao);
    }
}

// Documents on three more days whose order numbers do not follow the days.
class SalesOfDays : public Selections {
protected:
    // The base set-up has to run first, since it provides the database and the day that the added
    // documents are dated from.
    void SetUp() override {
        Selections::SetUp();
        // Each entry is document number, days after the fixture's day, and order number. The
        // orders run against the dates: document 21 comes on the first later day with order 40,
        // document 25 on the third with order 1. Sorting by order therefore mixes the days.
        const std::tuple<int, int, int> documents[] = {{21, 1, 40}, {22, 1, 3}, {23, 2, 2}, {24, 3, 41}, {25, 3, 1}};
        for (const auto& [number, later, order] : documents) {
            addDocument(number, day.addDays(later), "S", "5102", 10, "10", 1);
            // One payment line per document makes each of the five a single row in the sales
            // selection.
            addPayment(number, 1, 1, "10");
            db->execute("update orcamento set orc_pedido = :p where orc_numero = :n", {{"p", order}, {"n", number}});
        }
    }
    // The period runs from the fixture's day to three days later, four days counting both ends,
    // which limits how many parts a reading can be split into.
    SalesFilter salesOfTheDays(bool byOrder) const {
        SalesFilter f = salesOfTheDay();
        f.to = day.addDays(3);
        f.byOrder = byOrder;
        return f;
    }
};

// Splitting the period must not change the result. With byOrder set, placing the days' parts one
// after another would be wrong, because the lowest order number falls on the last day; the parts
// have to be merged by order.
TEST_F(SalesOfDays, DocumentsReadInPartsAtOnceComeAsOneReadingGivesThem) {
    const struct {
        bool byOrder;
        // parts is the number asked for and partsRead the number expected. Asking for 9 over a
        // period of four days gives 4.
        int parts, partsRead;
    } cases[] = {{false, 2, 2}, {false, 3, 3}, {false, 9, 4}, {true, 2, 2}, {true, 3, 3}, {true, 9, 4}};
    for (const auto& c : cases) {
        const SalesFilter f = salesOfTheDays(c.byOrder);
        // The readings fill this object while they run, so it must outlive readInBackground. It is
        // moved into SalesReportData afterwards and not used again.
        SalesReportRows rows;
        // The callback's result decides whether reading goes on; returning true lets it run to the
        // end, while the next test returns false to stop it.
        readInBackground(*db, salesReportReadings(*db, f, rows, c.parts), [](qsizetype) { return true; });
        EXPECT_EQ(rows.query1.size(), std::size_t(c.partsRead)) << c.byOrder << c.parts;
        EXPECT_EQ(rows.instalmentForms.size(), std::size_t(c.partsRead)) << c.byOrder << c.parts;
        const SalesReportData data(*db, f, std::move(rows));
        const QStringList inParts = rowTexts(data.query1());
        EXPECT_EQ(inParts, rowTexts(run(salesDocuments(f)))) << c.byOrder << c.parts;
        // The fixture's day gives 6 rows and the five added documents one each, 6 + 5 = 11.
        // Without this count, two equally incomplete lists would still compare as equal.
        EXPECT_EQ(inParts.size(), 11) << c.byOrder << c.parts;
        // The entry paid in cash keeps its receipt out of the sum; the
        // instalment on account, not read, counts it.
        EXPECT_EQ(data.instalmentCredit(1, 2, 0), u"S"_s) << c.byOrder << c.parts;
        EXPECT_EQ(data.instalmentCredit(1, 7, 1), QString()) << c.byOrder << c.parts;
    }
}

TEST_F(SalesOfDays, GivingUpTheReadingStopsEveryPart) {
    SalesReportRows rows;
    std::vector<Reading> readings = salesReportReadings(*db, salesOfTheDays(false), rows, 2);
    // Each reading waits until it is told to stop, then reads.
    for (Reading& reading : readings)
        reading = [inner = reading](Connection& db, const RowsRead& rowsRead) {
            while (rowsRead(0)) std::this_thread::sleep_for(5ms);
            inner(db, rowsRead);
        };
    // Stopping reaches the caller as an exception. The two places for the parts still exist
    // afterwards, but they hold neither columns nor rows, so no partial result can be mistaken for
    // a complete one.
    EXPECT_THROW(readInBackground(*db, readings, [](qsizetype) { return false; }), ReadingStopped);
    ASSERT_EQ(rows.query1.size(), 2u);
    for (const ResultSet& part : rows.query1) EXPECT_TRUE(part.columns.isEmpty() && part.rows.isEmpty());
}

// The totals come in order of description and add up to the day's sales: 70 + 60 + 90 = 220. The
// 90 under PRAZO is document 7's two instalments, 40 and 50.
TEST_F(Selections, PaymentFormTotalsAndTheirFallbackToTheHeadersForm) {
    SalesReportData data(*db, salesOfTheDay());
    EXPECT_EQ(column(data.query2(), u"FPG_DESCRICAO"_s), (QStringList{u"CARTAO"_s, u"DINHEIRO"_s, u"PRAZO"_s}));
    EXPECT_EQ(column(data.query2(), u"TOTAL"_s), (QStringList{u"70"_s, u"60"_s, u"90"_s}));

    // A day whose documents have no payment lines: totals by the header's form.
    const QDate other = day.addDays(10);
    addDocument(20, other, "S", "5102", 10, "15", 2);
    addDocument(21, other, "S", "5102", 10, "25", 2);
    SalesFilter f = salesOfTheDay();
    f.from = f.to = other;
    const ResultSet byHeader = paymentFormSummary(*db, f);
    EXPECT_EQ(column(byHeader, u"FPG_DESCRICAO"_s), QStringList{u"CARTAO"_s});
    EXPECT_EQ(column(byHeader, u"TOTAL"_s), QStringList{u"40"_s});
}

// The three receipts are 25, 35 and 15, and the walk-in client's is the 15. The flag is still set
// when shift 2 is tried, so that last query combines both conditions.
TEST_F(Selections, ReceiptsLeaveOutTheWalkInClientWhenItsSalesAreRecordedApart) {
    SalesFilter f = salesOfTheDay();
    EXPECT_EQ(column(run(receiptsOfPeriod(f)), u"CREDITO"_s), (QStringList{u"25"_s, u"35"_s, u"15"_s}));
    f.skipWalkInReceipts = true;
    EXPECT_EQ(column(run(receiptsOfPeriod(f)), u"CREDITO"_s), (QStringList{u"25"_s, u"35"_s}));
    f.shift = 2;
    EXPECT_TRUE(run(receiptsOfPeriod(f)).rows.isEmpty());
}

// Summed from the documents read, the totals by payment form are the ones
// the database sums.
TEST_F(Selections, PaymentFormTotalsSummedFromTheDocumentsAreTheDatabases) {
    // A sale with no CFO (listed, not totalled), one with no payment line,
    // a service order with none the day after, and a form described as
    // another with a trailing blank.
    addDocument(30, day, "S", "5102", 10, "12", 1);
    addPayment(30, 1, 1, "12");
    db->execute("update orcamento set cfo_codigo = null where orc_numero = 30");
    addDocument(31, day, "S", "5102", 10, "14", 1);
    addDocument(32, day.addDays(1), "O", "5102", 10, "15", 4);
    db->execute("update orcamento set ord_numero = 78 where orc_numero = 32");
    db->execute(
        "insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (5, 'PRAZO ', 'N', 'N')");
    addDocument(33, day, "S", "5102", 10, "16", 5);
    addPayment(33, 5, 1, "16");
    // Firebird ignores trailing blanks when it compares texts, so 'PRAZO' and 'PRAZO ' fall into
    // one group and either spelling may stand for it. Dropping the blank before a separator makes
    // both spellings equal. The last column has no separator after it and is left as it is.
    const auto trimmed = [](QStringList rows) {
        for (QString& row : rows) row.replace(u" |"_s, u"|"_s);
        return rows;
    };
    // The copies are taken before any field is changed, so each filter differs from the day's
    // default in one field. Moving an assignment above this declaration would leak it into the
    // others.
    SalesFilter all = salesOfTheDay(), looseToo = all, twoDays = all, notInvoiced = all, ofAClient = all,
                ofACompany = all;
    all.financialOnly = false;
    looseToo.looseInvoices = true;
    twoDays.to = day.addDays(1);
    notInvoiced.situacao = Situacao::NfAEmitir;
    ofAClient.client = 10;
    ofACompany.company = 1;
    // For each filter, one side sums the rows of salesDocuments in memory and the other lets SQL
    // do the sum. A condition added to one of the statements has to be added to the other as well.
    for (const SalesFilter& f : {salesOfTheDay(), all, looseToo, twoDays, notInvoiced, ofAClient, ofACompany})
        EXPECT_EQ(trimmed(rowTexts(paymentFormTotalsOf(run(salesDocuments(f))))),
                  trimmed(rowTexts(run(paymentFormTotals(f)))));
    // Document 32, the service order without payment lines, has no form to be listed under. Its 15
    // stands in a row with empty leading columns, and that row comes first.
    EXPECT_EQ(rowTexts(paymentFormTotalsOf(run(salesDocuments(twoDays)))).front(), u"||15.0000"_s);

    // With a form chosen, a document's header form counts too: read apart.
    SalesFilter ofAForm = salesOfTheDay();
    // The report object must take the separate route here: rows chosen by payment form would not
    // be enough to rebuild the summary, so its result is compared with paymentFormSummary
    // directly.
    ofAForm.paymentForm = 4;
    EXPECT_EQ(rowTexts(SalesReportData(*db, ofAForm).query2()), rowTexts(paymentFormSummary(*db, ofAForm)));
}

// The report's sum reads the receipts the roll lists, with fewer columns and
// in no order.
TEST_F(Selections, TheReceiptsSummedAreTheReceiptsListed) {
    // The amounts are sorted as text, not by value. That is enough here, because both sides go
    // through the same sort and just have to hold the same entries.
    const auto sorted = [](QStringList amounts) {
        amounts.sort();
        return amounts;
    };
    SalesFilter f = salesOfTheDay();
    SalesFilter walkInApart = f, ofAClient = f, ofACashier = f, ofAShift = f;
    walkInApart.skipWalkInReceipts = true;
    ofAClient.client = 10;
    ofACashier.cashier = 1;
    ofAShift.shift = 1;
    for (const SalesFilter& filter : {f, walkInApart, ofAClient, ofACashier, ofAShift}) {
        const ResultSet summed = run(receiptAmountsOfPeriod(filter));
        EXPECT_EQ(sorted(column(summed, u"CREDITO"_s)), sorted(column(run(receiptsOfPeriod(filter)), u"CREDITO"_s)));
        // These columns must be in the shorter list of the summing statement too; indexOf gives a
        // negative number for a name that is not there.
        for (const char16_t* name : {u"EMP_CODIGO", u"ORC_NUMERO", u"CTR_TITULAR"})
            EXPECT_GE(summed.indexOf(QString::fromUtf16(name)), 0);
    }
}

TEST_F(Selections, DailyTotals) {
    const ResultSet query1 = run(salesDocuments(salesOfTheDay()));
    // "NORMAL": one total per order; the other screen types add each line's value.
    EXPECT_EQ(dailyTotals(query1, u"NORMAL"_s).at(day), Currency(220));
    EXPECT_EQ(dailyTotals(query1, u"TOUCH"_s).at(day), Currency(220));
    // This takes 10 off document 2's second payment line and leaves the document's own total
    // alone. "TOUCH" adds up lines and falls from 220 to 210, while "NORMAL" takes the order's
    // total and stays at 220.
    db->execute("update orcapg set opg_real = 60 where orc_numero = 2 and opg_ordem = 2");
    EXPECT_EQ(dailyTotals(run(salesDocuments(salesOfTheDay())), u"TOUCH"_s).at(day), Currency(210));
    EXPECT_EQ(dailyTotals(run(salesDocuments(salesOfTheDay())), u"NORMAL"_s).at(day), Currency(220));

    // The daily-totals screen's selection counts each document once.
    const ResultSet daily = run(dailySalesTotals({day.addDays(-1), day, {}, {}}));
    EXPECT_EQ(column(daily, u"EXPR1002"_s), (QStringList{u"10"_s, u"220"_s}));
}

}  // namespace
