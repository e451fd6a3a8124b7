// The sales reports on the embedded database of 1 000 000 sales documents
// over ten years (each with one item, every fourth with two payment lines)
// and 250 000 receipts: a month's sales report (query1, query2, receipts)
// and a month's "Sintético". Goal: under 5 s each.

#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "sales/reports/productssoldselection.h"
#include "sales/reports/salesreportdata.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Fills one embedded database with ten years of sales and times two reports over a single month of
// it. Both benchmarks fetch the shared connection from database() before their loop, so the load,
// done on the first call, is not timed. They ask for the same month, January 2020, and so read the
// same slice of the data.
constexpr int Documents = 1000000;
// Must stay equal to the '2015-01-01' written in the load, because monthStart() counts from here.
const QDate Start(2015, 1, 1);

// The static pointer owns the connection until the process ends; callers only borrow it.
FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {}, {u"TRIG_PRODUTOS_3"_s, u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s}, [](FirebirdConnection& connection) {
            // Matching on the key overwrites a row that already exists, where a plain insert would
            // fail on a duplicate.
            connection.executeDirect(
                u"execute block as begin "
                "update or insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S') matching (cfo_codigo); "
                "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (1, 'DINHEIRO', 'S', 'S') matching (fpg_codigo); "
                "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_somarel) values (2, 'CARTAO', 'N', 'S') matching (fpg_codigo); "
                "update or insert into grupo (codigo, nome) values (1, 'GERAL') matching (codigo); end"_s);
            // Codes 1 to 5000 for both products and clients are the range that mod(i, 5000) + 1
            // yields for the documents below.
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= 5000) do begin update or insert into produtos (pro_codigo, descricao, gru_codigo, qtdatual) "
                "values (:i, 'PRODUTO ' || :i, 1, 10) matching (pro_codigo); update or insert into cliente (cli_codigo, "
                "cli_nome) values (:i, 'CLIENTE ' || :i) matching (cli_codigo); i = i + 1; end end"_s);
            // Document i is dated mod(i, 3650) days after the start, so the last date is
            // 2024-12-28. Document 4 is paid with 40 in cash and 60 by card, and the 60 also
            // becomes a receipt dated like the sale; document 5 has a single payment line of 100.
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin "
                "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
                "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_data, orc_tipo, cfo_codigo, cli_codigo, "
                "orc_nome, onf_total, orc_formapg, fun_codigo) values (1, :i, :i, :d, 'S', '5102', mod(:i, 5000) + 1, "
                "'CLIENTE', 100, 1, 1); "
                "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
                "ite_unitario, ite_total, ite_totcusto) values (1, :i, 1, mod(:i, 5000) + 1, 'PRODUTO', 1, 100, 100, 60); "
                "if (mod(i, 4) = 0) then begin "
                "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) values (1, :i, 1, 1, 40); "
                "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) values (1, :i, 2, 2, 60); "
                "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_titular, ctr_credito, ctr_pgto) "
                "values (1, :i, mod(:i, 5000) + 1, :i, '1', 60, :d); end "
                "else insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) "
                "values (1, :i, 1, 1, 100); "
                "i = i + 1; end end"_s.arg(Documents));
        });
    return *db;
}

// 2020-01-01 lies 1826 days after the start. Each of the 31 days of that month holds 274
// documents, 8494 in all, with 2192 receipts.
QDate monthStart() { return Start.addYears(5); }

void BM_SalesReportOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    SalesFilter filter;
    filter.from = monthStart();
    // Going one month on and one day back gives the month's last day, here 2020-01-31.
    filter.to = monthStart().addMonths(1).addDays(-1);
    for (auto _ : state) {
        // Built anew in each iteration, so its construction is part of the measured time.
        const SalesReportData data(db, filter);
        state.counters["query1"] = double(data.query1().rows.size());
        state.counters["receipts"] = double(data.tblreceber().rows.size());
        benchmark::DoNotOptimize(data.query2().rows.size());
    }
}
BENCHMARK(BM_SalesReportOfAMonth)->Unit(benchmark::kMillisecond);

void BM_SinteticoOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    ProductsSoldFilter filter;
    filter.from = monthStart();
    filter.to = monthStart().addMonths(1).addDays(-1);
    filter.financialOnly = true;
    // The statement is built once, outside the loop; the time covers running it and fetching its
    // rows.
    const Statement selection = productsSoldSelection(ProductsSoldKind::Sintetico, filter);
    for (auto _ : state) {
        const ResultSet rows = db.query(selection.sql, selection.params);
        state.counters["rows"] = double(rows.rows.size());
    }
}
BENCHMARK(BM_SinteticoOfAMonth)->Unit(benchmark::kMillisecond);

}  // namespace
