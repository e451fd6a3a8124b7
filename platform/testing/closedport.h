#pragma once
// A loopback port held closed for a test: bound, never listening, so a
// connection there is refused at once and no other program on the machine
// (an SMTP sink of another test, say) can take it while the test runs.

#include <QHostAddress>
#include <QTcpSocket>

class ClosedPort {
public:
    ClosedPort() { socket_.bind(QHostAddress::LocalHost, 0); }
    int port() const { return socket_.localPort(); }

private:
    QTcpSocket socket_;
};
