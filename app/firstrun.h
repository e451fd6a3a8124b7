#pragma once
// A new installation comes up at once: with no juxdados.ini beside the
// program, one is written that points at an embedded juxdados.fdb in the same
// folder, and that database is created from the schema scripts when missing.

#include <QString>
#include <functional>

// Writes juxdados.ini when the program folder has none, naming the database
// relative to the folder.
void writeFirstRunSettings(const QString& programFolder);

// The embedded database of a new installation: juxdados.fdb in the program folder.
QString defaultDatabasePath(const QString& programFolder);

// Creates the database `banco` names when it is the installation's default
// embedded file and that file does not exist yet. Answers whether it did.
// `status` receives the splash text.
bool createDefaultDatabase(const QString& programFolder, const QString& banco, const QString& password,
                           const std::function<void(const QString&)>& status = {});

class Connection;
class FirebirdConnection;

// Opens `db`. A server with no database at that path yet makes one, when the
// operator agrees, from the schema scripts with the pages they need: the
// first start of a shop's server needs nothing made by hand.
void openMakingServerDatabase(FirebirdConnection& db, const std::function<void(const QString&)>& status = {});

// Refuses, naming it, a database that has none of the program's tables yet
// and pages smaller than the schema needs: its scripts would stop half-way.
void refuseTooSmallPages(Connection& db, const QString& banco);
