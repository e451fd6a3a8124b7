// Fetching on demand: a Firebird cursor kept open between fetches, windows
// opened by findNearest and last(), and what posts, refreshes, commits and
// closing do to a half-read cursor.

#include "platform/db/databaseerror.h"
#include "platform/db/connection.h"
#include "platform/db/dataset.h"
#include "platform/db/datasettablemodel.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/dbfixture.h"

#include <QCoreApplication>
#include <QSet>

namespace {

constexpr int Rows = 3000;

class Fetching : public FirebirdTest {
protected:
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(
            "create table produto (pro_codigo integer not null primary key, descricao varchar(40), preco numeric(15,2))");
        db->executeDirect("create index ix_produto_descricao on produto (descricao)");
        // Names run backwards against the codes: N2999 is code 1.
        db->executeDirect(QStringLiteral("execute block as declare i integer = 1; begin while (i <= %1) do begin "
                                         "insert into produto values (:i, 'N' || lpad(%1 - :i, 4, '0'), mod(:i, 7)); "
                                         "i = i + 1; end end")
                              .arg(Rows));
        products.setSql("select * from produto order by pro_codigo");
        products.setUpdateTable("PRODUTO");
        products.setFetchSize(50);
    }
    int code() { return products.fieldByName("PRO_CODIGO").asInteger(); }
    QString name() { return products.fieldByName("DESCRICAO").asString(); }

    Dataset products{nullptr};
};

TEST_F(Fetching, OpensWithOneBatchAndReadsOnAsALoopGoes) {
    products.setConnection(db.get());
    products.open();
    EXPECT_EQ(products.recordCount(), 50);
    EXPECT_TRUE(products.canFetchMore());
    int count = 0;
    qint64 sum = 0;
    for (; !products.eof(); products.next()) {
        ++count;
        sum += code();
    }
    EXPECT_EQ(count, Rows);
    EXPECT_EQ(sum, qint64(Rows) * (Rows + 1) / 2);
    EXPECT_EQ(products.recordCount(), Rows);
    EXPECT_FALSE(products.canFetchMore());

    // locate and last() fetch what they need.
    products.close();
    products.open();
    EXPECT_TRUE(products.locate("PRO_CODIGO", 1234));
    EXPECT_GE(products.recordCount(), 1234);
    EXPECT_LT(products.recordCount(), 1300);
}

// A statement is kept prepared for the next open of the same text; while one
// cursor is half-read on it, the same text read again gets a statement of its own.
TEST_F(Fetching, TheSameQueryReadsAgainWhileACursorIsHalfRead) {
    products.setConnection(db.get());
    products.open();
    ASSERT_TRUE(products.canFetchMore());
    Dataset again(db.get());
    again.setSql(products.sql());
    again.setFetchSize(50);
    again.open();
    EXPECT_EQ(db->query(products.sql()).rows.size(), Rows);
    again.fetchAll();
    products.fetchAll();
    for (Dataset* read : {&products, &again}) {
        EXPECT_EQ(read->recordCount(), Rows);
        read->last();
        EXPECT_EQ(read->fieldByName("PRO_CODIGO").asInteger(), Rows);
    }
    // Read to the end, the kept statement serves the next open.
    products.close();
    products.open();
    EXPECT_EQ(code(), 1);
}

TEST_F(Fetching, PostsAndRefreshMidFetchKeepTheRowsRight) {
    products.setConnection(db.get());
    products.setOrder({"DESCRICAO"});
    products.open();
    ASSERT_EQ(name(), "N0000");
    // The first row's name moves it past rows not fetched yet; a new row
    // lands among them too: each shows once.
    products.edit();
    products.fieldByName("DESCRICAO").setValue("N2500X");
    products.post();
    products.append();
    products.fieldByName("PRO_CODIGO").setValue(Rows + 1);
    products.fieldByName("DESCRICAO").setValue("N1000X");
    products.post();
    // Another terminal changes a row not fetched yet.
    openAnother()->execute("update produto set preco = 99 where descricao = 'N2000'");

    products.setCurrentRow(30);
    const int kept = code();
    products.refresh();
    EXPECT_EQ(code(), kept);
    EXPECT_GE(products.recordCount(), 51);

    QSet<int> seen;
    int count = 0;
    for (products.first(); !products.eof(); products.next()) {
        ++count;
        seen.insert(code());
        if (name() == "N2000") {
            EXPECT_EQ(products.fieldByName("PRECO").asInteger(), 99);
        }
    }
    EXPECT_EQ(count, Rows + 1);
    EXPECT_EQ(seen.size(), Rows + 1);
    EXPECT_EQ(db->value("select count(*) from produto").toInt(), Rows + 1);
}

