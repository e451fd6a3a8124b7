#pragma once
// One column of a dataset, read and written on the dataset's current row
// (or on the row being edited or inserted).

#include "platform/db/sqlvalue.h"

class Dataset;
class QDate;
class QDateTime;
class QTime;

class Field {
public:
    const QString& name() const { return column_.name; }
    FieldType type() const { return column_.type; }
    int index() const { return index_; }
    int size() const { return column_.size; }
    int scale() const { return column_.scale; }

    QVariant value() const;
    // The value before the current edit: what the database holds.
    QVariant oldValue() const;
    bool isNull() const { return value().isNull(); }

    QString asString() const;
    int asInteger() const;
    qint64 asInt64() const;
    Currency asCurrency() const;
    double asDouble() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBool() const;
    QByteArray asBytes() const;

    // Only while the dataset edits or inserts a row; the value is converted
    // to the column's type (empty text clears a non-text field).
    template <typename T>
    void setValue(const T& value) {
        assign(sqlValue(value));
    }
    void clear() { assign(QVariant()); }

private:
    friend class Dataset;
    void assign(const QVariant& value);
    Field(Dataset* dataset, int index, Column column) : dataset_(dataset), index_(index), column_(std::move(column)) {}

    Dataset* dataset_;
    int index_;
    Column column_;
};
