/*
 * Chooses the text form by the type stored in the variant; the mask applies to money and numbers,
 * while dates and other types ignore it.
 */
#include "platform/report/valuetext.h"

#include "platform/text/currency.h"
#include "platform/text/numberformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

using namespace Qt::StringLiterals;

QString valueText(const QVariant& value, const QString& mask) {
    // A null reads as blank, not as zero.
    if (!value.isValid() || value.isNull()) return {};
    // Tested apart because Currency's type id is given at run time and cannot be a case label.
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const auto amount = value.value<Currency>();
        return mask.isEmpty() ? amount.format(2) : formatFloat(mask, amount);
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        // The mask formatter is given a Currency, so a count of 130 is scaled to the units of 130
        // whole.
        return mask.isEmpty() ? value.toString()
                              : formatFloat(mask, Currency::fromUnits(value.toLongLong() * Currency::Scale));
    case QMetaType::Double:
    case QMetaType::Float:
        return mask.isEmpty() ? QLocale(QLocale::Portuguese, QLocale::Brazil)
                                    .toString(value.toDouble(), 'f', QLocale::FloatingPointShortest)
                              : formatFloat(mask, Currency::fromDouble(value.toDouble()));
    case QMetaType::QDate:
        return value.toDate().toString(u"dd/MM/yyyy"_s);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(u"dd/MM/yyyy hh:mm:ss"_s);
    default:
        return value.toString();
    }
}
