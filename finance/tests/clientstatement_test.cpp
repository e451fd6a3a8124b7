/*
 * Runs the client statement against a small receivables database and checks both the order in
 * which entries are read and the printed pages. SetUp stores three clients and their debts,
 * march() supplies the filter, and print() feeds StatementEntries to printClientStatement and
 * returns the preview text. Tests look for names and headings in that text or compare it whole
 * with a golden file, so changing a fixture amount also changes the golden text.
 */
#include "finance/statements/clientstatement.h"
#include "finance/statements/reportfilters.h"
#include "finance/tests/receivablefixture.h"
#include "platform/textprint/textreport.h"
#include "platform/testing/golden.h"

using namespace Qt::StringLiterals;

namespace {

class ClientStatement : public ReceivableDatabase {
protected:
    void SetUp() override {
        for (auto [code, name] : {std::pair{10, "MARIA DA SILVA"}, {11, "JOSE SOUZA"}, {12, "ANA LIMA"}})
            db->execute(u"insert into cliente (cli_codigo, cli_nome) values (:c, :n)"_s,
                        {{u"c"_s, code}, {u"n"_s, QString::fromLatin1(name)}});
        // MARIA owes from before March only; JOSE owes 0,40 in all; ANA bought in March.
        addEntry({2026, 2, 10}, "100,00");
        // 100,40 less the 100,00 paid on 20 March leaves 0,40, which rounds to nothing, so the
        // first test expects JOSE to be missing from the print.
        addEntry({2026, 3, 12}, "100,40", "100,00", {2026, 3, 20}, 11);
        addEntry({2026, 1, 5}, "50,00", "0", {}, 12);
        addEntry({2026, 3, 25}, "80,00", "0", {}, 12);
        // Due in April but partly paid on 28 March: a March filter on the due date and one on the
        // payment date treat this entry differently.
        addEntry({2026, 4, 25}, "80,00", "30,00", {2026, 3, 28}, 12);
    }
    // Pages are joined with form feeds so that a test can split them again. The print time is
    // fixed, otherwise the golden files would differ on each run.
    QString print(const StatementFilter& filter) {
        TextReport report = receivablesReport();
        int page = 0;
        StatementEntries entries(*db, filter);
        printClientStatement(report, *db, entries, filter, {u"LOJA MODELO - Todas"_s, QDateTime({2026, 4, 1}, {9, 30})},
                             page);
        return report.previewPages().join(u"\f"_s);
    }
    static StatementFilter march() {
        StatementFilter filter;
        filter.from = {2026, 3, 1};
        filter.to = {2026, 3, 31};
        filter.dateField = StatementDate::Due;
        filter.order = StatementOrder::Due;
        return filter;
    }
};

TEST_F(ClientStatement, CarriedBalancesAndAClientWhoseEndBalanceRoundsToNothing) {
    const QString text = print(march());
    EXPECT_TRUE(text.contains(u"MARIA DA SILVA"_s));
    EXPECT_FALSE(text.contains(u"JOSE SOUZA"_s));
    EXPECT_EQ(goldenMismatch(u"clientstatement.txt"_s, text.toUtf8()), QString());
}

TEST_F(ClientStatement, ClientsComeByNameAndThoseMissingFromTheRegisterLast) {
    // Client 99 has no row in cliente, so there is no name to sort by.
    addEntry({2026, 3, 10}, "70,00", "0", {}, 99);
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (9, 'ANA LIMA')"_s);
    addEntry({2026, 3, 11}, "20,00", "0", {}, 9);
    StatementEntries entries(*db, march());
    QList<std::pair<int, bool>> clients;  // code, placeholder
    // A client is added only when the code changes, so entries of one client that came apart would
    // list that client twice and fail the comparison.
    while (const std::optional<StatementEntry> entry = entries.next())
        if (clients.isEmpty() || clients.back().first != entry->client)
            clients.append({entry->client, entry->carriedOnly});
    // Both clients named ANA LIMA come by code, 9 before 12, and 99 closes the list. Only MARIA is
    // carriedOnly, as her one debt dates from February.
    const QList<std::pair<int, bool>> expected{{9, false}, {12, false}, {11, false}, {10, true}, {99, false}};
    EXPECT_EQ(clients, expected);
}

TEST_F(ClientStatement, ALongStatementGoesOnOnANewPage) {
    // Adds 56 entries, enough to overflow one page. JOSE sorts after ANA, so the page break falls
    // among his entries.
    for (int day = 1; day <= 28; ++day) {
        addEntry({2026, 3, day}, "10,00", "0", {}, 12);
        addEntry({2026, 3, day}, "10,00", "0", {}, 11);
    }
    const QStringList pages = print(march()).split(u'\f');
    // Must stop the test here on failure, because pages[1] is read next.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[1].contains(u"Pagina:002"_s));
    EXPECT_TRUE(pages[1].contains(u"JOSE SOUZA"_s));  // the client goes on at the top of the page
}

TEST_F(ClientStatement, AdvanceCreditsLeaveTheBalanceColumnsOut) {
    StatementFilter filter = march();
    filter.omitPaid = false;
    filter.advanceCredits = false;
    filter.dateField = StatementDate::Payment;
    // The same filter is printed first with the balance columns, so their later absence can come
    // only from advanceCredits.
    const QString withBalances = print(filter);
    EXPECT_TRUE(withBalances.contains(u" Saldo Ant"_s));
    filter.advanceCredits = true;
    const QString text = print(filter);
    EXPECT_FALSE(text.contains(u" Saldo Ant"_s));
    EXPECT_EQ(goldenMismatch(u"clientstatement_advance.txt"_s, text.toUtf8()), QString());
}

}  // namespace
