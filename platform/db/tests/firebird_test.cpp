/*
 * Runs FirebirdConnection against a real embedded database and checks what callers rely on: values
 * that come back as they were written, named parameters, generators, transactions, error details
 * and statements that can run again. Most tests create their own tables and work through `db`.
 * Where visibility, locking or commits matter, a second connection from openAnother() plays the
 * other terminal. Failures are expected as DatabaseError, with the message and codes checked where
 * screens would depend on them.
 */
#include "platform/db/cursor.h"
#include "platform/db/databaseerror.h"
#include "platform/db/tests/dbfixture.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

using Firebird = FirebirdTest;

TEST_F(Firebird, NumericRoundTripsExactlyAsCurrency) {
    db->executeDirect(
        "create table preco (id integer not null primary key, valor numeric(15,4), "
        "curto numeric(9,2), pequeno numeric(4,1))");
    // Covers a value that uses all four decimals, a large one whose last decimal would show a
    // rounding, the smallest negative step and zero.
    const Currency values[] = {*Currency::parse(u"12,3456"), *Currency::parse(u"99999999999,9999"),
                               *Currency::parse(u"-0,0001"), Currency(0)};
    int id = 0;
    for (Currency value : values) {
        db->execute("insert into preco (id, valor) values (:id, :valor)",
                    {{"id", ++id}, {"valor", currencyValue(value)}});
        const QVariant read = db->value("select valor from preco where id = :id", {{"id", id}});
        // Checked before the value, so that a numeric delivered as a double is caught as such.
        ASSERT_TRUE(holdsCurrency(read));
        EXPECT_EQ(read.value<Currency>(), value) << value.format(4).toStdString();
    }
    // Smaller scales and storage types carry the same exact value.
    db->execute(
        "insert into preco (id, curto, pequeno) values (9, :c, :p)",
        {{"c", currencyValue(*Currency::parse(u"1234567,89"))}, {"p", currencyValue(*Currency::parse(u"-12,3"))}});
    const ResultSet rows = db->query("select curto, pequeno from preco where id = 9");
    // Written as 1234567,89 and compared with the grouped form; both parse to the same amount.
    EXPECT_EQ(rows.rows[0][0].value<Currency>(), *Currency::parse(u"1.234.567,89"));
    EXPECT_EQ(rows.rows[0][1].value<Currency>(), *Currency::parse(u"-12,3"));
    EXPECT_EQ(rows.columns[0].type, FieldType::Numeric);
    EXPECT_EQ(rows.columns[0].scale, 2);

    // Five decimals do not fit Currency: they come as double and go back unchanged.
    db->executeDirect("create table custo (id integer, unitario numeric(18,5))");
    db->execute("insert into custo values (1, 1234567.12345)");
    const double cost = db->value("select unitario from custo").toDouble();
    EXPECT_DOUBLE_EQ(cost, 1234567.12345);
    // The double goes back as a parameter, and the database compares the result with the decimal
    // literal. A drift in the fifth decimal would make the count 0.
    db->execute("update custo set unitario = :u", {{"u", cost}});
    EXPECT_EQ(db->value("select count(*) from custo where unitario = 1234567.12345").toInt(), 1);
}

