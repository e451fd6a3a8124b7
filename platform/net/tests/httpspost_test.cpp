/*
 * Checks httpsPost against a local TLS server that demands a client certificate. TestCertificates
 * first creates a small certificate authority and everything signed by it in a temporary folder;
 * MutualTlsServer loads the server's part and echoes what it receives; the request carries the
 * client's part. Client and server share one process, so postServing runs the blocking call on a
 * second thread while the test's thread keeps the server's events moving. After one good exchange,
 * variants of the same request must throw.
 */
#include "platform/net/httpspost.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <future>

using namespace Qt::StringLiterals;

namespace {

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A certificate authority, a server certificate and a client PFX made by
// OpenSSL for the test.
struct TestCertificates {
    // Holds every key and certificate and is deleted with the struct, so files must be read while
    // it lives.
    QTemporaryDir dir;
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Runs inside dir, which is why the callers can pass bare file names. A run that exceeds 60 s
    // or exits with a nonzero code counts as failure.
    bool openssl(const QStringList& args) const {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.start(u"openssl"_s, args);
        return p.waitForFinished(60000) && p.exitCode() == 0;
    }
    // Works in two steps: a new key with a signing request, then a certificate signed by the CA.
    // It needs ca.pem and ca.key in place, and it overwrites ext.cnf on each call.
    bool signedCertificate(const QString& name, const QString& subject, const QString& extensions) const {
        QFile ext(path("ext.cnf"));
        ext.open(QIODevice::WriteOnly | QIODevice::Truncate);
        ext.write(extensions.toUtf8());
        // Closing flushes the extensions to disk before the openssl process reads them.
        ext.close();
        return openssl({"req", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key", "-out", name + ".csr",
                        "-subj", subject}) &&
               openssl({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                        "-days", "2", "-extfile", "ext.cnf", "-out", name + ".pem"});
    }
    // The order matters: the CA signs the other two, and the PFX packs the finished client
    // certificate and key. The && chain stops at the first step that fails.
    bool make() const {
        return openssl({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out", "ca.pem", "-days",
                        "2", "-subj", "/CN=Teste CA"}) &&
               signedCertificate(u"server"_s, u"/CN=localhost"_s, u"subjectAltName=IP:127.0.0.1,DNS:localhost\n"_s) &&
               signedCertificate(u"client"_s, u"/CN=LOJA EXEMPLO LTDA:12345678000195"_s,
                                 u"extendedKeyUsage=clientAuth\n"_s) &&
               openssl({"pkcs12", "-export", "-in", "client.pem", "-inkey", "client.key", "-out", "client.pfx",
                        "-passout", "pass:1234"});
    }
};

// Answers each POST with the client certificate's name and the body it got;
// a client without a certificate signed by the test CA fails the handshake.
class MutualTlsServer : public QTcpServer {
public:
    explicit MutualTlsServer(const TestCertificates& certs) {
        config_ = QSslConfiguration::defaultConfiguration();
        config_.setLocalCertificate(QSslCertificate(readFile(certs.path("server.pem"))));
        config_.setPrivateKey(QSslKey(readFile(certs.path("server.key")), QSsl::Rsa));
        config_.setCaCertificates(QSslCertificate::fromData(readFile(certs.path("ca.pem"))));
        // A server socket by default asks for a client certificate but accepts its absence;
        // VerifyPeer makes it mandatory.
        config_.setPeerVerifyMode(QSslSocket::VerifyPeer);
        listen(QHostAddress::LocalHost, 0);
    }

protected:
    void incomingConnection(qintptr descriptor) override {
        auto* socket = new QSslSocket(this);
        socket->setSocketDescriptor(descriptor);
        socket->setSslConfiguration(config_);
        // A request may arrive in several pieces, so the buffer outlives a single readyRead; the
        // lambda's copy of the pointer keeps it alive with the connection.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QSslSocket::readyRead, socket, [socket, request] {
            *request += socket->readAll();
            const qsizetype end = request->indexOf("\r\n\r\n");
            if (end < 0) return;
            const qsizetype at = request->toLower().indexOf("content-length:");
            // 15 is the length of "content-length:". For "Content-Length: 42" the slice is " 42",
            // trimmed and read as 42.
            const int length = request->mid(at + 15, request->indexOf("\r\n", at) - at - 15).trimmed().toInt();
            // The 4 is the blank line's "\r\n\r\n" between headers and body; until that many bytes
            // are in, wait for the next piece.
            if (request->size() < end + 4 + length) return;
            const QByteArray body =
                socket->peerCertificate().subjectInfo(QSslCertificate::CommonName).value(0).toUtf8() + "|" +
                request->mid(end + 4, length);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\nContent-Length: " +
                          QByteArray::number(body.size()) + "\r\n\r\n" + body);
            // Pending data is still sent before the connection closes, so the answer is not cut
            // off.
            socket->disconnectFromHost();
        });
        connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
        socket->startServerEncryption();
    }

private:
    QSslConfiguration config_;
};

// The server lives on the calling thread and needs its event loop; calling httpsPost here directly
// would block the very server it waits for. An exception thrown on the second thread is rethrown
// by get().
HttpsResponse postServing(const HttpsRequest& request) {
    auto answer = std::async(std::launch::async, [&] { return httpsPost(request); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answer.get();
}

}  // namespace

TEST(HttpsPost, SendsTheClientCertificateAndGetsTheAnswer) {
    TestCertificates certs;
    ASSERT_TRUE(certs.make());
    MutualTlsServer server(certs);
    HttpsRequest request;
    request.url = u"https://127.0.0.1:%1/ws/NFeAutorizacao4.asmx"_s.arg(server.serverPort());
    request.body = "<soap12:Envelope>ação</soap12:Envelope>";
    request.headers = {u"Content-Type: application/soap+xml; charset=utf-8"_s};
    request.clientPkcs12 = readFile(certs.path("client.pfx"));
    request.clientPkcs12Password = u"1234"_s;
    request.caFile = certs.path("ca.pem");
    request.timeoutSeconds = 20;

    const HttpsResponse response = postServing(request);
    EXPECT_EQ(response.status, 200);
    // The part before the bar is the common name from the client certificate, which proves that
    // the PFX was opened and presented.
    EXPECT_EQ(response.body, "LOJA EXEMPLO LTDA:12345678000195|<soap12:Envelope>ação</soap12:Envelope>");

    // No certificate, a wrong password, an untrusted server or plain HTTP: no answer.
    HttpsRequest withoutCertificate = request;
    // Each variant starts from the request that just worked and changes one field, so its failure
    // comes from that field.
    withoutCertificate.clientPkcs12.clear();
    EXPECT_THROW(postServing(withoutCertificate), std::runtime_error);
    HttpsRequest wrongPassword = request;
    wrongPassword.clientPkcs12Password = u"errada"_s;
    EXPECT_THROW(postServing(wrongPassword), std::runtime_error);
    HttpsRequest untrusted = request;
    // Without this file the client has no reason to accept the test's own CA.
    untrusted.caFile.clear();
    EXPECT_THROW(postServing(untrusted), std::runtime_error);
    HttpsRequest plain = request;
    plain.url.replace(u"https:"_s, u"http:"_s);
    EXPECT_THROW(postServing(plain), std::runtime_error);
}
