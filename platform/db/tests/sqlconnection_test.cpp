/*
 * Puts SqlConnection and Dataset through the same work on SQLite, in a temporary file, and on a
 * MariaDB server started for the test where one is installed. roundTrip is the shared part; it
 * creates its own table, so it needs a database without one called produto. A further SQLite test
 * covers rows with a null key and rows deleted behind the dataset's back.
 */
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/mariadbserver.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The same work on any Connection: statements with named parameters,
// a dataset that inserts, edits and deletes, and a transaction rolled back.
void roundTrip(Connection& db) {
    // Only the key is required, which lets the inserts at the end of this function give nothing
    // but pro_codigo.
    db.executeDirect(
        "create table produto (pro_codigo integer not null primary key, pro_descricao varchar(60), "
        "pro_preco decimal(15,4), pro_cadastro date)");
    const Currency price = *Currency::parse(u"12,3456");
    // The description carries an accent, quotes and ":x" on purpose: a bound value must arrive
    // unchanged and not be searched for parameters.
    db.execute("insert into produto values (:cod, :desc, :preco, :data)", {{"cod", 1},
                                                                           {"desc", QString::fromUtf8("CAFÉ ':x'")},
                                                                           {"preco", currencyValue(price)},
                                                                           {"data", QDate(2024, 1, 2)}});

    Dataset products(&db);
    // One setParam serves both uses of :cod. The range 1 to 100 also takes in the row with key 2
    // added below.
    products.setSql("select * from produto where pro_codigo >= :cod and pro_codigo < :cod + 100 order by pro_codigo");
    products.setParam("cod", 1);
    products.setUpdateTable("produto");
    products.open();
    ASSERT_EQ(products.recordCount(), 1);
    // Field names are asked for in upper and lower case, and both must find the column.
    EXPECT_EQ(products.fieldByName("PRO_DESCRICAO").asString(), QString::fromUtf8("CAFÉ ':x'"));
    EXPECT_EQ(products.fieldByName("pro_preco").asCurrency(), price);
    EXPECT_EQ(products.fieldByName("pro_cadastro").asDate(), QDate(2024, 1, 2));

    products.append();
    products.fieldByName("pro_codigo").setValue(2);
    products.fieldByName("pro_descricao").setValue("CHÁ");
    // The largest value decimal(15,4) holds, eleven digits before the comma and four after, so any
    // loss of precision on the way would show.
    products.fieldByName("pro_preco").setValue(*Currency::parse(u"99999999999,9999"));
    products.post();
    products.first();
    products.edit();
    products.fieldByName("pro_descricao").setValue("CAFE");
    products.post();
    EXPECT_EQ(db.value("select pro_descricao from produto where pro_codigo = 1").toString(), "CAFE");
    products.refresh();
    ASSERT_TRUE(products.locate("pro_codigo", 2));
    EXPECT_EQ(products.fieldByName("pro_preco").asCurrency(), *Currency::parse(u"99999999999,9999"));
    products.deleteRecord();
    EXPECT_EQ(db.value("select count(*) from produto").toInt(), 1);

    {
        // Nothing commits in this block, so leaving it rolls back. The insert of key 3 succeeds
        // and the duplicate key 1 fails; the count must still be 1 afterwards, not 2.
        TransactionGuard transaction(db);
        db.execute("insert into produto (pro_codigo) values (3)");
        EXPECT_THROW(db.execute("insert into produto (pro_codigo) values (1)"), DatabaseError);
    }
    EXPECT_EQ(db.value("select count(*) from produto").toInt(), 1);
}

}  // namespace

TEST(SqlConnectionSqlite, RoundTrip) {
    QTemporaryDir dir;
    auto db = SqlConnection::sqlite(dir.filePath("confnfe.sq3"));
    db->open();
    EXPECT_EQ(db->kind(), DatabaseKind::SQLite);
    roundTrip(*db);
    EXPECT_EQ(db->primaryKey("produto"), QStringList({"pro_codigo"}));
    EXPECT_THROW(db->query("select * from nada"), DatabaseError);
}

// A table keyed by a column a register may have left empty: its row is found
// by that empty key; a change or a deletion of a row no longer stored says so
// and the row stays shown.
TEST(SqlConnectionSqlite, AnEmptyKeyFindsItsRowAndAMissingRowSaysSo) {
    QTemporaryDir dir;
    auto db = SqlConnection::sqlite(dir.filePath("confnfe.sq3"));
    db->open();
    // The table declares no primary key, which is why setUpdateTable below names the key column
    // itself.
    db->executeDirect("create table confnfe (emp_codigo bigint, cfg_uf varchar(2))");
    db->execute("insert into confnfe values (null, 'SP')");
    db->execute("insert into confnfe values (1, 'RJ')");
    Dataset rows(db.get());
    // SQLite sorts null before other values in ascending order, so the row with the empty key is
    // the current one after open().
    rows.setSql("select * from confnfe order by emp_codigo");
    rows.setUpdateTable("confnfe", {"EMP_CODIGO"});
    rows.open();
    ASSERT_TRUE(rows.fieldByName("EMP_CODIGO").isNull());
    rows.edit();
    rows.fieldByName("CFG_UF").setValue("MG");
    rows.post();
    // In SQL "emp_codigo = null" matches no row, so this passes only if the update looked the row
    // up with a null test.
    EXPECT_EQ(db->value("select cfg_uf from confnfe where emp_codigo is null").toString(), "MG");
    rows.deleteRecord();
    EXPECT_EQ(db->value("select count(*) from confnfe").toInt(), 1);

    db->execute("delete from confnfe");  // another terminal
    // The dataset still holds the RJ row it loaded, although the table is now empty.
    ASSERT_EQ(rows.recordCount(), 1);
    // The delete finds no stored row, so it must raise, and the row must stay in the dataset for
    // the edit that follows.
    EXPECT_THROW(rows.deleteRecord(), DatabaseError);
    EXPECT_EQ(rows.recordCount(), 1);
    rows.edit();
    rows.fieldByName("CFG_UF").setValue("PR");
    EXPECT_THROW(rows.post(), DatabaseError);
}

TEST(SqlConnectionMysql, RoundTripOnARealServer) {
    // GTEST_SKIP returns from the test, so no server is built where the programs are missing.
    if (!MariaDbServer::available()) GTEST_SKIP() << "mariadbd is not installed";
    // Declared before the connections, so it is destroyed after them and they close while the
    // server is still running.
    MariaDbServer server;
    auto db = SqlConnection::mysql(server.server("teste"));
    db->open();
    EXPECT_EQ(db->kind(), DatabaseKind::MySQL);
    // Rollback needs a transactional engine. The setting belongs to this session, so it must come
    // before roundTrip creates its table on the same connection.
    db->executeDirect("set default_storage_engine = InnoDB");
    roundTrip(*db);
    EXPECT_EQ(db->primaryKey("produto"), QStringList({"pro_codigo"}));

    auto wrong = SqlConnection::mysql(server.server("nao_existe"));
    // The unknown database is reported by open(); creating the connection object alone does not
    // raise.
    EXPECT_THROW(wrong->open(), DatabaseError);
}
