#pragma once
// An SMTP server of the tests' own on loopback: plain, STARTTLS or implicit
// TLS with a certificate made by OpenSSL at test time, login optional. It
// keeps each message it accepted.

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QTcpServer>
#include <QTemporaryDir>

class QSslSocket;

class SmtpSink : public QTcpServer {
    Q_OBJECT
public:
    enum class Mode { Plain, StartTls, ImplicitTls };
    SmtpSink(Mode mode, QString user = {}, QString password = {});

    // PEM file of the sink's certificate, for the client to trust.
    QString caFile() const { return dir_.filePath(QStringLiteral("cert.pem")); }
    bool certificateMade() const { return !certificate_.isNull(); }

    QList<QByteArray> messages;
    QStringList commands;  // every command line received, AUTH data masked

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void serve(QSslSocket* socket);

    Mode mode_;
    QString user_, password_;
    QTemporaryDir dir_;
    QSslCertificate certificate_;
    QSslKey key_;
};
