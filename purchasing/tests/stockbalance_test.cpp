// The day's stock balance written with every stock change: in the change's
// own transaction, one row per product and day, the final stock of the day.

#include "app/datamodule.h"
#include "app/schemaupgrade.h"
#include "app/stockmovement.h"
#include "app/testing/testdatabase.h"
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/testing/shopclockat.h"
#include "purchasing/tests/receiptfixture.h"

using namespace Qt::StringLiterals;
using namespace valueconversion;

namespace {

class StockBalance : public ReceiptFixture {
protected:
    // The rules alone, on rows of the test's own making.
    StockBalance() { leaveBooksUnchecked(); }
    int rowsOfToday(int product) {
        return db
            ->value(u"select count(*) from saldo_estoque where produto = :pro and data = cast(shop_now() as date)"_s,
                    {{u"pro"_s, product}})
            .toInt();
    }
    Currency balanceOfToday(int product) {
        return toCurrency(db->value(u"select saldoa from saldo_estoque where produto = :pro and data = cast(shop_now() as date)"_s,
                                    {{u"pro"_s, product}}));
    }
    static void setStock(Connection& connection, int product, int stock) {
        connection.execute(u"update produtos set qtdatual = :qtd where pro_codigo = :pro"_s,
                           {{u"qtd"_s, stock}, {u"pro"_s, product}});
    }
};

TEST_F(StockBalance, EveryStockChangeOfTheDayLeavesOneRowWithTheLastStock) {
    EXPECT_EQ(rowsOfToday(Rice), 1);  // created with stock 10
    EXPECT_EQ(balanceOfToday(Rice), Currency(10));
    setStock(*db, Rice, 7);
    setStock(*db, Rice, 4);
    db->execute(u"update produtos set preco = 11 where pro_codigo = 1"_s);  // the stock stays
    EXPECT_EQ(rowsOfToday(Rice), 1);
    EXPECT_EQ(balanceOfToday(Rice), Currency(4));
    db->execute(u"update saldo_estoque set saldoa = 99 where produto = 1"_s);
    db->execute(u"update produtos set preco = 12 where pro_codigo = 1"_s);
    EXPECT_EQ(balanceOfToday(Rice), Currency(99));  // a price change writes no balance
    EXPECT_EQ(db->value(u"select count(*) from saldo_estoque where data <> cast(shop_now() as date)"_s).toInt(), 0);
}

// In the shop's evening and the first hour of its next day, on a computer
// kept on UTC and on a terminal in Tokyo, the database server beside it: a
// sale's stock movement is logged at the shop's hour, and the balance and the
// product's last sale are the shop's day's.
TEST_F(StockBalance, AMovementIsOfTheShopsDayAndHour) {
    int document = 50;
    onEachShopClock([&](const ShopClockCase& c) {
        const QDate day = c.shopInstant.date();
        ++document;
        db->execute(u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
                    "values (1, :orca, :pro, 1, 2)"_s,
                    {{u"orca"_s, document}, {u"pro"_s, Rice}});
        dmvend->tblitensorca->reopen({{u"emp"_s, 1}, {u"orca"_s, document}});
        ASSERT_TRUE(BaixaEstoque());
        const QDateTime moved =
            db->value(u"select max(data) from logprod where pro_codigo = :pro"_s, {{u"pro"_s, Rice}}).toDateTime();
        EXPECT_EQ(moved.date(), day);
        EXPECT_LE(qAbs(c.shopInstant.time().secsTo(moved.time())), 300) << moved.toString().toStdString();
        EXPECT_EQ(toCurrency(db->value(u"select saldoa from saldo_estoque where produto = :pro and data = :day"_s,
                                       {{u"pro"_s, Rice}, {u"day"_s, day}})),
                  amountOf(Rice, u"QTDATUAL"_s));
        EXPECT_EQ(toDate(db->value(u"select ultimavenda from produtos where pro_codigo = :pro"_s, {{u"pro"_s, Rice}})),
                  day);
    });
}

TEST_F(StockBalance, ARolledBackChangeLeavesNoRow) {
    db->execute(u"delete from saldo_estoque"_s);
    db->beginTransaction();
    setStock(*db, Rice, 3);
    db->rollback();
    EXPECT_EQ(rowsOfToday(Rice), 0);
    EXPECT_EQ(amountOf(Rice, u"QTDATUAL"_s), Currency(10));
}

TEST_F(StockBalance, TwoTerminalsMovingOneProductLeaveOneRowWithTheFinalStock) {
    db->execute(u"delete from saldo_estoque"_s);
    const std::unique_ptr<FirebirdConnection> other = database.connect();
    // Both started before either wrote: the later sees the earlier's row.
    db->beginTransaction();
    other->beginTransaction();
    setStock(*db, Rice, 7);
    EXPECT_THROW(setStock(*other, Rice, 5), DatabaseError);  // the product row is taken
    other->rollback();
    other->beginTransaction();
    db->commit();
    setStock(*other, Rice, 5);
    other->commit();
    EXPECT_EQ(rowsOfToday(Rice), 1);
    EXPECT_EQ(balanceOfToday(Rice), Currency(5));
}

// A database of its own: the data module of the other tests holds the
// objects the older schema lacks.
TEST(StockBalanceUpgrade, AnOlderInstallationGetsTheBalancesFromItsStockAndTheCardNumbers) {
    TestDatabase database;
    const std::unique_ptr<FirebirdConnection> db = database.connect();
    for (const char* drop : {"drop trigger TRIG_PRODUTOS_SALDO", "drop table SALDO_ESTOQUE", "drop view SIMILAR1",
                             "drop sequence GEN_NSU_CARTAO"})
        db->executeDirect(QString::fromLatin1(drop));
    db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (1, 'ARROZ', 10)"_s);
    setSchemaVersion(*db, 116);
    ASSERT_EQ(runUpgradeStep(*db)->to, 117);
    auto balance = [&db] {
        return toCurrency(db->value(u"select saldoa from saldo_estoque where produto = 1 and data = cast(shop_now() as date)"_s));
    };
    EXPECT_EQ(balance(), Currency(10));  // the stock at the upgrade
    db->execute(u"update produtos set qtdatual = 3 where pro_codigo = 1"_s);
    EXPECT_EQ(balance(), Currency(3));
    EXPECT_TRUE(db->query(u"select codigo, qtde from similar1"_s).rows.isEmpty());
    EXPECT_EQ(db->nextGeneratorValue(u"GEN_NSU_CARTAO"_s), 1);
    EXPECT_EQ(db->value(u"select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f on "
                        "f.rdb$field_name = rf.rdb$field_source where rf.rdb$relation_name = 'FORMAPG' and "
                        "rf.rdb$field_name = 'CHAVE_DIARIA'"_s)
                  .toInt(),
              200);
}

}  // namespace
