// The pharmacy document browser on a database with 1 000 000 sales
// documents over four years: its opening list up to the first packet of rows
// the grid shows, and the selection by order number. Each call is timed on
// its own; the counters give the median and the 99th percentile (goal: under
// 100 ms at p99).

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "sales/counter/pharmacydocuments.h"
#include "sales/orders/conditionalsales.h"

#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Documents = 1000000;

Tdmvend& dataModule() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_ORCAMENTO_DATA_DESC"_s, u"IDX_ORCAMENTO_PEDIDO"_s, u"ORC_DATA"_s, u"IDX_ORCAMENTO_CLI"_s}, {},
        [](FirebirdConnection& db) {
            // Every third document a quote, the others orders; one in ten paid by a conditional form.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_tipo, orc_formapg, "
                "orc_pedido, onf_nota, orc_nome, onf_total) values (1, :i, mod(:i, 20000) + 2, "
                "dateadd(-mod(:i, 1500) day to current_date), 'O', iif(mod(:i, 10) = 0, 2, 1), "
                "iif(mod(:i, 3) = 0, 0, :i), 0, 'CLIENTE ' || :i, 10); "
                "i = i + 1; end end"_s.arg(Documents));
        });
    startDataModuleOnce(folder);
    return *dmvend;
}

// What showing the browser reads: the list opened, its first packet of rows.
void BrowserFirstRows(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    Dataset list(dm.juxdados.get());
    list.setFetchSize(50);
    list.setSql(pharmacyOpeningListSql());
    timeEachRun(state, "no documents listed", [&](int) {
        list.close();
        list.open();
        list.first();
        return !list.isEmpty();
    });
}

// "&Confirma" with "Pedido" filled: the documents of that order number.
void SelectionByOrder(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    Dataset list(dm.juxdados.get());
    list.setFetchSize(50);
    timeEachRun(state, "order not found", [&](int) {
        int pedido = QRandomGenerator::global()->bounded(1, Documents);
        if (pedido % 3 == 0) ++pedido;
        ConditionalSelection selection;
        selection.pedido = QString::number(pedido);
        const SelectionStep step = selectionFor(selection, pharmacyDocumentList());
        list.close();
        list.setSql(step.sql);
        for (auto it = step.params.cbegin(); it != step.params.cend(); ++it) list.setParam(it.key(), it.value());
        list.open();
        return list.recordCount() == 1;
    });
}

}  // namespace

BENCHMARK(BrowserFirstRows)->UseManualTime()->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(SelectionByOrder)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);
