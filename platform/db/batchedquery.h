#pragma once
// A query whose rows are read a batch at a time, telling how many it has
// after each batch: a long reading can show how far it got, keep the
// windows drawing and be given up.

#include "platform/db/sqlvalue.h"

#include <exception>
#include <functional>

class Connection;

// Told the rows read so far; false stops the reading.
using RowsRead = std::function<bool(qsizetype rows)>;

struct ReadingStopped : std::exception {
    const char* what() const noexcept override { return "reading stopped"; }
};

// Every row of the query. Throws ReadingStopped when `rowsRead` stops it.
ResultSet queryInBatches(Connection& db, const QString& sql, const Params& params, const RowsRead& rowsRead);
