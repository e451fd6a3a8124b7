// The client account on the embedded database: opening the account of a
// client with 2 000 entries among 1 000 000 with late charges on (the
// charges are written on the first opening, checked again on each one), and
// the payments chooser over 100 000 clients: its first rows, and one search
// step as the operator types. The counters give the median and the 99th
// percentile in milliseconds; the account also gives its first opening of the
// day (first_ms) and the one after it (next_ms).

#include "app/datamodule.h"
#include "app/globals.h"
#include "bench/support/benchsupport.h"
#include "finance/frmpgcli.h"
#include "finance/frmpgto.h"
#include "platform/db/dataset.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int Entries = 1000000;
constexpr int Clients = 100000;
constexpr int Account = 10;  // every 500th entry is its: 2 000 of them

QString programFolder() {
    const QStringList indexes = {u"IDX_RECEBER_CLI"_s,    u"IDX_RECEBER_ORC"_s,  u"IDX_NF"_s,
                                 u"IDX_RECEBER_VENCTO"_s, u"IDX_RECEBER_DATA"_s, u"CLINOME"_s};
    const QStringList triggers = {u"TRIG_RECEBER_LCTO"_s, u"TRIG_RECEBER_LOG"_s};
    static const QString folder = loadedProgramFolder(indexes, triggers, [](FirebirdConnection& db) {
        db.executeDirect(
            u"update empresa set emp_carencia = 5, emp_multa = 2, emp_juros = 0.033, emp_jurlocal = 'P'"_s);
        db.executeDirect(
            u"execute block as declare i integer = 2; begin "
            "while (i <= %1) do begin "
            "insert into cliente (cli_codigo, cli_nome, cli_endereco, cli_cobrarjuros) "
            "values (:i, ascii_char(65 + mod(:i * 7, 26)) || iif(mod(:i, 3) = 0, ' SILVA ', ' SOUZA ') || :i, "
            "'RUA ' || mod(:i, 300), 'S'); "
            "i = i + 1; end end"_s.arg(Clients));
        // Half of the account's entries are paid, the others fall due month
        // after month from two years ago, so about half of those are overdue.
        db.executeDirect(
            u"execute block as declare i integer = 1; declare cli integer; begin "
            "while (i <= %1) do begin "
            "cli = iif(mod(:i, 500) = 0, %2, 2 + mod(:i, %3 - 1)); "
            "insert into receber (emp_codigo, ctr_lcto, cli_codigo, ctr_data, ctr_vencto, ctr_debito, ctr_credito, "
            "ctr_pgto, his_codigo, ctr_titular) "
            "values (1, :i, :cli, dateadd(-730 day to current_date), dateadd(mod(:i, 1460) - 730 day to current_date), "
            "100, iif(mod(:i, 1000) = 0, 100, 0), iif(mod(:i, 1000) = 0, current_date, null), mod(:i, 5000), "
            "'1/1'); "
            "i = i + 1; end end"_s.arg(Entries)
                .arg(Account)
                .arg(Clients));
        db.executeDirect(u"set generator gctrlcto to %1"_s.arg(Entries));
    });
    return folder;
}

void start() {
    startDataModuleOnce(programFolder());
    CodigoSelecionado = Account;
    EmpresaReceber = u"01"_s;
    DescricaoCliFor = u"10 - CLIENTE"_s;
    OrigemChamada = u"BC"_s;
}

// One opening of the account, in milliseconds.
double openAccount() {
    QElapsedTimer clock;
    clock.start();
    Tfrmpgcli account;
    account.FormShow();
    return double(clock.nsecsElapsed()) / 1e6;
}

void AccountOpening(benchmark::State& state) {
    start();
    // The first opening of the day writes the charges; the next one is the
    // first to read the rows they rewrote. Both are timed apart from the
    // openings that follow.
    state.counters["first_ms"] = openAccount();
    state.counters["next_ms"] = openAccount();
    timeEachRun(state, "the account is not complete", [](int) {
        openAccount();
        return dmvend->tblreceber->recordCount() >= 2000;
    });
}

void ChooserFirstRows(benchmark::State& state) {
    start();
    std::vector<double> millis;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        Tfrmpgto chooser;
        chooser.FormActivate();
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (chooser.tblcli->recordCount() < 20) state.SkipWithError("fewer than 20 rows listed");
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

// Each step is the text typed so far: a name's start or a client code.
void ChooserSearchStep(benchmark::State& state) {
    start();
    Tfrmpgto chooser;
    chooser.FormActivate();
    const QStringList typed = {u"M"_s, u"MA"_s, u"M SILVA 9"_s, u"45678"_s, u"Q SOUZA 1"_s, u"99999"_s};
    std::vector<double> millis;
    int i = 0;
    for (auto _ : state) {
        const QString text = typed[i++ % typed.size()];
        QElapsedTimer clock;
        clock.start();
        chooser.Edit1Change(text);
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}

}  // namespace

BENCHMARK(AccountOpening)->UseManualTime()->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(ChooserFirstRows)->UseManualTime()->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(ChooserSearchStep)->UseManualTime()->Iterations(300)->Unit(benchmark::kMillisecond);
