// The default counter and the pharmacy's, each with 1 000 000 products and a document of 200 items: a
// scanned bar code to a posted item (resolved, written, totals and grid
// refreshed, pending events run). Each scan is timed on its own; the counters
// give the median and the 99th percentile in milliseconds.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "app/skin.h"
#include "bench/support/benchsupport.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/ui/dbedit.h"
#include "platform/ui/screens.h"
#include "sales/counter/frmbalcao5.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>

#include <random>

using namespace Qt::StringLiterals;

namespace {

constexpr int Products = 1000000;
constexpr int DocumentItems = 200;

// Must build the same text as the insert in `counterFolder`, or the scans find no product: product
// 42 gives 7890000000042, the prefix and ten digits padded with zeros.
QString barcode(int product) { return u"789"_s + QString::number(product).rightJustified(10, u'0'); }

QString counterFolder() {
    // Made on the first call and shared by both counters, so the second one runs on a database
    // that already holds the first one's document.
    static const QString folder = loadedProgramFolder(
        {u"PRONOME"_s, u"IDX_PRODUTOS_BARRAS"_s, u"IDX_PRODUTOS_REFERENCIA"_s, u"IDX_PRODUTOS_PRODREF"_s,
         u"IDX_PRODUTOS_ATIVO"_s, u"IDX_PRODUTOS_MATERIAPRIMA"_s},
        {u"TRIG_PRODUTOS_1"_s, u"TRIG_PRODUTOS_3"_s, u"TRIG_PRODNCM"_s}, [](FirebirdConnection& db) {
            db.executeDirect(
                u"execute block as declare i integer = 1; begin "
                "while (i <= %1) do begin "
                "insert into produtos (pro_codigo, descricao, pro_codbarras, unidade, preco, prprazo, "
                "qtdatual, aliquota, custo, ativo, materiaprima, ncm) "
                "values (:i, 'PRODUTO ' || lpad(:i, 7, '0'), '789' || lpad(:i, 10, '0'), 'UN', "
                "mod(:i, 500) + 0.99, 0, 1000, 18, 0.5, 'N', 'S', '22021000'); "
                "i = i + 1; end end"_s.arg(Products));
            db.execute(
                u"insert into funcionario (emp_codigo, fun_codigo, fun_nome, fun_comissao) "
                "values (1, 7, 'ANA', 2)"_s);
            db.execute(
                u"insert into caixa (cax_data, cax_terminal, cax_turno, cax_codigo, cax_id) "
                "values (current_date, 1, 1, 7, 1)"_s);
        });
    return folder;
}

// Acts as the scanner does: the text goes in while the bar code box has the focus, and moving to
// the quantity box makes it lose that focus, which sets off the handlers. Running the pending
// events here brings the work they queued into the caller's timing.
void scan(Tfrmbalcao0& form, const QString& code) {
    form.editbar->setFocus();
    form.editbar->setText(code);
    form.dbeqtd->setFocus();
    QCoreApplication::processEvents();
}

void ScanToPostedItem(benchmark::State& state, bool pharmacy) {
    startDataModuleOnce(counterFolder());
    // The look the main window gives the program.
    applySkin(Skin::Designed);
    // Both globals are set before the form is constructed, so its construction already sees the
    // chosen kind of shop.
    gQtdVenda = u"AUTO"_s;
    gTipoLoja = pharmacy ? u"FARMA"_s : u"LOJA"_s;
    FormHandle<Tfrmbalcao0> form(pharmacy ? new Tfrmbalcao5 : new Tfrmbalcao0);
    showScreen(*form);
    // The focus moves that run the handlers need the active window.
    form->activateWindow();
    // Activation arrives through the event loop, so events are run until the window is active. The
    // limit of 1000 turns keeps the bench from hanging where it never becomes so.
    for (int tries = 0; !form->isActiveWindow() && tries < 1000; ++tries) QCoreApplication::processEvents();
    // The fixed seed gives both counters the same sequence of products, which keeps their figures
    // comparable.
    std::mt19937 random(42);
    std::uniform_int_distribution<int> pick(1, Products);
    // The document already holds 200 items.
    scan(*form, barcode(pick(random)));
    // Starts at 1 because the scan above supplied the first item, leaving 199 to insert into the
    // document `NumeroOrcamento` names. Their item numbers run from 1001 to 1199, well away from
    // low ones.
    for (int i = 1; i < DocumentItems; ++i)
        dmvend->juxdados->execute(
            u"insert into itensorca (emp_codigo, orc_numero, pro_codigo, ite_item, ite_quantidade, ite_unitario, "
            "ite_total, pro_descricao) values (1, :orc, :pro, :item, 1, 2, 2, 'PRODUTO')"_s,
            {{u"orc"_s, NumeroOrcamento}, {u"pro"_s, pick(random)}, {u"item"_s, 1000 + i}});
    // The rows went in through the connection, behind the dataset's back, so it has to read them
    // again before the timing starts.
    dmvend->tblitensorca->refresh();

    std::vector<double> millis;
    for (auto _ : state) {
        const QString code = barcode(pick(random));
        QElapsedTimer timer;
        timer.start();
        scan(*form, code);
        const double elapsed = double(timer.nsecsElapsed()) / 1e6;
        // The library takes seconds while `millis` keeps milliseconds: 25 ms is passed as 0.025.
        state.SetIterationTime(elapsed / 1000);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
    // Read after the loop, so it includes the timed scans: 200 items and 500 scans give 700 if
    // each adds a row.
    state.counters["items"] = dmvend->tblitensorca->recordCount();
}

}  // namespace

BENCHMARK_CAPTURE(ScanToPostedItem, default_counter, false)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ScanToPostedItem, pharmacy_counter, true)
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMillisecond);
