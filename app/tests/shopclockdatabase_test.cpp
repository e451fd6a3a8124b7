// The database keeps the shop's clock: the receivables' log that a trigger
// writes and the shop's now that statements read are the shop's day and hour
// whatever zone the computer (and the server beside it) keeps.

#include "app/datamodule.h"
#include "app/testing/datamodulefixture.h"
#include "platform/testing/shopclockat.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class ShopClockInTheDatabase : public DataModuleFixture {
protected:
    // Seconds between the stored moment and the case's, on the shop's clock.
    static qint64 apart(const QVariant& stored, const ShopClockCase& c) {
        const QDateTime moment = stored.toDateTime();
        return QDateTime(moment.date(), moment.time(), Qt::UTC)
            .secsTo(QDateTime(c.shopInstant.date(), c.shopInstant.time(), Qt::UTC));
    }
};

TEST_F(ShopClockInTheDatabase, TheLogAndStatementsReadTheShopsDayAndHour) {
    startDataModule();
    onEachShopClock([&](const ShopClockCase& c) {
        db->execute(u"insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito) "
                    "values (1, gen_id(gctrlcto, 1), 1, :day, :day, 10)"_s,
                    {{u"day"_s, c.shopInstant.date()}});
        const QVariant logged = db->value(u"select max(datatrab) from logrec"_s);
        EXPECT_LE(qAbs(apart(logged, c)), 120) << logged.toString().toStdString();
        // A connection opened after the clock was set reads it too.
        auto other = database.connect();
        const QVariant now = other->value(u"select shop_now() from rdb$database"_s);
        EXPECT_LE(qAbs(apart(now, c)), 120) << now.toString().toStdString();
    });
}

// The shop keeps the clock of its company's state: Manaus is an hour behind
// São Paulo. Without a data module no company is known.
TEST_F(ShopClockInTheDatabase, TheShopsClockIsItsCompanysState) {
    db->execute(u"update empresa set emp_uf = 'AM' where emp_empresa = 1"_s);
    startDataModule();
    const ShopClockCase evening = shopClockCases().front();
    ShopClockOn clock(evening);
    EXPECT_EQ(shopState(), u"AM"_s);
    EXPECT_EQ(shopTime().toString(u"hh:mm"_s), u"21:30"_s);
    EXPECT_EQ(shopNow().offsetFromUtc(), -4 * 3600);
    dmvend = nullptr;
    module.reset();
    EXPECT_TRUE(shopState().isEmpty());
}

}  // namespace
