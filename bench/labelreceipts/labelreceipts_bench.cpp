// "&Gerar" of "Etiquetas pelas entradas" for one month out of 1 000 000
// receipt items (five years of receipts of ten items), and the first rows of
// the formula-label list over 1 000 000 documents (one in ten an order with
// a formula item), on the embedded database. Goal: under 0,5 s each.

#include "bench/support/benchsupport.h"
#include "labels/reports/formulalabel.h"
#include "labels/screens/receiptlabelitems.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int ReceiptItems = 1000000;
constexpr int ItemsPerReceipt = 10;
constexpr int Documents = 1000000;

// A database with the receipts and the documents, made once per run.
FirebirdConnection& database() {
    static const std::unique_ptr<FirebirdConnection> db =
        openLoadedDatabase({}, {}, [](FirebirdConnection& connection) {
            connection.executeDirect(u"insert into fornecedor (for_codigo, for_nome) values (1, 'DISTRIBUIDORA')"_s);
            connection.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= 2000) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, preco, materiaprima) "
                "values (:i, 'PRODUTO ' || lpad(:i, 5, '0'), '789' || lpad(:i, 10, '0'), mod(:i, 50) + 0.9, "
                "iif(mod(:i, 10) = 0, 'F', 'N')); i = i + 1; end end"_s);
            // Receipts spread over five years, a receipt every ~2 hours.
            connection.executeDirect(
                u"execute block as declare r integer = 1; declare i integer; begin "
                "while (r <= %1) do begin "
                "insert into compra (emp_codigo, for_codigo, com_nota, com_serie, com_data) "
                "values (1, 1, :r, '1', dateadd(minute, :r * 26, timestamp '2021-01-01 08:00:00')); "
                "i = 1; while (i <= %2) do begin "
                "insert into itenscompra (emp_codigo, for_codigo, com_nota, com_serie, pro_codigo, pro_descricao, "
                "ico_quantidade) values (1, 1, :r, '1', mod(:r * 7 + :i, 2000) + 1, "
                "'PRODUTO ' || lpad(mod(:r * 7 + :i, 2000) + 1, 5, '0'), :i); i = i + 1; end "
                "r = r + 1; end end"_s.arg(ReceiptItems / ItemsPerReceipt)
                    .arg(ItemsPerReceipt));
            // Documents of the last ten years, newest highest; every tenth an
            // order whose item is a formula, the others a quote of one product.
            connection.executeDirect(
                u"execute block as declare d integer = 1; begin "
                "while (d <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_nome, orc_data) "
                "values (1, :d, iif(mod(:d, 10) = 0, :d, 0), 'CLIENTE ' || mod(:d, 997), "
                "dateadd(minute, :d * 5, timestamp '2017-01-01 08:00:00')); "
                "insert into itensorca (emp_codigo, orc_numero, ite_item, pro_codigo, pro_descricao) "
                "values (1, :d, 1, iif(mod(:d, 10) = 0, 10, 1), 'ITEM'); "
                "d = d + 1; end end"_s.arg(Documents));
            // The indexes were made on empty tables: their statistics are brought up
            // to date, as a shop's database has them after a restore.
            const ResultSet indexes =
                connection.query(u"select trim(rdb$index_name) from rdb$indices where rdb$system_flag = 0"_s);
            for (const QVariantList& index : indexes.rows)
                connection.executeDirect(u"set statistics index "_s + index.first().toString());
        });
    return *db;
}

void GerarOneMonth(benchmark::State& state) {
    FirebirdConnection& db = database();
    size_t items = 0;
    for (auto _ : state) items = receiptLabelItems(db, {2023, 6, 1}, {2023, 6, 30}, 1).size();
    state.counters["items"] = double(items);
}

void FirstRowsOfTheFormulaList(benchmark::State& state) {
    FirebirdConnection& db = database();
    for (auto _ : state) {
        Dataset list(&db);
        list.setSql(formulaItemsSql());
        list.open();
        for (int row = 0; row < 30 && !list.eof(); ++row) list.next();
        benchmark::DoNotOptimize(list.recordCount());
    }
}

}  // namespace

BENCHMARK(GerarOneMonth)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(FirstRowsOfTheFormulaList)->Unit(benchmark::kMillisecond)->Iterations(5);
