#pragma once
// Conversions a field offers between its value and the types callers ask for,
// with Brazilian text ("1.234,56", "dd/mm/yyyy"). Text that is not a valid
// number or date raises DatabaseError instead of turning into zero.

#include "platform/db/sqlvalue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace valueconversion {

QString toText(const QVariant& value);
qint64 toInt64(const QVariant& value);
Currency toCurrency(const QVariant& value);
double toDouble(const QVariant& value);
QDate toDate(const QVariant& value);
QTime toTime(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
bool toBool(const QVariant& value);
QByteArray toBytes(const QVariant& value);

// `value` in the representation a column of `type` holds; empty text is null
// for every type but text.
QVariant coerce(const QVariant& value, FieldType type);

// Whether two values are the same once `b` is taken as a column of `type`.
bool sameValue(const QVariant& a, const QVariant& b, FieldType type);

// Characters a text column takes of `text`: code points, with the trailing
// blanks left out, which the database drops instead of refusing.
qsizetype storedTextLength(QStringView text);

// Orders two values taken as a column of `type`: negative, zero or positive.
// Null comes first; text is compared without regard to case.
int compareValues(const QVariant& a, const QVariant& b, FieldType type);

}  // namespace valueconversion
