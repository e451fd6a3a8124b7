#pragma once
// A pseudo-terminal whose far end plays a device (a scale, a label printer)
// for the tests: the code under test opens slaveName() as its serial port.

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>

class PseudoTerminal {
public:
    PseudoTerminal() {
        char name[256] = {};
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0) slaveName_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& slaveName() const { return slaveName_; }
    // The device's end, for a device played on a thread of its own.
    int masterFd() const { return master_; }
    void write(const QByteArray& b) { ASSERT_EQ(::write(master_, b.constData(), b.size()), b.size()); }
    // Blocks until `count` bytes came.
    QByteArray read(int count) {
        QByteArray out;
        while (out.size() < count) {
            char buf[64];
            const auto n = ::read(master_, buf, std::min<int>(sizeof buf, count - out.size()));
            if (n <= 0) break;
            out.append(buf, n);
        }
        return out;
    }
    // What the device was sent so far, without waiting.
    QByteArray readAvailable() {
        QByteArray out;
        pollfd p{master_, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            char buf[256];
            const auto n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            out.append(buf, n);
        }
        return out;
    }

private:
    int master_ = -1, slave_ = -1;
    QString slaveName_;
};
