#pragma once
// Questions about the schema of a Firebird database, asked of its system
// tables. Names are compared in upper case, as the system tables hold them.

#include <QString>
#include <QStringList>
#include <optional>

class Connection;

bool tableExists(Connection& db, const QString& table);
bool columnExists(Connection& db, const QString& table, const QString& column);
bool triggerExists(Connection& db, const QString& trigger);
bool indexExists(Connection& db, const QString& index);
bool generatorExists(Connection& db, const QString& generator);
bool procedureExists(Connection& db, const QString& procedure);
bool constraintExists(Connection& db, const QString& table, const QString& constraint);
// Whether `table` has an index, under any name, on exactly `columns` in this
// order, with the same uniqueness and direction.
bool equivalentIndexExists(Connection& db, const QString& table, const QStringList& columns, bool unique,
                           bool descending);
// Declared precision of a NUMERIC column; nothing when the column is missing.
std::optional<int> columnPrecision(Connection& db, const QString& table, const QString& column);
// Every user table and column with its type, index and trigger with its
// state, and generator: what a schema change may touch.
QStringList schemaSnapshot(Connection& db);
