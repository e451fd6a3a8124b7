// A grid over 1 000 000 products on the embedded database: opening the list
// in name order with its first page (what a grid shows, 40 rows), and the
// search as the user types (findNearest), each reported with its p99.
// The database is built once and kept in the temporary folder for later
// runs (DATASETGRID_DB names another file).

#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Page = 40;

QString databasePath() {
    const QString named = qEnvironmentVariable("DATASETGRID_DB");
    return named.isEmpty() ? QDir::temp().filePath(u"datasetgrid_bench_%1.fdb"_s.arg(Products)) : named;
}

FirebirdConnection& database() {
    static FirebirdConnection* db = [] {
        const QString path = databasePath();
        const bool exists = QFileInfo::exists(path);
        if (!exists) FirebirdConnection::createDatabase(path);
        auto* connection = new FirebirdConnection(path);
        connection->open();
        if (exists) return connection;
        connection->executeDirect(
            "create table produtos (pro_codigo integer not null primary key, descricao varchar(60), "
            "pro_codbarras varchar(14), unidade char(3), preco numeric(15,2), qtdatual numeric(15,3), ativo char(1))");
        // Names in no relation to the codes, so the name order jumps about the table.
        connection->executeDirect(
            u"execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into produtos values (:i, 'PRODUTO ' || lpad(mod(:i * 7919, %1), 7, '0'), "
            "lpad(:i, 13, '7'), 'UN', mod(:i, 1000) * 1.25, mod(:i, 50), 'S'); "
            "i = i + 1; end end"_s.arg(Products));
        connection->executeDirect("create index pronome on produtos (descricao)");
        return connection;
    }();
    return *db;
}

// Each iteration timed by hand, so that the p99 can be reported.
void report(benchmark::State& state, std::vector<double>& millis) {
    std::sort(millis.begin(), millis.end());
    auto at = [&](double q) { return millis.empty() ? 0.0 : millis[size_t(q * double(millis.size() - 1))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = millis.empty() ? 0.0 : millis.back();
}

void OpenFirstPageInNameOrder(benchmark::State& state) {
    FirebirdConnection& db = database();
    Dataset products(&db);
    products.setSql("select * from produtos order by descricao");
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        products.close();
        products.open();
        for (int row = 0; row < Page; ++row) benchmark::DoNotOptimize(products.valueAt(row, 1));
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, millis);
}
BENCHMARK(OpenFirstPageInNameOrder)->Unit(benchmark::kMillisecond)->Iterations(200);

// The order switched by a title click: from code to name.
void SwitchOrderFromCodeToName(benchmark::State& state) {
    FirebirdConnection& db = database();
    Dataset products(&db);
    products.setSql("select * from produtos");
    products.setUpdateTable("PRODUTOS");
    products.open();
    std::vector<double> millis;
    for (auto _ : state) {
        products.setOrder({u"PRO_CODIGO"_s});
        QElapsedTimer timer;
        timer.start();
        products.setOrder({u"DESCRICAO"_s});
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, millis);
}
BENCHMARK(SwitchOrderFromCodeToName)->Unit(benchmark::kMillisecond)->Iterations(100);

// Typing a name: each key press searches with what was typed so far, and the
// grid shows its page from there.
void FindNearestAsTyped(benchmark::State& state) {
    FirebirdConnection& db = database();
    Dataset products(&db);
    products.setSql("select * from produtos order by descricao");
    products.open();
    std::mt19937 random(7);
    std::uniform_int_distribution<int> number(0, Products - 1);
    std::vector<double> millis;
    QString typed;
    for (auto _ : state) {
        if (typed.size() >= 15 || typed.isEmpty()) {
            typed = u"PRODUTO %1"_s.arg(number(random), 7, 10, QLatin1Char('0')).left(9);
        } else {
            typed = u"PRODUTO %1"_s.arg(number(random), 7, 10, QLatin1Char('0')).left(typed.size() + 1);
        }
        QElapsedTimer timer;
        timer.start();
        products.findNearest(typed);
        const int first = products.currentRow();
        for (int row = first; row < std::min(first + Page, products.recordCount()); ++row)
            benchmark::DoNotOptimize(products.valueAt(row, 1));
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, millis);
}
BENCHMARK(FindNearestAsTyped)->Unit(benchmark::kMillisecond)->Iterations(300);

// Scrolling up from the row found: the rows before the window, one batch.
void FirstBatchBeforeTheWindow(benchmark::State& state) {
    FirebirdConnection& db = database();
    Dataset products(&db);
    products.setSql("select * from produtos order by descricao");
    products.open();
    std::mt19937 random(11);
    std::uniform_int_distribution<int> number(0, Products - 1);
    std::vector<double> millis;
    for (auto _ : state) {
        products.findNearest(u"PRODUTO %1"_s.arg(number(random), 7, 10, QLatin1Char('0')));
        QElapsedTimer timer;
        timer.start();
        products.fetchBack(Page);
        millis.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    report(state, millis);
}
BENCHMARK(FirstBatchBeforeTheWindow)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
