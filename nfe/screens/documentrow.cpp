/*
 * Copies query results into rows that no longer depend on the ResultSet, and converts a value only
 * when it is asked for. The typed readers all go through value(), where an absent column and an
 * SQL null both come back null and give the type's empty value, so the converters receive real
 * values only.
 */
#include "nfe/screens/documentrow.h"

#include "platform/db/connection.h"
#include "platform/db/valueconversion.h"

// The index must be within the result. When two columns share a name, the later one stays.
DocumentRow::DocumentRow(const ResultSet& rows, int index) {
    const QVariantList& row = rows.rows.at(index);
    for (int column = 0; column < rows.columns.size(); ++column)
        values_.insert(rows.columns.at(column).name.toUpper(), row.value(column));
}

// Runs the whole query and keeps one row, so the order of the result is the query's affair.
DocumentRow DocumentRow::first(Connection& db, const QString& sql, const Params& params) {
    const ResultSet rows = db.query(sql, params);
    return rows.rows.isEmpty() ? DocumentRow() : DocumentRow(rows, 0);
}

QList<DocumentRow> DocumentRow::all(Connection& db, const QString& sql, const Params& params) {
    const ResultSet rows = db.query(sql, params);
    QList<DocumentRow> result;
    result.reserve(rows.rows.size());
    for (int index = 0; index < rows.rows.size(); ++index) result.append(DocumentRow(rows, index));
    return result;
}

QString DocumentRow::text(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QString() : valueconversion::toText(v);
}

Currency DocumentRow::money(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? Currency() : valueconversion::toCurrency(v);
}

qint64 DocumentRow::integer(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? 0 : valueconversion::toInt64(v);
}

QDate DocumentRow::date(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QDate() : valueconversion::toDate(v);
}

QDateTime DocumentRow::dateTime(const QString& column) const {
    const QVariant v = value(column);
    return v.isNull() ? QDateTime() : valueconversion::toDateTime(v);
}
