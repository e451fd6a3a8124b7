// The product register TFrmproduto on 1 000 000 products of the embedded
// database: opening the screen until its grid has its first rows, and the
// "&Código" and "Cód. &Barras" searches, each answered by a key of the
// table. The counters give the median and the 99th percentile in
// milliseconds; the goal is under 50 ms at the 99th percentile.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "masterdata/frmproduto.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dialogscript.h"
#include "platform/ui/screens.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

// A program folder whose database holds the products, made once per run in
// a temporary folder that goes away with the run.
QString programFolder() {
    // Bulk load with the secondary indexes and the product triggers off.
    const QStringList indexes = {u"PRONOME"_s,
                                 u"IDX_PRODUTOS_BARRAS"_s,
                                 u"IDX_PRODUTOS_REFERENCIA"_s,
                                 u"IDX_PRODUTOS_PRODREF"_s,
                                 u"IDX_PRODUTOS_ATIVO"_s,
                                 u"IDX_PRODUTOS_MATERIAPRIMA"_s};
    const QStringList triggers = {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s};
    static const QString folder = loadedProgramFolder(indexes, triggers, [](FirebirdConnection& db) {
        db.executeDirect(u"insert into grupo (codigo, nome) values (1, 'GERAL')"_s);
        db.executeDirect(
            u"execute block as declare i integer = 1; begin "
            "while (i <= %1) do begin "
            "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, preco, qtdatual, gru_codigo, "
            "ativo, materiaprima) "
            "values (:i, ascii_char(65 + mod(:i * 7, 26)) || 'PRODUTO ' || lpad(:i, 7, '0'), "
            "'789' || lpad(:i, 10, '0'), 'REF' || :i, mod(:i, 500) + 0.99, mod(:i, 90), 1, 'N', 'S'); "
            "i = i + 1; end end"_s.arg(Products));
    });
    return folder;
}

void startDataModule() { startDataModuleOnce(programFolder()); }

// Times `step` each iteration; `check` tells whether it reached its row.
void timeSteps(benchmark::State& state, const std::function<void(int)>& step, const std::function<bool(int)>& check) {
    std::vector<double> millis;
    int iteration = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        step(iteration);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (!check(iteration)) state.SkipWithError("the row was not reached");
        ++iteration;
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

// Codes spread over the whole table.
int codeOf(int iteration) { return 1 + int((qint64(iteration) * 7919 * 127) % Products); }

int currentCode() { return dmvend->tblproduto->fieldByName(u"PRO_CODIGO"_s).asInteger(); }

void failOnSurprise(const QString& message) { qFatal("%s", qPrintable(message)); }

void RegisterOpening(benchmark::State& state) {
    startDataModule();
    timeSteps(
        state,
        [](int) {
            auto form = std::make_unique<TFrmproduto>();
            showScreen(*form);
        },
        [](int) { return dmvend->tblproduto->recordCount() >= 20; });
}

void SearchByCode(benchmark::State& state) {
    startDataModule();
    TFrmproduto form;
    showScreen(form);
    timeSteps(
        state,
        [&form](int i) {
            DialogScript answers({QString::number(codeOf(i))}, failOnSurprise);
            form.btncodigoClick();
        },
        [](int i) { return currentCode() == codeOf(i); });
}

void SearchByBarcode(benchmark::State& state) {
    startDataModule();
    TFrmproduto form;
    showScreen(form);
    timeSteps(
        state,
        [&form](int i) {
            DialogScript answers({u"789"_s + QString::number(codeOf(i)).rightJustified(10, u'0')}, failOnSurprise);
            form.btnbarrasClick();
        },
        [](int i) { return currentCode() == codeOf(i); });
}

}  // namespace

BENCHMARK(RegisterOpening)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchByCode)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
BENCHMARK(SearchByBarcode)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
