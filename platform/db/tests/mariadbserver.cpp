/*
 * Runs a private mariadbd child process for tests. The first server built in a process installs a
 * template data folder; the constructor copies that folder into the object's own temporary
 * directory, starts mariadbd on a free loopback port and returns only once a real connection has
 * created the database teste. After that, server() merely fills in connection settings for the
 * chosen port. The destructor waits for the process to end before the temporary directory is
 * removed with the other members.
 */
#include "platform/db/tests/mariadbserver.h"

#include "platform/db/databaseerror.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <filesystem>
#include <stdexcept>
#include <unistd.h>

namespace {

// With a folder list given, Qt searches those folders and not PATH. The result is empty when the
// program is not there, which is what available() tests.
QString program(const char* name) {
    return QStandardPaths::findExecutable(QString::fromUtf8(name), {"/usr/sbin", "/usr/bin", "/usr/local/sbin"});
}

// Port 0 lets the system pick an unused port. The listener closes when probe goes out of scope,
// which frees the port for mariadbd to bind.
int freeLoopbackPort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) throw std::runtime_error("no free loopback port");
    return probe.serverPort();
}

// mariadbd refuses to run as root unless told to by this option, as happens when tests run in a
// container.
QStringList asRoot() { return geteuid() == 0 ? QStringList{"--user=root"} : QStringList{}; }

// The server's arguments that its data folder depends on: a small redo log
// keeps the folder cheap to copy.
const QStringList dataFolderOptions{"--no-defaults", "--innodb-log-file-size=4M"};

// A data folder made by mariadb-install-db once per process; every server of
// the process starts on a copy of it, which takes a fraction of the install.
QString installedDataTemplate() {
    // A static local is initialised once, even with several threads. If the lambda throws, the
    // static stays uninitialised and the next call runs the install again.
    static const QString folder = [] {
        // Static as well, so that the folder outlives the lambda and is there for later copies
        // until the process exits.
        static QTemporaryDir templateDir;
        const QString data = templateDir.filePath("data");
        const QString temporary = templateDir.filePath("tmp");
        QDir().mkpath(temporary);
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        // The normal authentication method lets root log in with an empty password. The default on
        // Unix may tie root to the local socket, and server() connects over TCP without a
        // password.
        install.start(program("mariadb-install-db"),
                      dataFolderOptions +
                          QStringList{"--datadir=" + data, "--tmpdir=" + temporary,
                                      "--auth-root-authentication-method=normal", "--skip-test-db"} +
                          asRoot());
        // False covers a program that never started as well as one still running after two
        // minutes.
        if (!install.waitForFinished(120000) || install.exitCode() != 0)
            throw std::runtime_error("mariadb-install-db failed: " + install.readAll().toStdString());
        return data;
    }();
    return folder;
}

}  // namespace

bool MariaDbServer::available() { return !program("mariadbd").isEmpty() && !program("mariadb-install-db").isEmpty(); }

MariaDbServer::MariaDbServer() {
    const QString data = dir_.filePath("data");
    // A temporary folder of its own: servers of tests running side by side
    // must not meet in /tmp, where one's bootstrap can lose another's tables.
    const QString temporary = dir_.filePath("tmp");
    QDir().mkpath(temporary);
    // With an error_code, copy reports a failure here instead of throwing, so the message can say
    // which step went wrong.
    std::error_code copyError;
    std::filesystem::copy(installedDataTemplate().toStdString(), data.toStdString(),
                          std::filesystem::copy_options::recursive, copyError);
    if (copyError) throw std::runtime_error("MariaDB data folder not copied: " + copyError.message());

    port_ = freeLoopbackPort();
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(dir_.filePath("server.log"));
    process_.start(program("mariadbd"),
                   dataFolderOptions +
                       QStringList{"--datadir=" + data, "--tmpdir=" + temporary, "--socket=" + dir_.filePath("sock"),
                                   "--port=" + QString::number(port_), "--bind-address=127.0.0.1",
                                   "--innodb-buffer-pool-size=16M", "--skip-name-resolve"} +
                       asRoot());
    // This only tells that the process was launched. Whether it takes connections is found out by
    // the loop below.
    if (!process_.waitForStarted()) throw std::runtime_error("mariadbd did not start");
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 60000) {
        try {
            // No database is named here, because teste does not exist until the statement below
            // has run.
            auto probe = SqlConnection::mysql(server());
            probe->open();
            probe->executeDirect("create database if not exists teste");
            return;
        } catch (const DatabaseError&) {
            if (process_.state() != QProcess::Running) break;
            QThread::msleep(50);
        }
    }
    // The destructor does not run after a throw from the constructor, but process_ is still
    // destroyed, and QProcess kills a child that is running.
    throw std::runtime_error("mariadbd did not accept connections");
}

MariaDbServer::~MariaDbServer() {
    // A polite stop first, then a kill after 30 seconds. The last wait makes sure the process is
    // gone before dir_ deletes the files it was using.
    process_.terminate();
    if (!process_.waitForFinished(30000)) process_.kill();
    process_.waitForFinished();
}

SqlServer MariaDbServer::server(const QString& database) const {
    SqlServer server;
    // The numeric address matters: MySQL client libraries take "localhost" to mean the Unix socket
    // and would ignore the port.
    server.host = "127.0.0.1";
    server.port = port_;
    server.user = "root";
    server.database = database;
    return server;
}
