/*
 * Checks the division of one existing entry into monthly instalments, first the amounts and dates
 * alone, then splitInstalments on the database. The extra cents go to the first part here, while
 * planAmounts gives them to the last.
 */
#include "finance/instalmentsplit.h"
#include "finance/tests/receivablefixture.h"

using namespace Qt::StringLiterals;

namespace {

TEST(InstalmentSplitTest, TheFirstInstalmentCarriesTheCentsAndDatesFollowTheMonths) {
    EXPECT_EQ(splitAmounts(*Currency::parse(u"100"), 3),
              (QList<Currency>{*Currency::parse(u"33,34"), *Currency::parse(u"33,33"), *Currency::parse(u"33,33")}));
    // A day lost in a short month is not regained: after 28 February comes 28 March, not the 31st.
    EXPECT_EQ(monthlyDueDates({2026, 1, 31}, 3), (QList<QDate>{{2026, 1, 31}, {2026, 2, 28}, {2026, 3, 28}}));
    EXPECT_EQ(monthlyDueDates({2028, 1, 31}, 2), (QList<QDate>{{2028, 1, 31}, {2028, 2, 29}}));
}

class InstalmentSplit : public ReceivableDatabase {};

TEST_F(InstalmentSplit, AnEntryBecomesMonthlyInstalmentsInOneGo) {
    const int lcto = addEntry({2026, 1, 10}, "100,00");
    db->execute(u"update receber set selecionado = 'S' where ctr_lcto = :l"_s, {{u"l"_s, lcto}});
    splitInstalments(*db, client, {{1, lcto}}, 3, {2026, 4, 15});
    const QList<Params> all = entries();
    ASSERT_EQ(all.size(), 3);
    // The split entry keeps its number and becomes the first instalment.
    EXPECT_EQ(all[0].value(u"CTR_LCTO"_s).toInt(), lcto);
    const char* amounts[] = {"33,34", "33,33", "33,33"};
    const QDate dates[] = {{2026, 4, 15}, {2026, 5, 15}, {2026, 6, 15}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(amountOf(all[i], u"CTR_DEBITO"_s), money(amounts[i]));
        EXPECT_EQ(dateOf(all[i], u"CTR_VENCTO"_s), dates[i]);
        EXPECT_EQ(all[i].value(u"SELECIONADO"_s).toString(), u"N"_s);
        EXPECT_EQ(all[i].value(u"CTR_OBSV"_s).toString(), u"VENDA"_s);
    }
    // The parts still owe the 100,00 of the entry they came from.
    EXPECT_EQ(amountOf(all[2], u"CTR_SALDO"_s), money("-100,00"));
}

}  // namespace
