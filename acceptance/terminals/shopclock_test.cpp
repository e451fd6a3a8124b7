// A Firebird server keeping another zone than its terminals and the shop (in
// Auckland, thirteen to sixteen hours ahead): what the database stamps of a
// terminal's writes, the stock movement, the day's balance and the
// receivables' history, is the shop's day and hour, in the shop's evening and
// the first hour of its next day on a terminal kept on UTC, and on one kept
// in Tokyo.

#include "acceptance/terminals/terminalsfixture.h"
#include "platform/testing/shopclockat.h"

using namespace Qt::StringLiterals;

namespace {

TEST_F(TwoTerminals, AServerInAnotherZoneStampsTheShopsDayAndHour) {
    {
        ZonaDoComputador serverZone("Pacific/Auckland");
        server.stop();
        server.start();
    }
    first->execute(u"insert into produtos (pro_codigo, descricao, preco, qtdatual) values (22, 'CAFE', 10, 50)"_s);
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        const auto atTheHour = [&](const QVariant& stored) {
            const QDateTime moment = stored.toDateTime();
            EXPECT_EQ(moment.date(), day);
            EXPECT_LE(qAbs(c.shopInstant.time().secsTo(moment.time())), 300) << moment.toString().toStdString();
        };
        first->execute(u"update produtos set qtdatual = qtdatual - 1 where pro_codigo = 22"_s);
        atTheHour(value(u"select max(data) from logprod where pro_codigo = 22"_s));
        EXPECT_EQ(value(u"select count(*) from saldo_estoque where produto = 22 and data = :day"_s, {{u"day"_s, day}})
                      .toInt(),
                  1);
        const int entry = second
                              ->query(u"insert into receber (emp_codigo, cli_codigo, ctr_data, ctr_vencto, ctr_debito) "
                                      "values (1, 1, :day, :day, 10) returning ctr_lcto"_s,
                                      {{u"day"_s, day}})
                              .rows.front()
                              .front()
                              .toInt();
        atTheHour(value(u"select max(datatrab) from logrec where ctr_lcto = :l"_s, {{u"l"_s, entry}}));
    });
}

}  // namespace
