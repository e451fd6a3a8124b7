#pragma once
// The program's error log: LogMenu.log in the current directory, one line per
// error ("dd/mm/yyyy hh:mm:ss:message"). Writing it never fails loudly.

#include <QString>

class QDateTime;

void appendErrorLog(const QString& message);

// One line of the log, without its line end. At exactly midnight the time is
// left out, as the system writes a date-time without a time part.
QString errorLogLine(const QDateTime& when, const QString& message);

// While it lives, the program's errors go to `fileName` instead (a screen
// that keeps its own error file); the previous file comes back after it.
class ErrorLogRedirect {
public:
    explicit ErrorLogRedirect(const QString& fileName);
    ~ErrorLogRedirect();
    ErrorLogRedirect(const ErrorLogRedirect&) = delete;
    ErrorLogRedirect& operator=(const ErrorLogRedirect&) = delete;

private:
    QString previous_;
};
