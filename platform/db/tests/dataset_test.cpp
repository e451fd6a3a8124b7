/*
 * Exercises Dataset on a small Firebird table created in SetUp() for each test: browsing and
 * finding rows, reopening with other SQL, and writing rows back. Tests that post rows set an
 * update table or explicit statements, change fields between append(), insert() or edit() and
 * post(), and then check what was stored through count(), db->value() or db->query(). Others look
 * at the order of events, the state left by a refused post, and rows read beforehand and given to
 * openRows().
 */
#include "platform/db/databaseerror.h"
#include "platform/db/dataset.h"
#include "platform/db/tests/dbfixture.h"

#include <QDateTime>

namespace {

// The three rows differ on purpose: client 1 has every column filled, client 2 has a null limit
// and client 3 a limit of zero, so null and zero can be told apart. Names in capitals and in mixed
// case serve the searches that mind case or ignore it.
class DatasetTest : public FirebirdTest {
protected:
    void SetUp() override {
        FirebirdTest::SetUp();
        db->executeDirect(
            "create table cliente (cli_codigo integer not null primary key, cli_nome varchar(60), "
            "cli_limite numeric(15,2), cli_nasc date, cli_tipo char(1))");
        db->execute("insert into cliente values (1, 'ANA', 100.50, '1990-05-01', 'F')");
        db->execute("insert into cliente values (2, 'BRUNO', null, null, 'J')");
        db->execute("insert into cliente values (3, 'Carla Souza', 0, null, 'F')");
    }
    // The condition is joined to the statement as text, and the default 1=1 counts the whole
    // table. It runs on the connection the datasets use, yet reads the table and not their rows in
    // memory.
    int count(const QString& where = "1=1") { return db->value("select count(*) from cliente where " + where).toInt(); }
};

}  // namespace

TEST_F(DatasetTest, BrowsesFieldsByName) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.open();
    EXPECT_EQ(clients.recordCount(), 3);
    EXPECT_TRUE(clients.bof());
    EXPECT_EQ(clients.fieldByName("cli_nome").asString(), "ANA");
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").asCurrency(), *Currency::parse(u"100,50"));
    // Text form drops the trailing zero: 100.50 stored in the database reads as "100,5", with a
    // decimal comma.
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").asString(), "100,5");
    EXPECT_EQ(clients.fieldByName("CLI_NASC").asDate(), QDate(1990, 5, 1));
    EXPECT_EQ(clients.fieldByName("CLI_NASC").asString(), "01/05/1990");
    QStringList names;
    for (clients.first(); !clients.eof(); clients.next()) names << clients.fieldByName("CLI_NOME").asString();
    EXPECT_EQ(names, QStringList({"ANA", "BRUNO", "Carla Souza"}));
    // Reaching eof does not leave the last row: the third next() only raises the flag, and client
    // 3 is still current. That is why prior() below lands on client 2, whose limit is null.
    EXPECT_EQ(clients.fieldByName("CLI_CODIGO").asInteger(), 3);
    clients.prior();
    EXPECT_TRUE(clients.fieldByName("CLI_LIMITE").isNull());
    // A null reads as zero through asCurrency(), so only isNull() tells it from the zero of client
    // 3.
    EXPECT_EQ(clients.fieldByName("CLI_LIMITE").asCurrency(), Currency(0));
    EXPECT_THROW(clients.fieldByName("NADA"), DatabaseError);
    EXPECT_THROW(clients.fieldByName("CLI_NOME").setValue("X"), DatabaseError);  // not editing
}

