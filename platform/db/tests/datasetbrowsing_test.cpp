// Ordering, search as you type, filters, calculated fields, master-detail
// links and events with several handlers.

#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/detaillink.h"
#include "platform/db/sqlconnection.h"
#include "platform/db/tests/dbfixture.h"

namespace {

// Each test builds a six-row customer table and drives one Dataset over it: run-time ordering,
// nearest-value search, filters, calculated fields, a linked detail and event handlers. The base
// SetUp has to run first, because the table is created through its db. The dataset starts without
// a connection, so a test gives it db before opening. names() walks the shared cursor to the end,
// so checks on the current row come before it. The filter expression test stands apart, with one
// row in an in-memory SQLite database.
class Browsing : public FirebirdTest {
protected:
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(
            "create table cliente (cli_codigo integer not null primary key, cli_nome varchar(60), "
            "cli_situacao char(1), cli_limite numeric(15,2), cli_desconto numeric(15,2))");
        // The order by code (SOUZA first) differs from the order by name (ANA first), so a change
        // of order shows. SILVA is the one row with 'I', which lets a filter or a two-column order
        // set it apart.
        const char* rows[][4] = {{"1", "SOUZA", "A", "100"}, {"2", "ANA", "A", "0"},     {"3", "SILVA", "I", "50"},
                                 {"4", "BRUNO", "A", "20"},  {"5", "SILVEIRA", "A", ""}, {"6", "ZULEICA", "A", "10"}};
        // The test on row[3][0] looks at the first character of the limit: text without one is
        // bound as an invalid QVariant, not as a string to convert to a number.
        for (const auto& row : rows)
            db->execute(
                "insert into cliente values (:c, :n, :s, :l, 0)",
                {{"c", row[0]}, {"n", row[1]}, {"s", row[2]}, {"l", row[3][0] ? QVariant(row[3]) : QVariant()}});
        clients.setSql("select * from cliente order by cli_codigo");
        clients.setUpdateTable("CLIENTE");
    }
    // Reads through the cursor, so it lists just the rows a filter lets through, in the current
    // order, and leaves the dataset at eof.
    QStringList names() {
        QStringList seen;
        for (clients.first(); !clients.eof(); clients.next()) seen << clients.fieldByName("CLI_NOME").asString();
        return seen;
    }
    int code() { return clients.fieldByName("CLI_CODIGO").asInteger(); }

    // Members are constructed before SetUp runs, hence the null connection here.
    Dataset clients{nullptr};
};

TEST_F(Browsing, OrderSwitchesAtRunTimeAndStaysOnTheRow) {
    clients.setConnection(db.get());
    clients.open();
    ASSERT_TRUE(clients.locate("CLI_CODIGO", 3));
    clients.setOrder({"cli_nome"});
    // The order is reported with the column's own spelling, not the lower case it was given in.
    EXPECT_EQ(clients.order(), QStringList{"CLI_NOME"});
    EXPECT_EQ(code(), 3);  // still on SILVA
    EXPECT_EQ(names(), QStringList({"ANA", "BRUNO", "SILVA", "SILVEIRA", "SOUZA", "ZULEICA"}));
    clients.setOrder({"CLI_NOME"}, Qt::DescendingOrder);
    EXPECT_EQ(clients.sortOrder(), Qt::DescendingOrder);
    EXPECT_EQ(names().first(), "ZULEICA");
    // The first column decides and the second breaks ties: the five 'A' rows come by name, then
    // SILVA with 'I'.
    clients.setOrder({"CLI_SITUACAO", "CLI_NOME"});
    EXPECT_EQ(names(), QStringList({"ANA", "BRUNO", "SILVEIRA", "SOUZA", "ZULEICA", "SILVA"}));
    clients.setOrder({});  // the query's own order again
    EXPECT_EQ(names().first(), "SOUZA");

    // Names are matched against the query's columns, never pasted.
    EXPECT_THROW(clients.setOrder({"cli_nome; drop table cliente"}), DatabaseError);
    EXPECT_THROW(clients.setOrder({"NADA"}), DatabaseError);
    // Counted by a separate query, to show that the refused order text never reached the database.
    EXPECT_EQ(db->value("select count(*) from cliente").toInt(), 6);
}

