/*
 * Reads the rows that a list of table and condition pairs selects, keeps them in memory, and later
 * compares them with the database or writes them back. The same conditions and parameters serve
 * taking, comparing and restoring, so all three work on the same selection. The results are kept
 * in the order of the parts, and an index into one list is valid for the other.
 */
#include "platform/db/rowssnapshot.h"

#include "platform/db/connection.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

namespace {

ResultSet read(Connection& db, const RowsSnapshot::Part& part, const Params& params) {
    // The name becomes part of the statement's text, where a parameter cannot stand, so it must be
    // a plain identifier. The condition goes in as written.
    requireIdentifier(part.table);
    return db.query(u"select * from "_s + part.table + u" where "_s + part.condition, params);
}

// The rows as comparable texts, in an order of their own: the database
// answers rows in no fixed order.
QStringList rowTexts(const ResultSet& rows) {
    QStringList texts;
    for (const QVariantList& row : rows.rows) {
        QStringList values;
        for (const QVariant& value : row) values << comparableText(value);
        // The separator keeps the rows (AB, C) and (A, BC) from giving the same text.
        texts << values.join(u'\x1f');
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

}  // namespace

QString comparableText(const QVariant& value) {
    if (value.isNull()) return u"<null>"_s;
    return holdsCurrency(value) ? value.value<Currency>().toPlain() : value.toString();
}

RowsSnapshot RowsSnapshot::take(Connection& db, const QList<Part>& parts, const Params& params) {
    RowsSnapshot snapshot;
    snapshot.parts_ = parts;
    snapshot.params_ = params;
    for (const Part& part : parts) snapshot.rows_ << read(db, part, params);
    return snapshot;
}

bool RowsSnapshot::wasEmpty() const {
    return std::all_of(rows_.cbegin(), rows_.cend(), [](const ResultSet& rows) { return rows.rows.isEmpty(); });
}

bool RowsSnapshot::changedIn(Connection& db) const {
    // Equal rows are not merged, so one duplicate more or less also counts as a change.
    for (qsizetype i = 0; i < parts_.size(); ++i)
        if (rowTexts(read(db, parts_[i], params_)) != rowTexts(rows_[i])) return true;
    return false;
}

void RowsSnapshot::restore(Connection& db) const {
    // The guard is made only when no transaction is open; otherwise the commit is left to the
    // caller.
    std::optional<TransactionGuard> transaction;
    if (!db.inTransaction()) transaction.emplace(db);
    // The table names were already checked when `take` read the parts.
    for (qsizetype i = parts_.size() - 1; i >= 0; --i)
        db.execute(u"delete from "_s + parts_[i].table + u" where "_s + parts_[i].condition, params_);
    for (qsizetype i = 0; i < parts_.size(); ++i) {
        const ResultSet& rows = rows_[i];
        QStringList columns, marks;
        // Columns A and B give `insert into T (A, B) values (:p0, :p1)`; the same numbering names
        // the values of each row below.
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            requireIdentifier(rows.columns[c].name);
            columns << rows.columns[c].name;
            marks << u":p%1"_s.arg(c);
        }
        const QString insert =
            u"insert into %1 (%2) values (%3)"_s.arg(parts_[i].table, columns.join(u", "_s), marks.join(u", "_s));
        for (const QVariantList& row : rows.rows) {
            Params values;
            for (qsizetype c = 0; c < row.size(); ++c) values.insert(u"p%1"_s.arg(c), row[c]);
            db.execute(insert, values);
        }
    }
    if (transaction) transaction->commit();
}
