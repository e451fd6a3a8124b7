// The search field of the product label screens on the embedded database with
// 1 000 000 products: a description typed letter by letter, and a bar code
// scanned (its digits arrive one by one, then Enter). Each keystroke's search
// is timed on its own; the counters give the median and the 99th percentile
// in microseconds. Then the ZPL label screen's search of a whole code or bar
// code, each search timed alone (goal: under 1 ms at the 99th percentile).

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "labels/screens/labelscreenrules.h"
#include "labels/screens/productlist.h"
#include "labels/screens/zpllabelrules.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

// A program folder whose database holds the products, made once per run.
QString programFolder() {
    // Bulk load with the product triggers off; the indexes are built once at the end.
    static const QString folder = loadedProgramFolder(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s},
        [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, preco, qtdatual) "
                "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), "
                "mod(:i, 500) + 0.99, mod(:i, 90)); "
                "i = i + 1; end end"_s.arg(Products));
        });
    return folder;
}

// The list of the screens, opened as they open it.
ProductList& productList() {
    static ProductList* list = [] {
        startDataModuleOnce(programFolder());
        auto* products = new ProductList(*new Dataset(dmvend->zcon.get()));
        products->openAll();
        return products;
    }();
    return *list;
}

// Types `text` into the search field one character at a time (with Enter at
// the end when `enter`), timing each keystroke's search.
void typeAll(benchmark::State& state, const std::function<QString(int)>& text, bool enter) {
    ProductList& list = productList();
    const LabelScreenPolicy policy = LabelScreenPolicy::singleAcross();
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(1, Products);
    std::vector<double> micros;
    for (auto _ : state) {
        const QString typed = text(pick(random));
        double total = 0;
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            const QString so_far = typed.left(length);
            QElapsedTimer clock;
            clock.start();
            list.search(searchFieldFor(so_far, policy), so_far);
            const double elapsed = double(clock.nsecsElapsed()) / 1e3;
            micros.push_back(elapsed);
            total += elapsed;
        }
        if (enter) {
            QElapsedTimer clock;
            clock.start();
            if (enterScansBarcode(typed, policy) && !list.search(SearchField::Barcode, typed))
                state.SkipWithError("bar code not found");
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
    typeAll(
        state, [](int n) { return u"PRODUTO %1"_s.arg(n, 7, 10, QLatin1Char('0')); }, false);
}

void ScanningABarcode(benchmark::State& state) {
    typeAll(
        state, [](int n) { return u"789%1"_s.arg(n, 10, 10, QLatin1Char('0')); }, true);
}

// Searches the product of each code as the ZPL label screen does on leaving
// its product field.
void searchByLength(benchmark::State& state, const std::function<QString(int)>& code) {
    productList();
    Dataset products(dmvend->mdcon.get());
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, 999999);
    std::vector<double> micros;
    for (auto _ : state) {
        const QString typed = code(pick(random));
        QElapsedTimer clock;
        clock.start();
        if (!findProductByLength(products, typed)) state.SkipWithError("product not found");
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        micros.push_back(elapsed);
        state.SetIterationTime(elapsed / 1e6);
    }
    state.counters["search_p50_us"] = percentile(micros, 0.50);
    state.counters["search_p99_us"] = percentile(micros, 0.99);
}

void ZplSearchByCode(benchmark::State& state) {
    searchByLength(state, [](int n) { return QString::number(n); });
}

void ZplSearchByBarcode(benchmark::State& state) {
    searchByLength(state, [](int n) { return u"789%1"_s.arg(n, 10, 10, QLatin1Char('0')); });
}

}  // namespace

BENCHMARK(TypingADescription)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ScanningABarcode)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ZplSearchByCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ZplSearchByBarcode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
