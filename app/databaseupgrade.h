#pragma once
// The one way a database moves forward, at every start and when a new one is
// made: on a database that has a schema version, the start-up checks and at
// most one numbered step; when no step ran, every schema script the database
// has not taken yet (a new, empty database takes them all).

#include <QString>
#include <functional>

class Connection;

// Answers whether a numbered step ran: the program then ends, and the next
// start goes on. `programFolder` holds codanp.sql for an older database
// without table CODANP; `status` receives the splash text.
bool upgradeDatabase(Connection& db, const QString& programFolder,
                     const std::function<void(const QString&)>& status = {});
