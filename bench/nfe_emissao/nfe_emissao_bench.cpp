// The lookups of the invoice emission screen on the embedded database:
// BuscaProdutoNota by product code, by scale label and by bar code among
// 1 000 000 products, and the recipient read when the code field is left
// among 100 000 customers. Each call is timed on its own; the counters give
// the median and the 99th percentile in microseconds. Goal: p99 under 1 ms.

#include "bench/support/benchsupport.h"
#include "nfe/screens/buscaprodutonota.h"
#include "nfe/screens/cabecalhonota.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Produtos = 1000000;
constexpr int Clientes = 100000;

// The database, made once per run with its indexes built after the load.
FirebirdConnection& banco() {
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODUTOS_PRODREF"_s,
         u"IDX_PRODUTOS_ATIVO"_s, u"IDX_PRODUTOS_MATERIAPRIMA"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& conexao) {
            conexao.executeDirect(
                u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, unidade, preco) "
                "values (:i, 'PRODUTO ' || :i, '789' || lpad(:i, 10, '0'), 'UN', mod(:i, 500) + 0.99); "
                "i = i + 1; end end"_s.arg(Produtos));
            // The program's own Araraquara when its first start registered the IBGE's cities.
            conexao.execute(
                u"insert into cidade (cid_codigo, cid_nome, cid_estado, cid_ibge) select (select "
                "coalesce(max(cid_codigo), 0) + 1 from cidade), 'ARARAQUARA', 'SP', '3503208' from rdb$database "
                "where not exists (select 1 from cidade where cid_ibge = '3503208')"_s);
            const int cidade =
                conexao.value(u"select min(cid_codigo) from cidade where cid_ibge = '3503208'"_s).toInt();
            conexao.executeDirect(
                u"execute block as declare i integer = 2; begin while (i <= %1) do begin "
                "insert into cliente (cli_codigo, cli_nome, cli_endereco, cid_codigo, cli_estado, cli_cpf, cli_limite) "
                "values (:i, 'CLIENTE ' || :i, 'RUA ' || :i, %2, 'SP', '12345678909', 1000); "
                "insert into saldocli (cli_codigo, saldo) values (:i, mod(:i, 900)); "
                "i = i + 1; end end"_s.arg(Clientes)
                    .arg(cidade));
        });
    return *db;
}

template <typename Consulta>
void mede(benchmark::State& state, int primeiro, int ultimo, Consulta consulta) {
    FirebirdConnection& db = banco();
    std::mt19937 sorteio(42);
    std::uniform_int_distribution<int> escolhe(primeiro, ultimo);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const int n = escolhe(sorteio);
        QElapsedTimer relogio;
        relogio.start();
        const bool achou = consulta(db, n);
        const double decorrido = double(relogio.nsecsElapsed()) / 1e3;
        if (!achou) state.SkipWithError("not found");
        state.SetIterationTime(decorrido / 1e6);
        micros.push_back(decorrido);
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

bool produto(FirebirdConnection& db, const QString& texto) { return BuscaProdutoNota(db, texto, u"MERC"_s).encontrado; }

void PorCodigo(benchmark::State& state) {
    mede(state, 1, 99999, [](FirebirdConnection& db, int n) { return produto(db, QString::number(n)); });
}

// A price label "2" + code in 4 digits + "0" + price: the code is characters 2 to 5.
void PorEtiqueta(benchmark::State& state) {
    mede(state, 1, 9999, [](FirebirdConnection& db, int n) {
        return produto(db, u"2%1001234"_s.arg(n, 4, 10, QLatin1Char('0')) + u"5"_s);
    });
}

void PorCodigoDeBarras(benchmark::State& state) {
    mede(state, 1, Produtos,
         [](FirebirdConnection& db, int n) { return produto(db, u"789%1"_s.arg(n, 10, 10, QLatin1Char('0'))); });
}

void DestinatarioPorCodigo(benchmark::State& state) {
    mede(state, 2, Clientes, [](FirebirdConnection& db, int n) { return LeDestinatario(db, n, true).encontrado; });
}

}  // namespace

BENCHMARK(PorCodigo)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PorEtiqueta)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PorCodigoDeBarras)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(DestinatarioPorCodigo)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
