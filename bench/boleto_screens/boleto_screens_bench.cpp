// The boleto screens' listings on the embedded database: a month's work
// list of one company out of 1 000 000 receivables, a month of boletos sent
// out of 1 000 000 boletos, and the write-offs due that the issue screen
// names on opening. Goal: under 0,5 s each.

#include "bench/support/benchsupport.h"
#include "boleto/screens/boletossent.h"
#include "boleto/screens/boletowriteoffs.h"
#include "boleto/screens/worklist.h"
#include "platform/db/firebirdconnection.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Rows = 1000000;
// Receivables and boletos spread over ten years from 2015, four companies.
const QDate Start(2015, 1, 1);

// Loads the database on the first call and keeps it for the three benchmarks. Each one calls this
// before its timed loop, so the load is not part of the figures.
FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db =
        openLoadedDatabase({}, {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s}, [](FirebirdConnection& connection) {
            // The loop runs inside the engine, one statement instead of 2000. Customers get the
            // codes 2 to 2001, the range that mod(:i, 2000) + 2 yields below.
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= 2000) do begin "
                "insert into cliente (cli_codigo, cli_nome) values (:i + 1, 'CLIENTE ' || :i); i = i + 1; end end"_s);
            // Each row's dates are all the same day, one of 3650 from 2015-01-01, about 274
            // receivables and 274 boletos a day. bol_baixa is set on every 10 000th boleto, 100 in
            // all, and null on the rest.
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin "
                "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
                "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_debito, ctr_desconto, ctr_data, ctr_vencto, "
                "ctr_enviar) values (mod(:i, 4) + 1, :i, mod(:i, 2000) + 2, 100, 0, :d, :d, 'T'); "
                "insert into boleto (id_boleto, bol_boleto, bol_codigo, bol_valor, bo_data, bol_vencto, emp_codigo, "
                "bol_inicio, bol_baixa) values (:i, :i, mod(:i, 2000) + 2, 100, :d, :d, mod(:i, 4) + 1, :d, "
                "iif(mod(:i, 10000) = 0, :d, null)); "
                "i = i + 1; end end"_s.arg(Rows));
        });
    return *db;
}

void BM_WorkListOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    const QDate from = Start.addYears(5);
    for (auto _ : state) {
        // From 2020-01-01 to 2020-01-31: a month on, less one day, gives the last day whatever the
        // month's length. Company 1 holds the multiples of 4, which fall on every other day, so
        // 2192 receivables of that month are its own.
        const QList<WorkListRow> rows = loadWorkList(db, {1, from, from.addMonths(1).addDays(-1), false, {}});
        qsizetype count = rows.size();
        benchmark::DoNotOptimize(count);
        // Shows the size of the listing beside its time, so a fast result over too few rows can be
        // noticed.
        state.counters["rows"] = double(count);
    }
}
BENCHMARK(BM_WorkListOfAMonth)->Unit(benchmark::kMillisecond);

void BM_BoletosSentInAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    const QDate from = Start.addYears(5);
    for (auto _ : state) {
        // Takes no company, unlike the work list: 31 days of 274 boletos, 8494 loaded for January
        // 2020.
        const QList<StoredBoleto> rows = boletosSent(db, from, from.addMonths(1).addDays(-1));
        qsizetype count = rows.size();
        benchmark::DoNotOptimize(count);
        state.counters["rows"] = double(count);
    }
}
BENCHMARK(BM_BoletosSentInAMonth)->Unit(benchmark::kMillisecond);

void BM_WriteOffsDue(benchmark::State& state) {
    FirebirdConnection& db = database();
    for (auto _ : state) {
        // Has no period to narrow it, so the boletos of all ten years are candidates.
        const QList<StoredBoleto> due = pendingWriteOffs(db);
        qsizetype count = due.size();
        benchmark::DoNotOptimize(count);
        state.counters["rows"] = double(count);
    }
}
BENCHMARK(BM_WriteOffsDue)->Unit(benchmark::kMillisecond);

}  // namespace