TEST_F(Firebird, ValuesOfEveryKindRoundTrip) {
    db->executeDirect(
        "create table tipos (id integer, nome varchar(40), sigla char(5), nascimento date, "
        "hora time, momento timestamp, obs blob sub_type text, foto blob sub_type binary, "
        "ativo boolean, taxa double precision, grande bigint)");
    const QString name = QString::fromUtf8("JOÃO D'ÁVILA");
    // The length is given because the data begins with a zero byte, which would otherwise end the
    // string at once.
    const QByteArray photo("\x00\x01\xff\xfe", 4);
    // A leap day with milliseconds, so that losing the fraction of a second would be noticed.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58, 123));
    // More than 65535 bytes even at one byte per character, so it cannot fit in a single blob
    // segment and has to be written and read in pieces.
    const QString longText = QString(70000, u'ç');
    db->execute(
        "insert into tipos values (:id, :nome, :sigla, :nasc, :hora, :momento, :obs, :foto, :ativo, :taxa, :grande)",
        {{"id", 1},
         {"nome", name},
         {"sigla", "AB"},
         {"nasc", QDate(1980, 1, 31)},
         {"hora", QTime(8, 5, 3)},
         {"momento", moment},
         {"obs", longText},
         {"foto", photo},
         {"ativo", true},
         {"taxa", 0.125},
         {"grande", qlonglong(9007199254740993LL)}});
    // Sets only the id; each of the other columns must come back null, whatever its type.
    db->execute("insert into tipos (id) values (2)");
    const ResultSet rows = db->query("select * from tipos order by id");
    ASSERT_EQ(rows.rows.size(), 2);
    const QVariantList& row = rows.rows[0];
    EXPECT_EQ(row[1].toString(), name);
    EXPECT_EQ(row[2].toString(), "AB");  // CHAR comes back without its padding
    EXPECT_EQ(row[3].toDate(), QDate(1980, 1, 31));
    EXPECT_EQ(row[4].toTime(), QTime(8, 5, 3));
    EXPECT_EQ(row[5].toDateTime(), moment);
    EXPECT_EQ(row[6].toString(), longText);
    EXPECT_EQ(row[7].toByteArray(), photo);
    EXPECT_EQ(row[8].toBool(), true);
    EXPECT_EQ(row[9].toDouble(), 0.125);
    // This is 2^53 + 1, the first whole number a double cannot hold. Passing through one would
    // give 9007199254740992.
    EXPECT_EQ(row[10].toLongLong(), 9007199254740993LL);
    for (int i = 1; i < rows.columns.size(); ++i) EXPECT_TRUE(rows.rows[1][i].isNull()) << i;
    EXPECT_EQ(rows.columns[2].type, FieldType::String);
    // The size is the declared width in characters, not the length of the stored AB.
    EXPECT_EQ(rows.columns[2].size, 5);
    EXPECT_EQ(rows.columns[7].type, FieldType::Binary);
}

TEST_F(Firebird, ParameterUsedTwiceAndColonInLiteral) {
    db->executeDirect("create table t (a integer, b integer, c varchar(20))");
    // One value fills both uses of :n, and its name matches in either case. Inside the quotes, :n
    // is plain text and takes no value.
    db->execute("insert into t values (:n, :n, 'x:n')", {{"N", 7}});
    const ResultSet rows = db->query("select a, b, c from t where a = :n and b = :n and c = 'x:n'", {{"n", 7}});
    ASSERT_EQ(rows.rows.size(), 1);
    EXPECT_EQ(rows.rows[0][1].toInt(), 7);
    EXPECT_EQ(rows.rows[0][2].toString(), "x:n");
}

TEST_F(Firebird, TypedTextNeverBecomesSql) {
    db->executeDirect("create table t (nome varchar(60))");
    const QString hostile = "x'; drop table t; --";
    // The text travels as a parameter value, so its quote and semicolons are stored and compared
    // as characters.
    db->execute("insert into t values (:nome)", {{"nome", hostile}});
    EXPECT_EQ(db->value("select nome from t where nome = :nome", {{"nome", hostile}}).toString(), hostile);
    // A generator's name is an identifier and cannot be sent as a parameter value, so a text that
    // is not a plain name has to be refused.
    EXPECT_THROW(db->nextGeneratorValue("g; drop table t"), DatabaseError);
}

TEST_F(Firebird, GeneratorNeverRepeatsAcrossConnections) {
    db->executeDirect("create generator gen_cliente");
    auto other = openAnother();
    QSet<qint64> seen;
    for (int i = 0; i < 50; ++i) {
        // Even rounds draw from `db` and odd ones from `other`, so the numbers are shared between
        // two attachments.
        Connection& c = i % 2 ? *other : static_cast<Connection&>(*db);
        const qint64 value = c.nextGeneratorValue("gen_cliente");
        EXPECT_FALSE(seen.contains(value)) << value;
        seen.insert(value);
    }
    // A rolled-back transaction does not give its number back.
    db->beginTransaction();
    // Generators work outside transactions: the rollback leaves a gap in the numbers, and the next
    // one is still greater than `taken`.
    const qint64 taken = db->nextGeneratorValue("GEN_CLIENTE");
    db->rollback();
    EXPECT_GT(db->nextGeneratorValue("GEN_CLIENTE"), taken);
}

TEST_F(Firebird, FailureInGuardedTransactionLeavesNoRow) {
    db->executeDirect("create table t (id integer not null primary key)");
    try {
        // Lives inside the try block, so its destructor has already ended the transaction when the
        // handler runs. Rows 1 and 2 disappear along with the failed insert.
        TransactionGuard transaction(*db);
        db->execute("insert into t values (1)");
        db->execute("insert into t values (2)");
        db->execute("insert into t values (1)");  // duplicate key
        transaction.commit();
        FAIL() << "duplicate key accepted";
    } catch (const DatabaseError& e) {
        EXPECT_NE(e.message().indexOf("PRIMARY"), -1) << e.what();
        // -803 is the SQL code for a duplicate key. The engine's own, more detailed code is kept
        // beside it.
        EXPECT_EQ(e.sqlCode(), -803);
        EXPECT_NE(e.gdsCode(), 0);
    }
    EXPECT_FALSE(db->inTransaction());
    EXPECT_EQ(db->value("select count(*) from t").toInt(), 0);

    TransactionGuard transaction(*db);
    db->execute("insert into t values (3)");
    transaction.commit();
    // Read through another connection, which sees only committed rows; the same query on `db`
    // would not prove the commit.
    EXPECT_EQ(openAnother()->value("select count(*) from t").toInt(), 1);
}

