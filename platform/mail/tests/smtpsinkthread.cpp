/*
 * Runs a sink in a second thread and reaches its lists by blocking calls posted to context_, an
 * object that lives there.
 */
#include "platform/mail/tests/smtpsinkthread.h"

SinkOnThread::SinkOnThread(SmtpSink::Mode mode, const QString& user, const QString& password) {
    thread_.start();
    context_.moveToThread(&thread_);
    QMetaObject::invokeMethod(
        &context_, [&] { sink_ = new SmtpSink(mode, user, password); }, Qt::BlockingQueuedConnection);
}

SinkOnThread::~SinkOnThread() {
    // The sink is deleted in its own thread while the event loop still runs; after quit() this
    // blocking call would never return.
    QMetaObject::invokeMethod(
        &context_, [this] { delete sink_; }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

QList<QByteArray> SinkOnThread::messages() const {
    QList<QByteArray> copy;
    QMetaObject::invokeMethod(
        &context_, [&] { copy = sink_->messages; }, Qt::BlockingQueuedConnection);
    return copy;
}

QStringList SinkOnThread::commands() const {
    QStringList copy;
    QMetaObject::invokeMethod(
        &context_, [&] { copy = sink_->commands; }, Qt::BlockingQueuedConnection);
    return copy;
}
