// The goods receipt on the embedded database with 1 000 000 products (each
// with a bar code and a reference, one in ten with an extra bar code):
// resolving a typed product code, bar code, extra bar code and reference,
// and committing a line (the line stored and applied to its product, its
// supplier code and stock, in one transaction). The counters give the median
// and the 99th percentile in milliseconds; the targets are 2 ms for
// resolving and 20 ms for committing.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "purchasing/productresolution.h"
#include "purchasing/receiptheader.h"
#include "purchasing/receiptitems.h"
#include "purchasing/receiptkey.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s}, {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s},
        [](FirebirdConnection& db) {
            db.executeDirect(u"insert into grupo (codigo, nome, estoque) values (1, 'GERAL', 'S')"_s);
            db.executeDirect(u"insert into fornecedor (for_codigo, for_nome) values (1, 'FORNECEDOR')"_s);
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, prprazo, "
                "custo, customedio, qtdatual, gru_codigo, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, '789' || lpad(:i, 10, '0'), 'REF' || :i, 'UN', 10, 11, 5, 5, 100, "
                "1, 'N', 'S'); "
                "if (mod(:i, 10) = 0) then "
                "insert into barras (pro_barras, pro_codigo) values ('780' || lpad(:i, 10, '0'), :i); "
                "i = i + 1; end end"_s.arg(Products));
        });
    return folder;
}

void timeRuns(benchmark::State& state, const std::function<bool(int iteration)>& run) {
    startDataModuleOnce(programFolder());
    timeEachRun(state, "not found", run);
}

int productOf(int iteration) { return 1 + (iteration * 7919) % Products; }

void resolve(benchmark::State& state, const std::function<QString(int product)>& typed, bool byReference) {
    timeRuns(state, [&](int i) {
        const int product = productOf(i);
        return resolveReceiptProduct(*dmvend->juxdados, typed(product), byReference) == product;
    });
}

void ResolveCode(benchmark::State& state) {
    // Codes of up to five characters are product codes.
    timeRuns(state, [](int i) {
        const int product = 1 + (i * 7919) % 99999;
        return resolveReceiptProduct(*dmvend->juxdados, QString::number(product), false) == product;
    });
}
void ResolveBarcode(benchmark::State& state) {
    resolve(
        state, [](int product) { return u"789%1"_s.arg(product, 10, 10, QChar(u'0')); }, false);
}
void ResolveExtraBarcode(benchmark::State& state) {
    timeRuns(state, [](int i) {
        const int product = 10 * (1 + (i * 7919) % (Products / 10));
        return resolveReceiptProduct(*dmvend->juxdados, u"780%1"_s.arg(product, 10, 10, QChar(u'0')), false) == product;
    });
}
void ResolveReference(benchmark::State& state) {
    resolve(
        state, [](int product) { return u"REF%1"_s.arg(product); }, true);
}

void CommitLine(benchmark::State& state) {
    const ReceiptKey key{1, 1, u"BENCH"_s, u"1"_s};
    timeRuns(state, [&key](int i) {
        const int product = productOf(i);
        const ReceiptLine line{{u"PRO_CODIGO"_s, product}, {u"ICO_ITEM"_s, i + 1},      {u"PRO_DESCRICAO"_s, u"ITEM"_s},
                               {u"ICO_QUANTIDADE"_s, 2},   {u"ICO_UNITARIO"_s, 6},      {u"ICO_TOTAL"_s, 12},
                               {u"ICO_CUSTO"_s, 6},        {u"CFO_CODIGO"_s, u"5102"_s}};
        return commitReceiptLine(*dmvend->juxdados, key, line, {}).isEmpty();
    });
}

}  // namespace

BENCHMARK(ResolveCode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveBarcode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveExtraBarcode)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(ResolveReference)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(CommitLine)->UseManualTime()->Iterations(500)->Unit(benchmark::kMillisecond);