TEST_F(Fetching, ClosingMidFetchReleasesTheCursor) {
    // Another terminal sees this one's open cursors on the table in the
    // database's monitoring tables (a fresh look in each transaction); a
    // statement kept prepared for the next open is idle (state 0).
    auto other = openAnother();
    auto statementsOnTheTable = [&] {
        TransactionGuard look(*other);
        return other
            ->value(
                "select count(*) from mon$statements where mon$attachment_id <> current_connection "
                "and mon$sql_text containing 'from produto' and mon$state <> 0")
            .toInt();
    };
    products.setConnection(db.get());
    products.open();
    ASSERT_TRUE(products.canFetchMore());
    EXPECT_EQ(statementsOnTheTable(), 1);
    products.close();
    EXPECT_EQ(statementsOnTheTable(), 0);
    // Read to the end, the cursor goes as well.
    products.open();
    products.fetchAll();
    EXPECT_EQ(statementsOnTheTable(), 0);
    // And the table can change under a dataset that had it open.
    products.open();
    EXPECT_NO_THROW(other->executeDirect("alter table produto add ativo char(1)"));
    EXPECT_NO_THROW(products.refresh());
}

TEST_F(Fetching, ATransactionEndingMidFetchLeavesTheRestReadable) {
    products.setConnection(db.get());
    for (const bool commit : {true, false}) {
        db->beginTransaction();
        db->execute("update produto set preco = 1 where pro_codigo = 2999");
        products.open();
        ASSERT_TRUE(products.canFetchMore());
        if (commit) db->commit();
        else db->rollback();
        int count = 0;
        for (; !products.eof(); products.next()) ++count;
        EXPECT_EQ(count, Rows);
        // Read inside the transaction, before it ended.
        EXPECT_EQ(products.fieldByName("PRO_CODIGO").asInteger(), 3000);
        ASSERT_TRUE(products.locate("PRO_CODIGO", 2999));
        EXPECT_EQ(products.fieldByName("PRECO").asInteger(), 1);
        products.close();
    }
    // Closing the connection closes its cursors, keeping what was read.
    products.open();
    db->close();
    EXPECT_EQ(products.recordCount(), 50);
    EXPECT_FALSE(products.canFetchMore());
    products.last();
    EXPECT_EQ(code(), 50);
}

TEST_F(Fetching, FindNearestOpensAWindowWithoutReadingUpToIt) {
    products.setConnection(db.get());
    products.setOrder({"DESCRICAO"});
    products.open();
    EXPECT_TRUE(products.findNearest("n25"));
    EXPECT_EQ(name(), "N2500");
    EXPECT_LE(products.recordCount(), 50);
    EXPECT_TRUE(products.canFetchBack());
    EXPECT_FALSE(products.bof());
    // Up from the window's first row: the rows before come back in order.
    products.prior();
    EXPECT_EQ(name(), "N2499");
    QString previous = name();
    int read = 1;
    for (products.prior(); !products.bof(); products.prior()) {
        EXPECT_LT(name(), previous);
        previous = name();
        ++read;
    }
    EXPECT_EQ(name(), "N0000");
    EXPECT_EQ(read, 2500);
    EXPECT_FALSE(products.canFetchBack());

    // The last rows without the ones before them.
    products.findNearest("N1");
    products.last();
    EXPECT_EQ(name(), "N2999");
    EXPECT_LE(products.recordCount(), 50);
    products.next();
    EXPECT_TRUE(products.eof());
    products.first();
    EXPECT_EQ(name(), "N0000");
    EXPECT_TRUE(products.bof());

    // Descending, and a value past every row.
    products.setOrder({"DESCRICAO"}, Qt::DescendingOrder);
    EXPECT_TRUE(products.findNearest("N0100"));
    EXPECT_EQ(name(), "N0100");
    products.next();
    EXPECT_EQ(name(), "N0099");
    EXPECT_FALSE(products.findNearest("A"));
    EXPECT_EQ(name(), "N0000");
    EXPECT_TRUE(products.eof());

    // The order switched on a row far from the start stays on it.
    products.findNearest("N1500");
    const int kept = code();
    products.setOrder({"PRO_CODIGO"});
    EXPECT_EQ(code(), kept);
    EXPECT_LE(products.recordCount(), 100);
}

