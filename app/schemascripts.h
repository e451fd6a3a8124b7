#pragma once
// The SQL scripts of the schema: those of app/schema first, then each
// subsystem's own schema folder in the order the subsystems are built. They
// travel inside the program, and inside every test program and bench, as
// resources under ":/schema/<folder>/", one file per step, run in file-name
// order. A database records each script it has taken (table SCRIPT_APLICADO:
// name and checksum), so each runs once; a shipped script never changes, a
// new script carries a change.

#include <QString>
#include <QStringList>
#include <functional>

class Connection;

// Resource paths of every script, in the order they run.
QStringList schemaScriptPaths();

// The name a script is recorded by: its path under the schema folder
// ("masterdata/010_purchase_item_taxes.sql").
QString schemaScriptName(const QString& path);

// The scripts of `paths` the database has not recorded, in order. A script it
// recorded with another checksum is refused by name.
QStringList pendingSchemaScripts(Connection& db, const QStringList& paths = schemaScriptPaths());

// Applies, in order, every script the database has not recorded: each in a
// transaction of its own that writes its record too, so a failure leaves the
// script unapplied (and names the script and the statement). Each statement
// is first checked against the system tables, so a script meets what an older
// database holds already without error. Before anything is applied, a script
// the database recorded with another checksum is refused by name.
// `paths`: the scripts' files, in order.
void applySchemaScripts(Connection& db, const std::function<void(const QString&)>& status = {},
                        const QStringList& paths = schemaScriptPaths());

// The page size the schema's indexes need.
inline constexpr int SchemaPageSize = 16384;

// Creates the database file `database` (it must not exist), with pages of
// SchemaPageSize, and brings it forward as every start does, from nothing. A
// failure removes the half-made file and throws. `status` receives the splash
// text.
void createSchemaDatabase(const QString& database, const QString& user, const QString& password,
                          const std::function<void(const QString&)>& status = {});

// The "create or alter trigger" statement of `trigger` in the scripts of a new
// database, so the upgrade installs the very same definition.
QString triggerDefinition(const QString& trigger);
