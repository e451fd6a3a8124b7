// Transfers and the cost-of-sales correction on large databases: an item's
// product resolution on 1 000 000 products (own bar code, short code, a
// six-digit code tried as bar code first, extra bar code), each call timed on
// its own with the median and the 99th percentile in milliseconds (target:
// 2 ms at p99); and a month's cost correction over 1 000 000 documents of
// one item each, a third of them needing a new cost, timed as one run.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "purchasing/costcorrection.h"
#include "purchasing/transferdocument.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Documents = 1000000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s},
        [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, prprazo, "
                "custo, qtdatual, ativo, materiaprima) values (:i, 'PRODUTO ' || :i, '789' || lpad(:i, 10, '0'), "
                "'REF' || :i, 'UN', 10, 11, 3.3333, 100, 'N', 'S'); "
                "if (mod(:i, 10) = 0) then "
                "insert into barras (pro_barras, pro_codigo) values ('780' || lpad(:i, 10, '0'), :i); "
                "i = i + 1; end end"_s.arg(Products));
            // A month of documents, one item each; every third one with no cost.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo) values "
                "(1, :i, dateadd(mod(:i, 30) day to date '2026-11-01'), 'O'); "
                "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_total, "
                "ite_totcusto) values (1, :i, mod(:i, %2) + 1, 1, 2.5, 10, iif(mod(:i, 3) = 0, 0, 7)); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Products));
        });
    return folder;
}

void timeRuns(benchmark::State& state, const std::function<bool(int iteration)>& run) {
    startDataModuleOnce(programFolder());
    timeEachRun(state, "not found", run);
}

int productOf(int iteration) { return 1 + (iteration * 7919) % Products; }

void resolve(benchmark::State& state, const std::function<QString(int product)>& typed,
             const std::function<int(int iteration)>& productFor = productOf) {
    timeRuns(state, [&](int i) {
        const int product = productFor(i);
        return resolveTransferProduct(*dmvend->juxdados, typed(product), u"N"_s) == product;
    });
}

void ResolveBarcode(benchmark::State& state) {
    resolve(state, [](int product) { return u"789%1"_s.arg(product, 10, 10, QChar(u'0')); });
}
void ResolveShortCode(benchmark::State& state) {
    resolve(
        state, [](int product) { return QString::number(product); }, [](int i) { return 1 + (i * 7919) % 99999; });
}
void ResolveSixDigitCode(benchmark::State& state) {
    // No such bar code: the code is found on the second look-up.
    resolve(
        state, [](int product) { return QString::number(product); },
        [](int i) { return 100000 + (i * 7919) % 899999; });
}
void ResolveExtraBarcode(benchmark::State& state) {
    resolve(
        state, [](int product) { return u"780%1"_s.arg(product, 10, 10, QChar(u'0')); },
        [](int i) { return 10 * (1 + (i * 7919) % (Products / 10)); });
}

void CorrectMonth(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    for (auto _ : state) {
        const CostCorrectionResult result = correctCostOfSales(*dmvend->zcon, QDate(2026, 11, 1), QDate(2026, 11, 30));
        state.counters["rows"] = result.rows;
        state.counters["corrected"] = result.corrected;
    }
}

}  // namespace

BENCHMARK(ResolveBarcode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveShortCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveSixDigitCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveExtraBarcode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(CorrectMonth)->Iterations(1)->Unit(benchmark::kSecond);
