// The "Produtos" page of the RECO customer register on 1 000 000 products:
// opening the page shows its first rows (a batch is fetched, not the table),
// and each keystroke in its "Procurar" box moves to the first description at
// or after the text. The counters give the median and the 99th percentile in
// milliseconds; the goal is under 100 ms at p99.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "masterdata/customerdata.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Customer = 2;

// A program folder whose database holds the products and some of the
// customer's own prices, made once per run in a temporary folder.
QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& db) {
            db.executeDirect(u"insert into cliente (cli_codigo, cli_nome) values (2, 'CLIENTE')"_s);
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, preco) "
                "values (:i, ascii_char(65 + mod(:i * 7, 26)) || 'PRODUTO ' || lpad(:i, 7, '0'), mod(:i, 500) + 0.99); "
                "if (mod(:i, 50) = 0) then insert into tbpreco (pro_codigo, cli_codigo, tpr_preco) "
                "values (:i, %2, mod(:i, 400) + 0.5); "
                "i = i + 1; end end"_s.arg(Products)
                    .arg(Customer));
        });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

void ProductsPageFirstRows(benchmark::State& state) {
    Tdmvend& module = dataModule();
    Dataset products;
    timeEachRun(state, "nothing shown", [&](int) {
        openCustomerProducts(products, *module.zcon, Customer);
        return products.recordCount() >= 20;
    });
}

// What each keystroke in "Procurar" does: the text typed so far.
void ProductsPageSearchKeystroke(benchmark::State& state) {
    Tdmvend& module = dataModule();
    Dataset products;
    openCustomerProducts(products, *module.zcon, Customer);
    const QStringList typed = {u"K"_s, u"KP"_s, u"KPRODUTO 05"_s, u"C"_s, u"CPRODUTO 0999"_s, u"Z"_s, u"ZZ"_s};
    timeEachRun(state, "nothing shown", [&](int i) {
        products.findNearest(typed[i % typed.size()]);
        return !products.isEmpty();
    });
}

}  // namespace

BENCHMARK(ProductsPageFirstRows)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ProductsPageSearchKeystroke)->UseManualTime()->Iterations(700)->Unit(benchmark::kMillisecond);
