// A CNAB 400 remittance of 10 000 Bradesco titles: records built and the
// file's bytes encoded.
#include "boleto/lb/banks/banco237.h"
#include "boleto/lb/remessa.h"
#include "boleto/lb/remessaarquivo.h"

#include <benchmark/benchmark.h>

namespace {

TLBRemessa remessa(int titulos) {
    TLBTitulo t;
    t.Cedente.TipoInscricao = tiPessoaJuridica;
    t.Cedente.NumeroCPFCGC = QStringLiteral("12345678000199");
    t.Cedente.Nome = QStringLiteral("Empresa Modelo Ltda");
    t.Cedente.CodigoCedente = QStringLiteral("45678");
    t.Cedente.ContaBancaria.Banco.SetCodigo(QStringLiteral("237"));
    t.Cedente.ContaBancaria.CodigoAgencia = QStringLiteral("0123");
    t.Cedente.ContaBancaria.NumeroConta = QStringLiteral("98765");
    t.Cedente.ContaBancaria.DigitoConta = QStringLiteral("1");
    t.Sacado.NumeroCPFCGC = QStringLiteral("12345678909");
    t.Sacado.Nome = QStringLiteral("José da Silva");
    t.Sacado.Endereco.Rua = QStringLiteral("Rua das Flores");
    t.Sacado.Endereco.Numero = QStringLiteral("100");
    t.Sacado.Endereco.Cidade = QStringLiteral("São Paulo");
    t.Sacado.Endereco.Estado = QStringLiteral("SP");
    t.Sacado.Endereco.CEP = QStringLiteral("01310100");
    t.Carteira = QStringLiteral("09");
    t.DataDocumento = QDate(2026, 3, 1);
    t.DataVencimento = QDate(2026, 3, 10);
    t.ValorDocumento = 1234;
    t.Instrucoes = QStringList{QStringLiteral("Não receber após 30 dias")};
    TLBRemessa r;
    r.NumeroArquivo = 1;
    r.DataArquivo = QDate(2026, 3, 2);
    r.LayoutArquivo = laCNAB400;
    for (int i = 1; i <= titulos; ++i) {
        t.NossoNumero = QString::number(i);
        t.SeuNumero = t.NumeroDocumento = QString::number(i);
        r.Titulos.append(t);
    }
    return r;
}

void BM_RemessaCnab400(benchmark::State& state) {
    TLBRemessa r = remessa(int(state.range(0)));
    const TLBanco237 banco;
    for (auto _ : state) {
        QStringList linhas;
        banco.GerarRemessa(r, linhas);
        benchmark::DoNotOptimize(conteudoRemessa(linhas));
    }
}
BENCHMARK(BM_RemessaCnab400)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