// A dataset opened again keeps its fields, each on the column of its name as
// the new query returns it, and binds fields made or calculated since.
TEST_F(DatasetTest, FieldsFollowTheColumnsOfEachOpening) {
    Dataset query(db.get());
    query.setSql("select cli_codigo, cli_nome from cliente where cli_codigo = :cli");
    query.reopen({{"cli", 1}});
    // Kept as a reference through the reopenings below. Comparing addresses shows that the same
    // Field object is used again, which code holding on to a field depends on.
    Field& nome = query.fieldByName("cli_nome");
    EXPECT_EQ(nome.asString(), "ANA");
    query.reopen({{"cli", 2}});
    EXPECT_EQ(&query.fieldByName("CLI_NOME"), &nome);
    EXPECT_EQ(nome.asString(), "BRUNO");

    // The same names, another type.
    query.close();
    // The alias gives the limit the name CLI_NOME, so the field keeps its identity while its type
    // turns from text to Numeric.
    query.setSql("select cli_codigo, cli_limite as cli_nome from cliente where cli_codigo = :cli");
    query.reopen({{"cli", 1}});
    EXPECT_EQ(&query.fieldByName("CLI_NOME"), &nome);
    EXPECT_EQ(nome.type(), FieldType::Numeric);
    EXPECT_EQ(nome.asCurrency(), *Currency::parse(u"100,50"));

    // Added while the dataset is open and bound at the next opening, where client 3 gives 2 * 3 =
    // 6.
    query.addCalculatedField("DOBRO", FieldType::Integer,
                             [](const Dataset& d) -> QVariant { return 2 * d.fieldByName("CLI_CODIGO").asInteger(); });
    query.reopen({{"cli", 3}});
    EXPECT_EQ(query.fieldByName("DOBRO").asInteger(), 6);

    query.close();
    query.setSql("select cli_codigo, cli_tipo from cliente where cli_codigo = :cli");
    query.reopen({{"cli", 3}});
    EXPECT_EQ(query.fieldByName("CLI_TIPO").asString(), "F");
    EXPECT_EQ(query.fieldByName("DOBRO").asInteger(), 6);
    // The new query no longer returns this column, so the field cannot be found, while the
    // calculated one outlives the change of SQL. The reference nome is not used from here on.
    EXPECT_EQ(query.findField("CLI_NOME"), nullptr);
}

TEST_F(DatasetTest, SqlAndParamsReplacedAtRunTime) {
    Dataset query(db.get());
    query.setSql("select cli_nome from cliente where cli_tipo = :tipo and cli_codigo >= :de order by 1");
    query.setParam("tipo", "F");
    query.setParam("de", 2);
    query.open();
    // Clients 1 and 3 are of type F, and the lower bound of 2 leaves only client 3.
    ASSERT_EQ(query.recordCount(), 1);
    EXPECT_EQ(query.fieldByName("CLI_NOME").asString(), "Carla Souza");
    query.setSql("select * from cliente where cli_codigo = :cli");
    query.setParam("cli", 2);
    // New SQL and a new parameter leave the dataset closed, so the rows of the former query cannot
    // be taken for those of the new one.
    EXPECT_FALSE(query.isActive());
    query.open();
    EXPECT_EQ(query.fieldByName("CLI_NOME").asString(), "BRUNO");
    query.setSql("update cliente set cli_tipo = :tipo where cli_codigo = :cli");
    query.setParam("tipo", "X");
    // The parameter cli still holds 2 from the query before, as setSql() keeps the values set;
    // exactly one row is changed.
    EXPECT_EQ(query.execute(), 1);
    EXPECT_EQ(count("cli_tipo = 'X'"), 1);
    query.setSql("select * from cliente where cli_codigo = :cli");
    query.setParam("cli", 99);
    query.open();
    EXPECT_TRUE(query.isEmpty());
    // With no rows, both ends are true at once, and the field below reads as null instead of
    // throwing.
    EXPECT_TRUE(query.eof() && query.bof());
    EXPECT_TRUE(query.fieldByName("CLI_NOME").isNull());
}

