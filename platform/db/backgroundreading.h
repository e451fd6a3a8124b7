#pragma once
// Reading that takes a while (a year of sales, a summary of months) done in
// other threads on connections of their own, while the thread that waits
// keeps its windows drawing and may give up: the statements under way are
// then stopped at the database.

#include "platform/db/batchedquery.h"

#include <functional>
#include <optional>
#include <vector>

class Connection;
class FirebirdConnection;

// One reading: its statements on the connection given, telling the rows
// read so far to the RowsRead given.
using Reading = std::function<void(Connection&, const RowsRead&)>;

// Runs each reading on a new connection to `like`'s database, all at the
// same time, each in a thread of its own. Meanwhile `waiting` runs in this
// thread about every 50 ms, told the rows read so far by all of them; false
// gives up, and ReadingStopped is thrown once every reading has stopped.
// What a reading throws is thrown here.
void readInBackground(const FirebirdConnection& like, const std::vector<Reading>& readings,
                      const std::function<bool(qsizetype rows)>& waiting);

template <class T>
T readInBackground(const FirebirdConnection& like, const std::function<T(Connection&, const RowsRead&)>& read,
                   const std::function<bool(qsizetype rows)>& waiting) {
    std::optional<T> result;
    readInBackground(
        like, {[&](Connection& db, const RowsRead& rowsRead) { result.emplace(read(db, rowsRead)); }}, waiting);
    return std::move(*result);
}
