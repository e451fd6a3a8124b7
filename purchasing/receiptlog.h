#pragma once
// The goods receipts' own error log, LogCompra.log in the current directory:
// one line per failure, the application log's line followed by " - " and the
// step the screen was at. Writing it never fails loudly.

#include <QString>

class QDateTime;

QString receiptLogLine(const QDateTime& when, const QString& message, const QString& step);
void appendReceiptLog(const QString& message, const QString& step);
