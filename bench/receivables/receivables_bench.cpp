// The receivables reports and runs on the embedded database: billing
// 100 000 orders of 10 000 clients, the receivables listing and the simple
// statement over 1 000 000 receivables (until the first page is finished), and the
// account inquiry over 100 000 clients. Times in milliseconds.

#include "app/datamodule.h"
#include "bench/support/benchsupport.h"
#include "finance/billing/billingrun.h"
#include "finance/inquiry/accountinquiry.h"
#include "finance/statements/clientstatement.h"
#include "finance/statements/receivableslisting.h"
#include "finance/statements/reportfilters.h"
#include "platform/clock/shopclock.h"
#include "platform/db/firebirdconnection.h"
#include "platform/textprint/textreport.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Loads one embedded database with clients, receivables and orders, then times four jobs on it by
// hand with a stopwatch. Each benchmark calls start(), which builds the program folder and starts
// the data module on first use, so the load falls outside the timed sections. The two first-page
// benchmarks go through timed() and untilFirstPage(), which ends the printing with an exception.
// The database is shared and not rebuilt between benchmarks, so whatever one of them stores is
// there for the next.
constexpr int Receivables = 1000000;
// Codes run from 2 to 100 000, so the load adds 99 999 clients. The receivables pick theirs with 2
// + mod(i, Clients - 1), which stays in that same range; change both together.
constexpr int Clients = 100000;
constexpr int Orders = 100000;

QString programFolder() {
    const QStringList indexes = {u"IDX_RECEBER_CLI"_s,    u"IDX_RECEBER_ORC"_s,  u"IDX_NF"_s,
                                 u"IDX_RECEBER_VENCTO"_s, u"IDX_RECEBER_DATA"_s, u"CLINOME"_s};
    const QStringList triggers = {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s};
    // The static initializer runs the load once per process, and later calls return the same
    // folder. Among the receivables, entry 3 is paid (credit 100, balance 0, paid today) and entry
    // 1 is open (credit 0, balance -100, no payment date). Entry dates reach back at most 1459
    // days, and each due date is 30 days after its entry.
    static const QString folder = loadedProgramFolder(indexes, triggers, [](FirebirdConnection& db) {
        db.executeDirect(
            u"execute block as declare i integer = 2; begin while (i <= %1) do begin "
            "insert into cliente (cli_codigo, cli_nome, cli_telefone) values (:i, "
            "ascii_char(65 + mod(:i * 7, 26)) || iif(mod(:i, 3) = 0, ' SILVA ', ' SOUZA ') || :i, "
            "'1133334444'); i = i + 1; end end"_s.arg(Clients));
        // Entries over the last four years; a third of them paid.
        db.executeDirect(
            u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, "
            "ctr_credito, ctr_saldo, ctr_pgto, his_codigo) values (1, :i, 2 + mod(:i, %2 - 1), "
            "dateadd(-mod(:i, 1460) day to current_date), dateadd(30 - mod(:i, 1460) day to current_date), "
            "100, iif(mod(:i, 3) = 0, 100, 0), iif(mod(:i, 3) = 0, 0, -100), "
            "iif(mod(:i, 3) = 0, current_date, null), mod(:i, 5000)); i = i + 1; end end"_s.arg(Receivables)
                .arg(Clients));
        // The rows above carry explicit ctr_lcto values up to 1 000 000. Moving the generator
        // there makes the next number drawn, in steps of one, 1 000 001 instead of one already
        // taken.
        db.executeDirect(u"set generator gctrlcto to %1"_s.arg(Receivables));
        // Order dates go back 0 to 27 days, inside the 30 days that Billing asks for. Clients 2 to
        // 10 001 get ten orders of 10 each, 100 per client.
        db.executeDirect(
            u"execute block as declare i integer = 1; begin while (i <= %1) do begin "
            "insert into orcamento (emp_codigo, orc_numero, cli_codigo, orc_data, orc_pedido, orc_tipo, "
            "onf_total) values (1, :i, 2 + mod(:i, 10000), dateadd(-mod(:i, 28) day to current_date), :i, "
            "'O', 10); i = i + 1; end end"_s.arg(Orders));
    });
    return folder;
}

// The data module has to be started before dmvend is dereferenced.
Connection& start() {
    startDataModuleOnce(programFolder());
    return *dmvend->zcon;
}

void Billing(benchmark::State& state) {
    Connection& db = start();
    BillingRequest request;
    request.from = shopToday().addDays(-30);
    request.to = shopToday();
    request.due = shopToday().addDays(10);
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const int billed = runBilling(db, request).orders;
        // SetIterationTime takes seconds, hence nanoseconds divided by 1e9.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        state.counters["orders"] = billed;
    }
}

// Times each run itself and keeps the values, since the library's mean would hide a slow first
// run. The samples are in milliseconds for the counters but go to the library in seconds: 1500 ms
// is passed as 1.5.
template <class Run>
void timed(benchmark::State& state, Run run) {
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        run();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    state.counters["p50_ms"] = percentile(millis, 0.50);
    state.counters["max_ms"] = percentile(millis, 1.0);
}

// The time until the first page is finished, as the preview shows it.
struct FirstPageDone {};

// The callback must be set before write() starts. Its exception unwinds write(), destroying the
// entries created inside it, while the report belongs to the caller and can still be asked for its
// page count. If no page finishes, write() simply runs to its end; other exceptions pass through.
void untilFirstPage(TextReport& report, const std::function<void()>& write) {
    report.setPageFinished([](int) { throw FirstPageDone{}; });
    try {
        write();
    } catch (const FirstPageDone&) {}
}

void ListingFirstPage(benchmark::State& state) {
    Connection& db = start();
    ListingFilter filter;
    // Five years back to one year ahead covers every loaded entry and due date, so the period
    // leaves none of them out.
    filter.from = shopToday().addYears(-5);
    filter.to = shopToday().addYears(1);
    timed(state, [&] {
        TextReport report = receivablesReport();
        untilFirstPage(report, [&] {
            // Created inside the timed run, so opening the entries counts towards the first page.
            ListingEntries entries(db, filter);
            printReceivablesListing(report, entries, filter, {u"LOJA"_s, {}, {}});
        });
        benchmark::DoNotOptimize(report.pageCount());
    });
}

void SimpleStatementFirstPage(benchmark::State& state) {
    Connection& db = start();
    StatementFilter filter;
    filter.from = shopToday().addYears(-5);
    filter.to = shopToday().addYears(1);
    timed(state, [&] {
        TextReport report = receivablesReport();
        int page = 0;
        untilFirstPage(report, [&] {
            StatementEntries entries(db, filter);
            printClientStatement(report, db, entries, filter, {u"LOJA"_s, {}}, page);
        });
        benchmark::DoNotOptimize(report.pageCount());
    });
}

void Inquiry(benchmark::State& state) {
    Connection& db = start();
    InquiryFilter filter;
    filter.from = shopToday().addYears(-5);
    filter.to = shopToday().addYears(1);
    // There is no page cut here: the time covers the complete result.
    timed(state, [&] { benchmark::DoNotOptimize(inquireAccounts(db, filter).size()); });
}

}  // namespace

// Benchmarks run in registration order by default, so this one comes before the three that only
// read through reports and inquiry.
BENCHMARK(Billing)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ListingFirstPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(SimpleStatementFirstPage)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(Inquiry)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
