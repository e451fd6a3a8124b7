#pragma once
// Small helpers over libfbclient shared by the Firebird classes (internal to
// platform/db).

#include <QString>

#include <ibase.h>

// Throws DatabaseError when `status` holds an error.
void checkStatus(const ISC_STATUS* status);
[[noreturn]] void throwStatus(const ISC_STATUS* status);

// The server part of a connection string ("host" or "host/port" of
// "host/port:/path"); empty for a local file, which the process opens itself.
QString serverOf(const QString& database);
// How messages name the database: its server, or the file when it is local.
QString placeOf(const QString& database);

// Attaches to `database` (a local file embedded, or "host:/path") in UTF8.
// A server that does not answer within `connectTimeout` seconds (0: the
// client's own limit) fails like one that is down: with a message naming it.
isc_db_handle attachDatabase(const QString& database, const QString& user, const QString& password,
                             int connectTimeout = 0);
