#pragma once
// An SmtpSink serving on a thread of its own, for tests whose send blocks
// the thread that runs them (a screen sending on its own thread).

#include "platform/mail/tests/smtpsink.h"

#include <QThread>

class SinkOnThread {
public:
    explicit SinkOnThread(SmtpSink::Mode mode, const QString& user = QStringLiteral("loja@exemplo.com.br"),
                          const QString& password = QStringLiteral("s3nh@"));
    ~SinkOnThread();

    int port() const { return sink_->serverPort(); }
    QString caFile() const { return sink_->caFile(); }
    QList<QByteArray> messages() const;
    QStringList commands() const;

private:
    QThread thread_;
    mutable QObject context_;
    SmtpSink* sink_ = nullptr;
};
