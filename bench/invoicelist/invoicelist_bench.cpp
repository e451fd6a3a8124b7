// The invoice list on an embedded database of 1 000 000 sales documents over
// ten years, each with an authorised NF-e: one month's list (about 8 300
// invoices) up to its first page. Goal: under 1 s.

#include "bench/support/benchsupport.h"
#include "nfe/screens/tfrmqnf.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/pagemodel.h"
#include "platform/report/reportlayout.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Loads sales documents with their NF-e rows once, then times building the invoice report for
// March 2020 and laying out its first page. The report is created anew in each iteration, so its
// construction counts in the time, while the load does not.
constexpr int Documents = 1000000;

FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db =
        openLoadedDatabase({}, {}, [](FirebirdConnection& connection) {
            // Matching on the code updates an operation code that is already there instead of
            // failing on a duplicate.
            connection.executeDirect(
                u"execute block as begin "
                "update or insert into cfo (cfo_codigo, cfo_tipo) values ('5102', 'S') matching (cfo_codigo); "
                "update or insert into cfo (cfo_codigo, cfo_tipo) values ('1202', 'D') matching (cfo_codigo); end"_s);
            // Every fifth document takes code 1202 and every fiftieth is cancelled on its own
            // date. March 2020 is offsets 1886 to 1916, with 274 documents each, 8494 in all.
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin "
                "while (i <= %1) do begin d = dateadd(mod(i, 3650) day to timestamp '2015-01-01 10:00'); "
                "insert into orcamento (emp_codigo, orc_numero, orc_data, onf_nota, cfo_codigo, orc_nome, onf_icms, "
                "onf_total, orc_datacancel) values (1, :i, :d, :i, iif(mod(:i, 5) = 0, '1202', '5102'), "
                "'CLIENTE ' || :i, 18, 100, iif(mod(:i, 50) = 0, :d, null)); "
                "insert into nfe (emp_codigo, orc_numero, nfe_protocolo) values (1, :i, '1352400000' || :i); "
                "i = i + 1; end end"_s.arg(Documents));
        });
    return *db;
}

void BM_InvoiceListFirstPageOfAMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    const InvoiceListFilter filter{1, QDate(2020, 3, 1), QDate(2020, 3, 31)};
    for (auto _ : state) {
        Tfrmqnf report(db, filter, u"EMPRESA"_s, u"COMERCIO"_s);
        state.counters["invoices"] = report.invoiceCount();
        try {
            // The callback answers false from page 2 on, which ends the layout through
            // LayoutCancelled; uncaught, that exception would leave the benchmark.
            report.pages([](int page) { return page <= 1; });
        } catch (const LayoutCancelled&) {
            // The first page is laid out.
        }
    }
}
BENCHMARK(BM_InvoiceListFirstPageOfAMonth)->Unit(benchmark::kMillisecond);

}  // namespace
