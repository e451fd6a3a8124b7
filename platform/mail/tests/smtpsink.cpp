/*
 * A small SMTP server driven by Qt's event loop: each accepted connection gets its own TLS-capable
 * socket and session state, and a readyRead handler answers it line by line. The handler asks
 * first whether a line belongs to a message body, then whether it answers an AUTH prompt, and only
 * then reads it as a command. Finished messages and command lines from all connections go into the
 * same two public lists, which have no lock.
 */
#include "platform/mail/tests/smtpsink.h"

#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// An unreadable file gives an empty array, so a failed openssl run shows up later as a null
// certificate, through certificateMade().
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What one connection has said so far.
struct Session {
    bool authenticated = false;
    bool inData = false;
    QByteArray data;
    // Empty while the next line is a command; otherwise it tells which answer the client still
    // owes.
    QByteArray pendingAuth;  // "PLAIN", "LOGIN-USER", "LOGIN-PASS"
    QString loginUser;
};

struct SinkIdentity {
    QByteArray certificatePem;
    QByteArray keyPem;
};

// One self-signed certificate for every sink of the process: making its RSA
// key takes longer than a whole mail exchange.
const SinkIdentity& sinkIdentity() {
    // The static runs the lambda once, even when several threads build sinks together. Its
    // directory is deleted on return, so the PEM text is kept in memory.
    static const SinkIdentity identity = [] {
        QTemporaryDir dir;
        QProcess openssl;
        openssl.start(u"openssl"_s, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                                     "/CN=localhost", "-addext", "subjectAltName=DNS:localhost,IP:127.0.0.1",
                                     "-keyout", dir.filePath("key.pem"), "-out", dir.filePath("cert.pem")});
        openssl.waitForFinished(60000);
        return SinkIdentity{readFile(dir.filePath("cert.pem")), readFile(dir.filePath("key.pem"))};
    }();
    return identity;
}

}  // namespace

SmtpSink::SmtpSink(Mode mode, QString user, QString password)
    : mode_(mode), user_(std::move(user)), password_(std::move(password)) {
    const SinkIdentity& identity = sinkIdentity();
    // Each sink writes its own copy into its own directory, so caFile() is valid for as long as
    // the sink lives.
    QFile certificate(caFile());
    if (certificate.open(QIODevice::WriteOnly)) certificate.write(identity.certificatePem);
    certificate_ = QSslCertificate(identity.certificatePem);
    key_ = QSslKey(identity.keyPem, QSsl::Rsa);
    // Port 0 lets the system choose a free port, so sinks can run side by side; serverPort() tells
    // which one it was.
    listen(QHostAddress::LocalHost, 0);
}

void SmtpSink::incomingConnection(qintptr descriptor) {
    auto* socket = new QSslSocket(this);
    socket->setSocketDescriptor(descriptor);
    socket->setLocalCertificate(certificate_);
    socket->setPrivateKey(key_);
    socket->setPeerVerifyMode(QSslSocket::VerifyNone);
    // The handlers are connected before the greeting or the handshake starts, so the first client
    // line finds them in place.
    serve(socket);
    if (mode_ == Mode::ImplicitTls) socket->startServerEncryption();
    else socket->write("220 sink ESMTP\r\n");
    // With implicit TLS the client expects a handshake before any SMTP text, so the greeting waits
    // for it to finish.
    if (mode_ == Mode::ImplicitTls)
        connect(socket, &QSslSocket::encrypted, socket, [socket] { socket->write("220 sink ESMTP\r\n"); });
}

