// Lays out the portrait DANFE of a 990-item note and writes it as PDF.

#include "nfe/model/nfe.h"
#include "nfe/transmission/danfe/danferl.h"
#include "nfe/transmission/danfe/modelosdanfe.h"
#include "nfe/transmission/danfe/nfedanferl.h"
#include "nfe/transmission/danfe/tests/notateste.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Builds one note of 990 test items before the timed loop, then lays it out and saves it as a PDF
// in each of three iterations, so filling the note stays out of the result.
constexpr int Itens = 990;

void PortraitDanfeOf990Items(benchmark::State& state) {
    TNFe nota;
    PreencherNotaTeste(nota, Itens);
    TZEDuNFeDANFeRL danfe;
    QTemporaryDir pasta;
    // Every iteration saves under the same name, inside a folder that is deleted with its contents
    // on return.
    for (auto _ : state)
        TfrlDANFeRL::SalvarPDF(ModeloDANFe(TdfTipoImpressao::tiRetrato), danfe, nota, pasta.filePath(u"danfe.pdf"_s));
    state.counters["items"] = Itens;
}
BENCHMARK(PortraitDanfeOf990Items)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
