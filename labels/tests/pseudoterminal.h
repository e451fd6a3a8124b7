#pragma once
// A pseudo-terminal whose far end plays a printer on a serial port: what the
// port gets across any number of openings stays readable on the near end.

#include <QByteArray>
#include <QString>

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

class PseudoTerminal {
public:
    PseudoTerminal() {
        termios raw{};
        cfmakeraw(&raw);  // the bytes must pass untouched, CR and LF included
        char name[256] = {};
        if (openpty(&master_, &slave_, name, &raw, nullptr) == 0) slaveName_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal() {
        if (master_ >= 0) ::close(master_);
        if (slave_ >= 0) ::close(slave_);
    }
    const QString& slaveName() const { return slaveName_; }

    // What arrives until `count` bytes came or two seconds passed.
    QByteArray read(qsizetype count) {
        QByteArray out;
        pollfd fd{master_, POLLIN, 0};
        while (out.size() < count && ::poll(&fd, 1, 2000) > 0) {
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
