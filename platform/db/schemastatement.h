#pragma once
// A schema script's statement made safe to run on a database that may hold
// what it makes already (an older installation, or a script run a second
// time): the system tables are asked first. Statements that can always run
// again ("create or alter", data statements) pass as they are.

#include <QString>
#include <optional>

class Connection;

// The statement still to run on `db`: nothing when what it makes is there
// (a table, view, generator, trigger or procedure of that name; an index of
// that name, or one on the same columns under another name); an "alter
// table" keeps only the actions still to do (columns and constraints
// missing, renames not made yet).
std::optional<QString> pendingSchemaStatement(Connection& db, const QString& statement);
