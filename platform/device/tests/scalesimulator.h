#pragma once
// A shop scale on a pseudo-terminal, on a thread of its own: it answers each
// request (ENQ) as a scale does, STX, five characters, ETX, after a delay it
// is told, or not at all. The code under test opens portName().
//
//     ScaleSimulator scale;
//     scale.answer({"SSSSS", "01250"});       // overloaded, then 1,250 kg
//     scale.answer({"02000"}, 300ms);         // late: after 300 ms
//     scale.silence();                        // never answers
//     scale.push("\x02" "02000" "\x03");       // an answer nobody asked for

#include "platform/device/tests/pseudoterminal.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

class ScaleSimulator {
public:
    ScaleSimulator() : thread_([this] { run(); }) {}
    ~ScaleSimulator() {
        stop_ = true;
        thread_.join();
    }
    ScaleSimulator(const ScaleSimulator&) = delete;
    ScaleSimulator& operator=(const ScaleSimulator&) = delete;

    const QString& portName() const { return terminal_.slaveName(); }
    // The answers to the next requests, one each; the last one stays.
    void answer(std::vector<QByteArray> fields, std::chrono::milliseconds delay = std::chrono::milliseconds(0)) {
        std::lock_guard lock(mutex_);
        fields_ = std::move(fields);
        delay_ = delay;
    }
    void silence() { answer({}); }
    // Bytes on the line now, asked for or not: a stray or late answer.
    void push(const QByteArray& bytes) { terminal_.write(bytes); }
    int requests() const { return requests_; }

private:
    void run() {
        const int fd = terminal_.masterFd();
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 10) <= 0 || !(p.revents & POLLIN)) continue;
            char buf[64];
            const auto n = ::read(fd, buf, sizeof buf);
            for (ssize_t i = 0; i < n; ++i)
                if (buf[i] == 0x05) answerRequest(fd);
        }
    }
    void answerRequest(int fd) {
        ++requests_;
        QByteArray field;
        std::chrono::milliseconds delay;
        {
            std::lock_guard lock(mutex_);
            if (fields_.empty()) return;
            field = fields_.front();
            if (fields_.size() > 1) fields_.erase(fields_.begin());
            delay = delay_;
        }
        const auto due = std::chrono::steady_clock::now() + delay;
        while (!stop_ && std::chrono::steady_clock::now() < due)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const QByteArray frame = '\x02' + field + '\x03';
        if (!stop_) (void)!::write(fd, frame.constData(), size_t(frame.size()));
    }

    PseudoTerminal terminal_;
    std::mutex mutex_;
    std::vector<QByteArray> fields_;
    std::chrono::milliseconds delay_{0};
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
};
