// Several terminals, each a process of its own, on one Firebird server:
// numbering, stock, row locks, crashes and a server that goes away.

#include "app/schemascripts.h"
#include "app/schemaupgrade.h"
#include "app/tests/server/serverdatabase.h"
#include "app/tests/server/terminal.h"
#include "platform/db/databaseerror.h"

#include <QTcpServer>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Runs terminal processes against one shared server and database, and uses the lines they print to
// decide when the next step may happen. The tests prepare rows or settings first, start terminals
// with a scenario name and its arguments, and then send input, kill a process or stop the server
// once an awaited line has come. The outcome is read from the database, the transcript or the exit
// code. Terminals find the database through juxdados.ini in the common folder, so the file must be
// complete before one starts.
constexpr char UpgradeMessage[] = "MENSAGEM: O banco de dados foi atualizado e o programa será fechado";

class ServerMode : public ServerDatabase {
protected:
    // The caller owns the process object. Where the result isn't kept, it is a temporary that is
    // destroyed at the end of that same statement.
    std::unique_ptr<Terminal> terminal(const QStringList& scenario) {
        return std::make_unique<Terminal>(folder(), scenario);
    }
    // toLongLong turns a null or non-numeric value into 0, so `sql` should be a count, which
    // yields a number even when no row matches.
    qint64 count(Connection& db, const QString& sql) { return db.value(sql).toLongLong(); }
};

TEST_F(ServerMode, TheDataModuleCreatesStartsAndUpgradesTheDatabaseThroughTheServer) {
    createSchemaDatabase(server.databasePath(u"nova.fdb"_s), server.user(), server.password());
    // Opening with WriteOnly truncates the file, so the BAN written by the fixture's constructor
    // is replaced. writeSettings() would not do here: it writes banco(), the fixture's own
    // database, and not nova.fdb.
    QFile ini(QDir(folder()).filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write((u"[BANCO]\nBAN="_s + server.databasePath(u"nova.fdb"_s) + u"\nUSUARIO=SYSDBA\n"_s).toUtf8());
    ini.close();
    writeDatabasePassword(folder(), server.password());
    terminal({u"start"_s})->waitFor(u"iniciado"_s);

    FirebirdConnection db(server.databasePath(u"nova.fdb"_s), server.user(), server.password());
    db.open();
    EXPECT_EQ(schemaVersion(db), CurrentSchemaVersion);
    // Takes the new database back to the state before step 63: the column goes and the version
    // says 62. The start that follows has to bring both back.
    db.executeDirect(u"alter table formapg drop fpg_percartao"_s);
    setSchemaVersion(db, 62);
    auto upgrading = terminal({u"start"_s});
    upgrading->waitFor(QString::fromUtf8(UpgradeMessage));
    upgrading->waitFor(u"atualizado"_s);
    EXPECT_EQ(schemaVersion(db), 63);
    EXPECT_EQ(db.value(u"select count(*) from rdb$relation_fields where rdb$relation_name = 'FORMAPG' "
                       "and rdb$field_name = 'FPG_PERCARTAO'"_s),
              1);
}

// Products, customers, documents and receivables in turn, a quarter each.
TEST_F(ServerMode, EightTerminalsTakeDistinctCodesOfEveryKind) {
    // Codes must stay a multiple of 4 for the expected totals to hold: 500 gives each terminal 125
    // of each kind, and 8 terminals make 1000.
    constexpr int Terminals = 8, Codes = 500;
    auto db = connect();
    // Products and customers may have rows already, so they are counted before any terminal
    // starts. Budgets and receivables are compared with Taken alone, and so must start out empty.
    const qint64 products = count(*db, u"select count(*) from produtos"_s);
    const qint64 customers = count(*db, u"select count(*) from cliente"_s);
    std::vector<std::unique_ptr<Terminal>> terminals;
    // All the terminals are started before the first wait. Waiting inside this loop would run them
    // one after another, and they would no longer compete for numbers.
    for (int i = 0; i < Terminals; ++i) terminals.push_back(terminal({u"codes"_s, QString::number(Codes)}));
    for (auto& t : terminals) {
        t->waitFor(u"pronto"_s, 170);
        EXPECT_EQ(t->waitForExit(), 0) << t->transcript().toStdString();
    }
    constexpr int Taken = Terminals * Codes / 4;  // of each kind
    EXPECT_EQ(count(*db, u"select count(*) from produtos"_s), products + Taken);
    EXPECT_EQ(count(*db, u"select count(*) from cliente"_s), customers + Taken);
    // Numbers drawn from a generator leave no gap when nothing was abandoned.
    for (const QString& table : {u"orcamento"_s, u"receber"_s}) {
        const QString key = table == u"orcamento" ? u"orc_numero"_s : u"ctr_lcto"_s;
        // Three figures that must agree: rows, different numbers, and the width of the range. A
        // duplicate lowers the second; a gap widens the third, as 5, 6, 8 give 3, 3 and 4. The
        // width does not depend on where the generator began.
        const ResultSet drawn =
            db->query(u"select count(*), count(distinct %1), max(%1) - min(%1) + 1 from %2"_s.arg(key, table));
        EXPECT_EQ(drawn.rows[0][0].toLongLong(), Taken) << table.toStdString();
        EXPECT_EQ(drawn.rows[0][1].toLongLong(), Taken) << table.toStdString();
        EXPECT_EQ(drawn.rows[0][2].toLongLong(), Taken) << table.toStdString();
    }
}

TEST_F(ServerMode, TwoTerminalsWritingOffTheSameProductLeaveTheExactStock) {
    constexpr int Times = 1000;
    auto db = connect();
    db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (900, 'DISPUTADO', 5000)"_s);
    for (int document : {901, 902})
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
            "values (1, :d, 900, 1, 1)"_s,
            {{u"d"_s, document}});
    // Both documents hold one unit of product 900, so every write-off takes 1 and the stock must
    // end at 5000 - 2000 = 3000. Were both to read 5000 and each write 4999, one unit would be
    // lost and the total come out too high.
    auto first = terminal({u"writeoff"_s, u"901"_s, QString::number(Times)});
    auto second = terminal({u"writeoff"_s, u"902"_s, QString::number(Times)});
    first->waitFor(u"pronto"_s, 170);
    second->waitFor(u"pronto"_s, 170);
    EXPECT_EQ(db->value(u"select cast(qtdatual as integer) from produtos where pro_codigo = 900"_s).toInt(),
              5000 - 2 * Times);
}

