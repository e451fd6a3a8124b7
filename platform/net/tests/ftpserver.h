#pragma once
// A real FTP server (pyftpdlib from Debian) on a loopback port, serving a
// temporary folder with "contador/xml" in it to the user "loja".

#include "platform/net/ftpclient.h"

#include <QByteArray>
#include <QProcess>
#include <QTemporaryDir>

class FtpServer {
public:
    FtpServer();
    ~FtpServer();

    bool ready();
    // The file's bytes, or "<missing>".
    QByteArray file(const QString& path) const;
    FtpAccount account(const QString& password = QStringLiteral("segredo")) const;

    QTemporaryDir root;
    quint16 port = 0;
    QProcess process;
};
