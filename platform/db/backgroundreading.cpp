/*
 * Runs the readings side by side while the calling thread polls them, adds up their row counts and
 * asks `waiting` whether to go on. Giving up takes two steps: the flag makes the next row report
 * answer false, and the cancel reaches a statement still busy in the database. Results are
 * collected only after all the threads have finished.
 */
#include "platform/db/backgroundreading.h"

#include "platform/db/firebirdconnection.h"

#include <atomic>
#include <chrono>
#include <future>
#include <memory>

void readInBackground(const FirebirdConnection& like, const std::vector<Reading>& readings,
                      const std::function<bool(qsizetype rows)>& waiting) {
    struct Running {
        std::unique_ptr<FirebirdConnection> connection;
        std::atomic<qsizetype> rows = 0;
        // Declared last, so destroyed first: a future from std::async waits for its thread, which
        // still uses the connection and the counter above.
        std::future<void> done;
    };
    std::atomic<bool> stopped = false;
    // Held by pointer because the threads keep references to the elements, which must not move as
    // the vector grows.
    std::vector<std::unique_ptr<Running>> running;
    for (const Reading& reading : readings) {
        auto& one = *running.emplace_back(std::make_unique<Running>());
        one.connection = std::make_unique<FirebirdConnection>(like.database(), like.user(), like.password());
        one.connection->open();
        one.done = std::async(std::launch::async, [&one, &reading, &stopped] {
            reading(*one.connection, [&one, &stopped](qsizetype read) {
                one.rows = read;
                return !stopped;
            });
        });
    }
    // The first reading still running, none when all are done.
    auto stillRunning = [&running]() -> Running* {
        for (const auto& one : running)
            if (one->done.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready) return one.get();
        return nullptr;
    };
    while (Running* one = stillRunning()) {
        one->done.wait_for(std::chrono::milliseconds(50));
        // Once given up, it only waits for the threads to end; `waiting` is not asked again.
        if (stopped) continue;
        qsizetype rows = 0;
        for (const auto& each : running) rows += each->rows;
        if (waiting(rows)) continue;
        stopped = true;
        for (const auto& each : running) each->connection->cancelRunningStatement();
    }
    for (const auto& one : running) {
        try {
            one->done.get();
        } catch (...) {
            // A statement stopped by the operator fails: that is the giving up.
            if (!stopped) throw;
        }
    }
    if (stopped) throw ReadingStopped();
}
