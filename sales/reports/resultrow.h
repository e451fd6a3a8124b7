#pragma once
// One row of a query's result read by column name, with the conversions the
// reports need (null reads as zero or empty).

#include "platform/db/sqlvalue.h"

#include <QDate>

class ResultRow {
public:
    ResultRow(const ResultSet& result, qsizetype row) : result_(&result), row_(row) {}

    QVariant value(const QString& column) const;
    QString text(const QString& column) const { return value(column).toString(); }
    int integer(const QString& column) const { return value(column).toInt(); }
    Currency money(const QString& column) const;
    QDate date(const QString& column) const;

private:
    const ResultSet* result_;
    qsizetype row_;
};

// The rows of a result, for range-for.
class ResultRows {
public:
    explicit ResultRows(const ResultSet& result) : result_(result) {}
    struct Iterator {
        const ResultSet* result;
        qsizetype row;
        ResultRow operator*() const { return {*result, row}; }
        Iterator& operator++() {
            ++row;
            return *this;
        }
        bool operator!=(const Iterator& other) const { return row != other.row; }
    };
    Iterator begin() const { return {&result_, 0}; }
    Iterator end() const { return {&result_, result_.rows.size()}; }

private:
    const ResultSet& result_;
};

inline ResultRows rowsOf(const ResultSet& result) { return ResultRows(result); }

// A database value as money: Currency as is, integers and doubles converted, null 0.
Currency moneyOf(const QVariant& value);
