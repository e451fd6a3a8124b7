/*
 * Gives typed access to one column and turns its values into text and back. A field holds no
 * value: reads and writes go to the dataset by column index, so the result depends on the
 * dataset's current row and state. Typed text passes from setText through assign, which coerces it
 * to the column type before the dataset receives it.
 */
#include "platform/db/field.h"

#include "platform/db/dataset.h"
#include "platform/db/valueconversion.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"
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

// The first rule that fits wins: edit mask for text, then display format, then the column's scale,
// then the general form. Null shows as empty text whatever the mask.
QString Field::displayText(const QVariant& current) const {
    if (current.isNull()) return {};
    if (type() == FieldType::String && !editMask_.isEmpty()) return editMask_.format(current.toString());
    if (!displayFormat_.isEmpty()) return valueText(current, displayFormat_);
    if (type() == FieldType::Numeric && scale() > 0)
        return current.value<Currency>().format(std::min(scale(), Currency::Decimals));
    if (type() == FieldType::DateTime) return formatDateTime(u"c", current.toDateTime());
    return valueText(current);
}

namespace {

// The decimals a number mask always shows: those of zero through it
// ("#,##0.00" and "#,##0.00##" show two).
int fixedDecimals(const QString& mask) {
    // Formatting zero drops the optional digits, leaving only the fixed ones.
    const QString zero = formatFloat(mask, Currency());
    const qsizetype comma = zero.indexOf(u',');
    if (comma < 0) return 0;
    // Stops at the first non-digit, so text a mask adds after the decimals is not counted. For
    // "0,00" the comma is at 1 and end reaches 4, giving 2.
    qsizetype end = comma + 1;
    while (end < zero.size() && zero[end].isDigit()) ++end;
    return int(end - comma - 1);
}

}  // namespace

// A number keeps every decimal it holds, so that the text taken back is the
// value stored, and shows at least the decimals it shows elsewhere.
QString Field::editText() const {
    const QVariant current = value();
    QString text = toText(current);
    if (current.isNull() || (type() != FieldType::Numeric && type() != FieldType::Float)) return text;
    const int shown = !displayFormat_.isEmpty()          ? fixedDecimals(displayFormat_)
                      : type() == FieldType::Numeric ? std::min(scale(), Currency::Decimals)
                                                     : 0;
    const qsizetype comma = text.indexOf(u',');
    const int held = comma < 0 ? 0 : int(text.size() - comma - 1);
    // Only padding happens, never rounding: with two decimals shown, "1500,5" becomes "1500,50"
    // and "1500" becomes "1500,00", while "1,2345" stays as it is.
    if (held >= shown) return text;
    if (comma < 0) text += u',';
    return text + QString(shown - held, u'0');
}

void Field::setText(const QString& text) {
    // The case is applied before the conversion, so the dataset receives the text already changed.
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
