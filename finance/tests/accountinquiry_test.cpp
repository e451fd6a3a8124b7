/*
 * Checks which clients inquireAccounts lists, in what order and with which figures, and how
 * setClientBlocked changes that. SetUp gives each test the same clients and March entries, and
 * march() the filter that covers them; a test then changes one thing and compares the client
 * codes.
 */
#include "finance/inquiry/accountinquiry.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

class AccountInquiry : public ReceivableDatabase {
protected:
    void SetUp() override {
        for (auto [code, name] : {std::pair{10, "MARIA DA SILVA"}, {11, "JOSE SILVANO"}, {12, "ANA SOUZA"}})
            db->execute(u"insert into cliente (cli_codigo, cli_nome, cli_telefone) values (:c, :n, '1133334444')"_s,
                        {{u"c"_s, code}, {u"n"_s, QString::fromLatin1(name)}});
        // Client 1 gets a debt like the others, so its absence from the results comes from the
        // inquiry and not from a lack of entries.
        for (int code : {1, 10, 11, 12}) addEntry({2026, 3, 10}, "100,00", "0", {}, code);
        // Debit and credit cancel out, so this gives client 12 a last payment date without
        // changing what is owed.
        addEntry({2026, 3, 15}, "50,00", "50,00", {2026, 3, 20}, 12);
    }
    InquiryFilter march() {
        InquiryFilter filter;
        filter.from = {2026, 3, 1};
        filter.to = {2026, 3, 31};
        return filter;
    }
    // Keeps the order of the rows, so comparing the codes also checks the sorting.
    static QList<int> codes(const QList<InquiryRow>& rows) {
        QList<int> list;
        for (const InquiryRow& row : rows) list << row.code;
        return list;
    }
};

TEST_F(AccountInquiry, TheWalkInClientIsNeverListedAndANameMatchesAnywhere) {
    const QList<InquiryRow> all = inquireAccounts(*db, march());
    // The order is by name (ANA, JOSE, MARIA), which here is the reverse of the codes.
    EXPECT_EQ(codes(all), (QList<int>{12, 11, 10}));
    EXPECT_EQ(all.back().balance, money("100"));
    EXPECT_EQ(all.front().lastPayment, QDate(2026, 3, 20));
    InquiryFilter named = march();
    named.name = u"SILVA"_s;
    EXPECT_EQ(codes(inquireAccounts(*db, named)), (QList<int>{11, 10}));
    // The name filter is still "SILVA", which ANA SOUZA does not match: a client code overrides
    // the name.
    named.client = 12;
    EXPECT_EQ(codes(inquireAccounts(*db, named)), QList<int>{12});
}

TEST_F(AccountInquiry, APaymentAfterTheEndDateHidesTheClientUnlessIgnored) {
    // Paid on 2 April, after the filter's last day of 31 March.
    addEntry({2026, 3, 12}, "10,00", "10,00", {2026, 4, 2}, 11);
    EXPECT_FALSE(codes(inquireAccounts(*db, march())).contains(11));
    InquiryFilter ignoring = march();
    ignoring.ignoreLaterPayments = true;
    EXPECT_TRUE(codes(inquireAccounts(*db, ignoring)).contains(11));
}

TEST_F(AccountInquiry, BlockedClientsOnlyWhenAsked) {
    setClientBlocked(*db, 11, true);
    EXPECT_EQ(db->value(u"select cli_situacao from cliente where cli_codigo = 11"_s).toString(), u"S"_s);
    EXPECT_FALSE(codes(inquireAccounts(*db, march())).contains(11));
    InquiryFilter blocked = march();
    blocked.onlyBlocked = true;
    const QList<InquiryRow> only = inquireAccounts(*db, blocked);
    EXPECT_EQ(codes(only), QList<int>{11});
    EXPECT_TRUE(only.front().blocked);
    // onlyBlocked is turned off first, so that includeBlocked is tested alone and lists all three
    // clients.
    blocked.onlyBlocked = false;
    blocked.includeBlocked = true;
    EXPECT_EQ(inquireAccounts(*db, blocked).size(), 3);
    setClientBlocked(*db, 11, false);
    EXPECT_EQ(inquireAccounts(*db, march()).size(), 3);
}

}  // namespace
