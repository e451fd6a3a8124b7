// The commission report on the embedded database of 1 000 000 sales
// documents over ten years (two items each, the second sold by another of
// twenty salespeople) and a receivable paid on each: a month on the sales
// basis and on the received basis, selection, figures and A4 pages. Goal:
// under 5 s each.

#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "sales/reports/commission.h"
#include "sales/reports/commissionselection.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Documents = 1000000;

// Loads the database on the first call and hands the same connection to later ones. Both
// benchmarks call it before their timing loop, so whichever runs first carries the load without it
// entering the figures.
FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {}, {u"TRIG_PRODUTOS_3"_s, u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s}, [](FirebirdConnection& connection) {
            // `update or insert ... matching` overwrites a row that already has the key, so a row
            // present beforehand causes no duplicate. `i` goes back to 1 before the salespeople
            // because the product loop leaves it at 5001. Products 1, 2 and 3 get a comissao of 1,
            // 2 and 0.
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "update or insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S') matching (cfo_codigo); "
                "update or insert into formapg (fpg_codigo, fpg_descricao, fpg_credito) values (1, 'DINHEIRO', 'S') "
                "matching (fpg_codigo); "
                "update or insert into grupo (codigo, nome, proprio) values (1, 'GERAL', 'S') matching (codigo); "
                "while (i <= 5000) do begin update or insert into produtos (pro_codigo, descricao, gru_codigo, comissao) "
                "values (:i, 'PRODUTO ' || :i, 1, mod(:i, 3)) matching (pro_codigo); i = i + 1; end "
                "i = 1; while (i <= 20) do begin update or insert into funcionario (emp_codigo, fun_codigo, fun_nome, "
                "fun_comissao) values (1, :i, 'VENDEDOR ' || :i, 5) matching (emp_codigo, fun_codigo); i = i + 1; end "
                "end"_s);
            // Dates cycle through 3650 days from 2015-01-01, so January 2020 (offsets 1826 to
            // 1856) gets 274 documents a day, 8494 in all. Items of 100 and 60 less the discount
            // of 10 make the 150 in orcapg. The two salespeople are three places apart in a circle
            // of twenty and never coincide: document 1 has 2 and 5, document 18 has 19 and 2.
            // Receivables paid in January belong to documents of 17 December to 16 January.
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin "
                "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01'); "
                "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_data, orc_tipo, cfo_codigo, cli_codigo, "
                "orc_nome, onf_total, orc_desconto, orc_formapg, fun_codigo) values (1, :i, :i, :d, 'S', '5102', 1, "
                "'CLIENTE', 150, 10, 1, mod(:i, 20) + 1); "
                "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
                "ite_unitario, ite_total, ite_totcusto, fun_codigo) values (1, :i, 1, mod(:i, 5000) + 1, 'PRODUTO', 1, "
                "100, 100, 60, mod(:i, 20) + 1); "
                "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao, ite_quantidade, "
                "ite_unitario, ite_total, ite_totcusto, fun_codigo) values (1, :i, 2, mod(:i + 7, 5000) + 1, 'PRODUTO', "
                "2, 30, 60, 30, mod(:i + 3, 20) + 1); "
                "insert into orcapg (emp_codigo, orc_numero, fpg_codigo, opg_ordem, opg_real) values (1, :i, 1, 1, 150); "
                "insert into receber (emp_codigo, ctr_lcto, cli_codigo, orc_numero, ctr_credito, ctr_pgto) "
                "values (1, :i, 1, :i, 75, dateadd(15 day to :d)); "
                "i = i + 1; end end"_s.arg(Documents));
        });
    return *db;
}

const QDate MonthStart(2020, 1, 1);

// The last day is the day before the next month starts, here 31 January 2020, which works for
// months of any length. `today` is fixed too, so the input is the same whatever day the bench
// runs.
CommissionHeading heading() {
    return {.company = u"LOJA"_s,
            .from = MonthStart,
            .to = MonthStart.addMonths(1).addDays(-1),
            .today = MonthStart,
            .withCost = true};
}

void BM_CommissionSalesBasisOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    const CommissionHeading h = heading();
    const Statement selection = salesSummarySelection({.from = h.from, .to = h.to, .itemSalesperson = true});
    for (auto _ : state) {
        // Query, summary and pages are all inside the timed loop. The report is made anew each
        // time, so pages do not pile up across iterations.
        const ResultSet rows = db.query(selection.sql, selection.params);
        TextReport report = commissionTextReport();
        printSalesBasis(report, h, salesBasisSummary(rows));
        // Assigned, not added: the row count of one query, not a total over the iterations.
        state.counters["rows"] = double(rows.rows.size());
    }
}
BENCHMARK(BM_CommissionSalesBasisOfAMonth)->Unit(benchmark::kMillisecond);

void BM_CommissionReceivedBasisOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    const CommissionHeading h = heading();
    // The dates come from the heading, so the period selected and the one handed to the printing
    // agree.
    const Statement selection = receivedSelection(h.from, h.to);
    for (auto _ : state) {
        const ResultSet rows = db.query(selection.sql, selection.params);
        TextReport report = commissionTextReport();
        printReceivedBasis(report, h, receivedBasisSummary(rows));
        state.counters["rows"] = double(rows.rows.size());
    }
}
BENCHMARK(BM_CommissionReceivedBasisOfAMonth)->Unit(benchmark::kMillisecond);

}  // namespace
