#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/valuetext.h"

#include <algorithm>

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

Field& Field::setDisplayLabel(const QString& label) {
    label_ = label;
    return *this;
}

Field& Field::setDisplayFormat(const QString& format) {
    displayFormat_ = format;
    return *this;
}

Field& Field::setEditMask(const QString& mask) {
    editMask_ = EditMask(mask);
    return *this;
}

Field& Field::setCharCase(CharCase charCase) {
    charCase_ = charCase;
    return *this;
}

Field& Field::setRequired(bool required) {
    required_ = required;
    return *this;
}

QString Field::displayText(const QVariant& current) const {
    if (current.isNull()) return {};
    if (type() == FieldType::String && !editMask_.isEmpty()) return editMask_.format(current.toString());
    if (!displayFormat_.isEmpty()) return valueText(current, displayFormat_);
    if (type() == FieldType::Numeric && scale() > 0)
        return current.value<Currency>().format(std::min(scale(), Currency::Decimals));
    if (type() == FieldType::DateTime) return formatDateTime(u"c", current.toDateTime());
    return valueText(current);
}

QString Field::editText() const { return toText(value()); }

void Field::setText(const QString& text) {
    switch (charCase_) {
    case CharCase::Upper:
        assign(text.toUpper());
        break;
    case CharCase::Lower:
        assign(text.toLower());
        break;
    case CharCase::Normal:
        assign(text);
        break;
    }
}
