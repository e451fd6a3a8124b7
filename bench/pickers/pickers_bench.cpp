// The pickers on the embedded database: the product lookup's first list and
// one "L" keystroke on 1 000 000 products, and the customer picker's "L"
// search on 100 000 customers. Each call opens the list, which fetches its
// first batch (the 20 rows a grid shows first); the counters give the median
// and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "masterdata/customersearch.h"
#include "masterdata/productlist.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Customers = 100000;

// A program folder whose database holds the products and customers, made once per run.
QString programFolder() {
    // Bulk load with the secondary indexes and the product triggers off.
    const QStringList indexes = {u"PRONOME"_s,
                                 u"IDX_PRODUTOS_BARRAS"_s,
                                 u"IDX_PRODUTOS_REFERENCIA"_s,
                                 u"IDX_PRODUTOS_PRODREF"_s,
                                 u"IDX_PRODUTOS_ATIVO"_s,
                                 u"IDX_PRODUTOS_MATERIAPRIMA"_s,
                                 u"CLINOME"_s};
    const QStringList triggers = {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s};
    static const QString folder = loadedProgramFolder(indexes, triggers, [](FirebirdConnection& db) {
        db.executeDirect(u"insert into grupo (codigo, nome) values (1, 'GERAL')"_s);
        // Descriptions start with one of 26 words, so a typed text matches
        // rows spread over the whole table.
        db.executeDirect(
            u"execute block as declare i integer = 1; begin "
            "while (i <= %1) do begin "
            "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, preco, prprazo, qtdatual, "
            "gru_codigo, ativo, materiaprima) "
            "values (:i, ascii_char(65 + mod(:i * 7, 26)) || 'PRODUTO ' || lpad(:i, 7, '0'), "
            "'789' || lpad(:i, 10, '0'), 'REF' || :i, mod(:i, 500) + 0.99, mod(:i, 500) + 1.49, mod(:i, 90), 1, "
            "iif(mod(:i, 10) = 0, 'S', 'N'), 'S'); "
            "i = i + 1; end end"_s.arg(Products));
        db.executeDirect(
            u"execute block as declare i integer = 2; begin "
            "while (i <= %1) do begin "
            "insert into cliente (cli_codigo, cli_nome, cli_endereco, cid_codigo) "
            "values (:i, ascii_char(65 + mod(:i * 7, 26)) || iif(mod(:i, 3) = 0, ' SILVA ', ' SOUZA ') || :i, "
            "'RUA ' || mod(:i, 300), 1); "
            "i = i + 1; end end"_s.arg(Customers));
    });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

// Times `open` and checks that it listed a first batch.
void timeOpening(benchmark::State& state, Dataset& list, const std::function<void(int iteration)>& open) {
    std::vector<double> millis;
    millis.reserve(size_t(state.max_iterations));
    int iteration = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        open(iteration++);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (list.recordCount() < 20) state.SkipWithError("fewer than 20 rows listed");
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

void ProductFirstList(benchmark::State& state) {
    Dataset& list = *dataModule().tbltab;
    timeOpening(state, list, [&list](int) { openProductList(list, {}); });
}

// What one keystroke in the search field sends: the text typed so far.
void ProductKeystrokeModeL(benchmark::State& state) {
    Dataset& list = *dataModule().tbltab;
    const QStringList typed = {u"PRODUTO"_s, u"DPRO"_s, u"PRODUTO 00"_s, u"RODUTO 01"_s, u"0005"_s, u"UTO 09"_s};
    timeOpening(state, list, [&](int i) {
        ProductListRequest request;
        request.selection = ProductSelection::DescriptionContains;
        request.text = typed[i % typed.size()];
        openProductList(list, request);
    });
}

void CustomerSearchModeL(benchmark::State& state) {
    dataModule();
    Dataset list(dmvend->zcon.get());
    const QStringList typed = {u"SIL"_s, u"SOUZA"_s, u"A SIL"_s, u"SILVA 1"_s, u"OUZA 2"_s};
    timeOpening(state, list, [&](int i) { openCustomerList(list, CustomerSearch::NamePart, typed[i % typed.size()]); });
}

}  // namespace

BENCHMARK(ProductFirstList)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductKeystrokeModeL)->UseManualTime()->Iterations(600)->Unit(benchmark::kMillisecond);
BENCHMARK(CustomerSearchModeL)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);
