/*
 * Runs a Python FTP server as a child process for as long as the object lives. The constructor
 * finds a free port, starts the process and polls it; the destructor kills it. A server that did
 * not come up raises no error here, so tests check ready() first.
 */
#include "platform/net/tests/ftpserver.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

using namespace Qt::StringLiterals;

FtpServer::FtpServer() {
    QDir(root.path()).mkpath(u"contador/xml"_s);
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
    // The port has to be released before the child can bind it.
    probe.close();
    process.start(u"/usr/bin/python3"_s,
                  {u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(port), u"-w"_s, u"-d"_s,
                   root.path(), u"-u"_s, u"loja"_s, u"-P"_s, u"segredo"_s});
    // Up to 100 tries with a 50 ms pause, since the interpreter needs time before it listens.
    for (int i = 0; i < 100 && !ready(); ++i) QThread::msleep(50);
}

FtpServer::~FtpServer() {
    process.kill();
    process.waitForFinished(3000);
}

bool FtpServer::ready() {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(200);
}

QByteArray FtpServer::file(const QString& path) const {
    QFile f(root.filePath(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

FtpAccount FtpServer::account(const QString& password) const {
    return {u"127.0.0.1"_s, port, u"loja"_s, password, true, 10};
}
