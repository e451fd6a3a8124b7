#include "platform/net/ftpclient.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// A real FTP server (pyftpdlib from Debian) on a loopback port, serving a
// temporary folder to one user.
class FtpServer {
public:
    FtpServer() {
        QDir(root.path()).mkpath(u"contador/xml"_s);
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        process.start(u"/usr/bin/python3"_s,
                      {u"-m"_s, u"pyftpdlib"_s, u"-i"_s, u"127.0.0.1"_s, u"-p"_s, QString::number(port), u"-w"_s,
                       u"-d"_s, root.path(), u"-u"_s, u"loja"_s, u"-P"_s, u"segredo"_s});
        for (int i = 0; i < 100 && !ready(); ++i) QThread::msleep(50);
    }
    ~FtpServer() {
        process.kill();
        process.waitForFinished(3000);
    }
    bool ready() {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(200);
    }
    QByteArray file(const QString& path) const {
        QFile f(root.filePath(path));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    FtpAccount account(const QString& password = u"segredo"_s) const {
        return {u"127.0.0.1"_s, port, u"loja"_s, password, true, 10};
    }

    QTemporaryDir root;
    quint16 port = 0;
    QProcess process;
};

}  // namespace

TEST(FtpClient, UploadsAppendsAndDeletesInAFolder) {
    FtpServer server;
    ASSERT_TRUE(server.ready());
    QTemporaryDir local;
    const QString zip = local.filePath(u"xml.zip"_s);
    QFile f(zip);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(300000, 'z'));
    f.close();

    FtpClient ftp(server.account());
    qint64 lastSent = 0, lastTotal = 0;
    ftp.setProgress([&](qint64 sent, qint64 total) { lastSent = sent, lastTotal = total; });
    ftp.changeFolder(u"contador"_s);
    ftp.changeFolder(u"xml"_s);
    EXPECT_EQ(ftp.folder(), u"contador/xml"_s);
    ftp.upload(zip, u"xml_122026.zip"_s);
    EXPECT_EQ(server.file(u"contador/xml/xml_122026.zip"_s).size(), 300000);
    EXPECT_EQ(lastSent, 300000);
    EXPECT_EQ(lastTotal, 300000);

    ftp.upload(zip, u"xml_122026.zip"_s, true);
    EXPECT_EQ(server.file(u"contador/xml/xml_122026.zip"_s).size(), 600000);

    ftp.remove(u"xml_122026.zip"_s);
    EXPECT_FALSE(QFile::exists(server.root.filePath(u"contador/xml/xml_122026.zip"_s)));
}

TEST(FtpClient, RefusedLoginMissingFolderAndBadNamesAreErrors) {
    FtpServer server;
    ASSERT_TRUE(server.ready());
    FtpClient wrong(server.account(u"errada"_s));
    EXPECT_THROW(wrong.changeFolder(u"contador"_s), std::runtime_error);

    FtpClient ftp(server.account());
    EXPECT_THROW(ftp.changeFolder(u"nao_existe"_s), std::runtime_error);
    EXPECT_EQ(ftp.folder(), QString());
    EXPECT_THROW(ftp.remove(u"nada.zip"_s), std::runtime_error);
    EXPECT_THROW(ftp.remove(u"a\r\nDELE b"_s), std::runtime_error);
    EXPECT_THROW(ftp.upload(server.root.filePath(u"x"_s), u"../fora.zip"_s), std::runtime_error);
}
