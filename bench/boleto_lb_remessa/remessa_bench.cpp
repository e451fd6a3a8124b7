// A CNAB 400 remittance of 10 000 Bradesco titles: records built and the
// file's bytes encoded.
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessaarquivo.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Fills one title with the data common to all, then appends it `titulos` times, changing just its
// numbers. Names and instructions carry accents, so the encoding has more than plain ASCII to
// handle.
TLBRemessa remessa(int titulos) {
    TLBTitulo t;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = u"12345678000199"_s;
    t.Cedente.Nome = u"Empresa Modelo Ltda"_s;
    t.Cedente.CodigoCedente = u"45678"_s;
    t.Cedente.ContaBancaria.Banco.SetCodigo(u"237"_s);
    t.Cedente.ContaBancaria.CodigoAgencia = u"0123"_s;
    t.Cedente.ContaBancaria.NumeroConta = u"98765"_s;
    t.Cedente.ContaBancaria.DigitoConta = u"1"_s;
    t.Sacado.NumeroCPFCGC = u"12345678909"_s;
    t.Sacado.Nome = u"José da Silva"_s;
    t.Sacado.Endereco.Rua = u"Rua das Flores"_s;
    t.Sacado.Endereco.Numero = u"100"_s;
    t.Sacado.Endereco.Cidade = u"São Paulo"_s;
    t.Sacado.Endereco.Estado = u"SP"_s;
    t.Sacado.Endereco.CEP = u"01310100"_s;
    t.Carteira = u"09"_s;
    t.DataDocumento = QDate(2026, 3, 1);
    t.DataVencimento = QDate(2026, 3, 10);
    t.ValorDocumento = 1234;
    t.Instrucoes = QStringList{u"Não receber após 30 dias"_s};
    TLBRemessa r;
    r.NumeroArquivo = 1;
    r.DataArquivo = QDate(2026, 3, 2);
    r.LayoutArquivo = laCNAB400;
    // Counts from 1 up to and including `titulos`, so no two titles share a number.
    for (int i = 1; i <= titulos; ++i) {
        t.NossoNumero = QString::number(i);
        t.SeuNumero = t.NumeroDocumento = QString::number(i);
        r.Titulos.append(t);
    }
    return r;
}

void BM_RemessaCnab400(benchmark::State& state) {
    // The size comes from Arg(10000) below; the titles are built outside the timed loop.
    TLBRemessa r = remessa(int(state.range(0)));
    const TLBanco237 banco;
    for (auto _ : state) {
        // A new list for each iteration, so none starts with the lines of the one before and the
        // file keeps the same size.
        QStringList linhas;
        banco.GerarRemessa(r, linhas);
        // Encodes the lines inside the timing; DoNotOptimize keeps the compiler from dropping the
        // unused result.
        benchmark::DoNotOptimize(conteudoRemessa(linhas));
    }
}
BENCHMARK(BM_RemessaCnab400)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
