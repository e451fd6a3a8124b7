// Look-ups on a table of 1 000 000 customers in an embedded database: by
// primary key and by the first letters of the name (indexed), 20 rows.

#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

// Times three ways of reading one large customer table: a key look-up by plain query, the same
// look-up through a Dataset, and a search by name prefix. They share the connection of database(),
// fetched before the timed loop, so building the table is not measured. Random keys come from
// fixed seeds, which makes each run ask for the same sequence.
constexpr int Rows = 1000000;

// The database is built once per run: a bulk insert in one block, then the index.
FirebirdConnection& database() {
    // Static because QTemporaryDir deletes its directory when destroyed, and the database file
    // must outlast this call.
    static QTemporaryDir folder;
    static FirebirdConnection* db = [] {
        const QString path = folder.filePath("bench.fdb");
        FirebirdConnection::createDatabase(path);
        auto* connection = new FirebirdConnection(path);
        connection->open();
        connection->executeDirect(
            "create table cliente (cli_codigo integer not null primary key, "
            "cli_nome varchar(60) not null, cli_cidade varchar(40), cli_limite numeric(15,2))");
        // 7919 shares no factor with 1 000 000, so the product modulo Rows gives each number
        // exactly once, scattered against the codes: code 127 gives 1 005 713, hence 'CLIENTE
        // 005713'.
        connection->executeDirect(
            u"execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into cliente values (:i, 'CLIENTE ' || lpad(mod(:i * 7919, %1), 6, '0'), 'LONDRINA', mod(:i, 1000) * 1.5); "
            "i = i + 1; end end"_s.arg(Rows));
        connection->executeDirect("create index ix_cliente_nome on cliente (cli_nome)");
        return connection;
    }();
    return *db;
}

void PrimaryKeyLookup(benchmark::State& state) {
    FirebirdConnection& db = database();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> key(0, Rows - 1);
    for (auto _ : state) {
        const ResultSet rows = db.query("select * from cliente where cli_codigo = :cli", {{"cli", key(random)}});
        benchmark::DoNotOptimize(rows.rows.size());
    }
}
BENCHMARK(PrimaryKeyLookup)->Unit(benchmark::kMicrosecond);

// Uses the seed of PrimaryKeyLookup, so both draw the same keys and their times can be compared.
void PrimaryKeyLookupThroughDataset(benchmark::State& state) {
    FirebirdConnection& db = database();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> key(0, Rows - 1);
    Dataset clients(&db);
    clients.setSql("select * from cliente where cli_codigo = :cli");
    for (auto _ : state) {
        clients.reopen({{"cli", key(random)}});
        benchmark::DoNotOptimize(clients.fieldByName("CLI_NOME").asString());
    }
}
BENCHMARK(PrimaryKeyLookupThroughDataset)->Unit(benchmark::kMicrosecond);

void PrefixSearchFirst20(benchmark::State& state) {
    FirebirdConnection& db = database();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> prefix(0, 9999);
    qint64 found = 0;
    for (auto _ : state) {
        // Four of the six digits are given, so a prefix matches 100 names: 0042 covers 004200 to
        // 004299. The limit of 20 is therefore always reached.
        const QString start = u"CLIENTE %1"_s.arg(prefix(random), 4, 10, QLatin1Char('0'));
        const ResultSet rows = db.query(
            "select first 20 * from cliente where cli_nome starting with :p order by cli_nome", {{"p", start}});
        found += rows.rows.size();
    }
    state.counters["rows"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(PrefixSearchFirst20)->Unit(benchmark::kMicrosecond);

}  // namespace
