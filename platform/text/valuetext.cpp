/*
 * Turns a QVariant into display text by its stored type. Without a mask each handled type has a
 * default form; with one, numbers are converted to Currency for formatFloat and dates go to
 * formatDateTime. Other types fall back to the variant's own text, and the mask is then ignored.
 */
#include "platform/text/valuetext.h"

#include "platform/text/currency.h"
#include "platform/text/datetimeformat.h"
#include "platform/text/numberformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

QString valueText(const QVariant& value, const QString& mask) {
    // A format of a date column is a date pattern; of any other, a number mask.
    if (!value.isValid() || value.isNull()) return {};
    // Currency is compared by meta type before the switch, whose cases are ids built into Qt.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const auto amount = value.value<Currency>();
        return mask.isEmpty() ? amount.format(2) : formatFloat(mask, amount);
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // Currency counts in units of 1/Scale, so an integer is multiplied by Scale to keep its
        // value.
        return mask.isEmpty() ? value.toString()
                              : formatFloat(mask, Currency::fromUnits(value.toLongLong() * Currency::Scale));
    case QMetaType::Double:
    case QMetaType::Float:
        // The shortest form prints only the decimals the number needs: 1234.5 gives 1.234,5.
        return mask.isEmpty() ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest)
                              : formatFloat(mask, Currency::fromDouble(value.toDouble()));
    case QMetaType::QDate:
        return mask.isEmpty() ? value.toDate().toString(u"dd/MM/yyyy"_s) : formatDateTime(mask, value.toDate());
    case QMetaType::QDateTime:
        return mask.isEmpty() ? value.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s)
                              : formatDateTime(mask, value.toDateTime());
    default:
        return value.toString();
    }
}