TEST_F(Firebird, UncommittedUpdateNeitherBlocksNorLeaks) {
    db->executeDirect("create table conta (id integer not null primary key, saldo integer)");
    db->execute("insert into conta values (1, 100)");
    auto other = openAnother();

    // Stays open over the checks that follow, so the new balance of 50 is still uncommitted while
    // the other connection reads and writes.
    db->beginTransaction();
    db->execute("update conta set saldo = 50 where id = 1");

    // The other terminal reads the last committed value, at once.
    EXPECT_EQ(other->value("select saldo from conta where id = 1").toInt(), 100);
    // ...and its update of the same row fails at once with a clear message.
    try {
        other->execute("update conta set saldo = 70 where id = 1");
        FAIL() << "conflicting update accepted";
    } catch (const DatabaseError& e) {
        // The message opens with a sentence for the user and keeps the engine's own text after it,
        // so both are looked for.
        EXPECT_TRUE(e.message().startsWith("O registro está em uso por outro terminal.")) << e.what();
        EXPECT_NE(e.message().indexOf("update conflicts with concurrent update"), -1) << e.what();
    }
    db->commit();
    // The same read that gave 100 now gives 50: `other` is not held to the state it saw earlier,
    // and its update goes through.
    EXPECT_EQ(other->value("select saldo from conta where id = 1").toInt(), 50);
    other->execute("update conta set saldo = 70 where id = 1");
    EXPECT_EQ(db->value("select saldo from conta where id = 1").toInt(), 70);
}

TEST_F(Firebird, StatementRunsAgainAfterFailingMidway) {
    db->executeDirect("create table t (id integer, texto varchar(10))");
    db->execute("insert into t values (1, '5')");
    db->execute("insert into t values (2, 'x')");
    // Both runs use the same text, so a prepared statement kept from the first can serve the
    // second. With :ate = 2 it fails on 'x' after reading row 1; with 1 it must return that single
    // row, undisturbed by the failure.
    const QString sql = "select id, cast(texto as integer) from t where id <= :ate order by id";
    EXPECT_THROW(db->query(sql, {{"ate", 2}}), DatabaseError);  // the second row does not convert
    EXPECT_EQ(db->query(sql, {{"ate", 1}}).rows.size(), 1);
}

TEST_F(Firebird, PrimaryKeyAndErrorsOnClosedConnection) {
    db->executeDirect(
        "create table itens (emp integer not null, num integer not null, item integer not null, "
        "constraint pk_itens primary key (emp, num, item))");
    // The columns come in key order with the upper-case names Firebird stores, although the table
    // is asked for in lower case.
    EXPECT_EQ(db->primaryKey("itens"), QStringList({"EMP", "NUM", "ITEM"}));
    db->close();
    EXPECT_THROW(db->query("select 1 from rdb$database"), DatabaseError);
    // Opening a path where no database exists fails; it does not create one.
    EXPECT_THROW(FirebirdConnection(dir.filePath("missing.fdb")).open(), DatabaseError);
}

TEST_F(Firebird, DefinitionsChangeWhileStatementsAreCached) {
    db->executeDirect("create table pagar (id integer not null primary key, valor integer)");
    db->executeDirect("create table log_pagar (id integer)");
    db->executeDirect(
        "create trigger trig_pagar_2 for pagar after insert as begin insert into log_pagar values (new.id); end");
    db->execute("insert into pagar values (1, 10)");
    // Runs before the trigger and table changes and again, with the same text, between them. A
    // statement kept from here must neither stand in the way of those changes nor return an old
    // count.
    EXPECT_EQ(db->value("select count(*) from pagar where valor = :v", {{"v", 10}}).toInt(), 1);
    // Triggers switched off and on through ordinary statements, as the screens do.
    db->execute("alter trigger trig_pagar_2 inactive");
    db->execute("insert into pagar values (2, 10)");
    db->execute("alter trigger trig_pagar_2 active");
    db->execute("insert into pagar values (3, 10)");
    EXPECT_EQ(db->value("select count(*) from pagar where valor = :v", {{"v", 10}}).toInt(), 3);
    // Row 2 went in while the trigger was off, so only rows 1 and 3 were logged.
    EXPECT_EQ(db->value("select count(*) from log_pagar").toInt(), 2);
    EXPECT_EQ(db->query("select * from pagar").columns.size(), 2);
    db->execute("alter table pagar add obs varchar(10)");
    // The same text as the query before the alter. A description kept from that run would still
    // report 2 columns.
    EXPECT_EQ(db->query("select * from pagar").columns.size(), 3);
}

