#pragma once
// The NF-e settings file confnfe.sq3: where it is and its one table, made
// when missing.

#include <QString>

class Connection;

// The SQLITE setting, or confnfe.sq3 in the program folder when there is none.
QString confNFeFilePath(const QString& setting, const QString& programFolder);
// Creates the table confnfe when the file has none.
void createConfNFeTable(Connection& sqlite);
