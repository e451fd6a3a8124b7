#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"

using namespace valueconversion;

QVariant Field::value() const { return dataset_->currentValue(index_); }
QVariant Field::oldValue() const { return dataset_->storedValue(index_); }

QString Field::asString() const { return toText(value()); }
int Field::asInteger() const { return int(toInt64(value())); }
qint64 Field::asInt64() const { return toInt64(value()); }
Currency Field::asCurrency() const { return toCurrency(value()); }
double Field::asDouble() const { return toDouble(value()); }
QDate Field::asDate() const { return toDate(value()); }
QTime Field::asTime() const { return toTime(value()); }
QDateTime Field::asDateTime() const { return toDateTime(value()); }
bool Field::asBool() const { return toBool(value()); }
QByteArray Field::asBytes() const { return toBytes(value()); }

void Field::assign(const QVariant& value) { dataset_->setFieldValue(index_, coerce(value, column_.type)); }
