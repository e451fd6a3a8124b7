// Bar code and digitable line for 100 000 titles spread over the banks.
#include "boleto/lb/titulo.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Fills the titles by index alone, so every run measures the same batch. The twelve banks take
// turns: title 0 and title 12 both go to "000".
std::vector<TLBTitulo> titles(int count) {
    static const char16_t* const banks[] = {u"000", u"001", u"033", u"104", u"237", u"275",
                                            u"341", u"356", u"399", u"409", u"748", u"756"};
    std::vector<TLBTitulo> result(count);
    for (int i = 0; i < count; ++i) {
        TLBTitulo& t = result[i];
        t.Cedente.ContaBancaria.Banco.SetCodigo(QString::fromUtf16(banks[i % 12]));
        t.Cedente.ContaBancaria.CodigoAgencia = u"1234"_s;
        t.Cedente.ContaBancaria.DigitoAgencia = u"5"_s;
        t.Cedente.ContaBancaria.NumeroConta = u"12345"_s;
        t.Cedente.ContaBancaria.DigitoConta = u"6"_s;
        t.Cedente.CodigoCedente = u"123456"_s;
        t.Cedente.DigitoCodigoCedente = u"7"_s;
        t.Carteira = u"109"_s;
        // Stays at five digits, from 10000 to 99999, and starts again at title 90000.
        t.NossoNumero = QString::number(10000 + i % 90000);
        // Due dates run from 2026-01-01 to 2027-12-01, then repeat.
        t.DataVencimento = QDate(2026, 1, 1).addDays(i % 700);
        t.DataProcessamento = QDate(2025, 12, 1);
        t.ValorDocumento = Currency::fromUnits(1000000 + 137LL * i);
    }
    return result;
}

void CodigoBarraELinhaDigitavel(benchmark::State& state) {
    // Built before the timed loop, so only the bar codes and lines are measured.
    const std::vector<TLBTitulo> batch = titles(100000);
    for (auto _ : state) {
        for (const TLBTitulo& t : batch) {
            const TRLCobCodBar codigo = t.CodigoBarra();
            benchmark::DoNotOptimize(codigo.LinhaDigitavel());
        }
    }
    // The batch size is multiplied by the iterations and divided by the time: 100 000 titles in 50
    // ms show as 2 000 000 titles/s.
    state.counters["titles/s"] =
        benchmark::Counter(double(batch.size()), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(CodigoBarraELinhaDigitavel)->Unit(benchmark::kMillisecond);

}  // namespace
