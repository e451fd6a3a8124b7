/*
 * Runs a private Firebird server process out of a temporary folder. Construction links the
 * package's shared files there, picks a port, writes the configuration, makes the security
 * database and then launches, in that order because the later steps read what the earlier ones
 * left. A later stop and start reuse the same folder, password and port. Failures in these steps
 * are thrown as std::runtime_error.
 */
#include "platform/testing/firebirdserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace {

const QString ServerProgram = u"/usr/sbin/firebird"_s;
const QString Isql = u"/usr/bin/isql-fb"_s;
// The package's shared files: plugins, character sets, messages.
const QString FirebirdRoot = u"/usr/lib/x86_64-linux-gnu/firebird/3.0"_s;

[[noreturn]] void fail(const QString& why) {
    throw std::runtime_error(("Firebird server for the tests: " + why).toStdString());
}

// Twelve random bytes, drawn as three 32-bit words, become 24 hexadecimal digits, so no quote can
// end the SQL string that carries the password.
QString randomPassword() {
    QByteArray bytes(12, '\0');
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 3);
    return QString::fromLatin1(bytes.toHex());
}

// Listening on port 0 lets the system choose. The probe closes on return, which leaves the port
// open to the server but also to other programs.
int freePort() {
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0)) fail(u"no free port on loopback"_s);
    return probe.serverPort();
}

bool answers(int port) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, quint16(port));
    return socket.waitForConnected(200);
}

// Shared by isql and the server, so both take their settings from the firebird.conf in this
// folder.
QProcessEnvironment serverEnvironment(const QString& folder) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FIREBIRD"_s, folder);
    environment.insert(u"FIREBIRD_LOCK"_s, QDir(folder).filePath(u"lock"_s));
    environment.insert(u"FIREBIRD_TMP"_s, folder);
    return environment;
}

}  // namespace

FirebirdServer::FirebirdServer() : password_(randomPassword()) {
    if (!dir_.isValid()) fail(u"cannot make a temporary folder"_s);
    for (const QString& program : {ServerProgram, Isql})
        if (!QFileInfo(program).isExecutable())
            fail(program + u" is missing: install firebird3.0-server and firebird3.0-utils (scripts/install-deps)"_s);
    // With FIREBIRD pointing at the temporary folder, these are looked up there and not in the
    // package's own folder.
    for (const char* shared : {"plugins", "intl", "firebird.msg"})
        QFile::link(FirebirdRoot + u'/' + QLatin1String(shared), filePath(QLatin1String(shared)));
    QDir(folder()).mkpath(u"lock"_s);
    // The port must be known before the configuration is written, and isql needs that
    // configuration to make the security database.
    port_ = freePort();
    writeConfiguration();
    createSecurityDatabase();
    start();
}

FirebirdServer::~FirebirdServer() {
    try {
        stop();
    } catch (...) {
        // The process goes with the test anyway.
    }
}

QString FirebirdServer::filePath(const QString& file) const { return QDir(folder()).filePath(file); }

QString FirebirdServer::databasePath(const QString& file) const {
    return u"127.0.0.1/%1:%2"_s.arg(port_).arg(filePath(file));
}

void FirebirdServer::writeConfiguration() {
    QFile conf(filePath(u"firebird.conf"_s));
    if (!conf.open(QIODevice::WriteOnly)) fail(u"cannot write firebird.conf"_s);
    conf.write(
        u"RemoteServicePort = %1\n"
        "RemoteBindAddress = 127.0.0.1\n"
        "SecurityDatabase = %2\n"
        "ServerMode = Super\n"
        "AuthServer = Srp\n"
        "UserManager = Srp\n"
        "WireCrypt = Enabled\n"_s.arg(port_)
            .arg(filePath(u"security3.fdb"_s))
            .toUtf8());
    conf.close();
    for (const char* empty : {"databases.conf", "plugins.conf"}) {
        QFile file(filePath(QLatin1String(empty)));
        file.open(QIODevice::WriteOnly);
    }
}

void FirebirdServer::createSecurityDatabase() {
    // Made by the embedded engine of isql under the server's own settings,
    // so the user goes to this security database and nowhere else.
    QProcess isql;
    isql.setProcessEnvironment(serverEnvironment(folder()));
    isql.setProcessChannelMode(QProcess::MergedChannels);
    isql.start(Isql, {u"-q"_s});
    if (!isql.waitForStarted()) fail(u"cannot run "_s + Isql);
    isql.write(
        u"create database '%1' user SYSDBA;\n"
        "create user SYSDBA password '%2' using plugin Srp;\n"
        "commit;\n"
        "quit;\n"_s.arg(filePath(u"security3.fdb"_s), password_)
            .toUtf8());
    isql.closeWriteChannel();
    // An exit code of 0 is not enough: the database file must exist too.
    if (!isql.waitForFinished(60000) || isql.exitCode() != 0 || !QFile::exists(filePath(u"security3.fdb"_s)))
        fail(u"cannot make the security database: "_s + QString::fromLocal8Bit(isql.readAll()));
}

// True once the port answers, false if the process ends first, so that start() can try another
// port. A program that cannot be run, or 20 s without an answer, throws instead.
bool FirebirdServer::launch() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(serverEnvironment(folder()));
    process_->setWorkingDirectory(folder());
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(ServerProgram, {});
    if (!process_->waitForStarted()) fail(u"cannot run "_s + ServerProgram);
    const QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (process_->state() != QProcess::Running) return false;
        if (answers(port_)) return true;
        process_->waitForFinished(50);  // returns at once if it ends
    }
    fail(u"the server did not take connections on port %1 within 20 s"_s.arg(port_));
}

void FirebirdServer::start() {
    if (isRunning()) return;
    // Another program may take the port between the probe and the start; a
    // restart keeps the port its clients know.
    const bool restarting = process_ != nullptr;
    // A first start makes up to five launches, rewriting firebird.conf between them because the
    // server learns its port there. A restart makes one.
    for (int attempt = 0; attempt < 5; ++attempt) {
        if (launch()) return;
        if (restarting) break;
        port_ = freePort();
        writeConfiguration();
    }
    // The reason may be in the process output or in firebird.log, so the message carries both.
    const QString log = QString::fromLocal8Bit(process_->readAll());
    QFile firebirdLog(filePath(u"firebird.log"_s));
    firebirdLog.open(QIODevice::ReadOnly);
    fail(u"the server ended at start (port %1): %2 %3"_s.arg(port_).arg(log,
                                                                        QString::fromLocal8Bit(firebirdLog.readAll())));
}

// Leaves process_ set after the process ends, which is how start() knows a restart from a first
// start. A server still running 20 s after the polite request is killed.
void FirebirdServer::stop() {
    if (!isRunning()) return;
    process_->terminate();
    if (!process_->waitForFinished(20000)) {
        process_->kill();
        process_->waitForFinished(5000);
    }
}

bool FirebirdServer::isRunning() const { return process_ && process_->state() == QProcess::Running; }
