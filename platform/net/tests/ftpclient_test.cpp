/*
 * Drives FtpClient over real sockets and checks three things: files change on the server as asked,
 * refusals arrive as std::runtime_error, and a stop request ends a blocked transfer. The first two
 * tests start an FtpServer, confirm that it answers, and look straight into its root folder to
 * verify what the client did. The last one replaces it with a bare listening socket.
 */
#include "platform/net/ftpclient.h"

#include "platform/net/tests/ftpserver.h"

#include <QFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// An archive of `size` bytes in `folder`.
QString localZip(const QTemporaryDir& folder, int size) {
    const QString path = folder.filePath(u"xml.zip"_s);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(size, 'z'));
    return path;
}

}  // namespace

TEST(FtpClient, UploadsAppendsAndDeletesInAFolder) {
    FtpServer server;
    ASSERT_TRUE(server.ready());
    QTemporaryDir local;
    const QString zip = localZip(local, 300000);

    FtpClient ftp(server.account());
    qint64 lastSent = 0, lastTotal = 0;
    ftp.setProgress([&](qint64 sent, qint64 total) { lastSent = sent, lastTotal = total; });
    // Each change is relative to the folder reached so far, so two steps give contador/xml, where
    // the upload then lands.
    ftp.changeFolder(u"contador"_s);
    ftp.changeFolder(u"xml"_s);
    EXPECT_EQ(ftp.folder(), u"contador/xml"_s);
    ftp.upload(zip, u"xml_122026.zip"_s);
    EXPECT_EQ(server.file(u"contador/xml/xml_122026.zip"_s).size(), 300000);
    EXPECT_EQ(lastSent, 300000);
    EXPECT_EQ(lastTotal, 300000);

    // With true the bytes go after those already stored: 300000 + 300000 = 600000, where an
    // overwrite would leave 300000.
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
    // A line break ends an FTP command, so sent as it stands this name would carry a second DELE.
    EXPECT_THROW(ftp.remove(u"a\r\nDELE b"_s), std::runtime_error);
    EXPECT_THROW(ftp.upload(server.root.filePath(u"x"_s), u"../fora.zip"_s), std::runtime_error);
}

// A server that takes the connection and never greets: without the stop the
// upload would wait out the account's minute.
TEST(FtpClient, AStopEndsAnUploadThatWaitsOnTheServer) {
    QTcpServer silent;  // the system accepts for it; it never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    QTemporaryDir local;
    const QString zip = localZip(local, 1000);

    std::stop_source stop;
    FtpClient ftp({u"127.0.0.1"_s, silent.serverPort(), u"loja"_s, u"segredo"_s, true, 60}, stop.get_token());
    const auto started = std::chrono::steady_clock::now();
    // Declared after stop and ftp, the thread is joined before either is destroyed, which its
    // reference to stop needs.
    std::jthread giveUp([&stop] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stop.request_stop();
    });
    EXPECT_THROW(ftp.upload(zip, u"xml_122026.zip"_s), std::runtime_error);
    // The limit lies far above the 300 ms pause and far below the account's 60 s, so waiting out
    // the timeout fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
    // Stopped, it starts nothing more.
    EXPECT_THROW(ftp.changeFolder(u"contador"_s), std::runtime_error);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(20));
}
