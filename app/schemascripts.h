#pragma once
// The SQL scripts that make a new database: those of app/schema first, then
// each subsystem's own schema folder in the order the subsystems are built.
// The scripts travel inside the program as resources under
// ":/schema/<folder>/", one file per step, run in file-name order.

#include <QString>
#include <QStringList>

// Resource paths of every script, in the order they run.
QStringList schemaScriptPaths();

// Creates the database file `database` (it must not exist) and runs every
// script on it. A failure removes the half-made file and throws.
void createSchemaDatabase(const QString& database, const QString& user, const QString& password);

// The "create or alter trigger" statement of `trigger` in the scripts of a new
// database, so the upgrade installs the very same definition.
QString triggerDefinition(const QString& trigger);
