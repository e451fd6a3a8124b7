#include "finance/statements/receivableslisting.h"
#include "finance/statements/reportfilters.h"
#include "finance/tests/receivablefixture.h"
#include "platform/textprint/textreport.h"
#include "sales/reports/tests/golden.h"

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
        printReceivablesListing(report, listingEntries(*db, filter), filter,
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

TEST_F(ReceivablesListing, AReceivedRowStillOwingIsLeftBlankAndOutOfTheTotals) {
    addEntry({2026, 3, 5}, "100,00", "100,00", {2026, 3, 5});
    addEntry({2026, 3, 6}, "100,00", "40,00", {2026, 3, 6}, 11);
    addEntry({2026, 3, 7}, "50,00", "50,00", {2026, 3, 7}, 11);
    ListingFilter filter = march();
    filter.received = true;
    filter.byClient = true;
    const QStringList pages = print(filter);
    ASSERT_EQ(pages.size(), 1);
    EXPECT_EQ(goldenMismatch(u"receivableslisting_received.txt"_s, pages.front().toUtf8()), QString());
    EXPECT_FALSE(pages.front().contains(u"40,00"_s));
}

TEST_F(ReceivablesListing, The59thRowStartsTheSecondPage) {
    for (int i = 0; i < 59; ++i) addEntry({2026, 3, 1 + i % 28}, "10,00");
    balances();
    const QStringList pages = print(march());
    ASSERT_EQ(pages.size(), 2);
    const QStringList first = pages[0].split(u'\n');
    ASSERT_GE(first.size(), 63);
    EXPECT_TRUE(first[62].contains(u"MARIA DA SILVA"_s));
    EXPECT_FALSE(first.size() > 63 && first[63].contains(u"MARIA"_s));
    EXPECT_TRUE(pages[1].contains(u"Pagina:002"_s));
    EXPECT_TRUE(pages[1].contains(u"590,00"_s));
}

}  // namespace
