/*
 * Appends errors as single lines to a file whose name is one shared string, swapped by
 * ErrorLogRedirect while it lives.
 */
#include "platform/ui/errorlog.h"

#include "platform/clock/shopclock.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

namespace {

QString& logFileName() {
    static QString name = u"LogMenu.log"_s;
    return name;
}

}  // namespace

QString errorLogLine(const QDateTime& when, const QString& message) {
    QString stamp = when.date().toString(u"dd/MM/yyyy"_s);
    // 14:05:09 on 10/03/2025 gives "10/03/2025 14:05:09:message"; midnight gives
    // "10/03/2025:message".
    if (when.time() != QTime(0, 0)) stamp += when.time().toString(u" hh:mm:ss"_s);
    QString line = stamp + u':' + message;
    line.replace(u'\n', u' ');
    return line;
}

void appendErrorLog(const QString& message) {
    QFile log(logFileName());
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(errorLogLine(shopNow(), message).toUtf8() + '\n');
}

ErrorLogRedirect::ErrorLogRedirect(const QString& fileName) : previous_(logFileName()) { logFileName() = fileName; }

// Nested redirects must end in reverse order, or the wrong name comes back.
ErrorLogRedirect::~ErrorLogRedirect() { logFileName() = previous_; }
