// The stock inventory (stock valued at cost and sale price, by group) and the
// retroactive inventory on 1 000 000 products, 1 000 000 sales documents and
// 200 000 receipts over a year, on the embedded database. Both read the
// products a batch at a time and hand each finished page on (here turned into
// the printer's bytes and dropped), so the memory they add stays small
// whatever the register's size: the counters give the seconds of one run,
// its pages, and the growth of the process's peak resident memory during it,
// in MiB.

#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "purchasing/retroactiveinventory.h"
#include "purchasing/stockinventory.h"
#include "purchasing/textpagewriter.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000, Documents = 1000000, Receipts = 200000;

FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {u"PRONOME"_s, u"IDX_PRODUTOS_PRODREF"_s, u"IDX_LOGPROD_1"_s, u"IDX_LOGPROD_DATA"_s, u"IDX_ITENSORCA_PRODUTO"_s,
         u"ORC_DATA"_s, u"IDX_ORCAMENTO_MOVIMENTO"_s, u"IDX_ORCAMENTO_BAIXADO"_s, u"IDX_ITENSCOMPRA_PRODUTO"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& connection) {
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin while (i <= 50) do begin "
                "insert into grupo (codigo, nome, estoque) values (:i, 'GRUPO ' || lpad(:i, 2, '0'), 'S'); "
                "i = i + 1; end end"_s);
            // Every tenth product starts a set of ten similar ones; a tenth of
            // the stocks are 0 or below. Each existed before the inventory date.
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, gru_codigo, qtdatual, custo, preco, pro_prodref, ativo, "
                "referencia, marca) values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), mod(:i, 50) + 1, mod(:i, 200) - 19, "
                "mod(:i, 90) + 0.75, mod(:i, 90) + 1.99, :i - mod(:i, 10), 'N', 'R' || :i, 'MARCA ' || mod(:i, 30)); "
                "insert into logprod (data, pro_codigo) values ('2025-01-02', :i); "
                "i = i + 1; end end"_s.arg(Products));
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin while (i <= %1) do begin "
                "d = dateadd(mod(:i, 365) day to timestamp '2025-07-01 10:00'); "
                "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_data, orc_tipo) "
                "values (1, :i, :i, :d, 'P'); "
                "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, ite_quantidade, ite_totcusto) "
                "values (1, :i, 1, mod(:i * 7, %2) + 1, 2, 3); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Products));
            connection.executeDirect(
                u"execute block as declare i integer = 1; declare d timestamp; begin while (i <= %1) do begin "
                "d = dateadd(mod(:i, 365) day to timestamp '2025-07-01 09:00'); "
                "insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) values (1, 1, :i, '1', :d); "
                "insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
                "ico_quantidade, ico_applied, ico_dtaplicado) values (1, 1, :i, '1', mod(:i * 13, %2) + 1, 1, 5, 5, "
                ":d); "
                "i = i + 1; end end"_s.arg(Receipts)
                    .arg(Products));
        });
    return *db;
}

// Runs one report a page at a time, each page turned into printer bytes.
void streamPages(benchmark::State& state, const TextReportSettings& settings,
                 const std::function<void(TextPageWriter&)>& print) {
    FirebirdConnection& db = database();
    benchmark::DoNotOptimize(&db);
    restartPeakResident();
    const long before = peakResidentKib();
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        pages = 0;
        bytes = 0;
        PageAtATimeWriter out(settings, [&](const TextReport& page) {
            ++pages;
            bytes += page.printerBytes().size();
        });
        print(out);
        out.finish();
    }
    state.counters["pages"] = pages;
    state.counters["printer_MiB"] = double(bytes) / (1024 * 1024);
    state.counters["peak_growth_MiB"] = double(peakResidentKib() - before) / 1024;
}

void BM_StockInventory(benchmark::State& state) {
    InventoryHeading heading;
    heading.company = u"EMPRESA"_s;
    heading.printedAt = QDateTime(QDate(2026, 6, 30), QTime(18, 0));
    streamPages(state, inventoryReportSettings(InventoryKind::Valuation), [&heading](TextPageWriter& out) {
        printInventory(out, database(), InventoryKind::Valuation, {}, heading);
    });
}
BENCHMARK(BM_StockInventory)->Unit(benchmark::kSecond)->Iterations(1);

void BM_RetroactiveInventory(benchmark::State& state) {
    // Half a year back: half the movements are taken back.
    const RetroactiveRequest request{QDate(2026, 1, 1), std::nullopt, QDate(2026, 6, 30), u"EMPRESA"_s};
    streamPages(state, retroactiveReportSettings(),
                [&request](TextPageWriter& out) { printRetroactiveInventory(out, database(), request); });
}
BENCHMARK(BM_RetroactiveInventory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
