// The purchase suggestion and the purchase order's product lookup on the
// embedded database with 1 000 000 products and 1 000 000 confirmed sales
// documents of one line each, spread over a year: the suggestion for 30 days
// of them, target under 10 s; the order screen's lookup of a code or a bar
// code, target under 2 ms at the 99th percentile. The counters give the
// median and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "platform/db/firebirdconnection.h"
#include "purchasing/productresolution.h"
#include "purchasing/purchasesuggestion.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int Documents = 1000000;

QString programFolder() {
    static const QString folder = loadedProgramFolder(
        {u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"ORC_DATA"_s, u"IDX_ORCAMENTO_MOVIMENTO"_s,
         u"IDX_ORCAMENTO_BAIXADO"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s}, [](FirebirdConnection& db) {
            db.executeDirect(u"insert into grupo (codigo, nome, estoque) values (1, 'GERAL', 'S')"_s);
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, marca, unidade, preco, "
                "custo, ultcusto, qtdatual, gru_codigo, ativo, materiaprima) "
                "values (:i, 'PRODUTO ' || :i, '789' || lpad(:i, 10, '0'), 'REF' || :i, 'MARCA' || mod(:i, 20), "
                "'UN', 10, 5, 5, 3, 1, 'N', 'S'); "
                "i = i + 1; end end"_s.arg(Products));
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into orcamento (emp_codigo, orc_numero, orc_data, orc_tipo, orc_pedido) "
                "values (1, :i, dateadd(mod(:i, 365) day to date '2026-01-01'), 'O', 1); "
                "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade) "
                "values (1, :i, 1 + mod(:i * 7919, %2), 1, 2); "
                "i = i + 1; end end"_s.arg(Documents)
                    .arg(Products));
        });
    return folder;
}

void Suggestion30Days(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    SuggestionCriteria criteria;
    criteria.first = QDate(2026, 3, 1);
    criteria.last = QDate(2026, 3, 31);
    criteria.coverage = 30;
    for (int i = 0; i < 20; ++i) criteria.brands << u"MARCA%1"_s.arg(i);
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const QList<SuggestionLine> lines = purchaseSuggestion(*dmvend->juxdados, criteria);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
        if (lines.isEmpty()) state.SkipWithError("no line");
    }
    reportPercentiles(state, millis);
}

void OrderProductLookup(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    QRandomGenerator random(42);
    std::vector<double> millis;
    for (auto _ : state) {
        const int code = 1 + int(random.bounded(Products));
        // Half typed as codes (up to 5 digits), half scanned as bar codes.
        const QString typed = code < 100000 && random.bounded(2) == 0
                                  ? QString::number(code)
                                  : u"789"_s + u"%1"_s.arg(code, 10, 10, QChar(u'0'));
        QElapsedTimer clock;
        clock.start();
        const std::optional<int> found = resolveReceiptProduct(*dmvend->juxdados, typed, false, ExtraBarcodes::Ignored);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
        if (found != code) state.SkipWithError("wrong product");
    }
    reportPercentiles(state, millis);
}

}  // namespace

BENCHMARK(Suggestion30Days)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(OrderProductLookup)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);
