/*
 * Checks the listing of receivables at two levels: the printed pages, and the rows ListingEntries
 * yields before printing. print() joins the two, feeding the entries of a filter to
 * printReceivablesListing and taking the pages from the report's preview. Tests of the listing
 * start from the filter of march() and change what they need, with entries for clients 10 and 11.
 * The last test looks at the city choices of the filter instead.
 */
#include "finance/statements/receivableslisting.h"
#include "finance/statements/reportfilters.h"
#include "finance/tests/receivablefixture.h"
#include "platform/textprint/textreport.h"
#include "platform/testing/golden.h"

#include <QComboBox>

using namespace Qt::StringLiterals;

namespace {

class ReceivablesListing : public ReceivableDatabase {
protected:
    void SetUp() override {
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (10, 'MARIA DA SILVA')"_s);
        db->execute(u"insert into cliente (cli_codigo, cli_nome) values (11, 'JOSE SOUZA')"_s);
    }
    static ListingFilter march() {
        ListingFilter filter;
        filter.from = {2026, 3, 1};
        filter.to = {2026, 3, 31};
        return filter;
    }
    QStringList print(const ListingFilter& filter) {
        TextReport report = receivablesReport();
        ListingEntries entries(*db, filter);
        // A fixed date and time keeps the pages the same on every run, as the golden files need.
        printReceivablesListing(report, entries, filter,
                                {u"LOJA MODELO"_s, QString(), QDateTime({2026, 4, 1}, {9, 30})});
        return report.previewPages();
    }
    void balances() {
        db->executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, 10}});
        db->executeProcedure(u"PRC_GRAVAREC"_s, {{u"CLI_CODIGO"_s, 11}});
    }
};

TEST_F(ReceivablesListing, AnEmptyListingHasItsHeaderAndAZeroTotal) {
    const QStringList pages = print(march());
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(goldenMismatch(u"receivableslisting_empty.txt"_s, pages.front().toUtf8()), QString());
}

TEST_F(ReceivablesListing, ARowReceivedInPartIsListedWithWhatWasReceived) {
    addEntry({2026, 3, 5}, "100,00", "100,00", {2026, 3, 5});
    addEntry({2026, 3, 6}, "100,00", "40,00", {2026, 3, 6}, 11);
    addEntry({2026, 3, 7}, "50,00", "50,00", {2026, 3, 7}, 11);
    ListingFilter filter = march();
    filter.received = true;
    filter.byClient = true;
    const QStringList pages = print(filter);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(goldenMismatch(u"receivableslisting_received.txt"_s, pages.front().toUtf8()), QString());
    const QStringList lines = pages.front().split(u'\n');
    const auto partly =
        std::find_if(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"06/03/2026"_s); });
    ASSERT_NE(partly, lines.end());
    EXPECT_TRUE(partly->endsWith(u"100,00      40,00      60,00"_s));
    // Totals over the three rows: debits 100 + 100 + 50, received 100 + 40 + 50, and the 60,00
    // still owed on the second.
    EXPECT_TRUE(lines.last().endsWith(u"Total Geral      250,00     190,00      60,00"_s));
}

TEST_F(ReceivablesListing, OneDueDateComesInNameOrderAndTheSalesFormListsAnEntryOnce) {
    // MARIA's entry of the 5th goes in before JOSE's, and the one of the 4th after both, so the
    // expected order cannot come from the order of insertion.
    addEntry({2026, 3, 5}, "10,00");
    addEntry({2026, 3, 5}, "20,00", "0", {}, 11);
    addEntry({2026, 3, 4}, "30,00");
    const int sold = addEntry({2026, 3, 6}, "40,00", "0", {}, 11);
    balances();
    db->execute(u"update receber set orc_numero = 500 where ctr_lcto = :l"_s, {{u"l"_s, sold}});
    db->execute(u"insert into orcamento (emp_codigo, orc_numero, orc_data) values (1, 500, '2026-02-06')"_s);
    // Two lines of the sale carry the same form, so a plain join with orcapg would list the entry
    // twice.
    for (int line : {1, 2})
        db->execute(u"insert into orcapg (emp_codigo, orc_numero, opg_ordem, fpg_codigo) values (1, 500, :i, 3)"_s,
                    {{u"i"_s, line}});
    auto listed = [this](const ListingFilter& filter) {
        ListingEntries entries(*db, filter);
        QStringList rows;
        while (const std::optional<ListingEntry> entry = entries.next())
            rows << entry->due.toString(u"dd"_s) + u' ' + entry->name;
        return rows;
    };
    EXPECT_EQ(listed(march()),
              (QStringList{u"04 MARIA DA SILVA"_s, u"05 JOSE SOUZA"_s, u"05 MARIA DA SILVA"_s, u"06 JOSE SOUZA"_s}));
    ListingFilter byForm = march();
    byForm.paymentForm = 3;
    // addEntry() gives the entries no form of their own, so form 3 is found only through the
    // sale's lines.
    byForm.formOfTheSale = true;
    EXPECT_EQ(listed(byForm), QStringList{u"06 JOSE SOUZA"_s});
}

TEST_F(ReceivablesListing, The59thRowStartsTheSecondPage) {
    // Days run from 1 to 28 and start over, keeping all 59 due dates within March.
    for (int i = 0; i < 59; ++i) addEntry({2026, 3, 1 + i % 28}, "10,00");
    balances();
    const QStringList pages = print(march());
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = pages[0].split(u'\n');
    ASSERT_GE(first.size(), 63);
    // Index 62 holds the 58th row, the last of the page; row 59 and the total, 59 x 10,00 =
    // 590,00, go to the second.
    EXPECT_TRUE(first[62].contains(u"MARIA DA SILVA"_s));
    EXPECT_FALSE(first.size() > 63 && first[63].contains(u"MARIA"_s));
    EXPECT_TRUE(pages[1].contains(u"Pagina:002"_s));
    EXPECT_TRUE(pages[1].contains(u"590,00"_s));
}

// The filter's city list tells apart towns of one name in two states.
TEST_F(ReceivablesListing, TheCityFilterShowsEachTownWithItsState) {
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (1, 'FORMOSO', 'GO')"_s);
    db->execute(u"insert into cidade (cid_codigo, cid_nome, cid_estado) values (2, 'FORMOSO', 'MG')"_s);
    QComboBox cities;
    fillCityCompanyAndFormChoices(*db, &cities, nullptr, nullptr);
    // An item ahead of the towns takes index 0, so the two towns make three; the town's cid_codigo
    // is kept as item data.
    ASSERT_EQ(cities.count(), 3);
    EXPECT_EQ(cities.itemText(1), u"FORMOSO / GO"_s);
    EXPECT_EQ(cities.itemText(2), u"FORMOSO / MG"_s);
    EXPECT_EQ(cities.itemData(2).toInt(), 2);
}

}  // namespace
