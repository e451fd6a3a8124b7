// The quote screens and the conditional sales browser on a database with
// 1 000 000 products and 1 000 000 sales documents (one line each, 20 000
// clients, a third of them paid conditionally): the screens' product
// resolver by bar code and by short code, a client's last 8 prices of a
// product, and the browser's list up to its first rows. Each call is timed on
// its own; the counters give the median and the 99th percentile.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "sales/orders/conditionalsales.h"
#include "sales/orders/linepricing.h"
#include "sales/orders/productresolver.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Documents = 1000000;
constexpr int Clients = 20000;
constexpr int SoldProducts = 5000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODUTOS_PRODREF"_s,
         u"IDX_PRODUTOS_ATIVO"_s, u"IDX_PRODUTOS_MATERIAPRIMA"_s, u"ORCOS"_s, u"IDX_ORCAMENTO_CLI"_s,
         u"IDX_ITENSORCA_PRODUTO"_s, u"IDX_ORCAMENTO_DATA_DESC"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& db) {
            // Money and on account (the program's 1 and 2), and a conditional form.
            const int conditional = registerPaymentForm(db, u"CONDICIONAL"_s, u"C"_s);
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, unidade, preco, prprazo) "
                "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'UN', "
                "mod(:i, 500) + 0.99, mod(:i, 500) + 1.49); "
                "i = i + 1; end end"_s.arg(Products));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_tipo, "
                "orc_formapg, orc_pedido, orc_nome) values (1, :i, mod(:i, %2) + 2, "
                "dateadd(-mod(:i, 1500) day to current_date), 'O', decode(mod(:i, 3), 0, 1, 1, 2, %4), 0, 'CLIENTE ' || :i); "
                "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
                "ite_unitario, ite_total) values (1, :i, mod(:i * 7, %3) + 1, 1, 1, 10, 10); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Clients)
                    .arg(SoldProducts)
                    .arg(conditional));
        });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

// Times each call of `step`; a false answer is an error of the bench.
void timeEach(benchmark::State& state, const std::function<bool(std::mt19937&)>& step) {
    std::mt19937 random(42);
    timeEachRun(state, "nothing found", [&](int) { return step(random); });
}

// What LocalizaProduto does: resolve, then put the shared product dataset on it.
bool localizaProduto(Tdmvend& dm, const QString& typed) {
    const auto found = resolveProduct(*dm.juxdados, ResellerPolicy, typed, u"N"_s);
    if (!found) return false;
    dm.tblproduto->setSql(u"select * from produtos where pro_codigo = :pro "_s);
    dm.tblproduto->setParam(u"pro"_s, *found);
    dm.tblproduto->open();
    return !dm.tblproduto->isEmpty();
}

void LocalizaProdutoByBarCode(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    std::uniform_int_distribution<int> pick(1, Products);
    timeEach(state, [&](std::mt19937& random) {
        return localizaProduto(dm, u"789%1"_s.arg(pick(random), 10, 10, QLatin1Char('0')));
    });
}

void LocalizaProdutoByCode(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    std::uniform_int_distribution<int> pick(1, 999999);
    timeEach(state, [&](std::mt19937& random) { return localizaProduto(dm, QString::number(pick(random))); });
}

void LastEightPrices(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    Dataset prices(dm.mdcon.get());
    prices.setSql(lastPricesSql());
    // A client's documents: every Clients-th one; its products follow from the load.
    std::uniform_int_distribution<int> pickDocument(1, Documents);
    timeEach(state, [&](std::mt19937& random) {
        const int document = pickDocument(random);
        prices.reopen({{u"cli"_s, document % Clients + 2}, {u"pro"_s, (document * 7) % SoldProducts + 1}});
        return !prices.isEmpty();
    });
}

void ConditionalListFirstRows(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    Dataset list(dm.juxdados.get());
    list.setSql(conditionalListSql());
    timeEach(state, [&](std::mt19937&) {
        list.close();
        list.open();
        return !list.isEmpty();
    });
}

}  // namespace

BENCHMARK(LocalizaProdutoByBarCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalizaProdutoByCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LastEightPrices)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ConditionalListFirstRows)->UseManualTime()->Iterations(50)->Unit(benchmark::kMicrosecond);