TEST_F(DatasetTest, InsertEditDeleteByKey) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.setUpdateTable("CLIENTE");
    clients.open();

    clients.append();
    EXPECT_EQ(clients.state(), Dataset::State::Insert);
    clients.fieldByName("CLI_CODIGO").setValue(4);
    clients.fieldByName("CLI_NOME").setValue(QString::fromUtf8("DÉBORA"));
    // Parsed in Brazilian notation, with a point for thousands and a comma for decimals, so
    // 1234.56 is stored. The date on the next line is text with the day first.
    clients.fieldByName("CLI_LIMITE").setValue(*Currency::parse(u"1.234,56"));
    clients.fieldByName("CLI_NASC").setValue("15/03/2001");
    clients.post();
    EXPECT_EQ(clients.state(), Dataset::State::Browse);
    EXPECT_EQ(clients.recordCount(), 4);
    // Rows count from 0, so the fourth row, just appended, is 3 and stays current after the post.
    EXPECT_EQ(clients.currentRow(), 3);
    EXPECT_EQ(count("cli_codigo = 4 and cli_limite = 1234.56 and cli_nasc = '2001-03-15'"), 1);

    ASSERT_TRUE(clients.locate("CLI_CODIGO", 2));
    clients.edit();
    clients.fieldByName("CLI_NOME").setValue("BRUNO LIMA");
    // Text given to a numeric field is converted with the decimal comma: "10,5" is stored as 10.5.
    clients.fieldByName("CLI_LIMITE").setValue("10,5");
    // Until the post, the field still gives the value the row had before the edit.
    EXPECT_EQ(clients.fieldByName("CLI_NOME").oldValue().toString(), "BRUNO");
    clients.post();
    EXPECT_EQ(count("cli_codigo = 2 and cli_nome = 'BRUNO LIMA' and cli_limite = 10.5"), 1);
    EXPECT_EQ(count("cli_nome = 'ANA'"), 1);  // other rows untouched

    clients.deleteRecord();
    EXPECT_EQ(count("cli_codigo = 2"), 0);
    EXPECT_EQ(clients.recordCount(), 3);
    EXPECT_EQ(clients.fieldByName("CLI_CODIGO").asInteger(), 3);  // the next row took its place

    // Editing a key moves the row: the statement finds it by the old key.
    clients.edit();
    clients.fieldByName("CLI_CODIGO").setValue(30);
    clients.post();
    EXPECT_EQ(count("cli_codigo = 30 and cli_nome = 'Carla Souza'"), 1);
}

// A register's row (its save checked against another terminal's change)
// whose key is edited is saved under the new key and read back by it.
TEST_F(DatasetTest, ARegistersRowSavedWithANewKeyStaysItsRow) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.setUpdateTable("CLIENTE");
    // With the check on, a save also compares the row with what the database holds now, so it must
    // look for the row under the old key 3 and afterwards read it under 30.
    clients.setChangeCheck(true);
    clients.open();
    ASSERT_TRUE(clients.locate("CLI_CODIGO", 3));
    clients.edit();
    clients.fieldByName("CLI_CODIGO").setValue(30);
    clients.post();
    EXPECT_EQ(count("cli_codigo = 30 and cli_nome = 'Carla Souza'"), 1);
    EXPECT_EQ(count("cli_codigo = 3"), 0);
    // A second edit shows that the row in memory moved to the new key as well; looking for key 3
    // again would find nothing to update.
    clients.edit();
    clients.fieldByName("CLI_NOME").setValue("CARLA");
    clients.post();
    EXPECT_EQ(count("cli_codigo = 30 and cli_nome = 'CARLA'"), 1);
}

TEST_F(DatasetTest, FailedPostKeepsTheEditAndRaises) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.setUpdateTable("CLIENTE");
    clients.open();
    clients.insert();
    clients.fieldByName("CLI_CODIGO").setValue(1);  // already there
    clients.fieldByName("CLI_NOME").setValue("REPETIDO");
    // Client 1 exists, so the primary key refuses the insert.
    EXPECT_THROW(clients.post(), DatabaseError);
    EXPECT_EQ(clients.state(), Dataset::State::Insert);
    EXPECT_EQ(clients.fieldByName("CLI_NOME").asString(), "REPETIDO");
    // The insert is still under way with its other values kept, so correcting the key and posting
    // again is enough.
    clients.fieldByName("CLI_CODIGO").setValue(5);
    clients.post();
    EXPECT_EQ(count("cli_codigo = 5"), 1);

    EXPECT_THROW(clients.fieldByName("CLI_LIMITE").setValue("abc"), DatabaseError);
}

