// The service desk on the embedded database with 100 000 orders (two items
// each): the search's first list and the desk's list of open orders, each
// opened until its first rows are there (the rest comes as the grid
// scrolls), and showing one order (its document removed, the order and its
// items read). The counters give the median and the 99th percentile in
// milliseconds; the targets are 100 ms for the lists and 50 ms for showing.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "service/orderheader.h"
#include "service/ordersearch.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Orders = 100000;

QString programFolder() {
    static const QString folder = loadedProgramFolder({}, {}, [](FirebirdConnection& db) {
        db.executeDirect(u"insert into produtos (pro_codigo, descricao, preco, qtdatual) values (1, 'PECA', 10, 0)"_s);
        // One order in ten is still open; the others are closed.
        db.executeDirect(
            u"execute block as declare i integer = 1; begin "
            "while (i <= %1) do begin "
            "insert into ordemserv (ord_numero, emp_codigo, cli_codigo, ord_cliente, ord_data, ord_previsao, "
            "ord_horaprev, ord_status, ord_entregue, ord_nserie, ord_total, ord_desconto) "
            "values (:i, 1, 1, 'CLIENTE ' || :i, dateadd(-mod(:i, 900) day to current_date), "
            "dateadd(-mod(:i, 900) day to current_date), '10:00', iif(mod(:i, 10) = 0, '1', '5'), "
            "iif(mod(:i, 10) = 0, null, current_date), 'SERIE' || :i, 20, 0); "
            "insert into itos (ord_numero, pro_codigo, ite_nitem, pro_descricao, ite_quantidade, ite_unitario, "
            "ite_total) values (:i, 1, 1, 'PECA', 1, 10, 10); "
            "insert into itos (ord_numero, pro_codigo, ite_nitem, pro_descricao, ite_quantidade, ite_unitario, "
            "ite_total) values (:i, 1, 2, 'PECA', 1, 10, 10); "
            "i = i + 1; end end"_s.arg(Orders));
    });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

void SearchFirstRows(benchmark::State& state) {
    dataModule();
    Dataset list(dmvend->juxdados.get());
    timeEachRun(state, "nothing listed", [&list](int) {
        const SelectQuery query = orderSearchQuery();
        list.close();
        list.setSql(query.sql);
        list.open();
        return list.recordCount() >= 20;
    });
}

void OpenOrdersFirstRows(benchmark::State& state) {
    dataModule();
    Dataset list(dmvend->juxdados.get());
    list.setSql(openOrdersSql());
    timeEachRun(state, "nothing listed", [&list](int) {
        list.close();
        list.open();
        return list.recordCount() >= 20;
    });
}

void ShowingAnOrder(benchmark::State& state) {
    dataModule();
    timeEachRun(state, "nothing listed", [](int i) {
        const int order = 1 + (i * 7919) % Orders;
        if (!orderStored(*dmvend->juxdados, order)) return false;
        Dataset& os = *dmvend->tblos;
        os.reopen({{u"ordem"_s, order}});
        Dataset& items = *dmvend->tblitos;
        items.reopen({{u"ordem"_s, order}});
        return !os.isEmpty() && items.recordCount() == 2;
    });
}

}  // namespace

BENCHMARK(SearchFirstRows)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenOrdersFirstRows)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);
BENCHMARK(ShowingAnOrder)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