TEST_F(Browsing, FindNearestLandsOnTheFirstRowAtOrAfterTheValue) {
    clients.setConnection(db.get());
    clients.open();
    // Without an order set, the query's own (by code).
    EXPECT_TRUE(clients.findNearest(4));
    EXPECT_EQ(code(), 4);
    clients.setOrder({"CLI_NOME"});
    struct Case {
        QVariant typed;
        bool found;
        QString landsOn;
    };
    // SILVB falls between SILVA and SILVEIRA, so the search lands on the latter; T passes SOUZA
    // and lands on ZULEICA. ZZ is past every name: the search returns false and stays on the last
    // row.
    const Case cases[] = {
        {"SIL", true, "SILVA"}, {"sil", true, "SILVA"}, {"SILVB", true, "SILVEIRA"}, {"A", true, "ANA"},
        {"", true, "ANA"},      {"T", true, "ZULEICA"}, {"ZZ", false, "ZULEICA"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(clients.findNearest(c.typed), c.found) << c.typed.toString().toStdString();
        EXPECT_EQ(clients.fieldByName("CLI_NOME").asString(), c.landsOn) << c.typed.toString().toStdString();
    }
    // Depends on ZZ being the last case in the list above.
    EXPECT_TRUE(clients.eof());  // at the end after the last miss
    clients.setOrder({"CLI_NOME"}, Qt::DescendingOrder);
    // "At or after" follows the direction of the order: descending, the names run ZULEICA, SOUZA,
    // SILVEIRA, and SILVEIRA is the first one not above SIM.
    EXPECT_TRUE(clients.findNearest("SIM"));
    EXPECT_EQ(clients.fieldByName("CLI_NOME").asString(), "SILVEIRA");

    clients.close();
    clients.setSql("select * from cliente where cli_codigo > 100 order by cli_nome");
    clients.open();
    EXPECT_FALSE(clients.findNearest("A"));
    // With no rows there is no last row to rest on, so the current row is -1.
    EXPECT_EQ(clients.currentRow(), -1);
}

TEST_F(Browsing, FilterHidesRowsWhileOn) {
    clients.setConnection(db.get());
    clients.open();
    ASSERT_TRUE(clients.locate("CLI_CODIGO", 4));
    clients.setFilterText("CLI_SITUACAO = 'A' and CLI_LIMITE > 0");
    EXPECT_EQ(clients.recordCount(), 6);  // not on yet
    clients.setFiltered(true);
    EXPECT_TRUE(clients.isFiltered());
    // SOUZA (100), BRUNO (20) and ZULEICA (10) pass. ANA fails on a limit of 0 and SILVA on the
    // 'I'.
    EXPECT_EQ(clients.recordCount(), 3);
    EXPECT_EQ(code(), 4);  // BRUNO passes: still on it
    EXPECT_EQ(names(), QStringList({"SOUZA", "BRUNO", "ZULEICA"}));
    // Replaces the text filter and takes effect at once, since filtering is already on: SILVA
    // shows again and BRUNO goes.
    clients.setFilter([](const Dataset& d) { return d.fieldByName("CLI_NOME").asString().startsWith("S"); });
    EXPECT_EQ(names(), QStringList({"SOUZA", "SILVA", "SILVEIRA"}));
    // Editing, deleting and inserting keep the hidden rows in place.
    ASSERT_TRUE(clients.locate("CLI_CODIGO", 3));
    clients.deleteRecord();
    // The cursor moves to the next visible row, SILVEIRA.
    EXPECT_EQ(code(), 5);
    clients.append();
    clients.fieldByName("CLI_CODIGO").setValue(7);
    clients.fieldByName("CLI_NOME").setValue("SAMUEL");
    clients.post();
    EXPECT_EQ(names(), QStringList({"SOUZA", "SILVEIRA", "SAMUEL"}));
    clients.setFiltered(false);
    EXPECT_EQ(names(), QStringList({"SOUZA", "ANA", "BRUNO", "SILVEIRA", "ZULEICA", "SAMUEL"}));
}

// The text is parsed when it is set, but its column names are looked up only when the filter is
// turned on. With a single row in the table, a record count of 1 or 0 is the expression's result.
TEST(FilterExpression, ReadsComparisonsAndRefusesWhatItCannotRead) {
    auto connection = SqlConnection::sqlite(":memory:");
    connection->open();
    connection->executeDirect(
        "create table t (nome varchar(20), limite numeric(15,2), tipo char(1), nasc date, codigo integer)");
    connection->execute("insert into t values ('ANA', 10.5, 'F', null, 1)");
    Dataset row(connection.get());
    row.setSql("select * from t");
    row.open();
    struct Case {
        const char* text;
        bool passes;
    };
    const Case cases[] = {
        {"NOME = 'ANA'", true},
        {"nome = 'ana'", false},  // with regard to case
        {"LIMITE > 10 and LIMITE <= 10.5", true},
        {"LIMITE >= 11 or TIPO <> 'J'", true},
        {"not (TIPO = 'F')", false},
        {"NASC is null and NOME is not null", true},
        {"NASC = '01/01/2000'", false},  // null compares false
        {"CODIGO != 1 or (CODIGO = 1 and NOME = 'O''BRIEN')", false},
        {"CODIGO < -1", false},
    };
    for (const Case& c : cases) {
        row.setFilterText(c.text);
        row.setFiltered(true);
        EXPECT_EQ(row.recordCount(), c.passes ? 1 : 0) << c.text;
        // Turned off so that the next text is set with no filter running.
        row.setFiltered(false);
    }
    for (const char* wrong : {"NOME = ", "NOME = 'ANA", "NOME 'ANA'", "(NOME = 'A'", "NOME = 'A' xor", "NOME ~ 1",
                              "NOME = 'A'; drop table t"})
        EXPECT_THROW(row.setFilterText(wrong), DatabaseError) << wrong;
    // Well formed, so setting it succeeds; the unknown column fails on the next line.
    row.setFilterText("NADA = 1");
    EXPECT_THROW(row.setFiltered(true), DatabaseError);
}

TEST_F(Browsing, CalculatedFieldsFollowTheFieldsTheyRead) {
    clients.setConnection(db.get());
    // Added before opening. Calculated fields come after the table's five columns (0 to 4), so
    // LIQUIDO is 5 and DOBRO 6.
    Field& net = clients.addCalculatedField("LIQUIDO", FieldType::Numeric, [](const Dataset& d) -> QVariant {
        return currencyValue(d.fieldByName("CLI_LIMITE").asCurrency() - d.fieldByName("CLI_DESCONTO").asCurrency());
    });
    net.setDisplayLabel("Líquido");
    // A batch calculation reads a whole fetch at once, and may read the field before it.
    clients.addCalculatedField("DOBRO", FieldType::Numeric, [](const Dataset& d, const QList<QVariantList>& rows) {
        // Rows arrive as plain value lists, so the column is found by index. The result holds one
        // value for each row, in the same order.
        const int column = d.fieldByName("LIQUIDO").index();
        QVariantList values;
        for (const QVariantList& row : rows) values << currencyValue(row.at(column).value<Currency>() * 2);
        return values;
    });
    clients.open();
    EXPECT_EQ(clients.fieldCount(), 7);
    EXPECT_EQ(clients.field(5).name(), "LIQUIDO");
    EXPECT_EQ(clients.fieldByName("LIQUIDO").asCurrency(), Currency(100));
    EXPECT_EQ(clients.fieldByName("DOBRO").asCurrency(), Currency(200));
    clients.next();
    // Reads row 0 while the cursor stands on ANA, whose own double would be 0.
    EXPECT_EQ(clients.valueAt(0, 6).value<Currency>(), Currency(200));

    clients.first();
    clients.edit();
    QList<int> changed;
    // Connected after edit(), so the list holds only what the assignment below sets off.
    QObject::connect(&clients, &Dataset::fieldChanged, [&](int field) { changed << field; });
    clients.fieldByName("CLI_DESCONTO").setValue(30);
    EXPECT_EQ(clients.fieldByName("LIQUIDO").asCurrency(), Currency(70));
    EXPECT_EQ(clients.fieldByName("DOBRO").asCurrency(), Currency(140));
    // The discount (4) is reported first, then the fields that depend on it: 100 - 30 = 70, and 70
    // * 2 = 140.
    EXPECT_EQ(changed, QList<int>({4, 5, 6}));
    EXPECT_THROW(clients.fieldByName("LIQUIDO").setValue(1), DatabaseError);  // read-only
    clients.post();  // the calculated fields are not written
    EXPECT_EQ(clients.fieldByName("DOBRO").asCurrency(), Currency(140));
    clients.cancel();
    // LIQUIDO is not a column of the query, so it cannot be ordered by.
    EXPECT_THROW(clients.setOrder({"LIQUIDO"}), DatabaseError);

    // Kept across reopening, a new text included.
    clients.close();
    clients.setSql("select * from cliente where cli_codigo = 1");
    clients.open();
    // The discount of 30 was posted, so the reopened query still gives 70.
    EXPECT_EQ(clients.fieldByName("LIQUIDO").asCurrency(), Currency(70));
    EXPECT_EQ(clients.fieldByName("LIQUIDO").displayLabel(), "Líquido");
    // A calculated field may not take the name of a query column.
    EXPECT_THROW(clients.addCalculatedField("CLI_NOME", FieldType::String, [](const Dataset&) { return QVariant(); }),
                 DatabaseError);
}

TEST_F(Browsing, DetailFollowsItsMaster) {
    db->executeDirect("create table contato (cli_codigo integer, nome varchar(20))");
    for (const auto& [client, name] :
         {std::pair{1, "PAI"}, std::pair{1, "MAE"}, std::pair{3, "FILHO"}, std::pair{6, "TIA"}})
        db->execute("insert into contato values (:c, :n)", {{"c", client}, {"n", name}});
    clients.setConnection(db.get());
    Dataset contacts(db.get());
    contacts.setSql("select * from contato where cli_codigo = :cli order by nome");
    // Pairs the master's field with the detail's parameter. The test never opens contacts itself:
    // opening and moving the master does it.
    linkDetail(clients, contacts, {{"CLI_CODIGO", "cli"}});
    clients.open();
    auto shown = [&] {
        QStringList seen;
        for (contacts.first(); !contacts.eof(); contacts.next()) seen << contacts.fieldByName("NOME").asString();
        return seen.join(',');
    };
    EXPECT_EQ(shown(), "MAE,PAI");
    // ANA has no contacts, so the detail goes empty rather than keeping the rows of SOUZA.
    clients.next();
    EXPECT_EQ(shown(), "");
    clients.locate("CLI_CODIGO", 3);
    EXPECT_EQ(shown(), "FILHO");
    clients.setOrder({"CLI_NOME"});
    clients.findNearest("Z");
    EXPECT_EQ(shown(), "TIA");
    // A post that changes the master's key takes the detail along.
    db->execute("update contato set cli_codigo = 60 where cli_codigo = 6");
    // The contact was moved to 60 directly in the table first, so TIA is found only if the post
    // makes the detail query again with the new key.
    clients.edit();
    clients.fieldByName("CLI_CODIGO").setValue(60);
    clients.post();
    EXPECT_EQ(shown(), "TIA");
    clients.close();  // the master emptied: no detail rows
    EXPECT_TRUE(contacts.isActive());
    EXPECT_TRUE(contacts.isEmpty());
}

TEST_F(Browsing, EventsKeepEveryHandler) {
    clients.setConnection(db.get());
    clients.open();
    QStringList calls;
    const DatasetEvent::Token module = clients.afterPost.add([&](Dataset&) { calls << "module"; });
    DatasetEvent::Token screen = clients.afterPost.add([&](Dataset&) { calls << "screen"; });
    auto post = [&] {
        clients.edit();
        clients.fieldByName("CLI_SITUACAO").setValue("B");
        clients.post();
    };
    post();
    // Handlers run in the order they were added.
    EXPECT_EQ(calls, QStringList({"module", "screen"}));
    clients.afterPost.remove(screen);
    post();
    EXPECT_EQ(calls, QStringList({"module", "screen", "module"}));
    {
        // A handler that removes itself while it runs.
        DatasetEvent::Token once;
        // The token is declared before the handler because the handler captures it by reference;
        // it is assigned before a post can run it.
        once = clients.afterPost.add([&](Dataset&) {
            calls << "once";
            once.remove();
        });
        post();
        // The second post shows that the handler is gone: "once" is counted a single time.
        post();
    }
    EXPECT_EQ(calls.count("once"), 1);
    // A token outliving its dataset is harmless.
    DatasetEvent::Token late;
    {
        Dataset gone(db.get());
        late = gone.afterScroll.add([](Dataset&) {});
    }
    late.remove();
}

}  // namespace
