// BuscaProduto on a database with 1 000 000 products: by bar code, by a short
// product code, and by a six-digit code (tried as a bar code first), on the
// embedded engine; and by bar code through a Firebird server on loopback (a
// server of the bench's own, on a copy of the same database), as a terminal
// of a shop with several counters looks products up. Each call is timed on
// its own; the counters give the median and the 99th percentile in
// microseconds.

#include "bench/support/benchsupport.h"
#include "app/connectionsettings.h"
#include "app/datamodule.h"
#include "app/globals.h"
#include "app/productlookup.h"
#include "platform/db/firebirdconnection.h"
#include "platform/testing/firebirdserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

void writeSettings(const QString& folder, const QString& banco) {
    QFile ini(QDir(folder).filePath("juxdados.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write(("[BANCO]\nBAN=" + banco + "\nTERMINAL=1\n").toUtf8());
}

// A database file holding the products, made once per run.
QString productsDatabase() {
    // Bulk load with the secondary indexes and the product triggers off.
    static const QString made =
        loadedProgramFolder(
            {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODUTOS_PRODREF"_s,
             u"IDX_PRODUTOS_ATIVO"_s, u"IDX_PRODUTOS_MATERIAPRIMA"_s},
            {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s},
            [](FirebirdConnection& db) {
                db.executeDirect(
                    u"execute block as declare i integer = 1; begin "
                    "while (i <= %1) do begin "
                    "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, prprazo, "
                    "qtdatual, gru_codigo, ativo, materiaprima, ncm) "
                    "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'REF' || :i, 'UN', "
                    "mod(:i, 500) + 0.99, mod(:i, 500) + 1.49, mod(:i, 90), mod(:i, 20), 'N', 'S', '22021000'); "
                    "i = i + 1; end end"_s.arg(Products));
            }) +
        u"/juxdados.fdb"_s;
    return made;
}

// A program folder on the products, opened by the engine in this process.
QString embeddedFolder() {
    static QTemporaryDir root;
    static const QString folder = [] {
        writeSettings(root.path(), productsDatabase());
        return root.path();
    }();
    return folder;
}

// A program folder on a copy of the products served by a server on loopback
// (every change the embedded data module made is committed, so the copy is
// whole even while that module keeps the file open).
QString serverFolder() {
    static FirebirdServer server;
    static QTemporaryDir root;
    static const QString folder = [] {
        QFile::copy(productsDatabase(), server.filePath("juxdados.fdb"));
        writeSettings(root.path(), server.databasePath("juxdados.fdb"));
        writeDatabasePassword(root.path(), server.password());
        return root.path();
    }();
    return folder;
}

// The data module on `folder`, made `dmvend`; started once per folder.
Tdmvend& dataModule(const QString& folder) {
    static std::map<QString, Tdmvend*> started;
    Tdmvend*& module = started[folder];
    if (!module) {
        module = new Tdmvend(folder);
        module->start();
    }
    dmvend = module;
    return *module;
}

// Times BuscaProduto on codes drawn from [first, last], shaped by `code`.
template <typename MakeCode>
void lookUp(benchmark::State& state, const QString& folder, int first, int last, MakeCode code) {
    dataModule(folder);
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(first, last);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const QString typed = code(pick(random));
        QElapsedTimer clock;
        clock.start();
        const bool found = BuscaProduto(typed, u"V"_s);
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        if (!found) state.SkipWithError("product not found");
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

QString barCode(int n) { return u"789%1"_s.arg(n, 10, 10, QLatin1Char('0')); }

void ByBarCode(benchmark::State& state) { lookUp(state, embeddedFolder(), 1, Products, barCode); }

void ByShortCode(benchmark::State& state) {
    lookUp(state, embeddedFolder(), 1, 99999, [](int n) { return QString::number(n); });
}

// Six and seven characters: searched as a bar code first, then as a code.
void BySixDigitCode(benchmark::State& state) {
    lookUp(state, embeddedFolder(), 100000, 999999, [](int n) { return QString::number(n); });
}

void ByBarCodeOverServer(benchmark::State& state) { lookUp(state, serverFolder(), 1, Products, barCode); }

}  // namespace

BENCHMARK(ByBarCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByShortCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BySixDigitCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByBarCodeOverServer)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
