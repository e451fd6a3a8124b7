#pragma once
// Small helpers over libfbclient shared by the Firebird classes (internal to
// platform/db).

#include <QString>

#include <ibase.h>

// Throws DatabaseError when `status` holds an error.
void checkStatus(const ISC_STATUS* status);
[[noreturn]] void throwStatus(const ISC_STATUS* status);

// Attaches to `database` (a local file embedded, or "host:/path") in UTF8.
isc_db_handle attachDatabase(const QString& database, const QString& user, const QString& password);