TEST_F(Firebird, AReaderPurgesTheOldVersionsOfACommittedUpdateItself) {
    db->executeDirect("create table conta (id integer not null primary key, saldo integer)");
    db->executeDirect("execute block as declare i integer = 0; begin "
                      "while (i < 500) do begin insert into conta values (:i, 0); i = i + 1; end end");
    // Raises the 500 balances from 0 to 1, leaving one old version per row. The sum expected below
    // is therefore 500, as is the number of purges.
    db->execute("update conta set saldo = saldo + 1");
    // A new attachment reads every row, each with the old version the update
    // left; left to the engine's collector thread, it would purge none.
    auto reader = openAnother();
    // Summing without a filter visits every row, and that visit is what makes this attachment
    // purge the old versions.
    EXPECT_EQ(reader->value("select sum(saldo) from conta").toInt(), 500);
    // Joins the monitoring tables on the statistics id and keeps only the reader's own attachment,
    // so purges done by others are not counted.
    const QVariant purged = reader->value(
        "select r.mon$record_purges from mon$attachments a join mon$record_stats r on r.mon$stat_id = a.mon$stat_id "
        "where a.mon$attachment_id = current_connection");
    EXPECT_EQ(purged.toInt(), 500);
}

// A text longer than its parameter takes is refused with the parameter's name
// and its maximum, counted as the database counts (characters, not bytes;
// trailing blanks dropped), and never reaches the database's own truncation error.
TEST_F(Firebird, TextLongerThanItsParameterIsRefusedByName) {
    db->executeDirect("create table produto (codigo varchar(20), sigla char(3))");
    db->execute("insert into produto values ('7891234567890', 'UN')");
    struct Case {
        QString value;
        int length;  // as the database counts it
    };
    // The expected lengths are written by hand, not computed, because QString counts UTF-16 units.
    // Twenty digits with five blanks have a size of 25 but count as 20, and the twenty emoji have
    // a size of 40 but count as 20.
    const Case cases[] = {
        {QString(20, u'9'), 20},
        {QString(20, u'é'), 20},  // 40 bytes
        {QString(20, u'9') + u"     "_s, 20},
        {QString::fromUtf16(u"\U0001F600").repeated(20), 20},  // two UTF-16 units each
        {QString(21, u'9'), 21},
        {u"ABC1234567890123456789012"_s, 25},
        {QString(44, u'7'), 44},
        {QString(200, u'X'), 200},
        {QString(21, u'é'), 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.toStdString());
        // Either outcome is checked against the length: a text of 21 that is accepted fails in the
        // try block, and one of 20 that is refused fails in the handler.
        try {
            // The limit of 20 comes from the column the parameter is compared with. No stored code
            // equals these values, so an accepted text finds no row.
            const ResultSet found = db->query("select * from produto where codigo = :codbarras", {{"codbarras", c.value}});
            EXPECT_LE(c.length, 20);
            EXPECT_TRUE(found.rows.isEmpty());
        } catch (const DatabaseError& refused) {
            EXPECT_GT(c.length, 20);
            EXPECT_EQ(refused.reason(), DatabaseError::Reason::ValueTooLong);
            EXPECT_EQ(refused.message(),
                      u"O parâmetro CODBARRAS aceita no máximo 20 caracteres; o texto informado tem %1."_s.arg(c.length));
        }
    }
    // Writes, cursors and CHAR columns alike; nothing is written.
    EXPECT_THROW(db->execute("insert into produto (codigo, sigla) values ('1', :sigla)", {{"sigla", "UNID"}}),
                 DatabaseError);
    // Refused when the cursor is opened, before any row is fetched: CAIXA has 5 characters and the
    // column takes 3.
    EXPECT_THROW(db->openCursor("select * from produto where sigla = :sigla", {{"sigla", "CAIXA"}}), DatabaseError);
    // Still the one row inserted at the start, so the refused insert left nothing behind.
    EXPECT_EQ(db->value("select count(*) from produto").toInt(), 1);
}