// A save with a text longer than its column names the field by its label and
// gives the column's maximum; the edit stays for the operator to shorten.
TEST_F(DatasetTest, TextLongerThanItsColumnIsRefusedWithTheFieldsLabel) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.setUpdateTable("CLIENTE");
    clients.open();
    clients.fieldByName("CLI_NOME").setDisplayLabel(QString::fromUtf8("Nome do cliente"));
    clients.edit();
    // One character above the varchar(60) limit. The letter takes two bytes in UTF-8, so the 61
    // expected in the message shows that characters are counted, not bytes.
    clients.fieldByName("CLI_NOME").setValue(QString(61, QChar(u'Á')));
    try {
        clients.post();
        // Reached only if the post was accepted, which has to fail the test.
        ADD_FAILURE() << "post";
    } catch (const DatabaseError& refused) {
        EXPECT_EQ(refused.reason(), DatabaseError::Reason::ValueTooLong);
        EXPECT_EQ(refused.message(), QString::fromUtf8("O campo 'Nome do cliente' aceita no máximo 60 caracteres; "
                                                       "o texto informado tem 61."));
    }
    EXPECT_EQ(clients.state(), Dataset::State::Edit);
    // Sixty letters and three blanks make 63 characters, yet the post goes through: trailing
    // blanks do not count against the limit, and the length read back is 60.
    clients.fieldByName("CLI_NOME").setValue(QString(60, QChar(u'Á')) + "   ");
    clients.post();
    EXPECT_EQ(db->value("select char_length(cli_nome) from cliente where cli_codigo = 1").toInt(), 60);

    clients.insert();
    clients.fieldByName("CLI_CODIGO").setValue(9);
    // Two characters for a char(1) column: the limit holds for inserts and for fixed-length
    // columns too, and no row is written.
    clients.fieldByName("CLI_TIPO").setValue("FJ");
    EXPECT_THROW(clients.post(), DatabaseError);
    EXPECT_EQ(count("cli_codigo = 9"), 0);
}

TEST_F(DatasetTest, ExplicitStatementsUseNewAndOldValues) {
    db->executeDirect("create table historico (codigo integer, antes varchar(60), depois varchar(60))");
    Dataset clients(db.get());
    clients.setSql("select cli_codigo, cli_nome from cliente where cli_codigo = :cli");
    clients.setParam("cli", 1);
    // The modify statement writes to another table instead of updating the client, so both values
    // can be read back. Names starting with OLD_ take the value from before the edit, the plain
    // ones the new value: "ANA" and "ANA PAULA".
    clients.setModifySql("insert into historico values (:OLD_CLI_CODIGO, :OLD_CLI_NOME, :CLI_NOME)");
    clients.setInsertSql("insert into cliente (cli_codigo, cli_nome) values (:CLI_CODIGO, :CLI_NOME)");
    clients.setDeleteSql("delete from cliente where cli_codigo = :OLD_CLI_CODIGO");
    clients.open();
    clients.edit();
    clients.fieldByName("CLI_NOME").setValue("ANA PAULA");
    clients.post();
    const ResultSet history = db->query("select codigo, antes, depois from historico");
    ASSERT_EQ(history.rows.size(), 1);
    EXPECT_EQ(history.rows[0], QVariantList({1, "ANA", "ANA PAULA"}));

    clients.append();
    clients.fieldByName("CLI_CODIGO").setValue(8);
    clients.fieldByName("CLI_NOME").setValue("OITO");
    clients.post();
    EXPECT_EQ(count("cli_codigo = 8"), 1);
    // Deletes the row appended a moment ago. OLD_CLI_CODIGO has to be 8, so the posted values must
    // have become the row's old values.
    clients.deleteRecord();
    EXPECT_EQ(count("cli_codigo = 8"), 0);
}

