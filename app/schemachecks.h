#pragma once
// The checks run at every start before the versioned upgrade: each adds what
// an older database lacks and changes nothing on an up-to-date one.

#include <QString>

class Connection;

// `programFolder` holds codanp.sql, run when table CODANP is missing.
void runSchemaChecks(Connection& db, const QString& programFolder);
