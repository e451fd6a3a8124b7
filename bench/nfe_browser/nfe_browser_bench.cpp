// The documents browser and the invoice numbering on a database with
// 1 000 000 sales documents over four years (terminals 1 to 10, every other
// one an invoice of series 1): the browser's opening list up to its first
// 100 rows, for a terminal, for every terminal and for the store type "MADE",
// and the query of the next invoice number. Each call is timed on its own;
// the counters give the median and the 99th percentile.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "nfe/screens/pesqorcaselecao.h"
#include "nfe/screens/salvanota.h"
#include "platform/clock/shopclock.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Documents = 1000000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_ORCAMENTO_DATA_DESC"_s, u"IDX_ORCAMENTO_PEDIDO"_s, u"IDX_ORCAMENTO_NOTA"_s, u"ORC_DATA"_s, u"CAX_DATA"_s,
         u"ORCOS"_s, u"IDX_ORCAMENTO_CLI"_s},
        {}, [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_tipo, cax_terminal, "
                "orc_formapg, orc_pedido, onf_serie, onf_nota, orc_nome, onf_total) values (1, :i, mod(:i, 20000) + 2, "
                "dateadd(-mod(:i, 1500) day to current_date), 'O', mod(:i, 10) + 1, 1, :i, '1', "
                "iif(mod(:i, 2) = 0, :i / 2, 0), 'CLIENTE ' || :i, 10); "
                "i = i + 1; end end"_s.arg(Documents));
        });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

void timeEach(benchmark::State& state, const std::function<bool()>& step) {
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = step();
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        if (!done) state.SkipWithError("nothing found");
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

// What the browser does on show: the list opened, its first packet of rows read.
void firstRows(benchmark::State& state, const QString& tipoLoja, int terminal) {
    Tdmvend& dm = dataModule();
    Dataset list(dm.juxdados.get());
    list.setFetchSize(100);
    const ConsultaDocumentos query = ListaInicial(tipoLoja, terminal, shopToday());
    list.setSql(query.sql);
    for (auto it = query.params.cbegin(); it != query.params.cend(); ++it) list.setParam(it.key(), it.value());
    timeEach(state, [&] {
        list.close();
        list.open();
        list.first();
        return !list.isEmpty();
    });
}

void BrowserFirstRowsOfATerminal(benchmark::State& state) { firstRows(state, u"COME"_s, 5); }
void BrowserFirstRowsOfEveryTerminal(benchmark::State& state) { firstRows(state, u"COME"_s, 0); }
void BrowserFirstRowsMade(benchmark::State& state) { firstRows(state, u"MADE"_s, 0); }

void NextInvoiceNumber(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    timeEach(state, [&] { return ProximaNota(*dm.juxdados, 1, u"1"_s) == Documents / 2 + 1; });
}

}  // namespace

BENCHMARK(BrowserFirstRowsOfATerminal)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowserFirstRowsOfEveryTerminal)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BrowserFirstRowsMade)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(NextInvoiceNumber)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
