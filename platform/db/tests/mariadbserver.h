#pragma once
// A MariaDB server of the test's own: a fresh data folder in a temporary
// directory, listening on a free loopback port, stopped with the object.

#include "platform/db/sqlconnection.h"

#include <QProcess>
#include <QTemporaryDir>

class MariaDbServer {
public:
    // Whether the server programs are installed here.
    static bool available();

    MariaDbServer();  // throws std::runtime_error when the server does not come up
    ~MariaDbServer();

    SqlServer server(const QString& database = {}) const;

private:
    QTemporaryDir dir_;
    QProcess process_;
    int port_ = 0;
};