TEST_F(ServerMode, ARowHeldByOneTerminalRefusesAnothersPostAtOnceAndReadsTheCommittedValue) {
    auto db = connect();
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (77, 'ORIGINAL')"_s);
    auto holder = terminal({u"hold-customer"_s, u"77"_s});
    holder->waitFor(u"segurando"_s);

    // The other terminal would wait for the holder, which waits for it: a
    // post that did not fail at once would never end.
    auto other = terminal({u"post-customer"_s, u"77"_s, u"OUTRO"_s});
    // The holder is released only further down, so everything the other terminal does up to its
    // exit happens while the row is still held.
    EXPECT_EQ(other->waitFor(u"lido"_s), u"lido ORIGINAL"_s);
    EXPECT_TRUE(other->waitFor(u"MENSAGEM"_s).startsWith(u"MENSAGEM: O registro está em uso por outro terminal"_s));
    EXPECT_TRUE(other->waitFor(u"falhou"_s).startsWith(u"falhou"_s));
    // The second read comes after the refused post and shows that OUTRO was not stored.
    EXPECT_EQ(other->waitFor(u"lido"_s), u"lido ORIGINAL"_s);
    EXPECT_EQ(other->waitForExit(), 0);

    holder->send({});
    holder->waitFor(u"liberado"_s);
    EXPECT_EQ(db->value(u"select cli_nome from cliente where cli_codigo = 77"_s), u"ORIGINAL"_s);
}

TEST_F(ServerMode, ATerminalKilledInTheMiddleOfAWriteOffLeavesEveryStockAsBefore) {
    constexpr int Items = 50;
    auto db = connect();
    for (int item = 1; item <= Items; ++item) {
        db->execute(u"insert into produtos (pro_codigo, descricao, qtdatual) values (:p, 'ITEM', 100)"_s,
                    {{u"p"_s, 1000 + item}});
        db->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
            "values (1, 950, :p, :i, 3)"_s,
            {{u"p"_s, 1000 + item}, {u"i"_s, item}});
    }
    // The terminal stalls after 25 of the 50 items, with its changes not committed. A stock of 97
    // after the kill would mean that part of the document had been kept.
    auto killed = terminal({u"writeoff-stall"_s, u"950"_s, QString::number(Items / 2)});
    killed->waitFor(u"no meio"_s);
    killed->kill();

    auto fresh = connect();
    // The range 1001 to 1050 matches 1000 + item for Items = 50, so the two must change together.
    // Each item takes 3, hence 100 before a whole write-off and 97 after it.
    const QString stocks = u"select count(*) from produtos where pro_codigo between 1001 and 1050 and qtdatual = %1"_s;
    EXPECT_EQ(count(*fresh, stocks.arg(100)), Items);
    // The dead terminal's locks go with it: the next one writes the same
    // document off whole.
    auto next = terminal({u"writeoff"_s, u"950"_s, u"1"_s});
    next->waitFor(u"pronto"_s);
    EXPECT_EQ(count(*fresh, stocks.arg(97)), Items);
}

