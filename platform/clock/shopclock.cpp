/*
 * Keeps one clock for the whole process behind a mutex: the state code, an optional set instant
 * with a timer running since, and a change counter. A reading takes the instant in UTC first and
 * only then shows it at the state's offset, so the computer's zone plays no part. The setters
 * raise the counter under the same lock as the change.
 */
#include "platform/clock/shopclock.h"

#include <QElapsedTimer>

#include <mutex>

namespace {

struct ClockState {
    std::mutex lock;
    QString uf;
    QDateTime setTo;  // invalid: the computer's clock
    QElapsedTimer sinceSet;
    quint64 generation = 0;
};

ClockState& clockState() {
    static ClockState state;
    return state;
}

QDateTime instant() {
    ClockState& state = clockState();
    std::lock_guard guard(state.lock);
    if (!state.setTo.isValid()) return QDateTime::currentDateTimeUtc();
    return state.setTo.addMSecs(state.sinceSet.elapsed());
}

}  // namespace

QDateTime AgoraNoEstado(const QString& uf) { return NoFusoDoEstado(instant(), uf); }

// The two locks are taken one after the other, never nested: std::mutex is not recursive.
QDateTime shopNow() { return AgoraNoEstado(shopState()); }

QDate shopToday() { return shopNow().date(); }

QTime shopTime() { return shopNow().time(); }

void setShopState(const QString& uf) {
    ClockState& state = clockState();
    std::lock_guard guard(state.lock);
    // Setting the same state again is no change, so copies of the clock are not taken anew.
    if (state.uf == uf.trimmed()) return;
    state.uf = uf.trimmed();
    ++state.generation;
}

QString shopState() {
    ClockState& state = clockState();
    std::lock_guard guard(state.lock);
    return state.uf;
}

void setShopClock(const QDateTime& instant) {
    ClockState& state = clockState();
    std::lock_guard guard(state.lock);
    state.setTo = instant.isValid() ? instant.toUTC() : QDateTime();
    state.sinceSet.start();
    ++state.generation;
}

quint64 shopClockGeneration() {
    ClockState& state = clockState();
    std::lock_guard guard(state.lock);
    return state.generation;
}
