// Writing a complete layout-4.00 note of 50 and of 500 items, as XML alone
// and with its TXT rendering beside it; the counter "notas/s" is the number
// of notes written per second.
#include "nfe/model/nfew.h"
#include "nfe/model/tests/nfewfixture.h"

#include <benchmark/benchmark.h>

namespace {

void escrever(benchmark::State& state, bool comTXT) {
    TNFe nfe;
    nfewfixture::preencherNotaCompleta(nfe, int(state.range(0)));
    for (auto _ : state) {
        TNFeW w(nfe);
        w.Opcoes.GerarTXTSimultaneamente = comTXT;
        w.GerarXml();
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoXML.size());
        benchmark::DoNotOptimize(w.Gerador.ArquivoFormatoTXT.size());
    }
    state.counters["notas/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void escreverNota(benchmark::State& state) { escrever(state, false); }

void escreverNotaComTXT(benchmark::State& state) { escrever(state, true); }

}  // namespace

BENCHMARK(escreverNota)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(escreverNotaComTXT)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
