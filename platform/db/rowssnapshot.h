#pragma once
// Rows of a few tables as they stood at one moment (a document's header and
// lines, say), to tell later whether they changed and to put them back: an
// entry given up leaves its rows as they were when it began.

#include "platform/db/sqlvalue.h"

#include <QList>

class Connection;

// A value as a text that compares as the value does: "<null>" for none,
// money with its four decimals.
QString comparableText(const QVariant& value);

class RowsSnapshot {
public:
    // The rows of `table` that `condition` (with the snapshot's parameters)
    // selects. Parts are put back in their order and deleted in the reverse
    // one: a header before its lines.
    struct Part {
        QString table;  // plain identifier
        QString condition;
    };

    RowsSnapshot() = default;
    static RowsSnapshot take(Connection& db, const QList<Part>& parts, const Params& params);

    bool isTaken() const { return !parts_.isEmpty(); }
    // Whether no row was there when taken.
    bool wasEmpty() const;
    // Whether the rows read now differ from those taken.
    bool changedIn(Connection& db) const;
    // Deletes the rows the parts select now and inserts those taken, in the
    // caller's transaction or in one of its own.
    void restore(Connection& db) const;

private:
    QList<Part> parts_;
    Params params_;
    QList<ResultSet> rows_;
};
