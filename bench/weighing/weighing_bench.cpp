// The weighing counter on the embedded database with 1 000 000 products and
// 100 000 extra bar codes: BuscaItem by product code, by bar code, by extra
// bar code and by scale label; and posting a scale-label item, totals
// refreshed, on the screen itself with a document of 300 items. Each call is
// timed on its own; the counters give the median and the 99th percentile in
// microseconds.

#include "app/datamodule.h"
#include "app/globals.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"
#include "sales/counter/buscaitem.h"
#include "sales/counter/frmbalcao8.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int ExtraBarCodes = 100000;
constexpr int DocumentItems = 300;

QString programFolder() {
    const QStringList indexes = {u"PRONOME"_s,
                                 u"IDX_PRODUTOS_BARRAS"_s,
                                 u"IDX_PRODUTOS_REFERENCIA"_s,
                                 u"IDX_PRODUTOS_PRODREF"_s,
                                 u"IDX_PRODUTOS_ATIVO"_s,
                                 u"IDX_PRODUTOS_MATERIAPRIMA"_s};
    const QStringList triggers = {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s};
    static const QString folder = loadedProgramFolder(indexes, triggers, [](FirebirdConnection& db) {
        db.executeDirect(u"insert into grupo (codigo, nome, altunitario) values (1, 'GERAL', 'N')"_s);
        db.executeDirect(
            u"execute block as declare i integer = 1; begin "
            "while (i <= %1) do begin "
            "insert into produtos (pro_codigo, descricao, pro_codbarras, referencia, unidade, preco, custo, "
            "qtdatual, gru_codigo, aliquota, reducao) "
            "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'REF' || :i, 'UN', "
            "mod(:i, 500) + 0.99, mod(:i, 300) + 0.5, mod(:i, 90) + 1, 1, 18, 0); "
            "i = i + 1; end end"_s.arg(Products));
        db.executeDirect(
            u"execute block as declare i integer = 1; begin "
            "while (i <= %1) do begin "
            "insert into barras (pro_barras, pro_codigo) values ('790' || lpad(:i, 10, '0'), :i * 7); "
            "i = i + 1; end end"_s.arg(ExtraBarCodes));
    });
    return folder;
}

QString padded(int n, int width) { return u"%1"_s.arg(n, width, 10, QLatin1Char('0')); }

// A price label of product `n` (at most six digits) for 12,34.
QString scaleLabel(int n) { return u"2"_s + padded(n, 6) + u"012340"_s; }

template <typename MakeText>
void search(benchmark::State& state, int first, int last, MakeText text) {
    startDataModuleOnce(programFolder());
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(first, last);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        const QString typed = text(pick(random));
        QElapsedTimer clock;
        clock.start();
        const ItemSearch found = BuscaItem(typed, {}, *dmvend->tblproduto);
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        if (found.outcome != ItemSearch::Found) state.SkipWithError("product not found");
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
    }
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

void ByCode(benchmark::State& state) {
    search(state, 1, 99999, [](int n) { return QString::number(n); });
}

void ByBarCode(benchmark::State& state) {
    search(state, 1, Products, [](int n) { return u"789"_s + padded(n, 10); });
}

void ByExtraBarCode(benchmark::State& state) {
    search(state, 1, ExtraBarCodes, [](int n) { return u"790"_s + padded(n, 10); });
}

void ByScaleLabel(benchmark::State& state) { search(state, 1, 999999, scaleLabel); }

// One scale label posted on a document that holds 300 items: the label is
// resolved, the item row written with its taxes and commission, and the
// totals read again, as the operator sees them after each scan.
void PostingOnA300ItemDocument(benchmark::State& state) {
    startDataModuleOnce(programFolder());
    FirebirdConnection& db = *dmvend->juxdados;
    const int document = int(db.nextGeneratorValue(u"orcamento_id"_s));
    db.execute(
        u"insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, cfo_codigo) "
        "values (1, :n, 1, current_date, 0, '5102')"_s,
        {{u"n"_s, document}});
    db.executeDirect(
        u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
        "insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, "
        "ite_unitario, ite_total) values (1, %2, :i, :i, 1, 10, 10); i = i + 1; end end"_s.arg(DocumentItems)
            .arg(document));
    FormHandle<Tfrmbalcao8> form(new Tfrmbalcao8);
    showScreen(*form);
    if (!QTest::qWaitForWindowActive(form.get())) state.SkipWithError("the screen did not become active");
    DocumentoAberto = 1;
    NumeroOrcamento = document;
    std::mt19937 random(7);
    std::uniform_int_distribution<int> pick(1, 999999);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        form->editbar->setFocus();
        form->editbar->setText(scaleLabel(pick(random)));
        QElapsedTimer clock;
        clock.start();
        form->dbeqtd->setFocus();  // Enter: the label is resolved and posted
        const double elapsed = double(clock.nsecsElapsed()) / 1e3;
        state.SetIterationTime(elapsed / 1e6);
        micros.push_back(elapsed);
        state.PauseTiming();
        // Back to the 300 items (item i is product i) for the next scan.
        db.execute(
            u"delete from itensorca where emp_codigo = 1 and orc_numero = :n "
            "and (ite_item <> pro_codigo or ite_item > :items)"_s,
            {{u"n"_s, document}, {u"items"_s, DocumentItems}});
        // The screen keeps its items open between scans: read them again
        // here, off the clock, rather than leave a reopen to the next scan.
        dmvend->tblitensorca->refresh();
        state.ResumeTiming();
    }
    if (db.value(u"select count(*) from itensorca where orc_numero = :n"_s, {{u"n"_s, document}}).toInt() !=
        DocumentItems)
        state.SkipWithError("the items were not posted as expected");
    state.counters["p50_us"] = percentile(micros, 0.50);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

}  // namespace

BENCHMARK(ByCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByBarCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByExtraBarCode)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(ByScaleLabel)->UseManualTime()->Iterations(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(PostingOnA300ItemDocument)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);