void SmtpSink::serve(QSslSocket* socket) {
    // The readyRead lambda holds the session, which is freed together with the socket's
    // connections.
    auto session = std::make_shared<Session>();
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket, session] {
        // One readyRead can bring several lines or part of one; a partial line stays in the
        // socket's buffer until its end arrives.
        while (socket->canReadLine()) {
            QByteArray line = socket->readLine();
            if (session->inData) {
                if (line == ".\r\n") {
                    session->inData = false;
                    messages << session->data;
                    session->data.clear();
                    socket->write("250 2.0.0 queued\r\n");
                } else {
                    // Clients double a dot that starts a body line, to tell it from the end mark.
                    // "..x" is stored as ".x"; line ends are kept.
                    session->data += line.startsWith("..") ? line.mid(1) : line;
                }
                continue;
            }
            line = line.trimmed();
            const bool authData = !session->pendingAuth.isEmpty();
            commands << (authData ? u"<auth data>"_s : QString::fromLatin1(line));
            const QList<QByteArray> words = line.split(' ');
            const QByteArray verb = words.value(0).toUpper();
            auto checkPlain = [&](const QByteArray& b64) {
                // The decoded text has three parts split by zero bytes: "\0ana\0abc" gives "",
                // "ana" and "abc". The first part is not compared.
                const QList<QByteArray> parts = QByteArray::fromBase64(b64).split('\0');
                session->authenticated =
                    parts.size() == 3 && parts[1] == user_.toUtf8() && parts[2] == password_.toUtf8();
                socket->write(session->authenticated ? "235 2.7.0 ok\r\n"
                                                     : "535 5.7.8 Authentication credentials invalid\r\n");
            };
            if (authData) {
                // Taking the step also clears it, so after a refused login the next line is read
                // as a command again.
                const QByteArray step = std::exchange(session->pendingAuth, {});
                if (step == "PLAIN") {
                    checkPlain(line);
                } else if (step == "LOGIN-USER") {
                    // A wrong user name is not refused yet; it is judged together with the
                    // password in the next step.
                    session->loginUser = QString::fromUtf8(QByteArray::fromBase64(line));
                    session->pendingAuth = "LOGIN-PASS";
                    socket->write("334 UGFzc3dvcmQ6\r\n");
                } else {
                    session->authenticated =
                        session->loginUser == user_ && QByteArray::fromBase64(line) == password_.toUtf8();
                    socket->write(session->authenticated ? "235 2.7.0 ok\r\n"
                                                         : "535 5.7.8 Authentication credentials invalid\r\n");
                }
            } else if (verb == "EHLO" || verb == "HELO") {
                QByteArray reply = "250-sink\r\n";
                // Before encryption a StartTls sink offers only STARTTLS; the client learns of
                // AUTH from a second EHLO after the handshake.
                if (mode_ == Mode::StartTls && !socket->isEncrypted()) reply += "250-STARTTLS\r\n";
                else if (!user_.isEmpty()) reply += "250-AUTH PLAIN LOGIN\r\n";
                socket->write(reply + "250 SIZE 10000000\r\n");
            } else if (verb == "STARTTLS" && mode_ == Mode::StartTls) {
                // The go-ahead must leave in the clear, before the socket switches to TLS.
                socket->write("220 2.0.0 ready\r\n");
                socket->startServerEncryption();
            } else if (verb == "AUTH") {
                const QByteArray mechanism = words.value(1).toUpper();
                const QByteArray initial = words.value(2);
                if (mechanism == "PLAIN" && !initial.isEmpty()) {
                    checkPlain(initial);
                } else if (mechanism == "PLAIN") {
                    session->pendingAuth = "PLAIN";
                    socket->write("334 \r\n");
                } else if (mechanism == "LOGIN") {
                    session->pendingAuth = "LOGIN-USER";
                    socket->write("334 VXNlcm5hbWU6\r\n");
                } else {
                    socket->write("504 5.5.4 unknown mechanism\r\n");
                }
            } else if (verb == "MAIL") {
                const bool mayMail = user_.isEmpty() || session->authenticated;
                const bool needsTls = mode_ == Mode::StartTls && !socket->isEncrypted();
                // Missing TLS is reported before missing login, and also by a sink that needs no
                // login.
                socket->write(needsTls  ? "530 5.7.0 Must issue a STARTTLS command first\r\n"
                              : mayMail ? "250 2.1.0 ok\r\n"
                                        : "530 5.7.0 Authentication required\r\n");
            } else if (verb == "RCPT" || verb == "RSET" || verb == "NOOP") {
                // No envelope is kept; sender and recipients can be seen only in the recorded
                // commands.
                socket->write("250 2.1.5 ok\r\n");
            } else if (verb == "DATA") {
                session->inData = true;
                socket->write("354 end with .\r\n");
            } else if (verb == "QUIT") {
                socket->write("221 2.0.0 bye\r\n");
                socket->disconnectFromHost();
                return;
            } else {
                socket->write("502 5.5.2 command not recognized\r\n");
            }
        }
    });
}
