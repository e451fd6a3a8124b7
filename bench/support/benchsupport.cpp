/*
 * Builds temporary program folders with a bulk-loaded database, starts the data module on one, and
 * measures time and memory for the benches. A folder gets its schema and ini file first, then its
 * rows while the chosen indexes and triggers are off, and its path is returned once they are on
 * again and the loading connection is closed. Folders and the data module are kept in function
 * statics, so they outlast the call that made them. Timed runs are collected in milliseconds and
 * reduced to percentiles after the loop.
 */
#include "bench/support/benchsupport.h"

#include "app/datamodule.h"
#include "app/schemascripts.h"
#include "platform/db/firebirdconnection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

QString loadedProgramFolder(const QStringList& indexes, const QStringList& triggers,
                            const std::function<void(FirebirdConnection&)>& load) {
    // The folders go, with their databases, when the run ends.
    static std::vector<std::unique_ptr<QTemporaryDir>> folders;
    // The vector holds pointers, so this reference stays valid when a later call makes the vector
    // grow.
    const QTemporaryDir& root = *folders.emplace_back(std::make_unique<QTemporaryDir>());
    const QString database = root.filePath(u"juxdados.fdb"_s);
    createSchemaDatabase(database, u"SYSDBA"_s, {});
    QFile ini(root.filePath(u"juxdados.ini"_s));
    ini.open(QIODevice::WriteOnly);
    ini.write((u"[BANCO]\nBAN="_s + database + u"\nTERMINAL=1\n"_s).toUtf8());
    ini.close();

    FirebirdConnection db(database);
    db.open();
    // A bulk load of products writes no daily stock balances.
    QStringList inactive = triggers;
    // Added only when the caller has not listed it, so that it is switched off and on once.
    if (!inactive.contains(u"TRIG_PRODUTOS_SALDO"_s)) inactive << u"TRIG_PRODUTOS_SALDO"_s;
    for (const QString& index : indexes) db.executeDirect(u"alter index "_s + index + u" inactive"_s);
    for (const QString& trigger : inactive) db.executeDirect(u"alter trigger "_s + trigger + u" inactive"_s);
    load(db);
    // Reached only after the load has returned: activating an index builds it from the rows then
    // present.
    for (const QString& index : indexes) db.executeDirect(u"alter index "_s + index + u" active"_s);
    for (const QString& trigger : inactive) db.executeDirect(u"alter trigger "_s + trigger + u" active"_s);
    db.close();
    return root.path();
}

int registerPaymentForm(FirebirdConnection& db, const QString& description, const QString& credit,
                        int instalments, const QString& summed) {
    // An empty table gives 0 + 1, so the first code is 1.
    const int code = db.value(u"select coalesce(max(fpg_codigo), 0) + 1 from formapg"_s).toInt();
    db.execute(u"insert into formapg (fpg_codigo, fpg_descricao, fpg_credito, fpg_parcelas, fpg_dia, fpg_somarel) "
               "values (:c, :d, :cr, :p, :dia, :s)"_s,
               {{u"c"_s, code},
                {u"d"_s, description},
                {u"cr"_s, credit},
                {u"p"_s, instalments},
                {u"dia"_s, instalments > 1 ? 30 : 0},
                {u"s"_s, summed}});
    return code;
}

std::unique_ptr<FirebirdConnection> openLoadedDatabase(const QStringList& indexes, const QStringList& triggers,
                                                       const std::function<void(FirebirdConnection&)>& load) {
    const QString folder = loadedProgramFolder(indexes, triggers, load);
    auto db = std::make_unique<FirebirdConnection>(folder + u"/juxdados.fdb"_s);
    db->open();
    return db;
}

// Only the first call's folder counts: later calls ignore theirs and point dmvend at the same
// module, which is never deleted.
void startDataModuleOnce(const QString& folder) {
    static Tdmvend* module = [&folder] {
        auto* started = new Tdmvend(folder);
        started->start();
        return started;
    }();
    dmvend = module;
}

namespace {

// For the field "VmRSS:", a line "VmRSS:   2048 kB" is cut to "2048 kB" and gives 2048. The field
// must include the colon; one that is not found gives 0.
long statusKib(const QByteArray& field) {
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(field.size()).trimmed().split(' ').first().toLong();
    return 0;
}

}  // namespace

long peakResidentKib() { return statusKib("VmHWM:"); }

long residentKib() { return statusKib("VmRSS:"); }

void restartPeakResident() {
    QFile clear(u"/proc/self/clear_refs"_s);
    // Writing 5 makes the kernel reset the peak to the present resident size. If the file cannot
    // be opened, the old peak stands.
    if (clear.open(QIODevice::WriteOnly)) clear.write("5");
}

// Sorts its own copy, so the caller's order is kept. There must be at least one sample. Of 20
// samples, 0.50 picks index 10, the 11th smallest; a fraction of 1 would give index 20 and is held
// to 19.
double percentile(std::vector<double> samples, double fraction) {
    std::sort(samples.begin(), samples.end());
    return samples[std::min(samples.size() - 1, size_t(fraction * double(samples.size())))];
}

void reportPercentiles(benchmark::State& state, const std::vector<double>& millis) {
    state.counters["p50_ms"] = percentile(millis, 0.50);
    state.counters["p99_ms"] = percentile(millis, 0.99);
}

void timeEachRun(benchmark::State& state, const char* failure, const std::function<bool(int iteration)>& run) {
    std::vector<double> millis;
    int iteration = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        const bool done = run(iteration++);
        // Read before the result is checked, so that reporting a failure is not timed.
        const double elapsed = double(clock.nsecsElapsed()) / 1e6;
        if (!done) state.SkipWithError(failure);
        // The library takes seconds: 250 ms is passed as 0.25, while the percentiles keep 250.
        state.SetIterationTime(elapsed / 1e3);
        millis.push_back(elapsed);
    }
    reportPercentiles(state, millis);
}
