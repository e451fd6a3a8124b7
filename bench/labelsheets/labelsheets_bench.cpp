// The bar-code sheet screen: its product grid positioned as the search box is
// typed, over 1 000 000 products on the embedded database (a description
// letter by letter, a code digit by digit; each keystroke timed on its own,
// the counters give the median and the 99th percentile in microseconds); and
// a list of 10 000 labels expanded and laid out on the A4 sheet of 126.

#include "bench/support/benchsupport.h"
#include "labels/reports/labellist.h"
#include "labels/reports/sheetlayouts.h"
#include "labels/reports/sheetproducts.h"
#include "labels/reports/sheetreport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

// The database with the products, made once per run in a folder removed at exit.
FirebirdConnection& database() {
    // Bulk load with the product triggers off; the indexes are built once at the end.
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s},
        [](FirebirdConnection& connection) {
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, gru_codigo, preco, qtdatual) "
                "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), mod(:i, 20), "
                "mod(:i, 500) + 0.99, mod(:i, 90)); "
                "i = i + 1; end end"_s.arg(Products));
        });
    return *db;
}

// Types `text` into the search box one character at a time, timing each
// keystroke's positioning of the grid, which the screen opened on every product.
void typeAll(benchmark::State& state, const std::function<QString(int)>& text) {
    Dataset grid(&database());
    SheetProducts products(grid);
    products.openAll();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(1, Products);
    std::vector<double> micros;
    for (auto _ : state) {
        const QString typed = text(pick(random));
        double total = 0;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            QElapsedTimer clock;
            clock.start();
            products.positionAsTyped(typed.left(length));
            const double elapsed = double(clock.nsecsElapsed()) / 1e3;
            micros.push_back(elapsed);
            total += elapsed;
        }
        state.SetIterationTime(total / 1e6);
    }
    state.counters["keystroke_p50_us"] = percentile(micros, 0.50);
    state.counters["keystroke_p99_us"] = percentile(micros, 0.99);
}

void TypingADescription(benchmark::State& state) {
    typeAll(state, [](int n) { return u"PRODUTO %1"_s.arg(n, 7, 10, QLatin1Char('0')); });
}

void TypingACode(benchmark::State& state) {
    typeAll(state, [](int n) { return QString::number(n); });
}

// 100 products of 100 labels each, expanded and laid out on layout 12.
void LayingOut10000Labels(benchmark::State& state) {
    LabelList selection;
    for (int code = 1; code <= 100; ++code)
        selection.insert({code, u"78910000%1"_s.arg(code, 5, 10, QLatin1Char('0')), u"PRODUTO DE TESTE %1"_s.arg(code),
                          100, Currency(code), u"REF"_s, Currency(1)});
    size_t pages = 0;
    for (auto _ : state) {
        const LabelList labels = expandLabels(selection);
        SheetReport sheet(sheetLayout(12), labels, {u"LOJA"_s, u"5555"_s}, 0);
        pages = sheet.pages().pages.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
}

}  // namespace

BENCHMARK(TypingADescription)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(TypingACode)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(LayingOut10000Labels)->Iterations(5)->Unit(benchmark::kMillisecond);
