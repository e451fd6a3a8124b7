#include "app/errorlog.h"

#include <QDateTime>
#include <QFile>

void appendErrorLog(const QString& message) {
    QFile log(QStringLiteral("LogMenu.log"));
    if (!log.open(QIODevice::Append | QIODevice::Text)) return;
    QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) + u':' + message;
    line.replace(u'\n', u' ');
    log.write(line.toUtf8() + '\n');
}