TEST_F(DatasetTest, EventsRunAroundPostAndDelete) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.setUpdateTable("CLIENTE");
    QStringList calls;
    const auto afterOpenToken = clients.afterOpen.add([&](Dataset&) { calls << "afterOpen"; });
    const auto afterScrollToken =
        clients.afterScroll.add([&](Dataset& d) { calls << "afterScroll " + d.fieldByName("CLI_CODIGO").asString(); });
    const auto onNewRecordToken = clients.onNewRecord.add([&](Dataset& d) {
        calls << "onNewRecord";
        // A value set in this event belongs to the new record, which is why the stored row has
        // type F without the test setting it.
        d.fieldByName("CLI_TIPO").setValue("F");
    });
    const auto beforePostToken = clients.beforePost.add([&](Dataset& d) {
        calls << "beforePost";
        // An exception thrown here refuses the post before any statement is sent, and the record
        // remains open for correction.
        if (d.fieldByName("CLI_NOME").asString().isEmpty()) throw DatabaseError("Informe o nome.");
    });
    const auto afterPostToken = clients.afterPost.add([&](Dataset&) { calls << "afterPost"; });
    const auto beforeDeleteToken = clients.beforeDelete.add(
        [&](Dataset& d) { calls << "beforeDelete " + d.fieldByName("CLI_CODIGO").asString(); });
    const auto afterDeleteToken =
        clients.afterDelete.add([&](Dataset& d) { calls << "afterDelete " + d.fieldByName("CLI_CODIGO").asString(); });
    clients.open();
    clients.append();
    clients.fieldByName("CLI_CODIGO").setValue(9);
    EXPECT_THROW(clients.post(), DatabaseError);  // stopped by beforePost: nothing written
    EXPECT_EQ(count("cli_codigo = 9"), 0);
    clients.fieldByName("CLI_NOME").setValue("NOVE");
    clients.post();
    EXPECT_EQ(count("cli_codigo = 9 and cli_tipo = 'F'"), 1);
    clients.first();
    clients.deleteRecord();
    // The whole sequence in order: opening scrolls to client 1, the refused post leaves a
    // beforePost without an afterPost, and first() scrolls back to 1. By the time of afterDelete
    // the next row is already current, so it reports 2 while beforeDelete reported 1.
    EXPECT_EQ(calls, QStringList({"afterOpen", "afterScroll 1", "onNewRecord", "beforePost", "beforePost", "afterPost",
                                  "afterScroll 1", "beforeDelete 1", "afterDelete 2", "afterScroll 2"}));
}

TEST_F(DatasetTest, LocateWithOptions) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo");
    clients.open();
    struct Case {
        QStringList fields;
        QVariantList values;
        LocateOptions options;
        int found;  // CLI_CODIGO, 0 when not found
    };
    // The default is an exact match that minds case. A partial key matches the start of the text,
    // so "Carla" finds "Carla Souza"; the text "3" matches the integer 3; and with several fields
    // all must agree, so type J with code 3 finds nothing, client 3 being of type F.
    const Case cases[] = {
        {{"CLI_NOME"}, {"BRUNO"}, {}, 2},
        {{"CLI_NOME"}, {"bruno"}, {}, 0},
        {{"CLI_NOME"}, {"bruno"}, {.caseInsensitive = true}, 2},
        {{"CLI_NOME"}, {"Carla"}, {.partialKey = true}, 3},
        {{"CLI_NOME"}, {"carla"}, {.caseInsensitive = true, .partialKey = true}, 3},
        {{"CLI_CODIGO"}, {"3"}, {}, 3},
        {{"CLI_LIMITE"}, {currencyValue(*Currency::parse(u"100,5"))}, {}, 1},
        {{"CLI_TIPO", "CLI_CODIGO"}, {"F", 3}, {}, 3},
        {{"CLI_TIPO", "CLI_CODIGO"}, {"J", 3}, {}, 0},
    };
    for (const Case& c : cases) {
        // Each case starts from the first row, so a search that finds nothing can be seen to leave
        // row 0 current.
        clients.first();
        EXPECT_EQ(clients.locate(c.fields, c.values, c.options), c.found != 0)
            << c.values.front().toString().toStdString();
        if (c.found) EXPECT_EQ(clients.fieldByName("CLI_CODIGO").asInteger(), c.found);
        else EXPECT_EQ(clients.currentRow(), 0);  // stays where it was
    }
}

TEST_F(DatasetTest, RefreshKeepsTheCurrentRow) {
    Dataset clients(db.get());
    clients.setSql("select * from cliente order by cli_codigo desc");
    clients.setUpdateTable("CLIENTE");
    clients.open();
    ASSERT_TRUE(clients.locate("CLI_CODIGO", 2));
    // In descending order client 2 is at row 1. The new client 10 comes first and pushes it to row
    // 2, so keeping the position would land on client 3; the row has to be found again by its key.
    db->execute("insert into cliente (cli_codigo, cli_nome) values (10, 'DEZ')");
    db->execute("update cliente set cli_nome = 'B' where cli_codigo = 2");
    clients.refresh();
    EXPECT_EQ(clients.recordCount(), 4);
    EXPECT_EQ(clients.fieldByName("CLI_CODIGO").asInteger(), 2);
    EXPECT_EQ(clients.fieldByName("CLI_NOME").asString(), "B");
}

