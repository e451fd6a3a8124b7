/*
 * Reads the query whole when nobody listens, otherwise through a cursor in batches, reporting the
 * running total after each one; a false answer throws, and the rows read so far are dropped.
 */
#include "platform/db/batchedquery.h"

#include "platform/db/connection.h"
#include "platform/db/cursor.h"

namespace {

// About a tenth of a second of reading between two reports.
constexpr int BatchRows = 2000;

}  // namespace

ResultSet queryInBatches(Connection& db, const QString& sql, const Params& params, const RowsRead& rowsRead) {
    if (!rowsRead) return db.query(sql, params);
    const std::unique_ptr<Cursor> cursor = db.openCursor(sql, params);
    ResultSet result;
    result.columns = cursor->columns();
    while (!cursor->atEnd()) {
        cursor->fetch(BatchRows, result.rows);
        if (!rowsRead(result.rows.size())) throw ReadingStopped();
    }
    return result;
}
