// What a year of a busy shop (yearofashop.h) costs the counter and the
// reports:
// - a cash sale's closing for the walk-in customer, who has 240 000 earlier
//   receivables, beside one for a customer who has none: the closing's
//   median (p50_ms) should not grow with the history;
// - "Relação das Vendas" for the year (300 000 documents), read, laid out
//   and previewed as the screen does it: seconds (reading_s of them in the
//   background), the memory before, at the peak and once the closed preview
//   is gone and the program idle again, for the first run and the last;
// - "Resumo Financeiro" for the year: seconds;
// - the account of customer 2 (3 006 entries) opened as "Recebimentos" does;
// - the movement extract of one product over the year: seconds and peak;
// - "Inventário" of the 100 000 products, written and previewed as the
//   screen does it: seconds, pages, the memory before, at the peak and once
//   the closed preview is gone and the program idle again.
//
// The database is made on the first run (some minutes) and kept; see
// yearofashop.h for where.

#include "app/datamodule.h"
#include "app/globals.h"
#include "app/settings.h"
#include "bench/support/benchsupport.h"
#include "bench/yearofashop/yearofashop.h"
#include "finance/frmpgcli.h"
#include "finance/monthlysummary.h"
#include "platform/clock/shopclock.h"
#include "platform/db/backgroundreading.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"
#include "platform/report/reportpreview.h"
#include "platform/textprint/textpreview.h"
#include "platform/textprint/textreport.h"
#include "purchasing/movementextract.h"
#include "purchasing/stockinventory.h"
#include "purchasing/stockmovements.h"
#include "purchasing/textpagewriter.h"
#include "sales/counter/saleclosing.h"
#include "sales/reports/frmven.h"
#include "sales/reports/salesreportdata.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;
using namespace yearofashop;

namespace {

// The benches run on the program's own schema, or not at all.
FirebirdConnection& yearDatabase() {
    try {
        return startOnYearOfAShop();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        std::exit(1);
    }
}

double mib(long kib) { return double(kib) / 1024; }

int newCustomer(FirebirdConnection& db) {
    const int code = db.value(u"select max(cli_codigo) + 1 from cliente"_s).toInt();
    db.execute(u"insert into cliente (cli_codigo, cli_nome, cli_situacao, cli_libera, cli_limite) "
               "values (:c, 'CLIENTE NOVO', 'N', 0, 0)"_s,
               {{u"c"_s, code}});
    return code;
}

void CashSaleClosing(benchmark::State& state, bool walkIn) {
    FirebirdConnection& db = yearDatabase();
    auto customer = [&] { return walkIn ? WalkInCustomer : newCustomer(db); };
    // Untimed: the database's caches, and what a database brought forward
    // owes its customers' balances once.
    closeSale(db, openThreeItemSale(db, customer(), 1));
    timeEachRun(state, "the closing failed", [&](int) {
        const SaleClosingInput input = openThreeItemSale(db, customer(), 1);
        return closeSale(db, input).pedido > 0;
    });
    state.counters["earlier_receivables"] =
        walkIn ? db.value(u"select count(*) from receber where cli_codigo = 1"_s).toDouble() : 0;
}

// One run of a report read, laid out and previewed: its clock, and the
// process's memory before it, at its peak and once its preview is gone and
// the program idle again.
class PreviewedRun {
public:
    PreviewedRun() {
        QCoreApplication::processEvents();
        before_ = residentKib();
        restartPeakResident();
        clock_.start();
    }

    double seconds() const { return double(clock_.nsecsElapsed()) / 1e9; }