TEST_F(ServerMode, AnUpgradeStepKilledHalfWayIsFinishedByTheNextStart) {
    auto db = connect();
    // Dropping the table takes its index along, so an index found later was made by the upgrade.
    db->executeDirect(u"drop table fechacx"_s);
    setSchemaVersion(*db, 63);
    auto killed = terminal({u"upgrade-stall"_s});
    killed->waitFor(u"no meio"_s);
    killed->kill();
    const QString fechacxIndex = u"select count(*) from rdb$indices where rdb$index_name = 'IDX_FECHACX_1'"_s;
    // The stall falls between the two halves of the step: the index is committed, but the version
    // is still 63. The next start therefore repeats the step over objects that exist already, and
    // must end with one index and version 64.
    EXPECT_EQ(schemaVersion(*db), 63);
    EXPECT_EQ(count(*db, fechacxIndex), 1);

    auto next = terminal({u"start"_s});
    next->waitFor(QString::fromUtf8(UpgradeMessage));
    next->waitFor(u"atualizado"_s);
    EXPECT_EQ(schemaVersion(*db), 64);
    EXPECT_EQ(count(*db, fechacxIndex), 1);
}

TEST_F(ServerMode, ATerminalThatLosesTheServerShowsItKeepsRunningAndPostsOnceItIsBack) {
    auto db = connect();
    db->execute(u"insert into cliente (cli_codigo, cli_nome) values (77, 'ORIGINAL')"_s);
    db->close();
    auto counter = terminal({u"post-lines"_s, u"77"_s});
    counter->waitFor(u"pronto"_s);
    counter->send(u"PRIMEIRO"_s);
    EXPECT_TRUE(counter->waitFor(u"gravado"_s).startsWith(u"gravado"_s));

    server.stop();
    // This post goes out on a connection that was open until now, so the loss itself is reported.
    // The next one, TERCEIRO, has to connect again and gets the other message.
    counter->send(u"SEGUNDO"_s);
    counter->waitFor(u"MENSAGEM: A conexão com o servidor de banco de dados %1 foi perdida"_s.arg(serverName()));
    counter->waitFor(u"falhou"_s);
    counter->send(u"TERCEIRO"_s);
    counter->waitFor(u"MENSAGEM: Não foi possível conectar ao servidor de banco de dados %1"_s.arg(serverName()));
    counter->waitFor(u"falhou"_s);

    server.start();
    // The same process posts again without a restart. QUARTO as the final name shows that its post
    // was committed after the two failures.
    counter->send(u"QUARTO"_s);
    EXPECT_TRUE(counter->waitFor(u"gravado"_s).startsWith(u"gravado"_s)) << counter->transcript().toStdString();
    counter->closeInput();
    counter->waitFor(u"fim"_s);
    EXPECT_EQ(counter->waitForExit(), 0);
    EXPECT_EQ(connect()->value(u"select cli_nome from cliente where cli_codigo = 77"_s), u"QUARTO"_s);
}

TEST_F(ServerMode, AStartThatCannotReachTheServerSaysWhichServerWithinTheTimeOut) {
    const QString unreachable = u"MENSAGEM: Não foi possível conectar ao servidor de banco de dados %1."_s;
    writeSettings(u"TEMPOCONEXAO=3\n"_s);
    server.stop();
    auto down = terminal({u"start"_s});
    down->waitFor(unreachable.arg(serverName()), 30);
    EXPECT_EQ(down->waitForExit(), 3);

    // A machine that takes the connection and never answers, as a server
    // host that hangs: the start gives up after the time-out.
    server.start();
    QTcpServer silent;
    // Port 0 lets the system choose a free one. The system completes the TCP connection for a
    // listening socket even though the test never accepts it, so the terminal connects and then
    // hears nothing.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QFile ini(QDir(folder()).filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write(
        u"[BANCO]\nBAN=127.0.0.1/%1:/dados/juxdados.fdb\nUSUARIO=SYSDBA\nTEMPOCONEXAO=3\n"_s.arg(silent.serverPort())
            .toUtf8());
    ini.close();
    auto hanging = terminal({u"start"_s});
    hanging->waitFor(unreachable.arg(u"127.0.0.1/%1"_s.arg(silent.serverPort())), 30);
    EXPECT_EQ(hanging->waitForExit(), 3);
}

TEST_F(ServerMode, AStartWithAPasswordTheServerRefusesSaysSoAndTakesTheRightOne) {
    writeSettings({}, u"errada"_s);
    const QString refusal = u"O servidor de banco de dados %1 recusou o usuário ou a senha."_s.arg(serverName());
    auto cancelled = terminal({u"start"_s});
    cancelled->waitFor(u"PERGUNTA: "_s + refusal);
    // An empty line cancels the question: the refusal is then shown as a message and the start
    // ends with code 3. The stored password stays wrong, so the next start asks again.
    cancelled->send({});
    cancelled->waitFor(u"MENSAGEM: "_s + refusal);
    EXPECT_EQ(cancelled->waitForExit(), 3);

    auto answered = terminal({u"start"_s});
    answered->waitFor(u"PERGUNTA: "_s + refusal);
    answered->send(server.password());
    answered->waitFor(u"iniciado"_s);
    // Kept, and not in clear.
    terminal({u"start"_s})->waitFor(u"iniciado"_s);
    // The last start was sent no input, so it could reach "iniciado" only with the password kept
    // from the answer before it.
    QFile ini(QDir(folder()).filePath(u"juxdados.ini"_s));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    EXPECT_FALSE(ini.readAll().contains(server.password().toUtf8()));
}

}  // namespace
