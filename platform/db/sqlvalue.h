#pragma once
// What a column holds and how values travel: a QVariant per value, null as an
// invalid QVariant, NUMERIC/DECIMAL as Currency (more than four decimals as
// double, which keeps them), CHAR right-trimmed.

#include "platform/text/currency.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <type_traits>

Q_DECLARE_METATYPE(Currency)

enum class FieldType {
    Unknown,
    Integer,  // SMALLINT, INTEGER, BIGINT: qlonglong
    Numeric,  // NUMERIC/DECIMAL with up to four decimals: Currency, exact
    Float,  // FLOAT, DOUBLE PRECISION, NUMERIC with five or more decimals: double
    String,  // CHAR (trailing blanks trimmed), VARCHAR, text BLOB: QString
    Binary,  // binary BLOB, CHAR/VARCHAR of OCTETS: QByteArray
    Date,  // QDate
    Time,  // QTime
    DateTime,  // TIMESTAMP: QDateTime
    Boolean,  // bool
};

struct Column {
    QString name;  // the column's alias as the statement returns it
    QString baseName;  // the table's own column name, when the database says
    FieldType type = FieldType::Unknown;
    int scale = 0;  // decimals of a NUMERIC
    int size = 0;  // characters of a CHAR/VARCHAR
    QString table;  // table the column comes from, when the database says
};

// Rows of one query, all fetched.
struct ResultSet {
    QList<Column> columns;
    QList<QVariantList> rows;

    // Column index by name, ignoring case; -1 when absent.
    int indexOf(const QString& name) const;
};

// Statement parameters by name (any case): {{"cli", 10}, {"nome", "ANA"}}.
using Params = QVariantMap;

// A Currency inside a QVariant.
inline QVariant currencyValue(Currency value) { return QVariant::fromValue(value); }
inline bool holdsCurrency(const QVariant& value) { return value.metaType() == QMetaType::fromType<Currency>(); }

// Any value a caller hands to a field or parameter, Currency included.
template <typename T>
QVariant sqlValue(const T& value) {
    if constexpr (std::is_same_v<T, Currency>) return currencyValue(value);
    else return QVariant(value);
}