TEST_F(DatasetTest, InsertedRowShowsWhatTriggersAndDefaultsStored) {
    db->executeDirect("create generator gen_pedido");
    db->executeDirect(
        "create table pedido (ped_numero integer not null primary key, cli_codigo integer, "
        "ped_situacao char(1) default 'A', ped_total numeric(15,2))");
    // Changes the row on its way in: the key comes from the generator when none is given, and 0.5
    // is added to the total. Neither value is known to the dataset before the insert.
    db->executeDirect(
        "create trigger pedido_bi for pedido before insert as begin "
        "if (new.ped_numero is null) then new.ped_numero = gen_id(gen_pedido, 1); "
        "new.ped_total = coalesce(new.ped_total, 0) + 0.5; end");
    Dataset orders(db.get());
    orders.setSql("select p.*, c.cli_nome from pedido p left join cliente c on c.cli_codigo = p.cli_codigo");
    orders.setUpdateTable("PEDIDO");
    orders.open();
    orders.append();
    orders.fieldByName("CLI_CODIGO").setValue(1);
    orders.post();
    // The first number drawn from a new generator is 1. The order's status comes from the column's
    // default, and the total from the trigger: null taken as 0, plus 0.5.
    EXPECT_EQ(orders.fieldByName("PED_NUMERO").asInteger(), 1);
    EXPECT_EQ(orders.fieldByName("PED_SITUACAO").asString(), "A");
    EXPECT_EQ(orders.fieldByName("PED_TOTAL").asCurrency(), *Currency::parse(u"0,5"));
    // A joined column is neither written nor expected back.
    EXPECT_TRUE(orders.fieldByName("CLI_NOME").isNull());
    orders.edit();
    orders.fieldByName("PED_TOTAL").setValue(*Currency::parse(u"12,34"));
    orders.post();
    // The trigger runs on insert only, so the edited total is stored as 12.34 without another 0.5.
    EXPECT_EQ(db->value("select ped_total from pedido where ped_numero = 1").value<Currency>(),
              *Currency::parse(u"12,34"));
}

// Column names that are not plain identifiers are quoted in the statements
// the dataset writes.
TEST_F(DatasetTest, WritesColumnsWhoseNamesNeedQuoting) {
    // The quoted name starts with a digit and holds a blank, so it is valid only in quotes. The
    // other has a digit, an underscore and a dollar sign after its first letter, which plain names
    // allow.
    db->executeDirect("create table mixed_names (code integer not null primary key, \"2nd name\" varchar(20), "
                      "plain_1$ varchar(20))");
    Dataset rows(db.get());
    rows.setSql("select * from mixed_names");
    rows.setUpdateTable("MIXED_NAMES");
    rows.open();
    rows.append();
    rows.fieldByName("CODE").setValue(1);
    rows.fieldByName("2nd name").setValue("ANA");
    rows.fieldByName("PLAIN_1$").setValue("X");
    rows.post();
    // The edit makes the dataset write an update as well, so both kinds of statement have to quote
    // the name. The check joins the two columns: "BIA" and "X" give "BIAX".
    rows.edit();
    rows.fieldByName("2nd name").setValue("BIA");
    rows.post();
    EXPECT_EQ(db->value("select \"2nd name\" || plain_1$ from mixed_names where code = 1").toString(), "BIAX");
}

// Rows read already open a dataset as a query's rows would.
TEST_F(DatasetTest, OpensOnRowsReadAlready) {
    ResultSet read = db->query("select cli_codigo, cli_limite as limite from cliente order by cli_codigo");
    Dataset rows(db.get());
    int resets = 0;
    QObject::connect(&rows, &Dataset::rowsReset, [&] { ++resets; });
    rows.openRows(read);
    EXPECT_EQ(rows.recordCount(), 3);
    EXPECT_EQ(rows.fieldByName("LIMITE").asCurrency(), *Currency::parse(u"100,50"));
    // Takes client 3 off the local rows, so the second opening must show 2 rows instead of 3.
    read.rows.removeLast();
    rows.openRows(read);  // again, while open
    EXPECT_EQ(rows.recordCount(), 2);
    // Opening again starts at the first row.
    EXPECT_EQ(rows.currentRow(), 0);
    // Each opening has to announce its rows; a lower bound is used, so more than one signal per
    // opening would also pass.
    EXPECT_GE(resets, 2);
}
