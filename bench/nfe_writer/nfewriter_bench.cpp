// Writing a complete layout-4.00 note of 50 and of 500 items; the counter
// "notas/s" is the number of notes written per second.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"

#include <benchmark/benchmark.h>

namespace {

void escreverNota(benchmark::State& state) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, int(state.range(0)));
    for (auto _ : state) {
        TNFeW w(nfe);
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.size());
    }
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(escreverNota)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
