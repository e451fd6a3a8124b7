#pragma once
// What the benches share: a program folder whose database is loaded once per
// run, the data module started on it, and percentiles of timed samples.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class FirebirdConnection;
namespace benchmark {
class State;
}

// A new database and its juxdados.ini in a temporary folder that lasts for
// the run. `load` fills the database while `indexes` and `triggers` are
// inactive (a bulk load builds each index once, at the end).
QString loadedProgramFolder(const QStringList& indexes, const QStringList& triggers,
                            const std::function<void(FirebirdConnection&)>& load);

// A connection, open, on the database of a new `loadedProgramFolder`.
std::unique_ptr<FirebirdConnection> openLoadedDatabase(const QStringList& indexes, const QStringList& triggers,
                                                       const std::function<void(FirebirdConnection&)>& load);

// Registers a payment form beside those the program's first start makes,
// under the next free code, and answers the code. `credit`: FPG_CREDITO ("S"
// paid at once, "N" on account, "C" conditional); in `instalments` monthly
// instalments; `summed`: FPG_SOMAREL.
int registerPaymentForm(FirebirdConnection& db, const QString& description, const QString& credit,
                        int instalments = 1, const QString& summed = QStringLiteral("S"));

// Starts the data module on `folder` the first time and makes it `dmvend`.
void startDataModuleOnce(const QString& folder);

double percentile(std::vector<double> samples, double fraction);

// Peak resident memory of the process so far, in KiB (Linux; 0 elsewhere).
long peakResidentKib();
// Resident memory of the process now, in KiB (Linux; 0 elsewhere).
long residentKib();
// Starts the peak over from the memory resident now (Linux), so that a run
// after a large load shows its own peak.
void restartPeakResident();

// The median and the 99th percentile of `millis` as the run's counters
// p50_ms and p99_ms.
void reportPercentiles(benchmark::State& state, const std::vector<double>& millis);

// Times `run` at each iteration, as the iteration's manual time; a run that
// answers false marks the bench failed with `failure`. Then the percentiles.
void timeEachRun(benchmark::State& state, const char* failure, const std::function<bool(int iteration)>& run);
