#pragma once
// The program's error log: LogMenu.log in the current directory, one line per
// error ("dd/mm/yyyy hh:mm:ss:message"). Writing it never fails loudly.

#include <QString>

class QDateTime;

void appendErrorLog(const QString& message);

// One line of the log, without its line end. At exactly midnight the time is
// left out, as the system writes a date-time without a time part.
QString errorLogLine(const QDateTime& when, const QString& message);
