#pragma once
// The program's error log: LogMenu.log in the current directory, one line per
// error ("dd/mm/yyyy hh:mm:ss:message"). Writing it never fails loudly.

#include <QString>

void appendErrorLog(const QString& message);
