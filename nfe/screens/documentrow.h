#pragma once
// One row of a query read by column name, with the fallbacks the NF-e
// building wants: a missing row or a null value reads as empty or zero.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QDateTime>

class Connection;

class DocumentRow {
public:
    DocumentRow() = default;
    DocumentRow(const ResultSet& rows, int index);
    // The first row of the query; an empty row when there is none.
    static DocumentRow first(Connection& db, const QString& sql, const Params& params = {});
    // Every row of the query, in its order.
    static QList<DocumentRow> all(Connection& db, const QString& sql, const Params& params = {});

    bool found() const { return !values_.isEmpty(); }
    QVariant value(const QString& column) const { return values_.value(column.toUpper()); }
    QString text(const QString& column) const;
    // The text trimmed.
    QString trimmed(const QString& column) const { return text(column).trimmed(); }
    Currency money(const QString& column) const;
    qint64 integer(const QString& column) const;
    QDate date(const QString& column) const;
    QDateTime dateTime(const QString& column) const;

private:
    QVariantMap values_;  // upper-case column name → value
};
