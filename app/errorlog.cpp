/*
 * Formats an error as one dated line and appends it to the log as UTF-8.
 */
#include "app/errorlog.h"

#include <QDateTime>
#include <QFile>

QString errorLogLine(const QDateTime& when, const QString& message) {
    QString stamp = when.date().toString(QStringLiteral("dd/MM/yyyy"));
    // A moment at exactly midnight is written as the day alone: "05/03/2024:message".
    if (when.time() != QTime(0, 0)) stamp += when.time().toString(QStringLiteral(" hh:mm:ss"));
    QString line = stamp + u':' + message;
    line.replace(u'\n', u' ');
    return line;
}

void appendErrorLog(const QString& message) {
    QFile log(QStringLiteral("LogMenu.log"));
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(errorLogLine(QDateTime::currentDateTime(), message).toUtf8() + '\n');
}