    // Once the preview is gone.
    void countMemory(benchmark::State& state) const {
        QCoreApplication::processEvents();
        state.counters["before_MiB"] = mib(before_);
        state.counters["peak_MiB"] = mib(peakResidentKib());
        state.counters["after_MiB"] = mib(residentKib());
    }

private:
    long before_ = 0;
    QElapsedTimer clock_;
};

void CashSaleOfTheWalkInCustomer(benchmark::State& state) { CashSaleClosing(state, true); }
void CashSaleOfANewCustomer(benchmark::State& state) { CashSaleClosing(state, false); }

void SalesReportOfTheYear(benchmark::State& state) {
    FirebirdConnection& db = yearDatabase();
    SalesFilter filter;
    filter.from = firstDay(shopToday());
    filter.to = shopToday().addDays(-1);
    filter.skipWalkInReceipts = gGravaVendasAvulsas == u"S";
    filter.withCost = false;  // as the screen opens, "Exibir Custo" not ticked
    QCoreApplication::processEvents();
    const long first = residentKib();
    int run = 0;
    for (auto _ : state) {
        const PreviewedRun measured;
        qsizetype documents = 0, pages = 0;
        double reading = 0;
        {
            // As the screen reads and lays it out.
            SalesReportRows rows;
            readInBackground(db, salesReportReadings(db, filter, rows), [](qsizetype) { return true; });
            reading = measured.seconds();
            SalesReportData data(db, filter, std::move(rows));
            documents = data.query1().rows.size();
            const SalesReportInput in = data.layoutInput(u"LOJA"_s, shopNow());
            ReportPreview preview(Tfrmven(in).pages([](int) { return true; }));
            pages = preview.model().pages.size();
            state.SetIterationTime(measured.seconds());
        }
        measured.countMemory(state);
        state.counters["reading_s"] = reading;
        state.counters["seconds"] = measured.seconds();
        state.counters["documents"] = double(documents);
        state.counters["pages"] = double(pages);
        // The first run also grows the database engine's caches, once.
        if (run++ == 0) {
            state.counters["first_before_MiB"] = mib(first);
            state.counters["first_after_MiB"] = mib(residentKib());
        }
    }
}

void FinancialSummaryOfTheYear(benchmark::State& state) {
    FirebirdConnection& db = yearDatabase();
    const SummaryInput input{firstDay(shopToday()), shopToday(), std::nullopt, u"DINHEIRO"_s};
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        // As the screen reads it.
        SummarySums sums;
        readInBackground(db, monthlySummaryReadings(input, sums), [](qsizetype) { return true; });
        const QList<SummaryLine> lines = monthlySummaryLines(sums, input);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["lines"] = double(lines.size());
    }
}

// The account of customer 2, three thousand entries, opened as "Recebimentos"
// opens it.
void AccountOfTheBusyCustomer(benchmark::State& state) {
    yearDatabase();
    CodigoSelecionado = BusyCustomer;
    EmpresaReceber = u"01"_s;
    DescricaoCliFor = u"2 - CLIENTE 2"_s;
    OrigemChamada = u"BC"_s;
    timeEachRun(state, "the account is not complete", [](int) {
        Tfrmpgcli account;
        account.FormShow();
        return dmvend->tblreceber->recordCount() >= 3000;
    });
}

void ExtractOfOneProductOverTheYear(benchmark::State& state) {
    FirebirdConnection& db = yearDatabase();
    constexpr int Product = 4242;
    const QDate from = firstDay(shopToday()), to = shopToday();
    state.counters["movements"] = double(stockMovements(db, {Product, startOf(from), endOf(to)}).size());
    for (auto _ : state) {
        restartPeakResident();
        QElapsedTimer clock;
        clock.start();
        TextReport report = extractReport();
        printExtract(report, db, Product, {u"LOJA"_s, u"PRODUTO 4242"_s, from, to, to});
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["peak_MiB"] = mib(peakResidentKib());
    }
}

void StockInventoryOfTheYear(benchmark::State& state) {
    yearDatabase();
    InventoryHeading heading;
    heading.company = u"LOJA"_s;
    heading.printedAt = QDateTime::currentDateTime();
    for (auto _ : state) {
        const PreviewedRun measured;
        int pages = 0;
        {
            // As the screen writes it and shows it before it goes out.
            TextReport report(inventoryReportSettings(InventoryKind::Valuation));
            WholeReportWriter out(report);
            printInventory(out, *dmvend->zcon, InventoryKind::Valuation, {}, heading);
            TextPreview preview(report.previewPages());
            pages = report.pageCount();
            state.SetIterationTime(measured.seconds());
        }
        measured.countMemory(state);
        state.counters["pages"] = pages;
    }
}

}  // namespace

BENCHMARK(CashSaleOfTheWalkInCustomer)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(CashSaleOfANewCustomer)->UseManualTime()->Iterations(40)->Unit(benchmark::kMillisecond);
BENCHMARK(SalesReportOfTheYear)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(FinancialSummaryOfTheYear)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(AccountOfTheBusyCustomer)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(ExtractOfOneProductOverTheYear)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(StockInventoryOfTheYear)->UseManualTime()->Iterations(2)->Unit(benchmark::kSecond);

