/*
 * Joins a failure's time, message and step into one line and appends it to the log as UTF-8; when
 * the file cannot be opened the entry is dropped.
 */
#include "purchasing/receiptlog.h"

#include "platform/clock/shopclock.h"
#include "platform/ui/errorlog.h"

#include <QDateTime>
#include <QFile>

using namespace Qt::StringLiterals;

QString receiptLogLine(const QDateTime& when, const QString& message, const QString& step) {
    return errorLogLine(when, message) + u" - "_s + step;
}

void appendReceiptLog(const QString& message, const QString& step) {
    QFile log(u"LogCompra.log"_s);
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    log.write(receiptLogLine(shopNow(), message, step).toUtf8() + '\n');
}
