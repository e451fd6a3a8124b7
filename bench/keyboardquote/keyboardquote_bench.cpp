// The keyboard quote screen on 1 000 000 products: LocalizaProduto by product
// code, by bar code and by an extra bar code (BARRAS), and the post of one
// item with the header totals on a document of 300 items. Each call is timed
// on its own; the counters give the median and the 99th percentile in
// milliseconds.

#include "bench/support/benchsupport.h"
#include "app/datamodule.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "sales/orders/balcao1document.h"

#include <QDate>
#include <benchmark/benchmark.h>

#include <functional>
#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int ExtraBarCodes = 100000;
constexpr int DocumentItems = 300;
constexpr int Document = 1;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODUTOS_PRODREF"_s,
         u"IDX_PRODUTOS_ATIVO"_s, u"IDX_PRODUTOS_MATERIAPRIMA"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, unidade, preco, qtdatual, custo) "
                "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'UN', "
                "mod(:i, 500) + 0.99, mod(:i, 90), 1); "
                "i = i + 1; end end"_s.arg(Products));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into barras (pro_barras, pro_codigo) values ('780' || lpad(:i, 10, '0'), :i); "
                "i = i + 1; end end"_s.arg(ExtraBarCodes));
            db.executeDirect(
                u"insert into orcamento (emp_codigo, orc_numero, orc_pedido, orc_tipo, cfo_codigo, orc_data) "
                "values (1, %1, 0, 'O', '5102', current_date)"_s.arg(Document));
            db.executeDirect(
                u"execute block as declare i integer = 2; begin "
                "while (i <= %1) do begin "
                "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
                "ite_total, ite_baseicms, ite_icms) values (1, %2, :i, :i, 1, 10, 10, 10, 1.8); "
                "i = i + 1; end end"_s.arg(DocumentItems)
                    .arg(Document));
        });
    return folder;
}

Tdmvend& dataModule() {
    startDataModuleOnce(programFolder());
    return *dmvend;
}

// Times each call of `step`; a false answer is an error of the bench.
void timeEach(benchmark::State& state, const std::function<bool(std::mt19937&)>& step) {
    std::mt19937 random(42);
    timeEachRun(state, "nothing found", [&](int) { return step(random); });
}

void lookUp(benchmark::State& state, int last, const std::function<QString(int)>& code) {
    Tdmvend& dm = dataModule();
    std::uniform_int_distribution<int> pick(1, last);
    timeEach(state, [&](std::mt19937& random) {
        return localizaBalcao1(*dm.tblproduto, code(pick(random)), u"N"_s, false) == Balcao1Lookup::Found;
    });
}

void LocalizaProdutoByCode(benchmark::State& state) {
    lookUp(state, 999999, [](int n) { return QString::number(n); });
}

void LocalizaProdutoByBarCode(benchmark::State& state) {
    lookUp(state, Products, [](int n) { return u"789%1"_s.arg(n, 10, 10, QLatin1Char('0')); });
}

void LocalizaProdutoByExtraBarCode(benchmark::State& state) {
    lookUp(state, ExtraBarCodes, [](int n) { return u"780%1"_s.arg(n, 10, 10, QLatin1Char('0')); });
}

// One more item on the 300-item document and the header totals after it.
void ItemPostWithHeaderTotals(benchmark::State& state) {
    Tdmvend& dm = dataModule();
    Connection& db = *dm.juxdados;
    const int item = DocumentItems + 1;
    timeEach(state, [&](std::mt19937&) {
        db.execute(
            u"update or insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
            "ite_unitario, ite_total, ite_baseicms, ite_icms) values (1, :orca, :pro, :item, 1, 10, 10, 10, 1.8) "
            "matching (emp_codigo, orc_numero, ite_item)"_s,
            {{u"orca"_s, Document}, {u"pro"_s, item}, {u"item"_s, item}});
        // The next post replaces this item: the document stays at 300 items.
        const HeaderTotals totals = writeItemTotals(db, 1, Document, {u"N"_s, u"3"_s, u"S"_s});
        return !totals.total.isZero();
    });
}

}  // namespace

BENCHMARK(LocalizaProdutoByCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalizaProdutoByBarCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(LocalizaProdutoByExtraBarCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ItemPostWithHeaderTotals)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