// Every row, on the row it stood on: a list built from the rows (a lookup's
// choices) misses none before the window.
TEST_F(Fetching, FetchAllReadsTheRowsBeforeAWindowToo) {
    products.setConnection(db.get());
    products.setOrder({"DESCRICAO"});
    products.open();
    ASSERT_TRUE(products.findNearest("N2500"));
    products.fetchAll();
    EXPECT_EQ(products.recordCount(), Rows);
    EXPECT_FALSE(products.canFetchBack());
    EXPECT_EQ(name(), "N2500");
    EXPECT_EQ(products.valueAt(0, products.fieldByName("DESCRICAO").index()).toString(), "N0000");
}

TEST_F(Fetching, AGridFetchesAsItScrollsBothWays) {
    products.setConnection(db.get());
    products.addCalculatedField("DOBRO", FieldType::Integer,
                                [](const Dataset& d) { return QVariant(d.fieldByName("PRO_CODIGO").asInteger() * 2); });
    DatasetTableModel model(&products);
    model.setColumns({"DESCRICAO", "DOBRO"});
    products.setOrder({"DESCRICAO"});
    products.open();
    EXPECT_EQ(model.rowCount(), 50);
    ASSERT_TRUE(model.canFetchMore({}));
    int inserted = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex&, int first, int last) { inserted += last - first + 1; });
    model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(inserted, 50);
    EXPECT_EQ(model.data(model.index(99, 0)).toString(), "N0099");
    EXPECT_EQ(model.data(model.index(99, 1)).toInt(), 2 * (Rows - 99));

    products.findNearest("N2000");
    EXPECT_EQ(model.rowCount(), 50);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "N2000");  // the first row shows...
    QCoreApplication::processEvents();  // ...and the rows before it come
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), "N1950");
    EXPECT_EQ(products.fieldByName("DESCRICAO").asString(), "N2000");
    EXPECT_EQ(products.currentRow(), 50);

    products.setFilter([](const Dataset& d) { return d.fieldByName("PRO_CODIGO").asInteger() % 2 == 0; });
    products.setFiltered(true);
    EXPECT_EQ(model.rowCount(), products.recordCount());
    EXPECT_EQ(model.rowCount(), 50);
}

TEST(FetchingElsewhere, OtherDatabasesReadEverythingAndStillOrderAndSearch) {
    auto connection = SqlConnection::sqlite(":memory:");
    connection->open();
    connection->executeDirect("create table t (codigo integer primary key, nome varchar(20))");
    for (int i = 1; i <= 300; ++i)
        connection->execute("insert into t values (:c, :n)",
                            {{"c", i}, {"n", QString("N%1").arg(301 - i, 3, 10, QChar('0'))}});
    Dataset rows(connection.get());
    rows.setSql("select * from t");
    rows.open();
    EXPECT_EQ(rows.recordCount(), Dataset::DefaultFetchSize);
    rows.setOrder({"NOME"});
    EXPECT_TRUE(rows.findNearest("n25"));
    EXPECT_EQ(rows.fieldByName("NOME").asString(), "N250");
    rows.last();
    EXPECT_EQ(rows.fieldByName("NOME").asString(), "N300");
    EXPECT_EQ(rows.recordCount(), 300);
}

}  // namespace
