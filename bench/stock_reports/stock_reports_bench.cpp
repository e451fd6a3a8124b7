// The movement extract (the stock movement rule's) on a large database: a year's extract of one product
// (its 1 000 receipt items, 1 000 sales, monthly counts and daily balances)
// among 1 000 000 products and 1 000 000 sales documents, selected and laid
// out on its pages, timed per run (target: under 1 s).

#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"
#include "purchasing/movementextract.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Sales other than each 1000th take mod(i * 7919, Products) + 1, which spreads them over the
// products without adding a row to the busy one: the remainder is 0 only at i = 1000000, itself a
// multiple of 1000.
constexpr int Products = 1000000;
constexpr int Documents = 1000000;
// One receipt in ten goes to the busy product, so 10000 give its 1000 receipt items.
constexpr int Receipts = 10000;
constexpr int Busy = 1;  // the product of every 1000th sale and every 10th receipt

FirebirdConnection& database() {
    // The load runs at the first call and later calls share the connection. The list of temporary
    // folders is constructed while this static is being initialised, so at exit the connection is
    // destroyed before the folder that holds its database.
    static const std::unique_ptr<FirebirdConnection> db = openLoadedDatabase(
        {u"IDX_ITENSORCA_PRODUTO"_s, u"ORC_DATA"_s, u"IDX_ORCAMENTO_MOVIMENTO"_s, u"IDX_ORCAMENTO_BAIXADO"_s,
         u"IDX_COMPRA_DATA"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s}, [](FirebirdConnection& db) {
            // Works whether or not the code 5102 is already there; the sales below carry it.
            db.executeDirect(
                u"update or insert into cfo (cfo_codigo, cfo_descricao) values ('5102', 'VENDA') matching (cfo_codigo)"_s);
            db.executeDirect(u"insert into fornecedor (for_codigo, for_nome) values (7, 'DISTRIBUIDORA')"_s);
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, unidade, preco, custo, qtdatual, ativo) "
                "values (:i, 'PRODUTO ' || :i, 'UN', 10, 5, 100, 'N'); i = i + 1; end end"_s.arg(Products));
            // Dates run from 1 January (remainder 0) to 31 December 2026 (remainder 364). Sale
            // 1000, a busy one, has remainder 270 and falls on 28 September.
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, cfo_codigo, cli_codigo, "
                "onf_nota, orc_pedido) values (1, :i, dateadd(mod(:i, 365) day to date '2026-01-01'), 'O', '5102', "
                "1, :i, :i); "
                "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario) "
                "values (1, :i, iif(mod(:i, 1000) = 0, %3, mod(:i * 7919, %2) + 1), 1, 1, 10); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Products)
                    .arg(Busy));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) values "
                "(1, 7, :i, '1', dateadd(mod(:i, 365) day to date '2026-01-01')); "
                "insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, ico_item, "
                "ico_quantidade, ico_unitario, ico_applied) values (1, 7, :i, '1', iif(mod(:i, 10) = 0, %3, "
                "mod(:i, %2) + 1), 1, 2, 5, 2); i = i + 1; end end"_s.arg(Receipts)
                    .arg(Products)
                    .arg(Busy));
            // Balances start the day before the extract's first day: d = 0 is 31 December 2025
            // with 100, d = 364 is 30 December 2026 with 464. Counts fall at d = 15, 45 and so on
            // to 345, twelve in all, from 16 January to 12 December.
            db.executeDirect(
                u"execute block as declare d integer = 0; begin "
                "while (d < 365) do begin "
                "insert into saldo_estoque (data, produto, saldoa) values "
                "(dateadd(:d day to date '2025-12-31'), %1, 100 + :d); "
                "if (mod(:d, 30) = 15) then insert into inventario (data, produto, contados, anterior, justif) "
                "values (dateadd(:d day to date '2026-01-01'), %1, 50, 0, 'CONTAGEM'); "
                "d = d + 1; end end"_s.arg(Busy));
        });
    return *db;
}

void YearExtractOfOneProduct(benchmark::State& state) {
    // Fetched before the timed loop, so that the load stays out of the first run.
    FirebirdConnection& db = database();
    timeEachRun(state, "no movement", [&](int) {
        const QDate from(2026, 1, 1), to(2026, 12, 31);
        TextReport report = extractReport();
        printExtract(report, db, Busy, {u"EMPRESA"_s, u"PRODUTO 1"_s, from, to, to});
        state.counters["pages"] = report.pageCount();
        // A year's extract fills more than 30 pages; a shorter one fails the bench instead of
        // passing as a fast run.
        return report.pageCount() > 30;
    });
}

}  // namespace

// Manual time is required because timeEachRun reports each run itself. With 20 runs the 99th
// percentile is the slowest one.
BENCHMARK(YearExtractOfOneProduct)->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
