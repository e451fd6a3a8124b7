#pragma once
// A Firebird 3 server of a test's own: the Debian package's server program
// run on loopback, on a free port, with its configuration, lock files and
// security database in a temporary folder. The SYSDBA password is drawn at
// random when the folder is made; nothing of the machine's own server is
// used. Where the server cannot start, the constructor throws and says why.
//
//     FirebirdServer server;
//     FirebirdConnection db(server.databasePath("juxdados.fdb"), "SYSDBA", server.password());
//     server.stop();   // the server goes away under its clients
//     server.start();  // and comes back on the same port

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

class FirebirdServer {
public:
    FirebirdServer();
    ~FirebirdServer();
    FirebirdServer(const FirebirdServer&) = delete;
    FirebirdServer& operator=(const FirebirdServer&) = delete;

    // Starts the server and waits until it takes connections.
    void start();
    // Stops it as a service stop does, and waits until it is gone.
    void stop();
    bool isRunning() const;

    int port() const { return port_; }
    QString user() const { return QStringLiteral("SYSDBA"); }
    QString password() const { return password_; }
    // The folder of the server's files, where its databases go too.
    QString folder() const { return dir_.path(); }
    // The connection string of a database file of that folder:
    // "127.0.0.1/<port>:<folder>/<file>".
    QString databasePath(const QString& file) const;
    // The same file as the server sees it on disk.
    QString filePath(const QString& file) const;

private:
    void writeConfiguration();
    void createSecurityDatabase();
    bool launch();

    QTemporaryDir dir_;
    QString password_;
    int port_ = 0;
    std::unique_ptr<QProcess> process_;
};
