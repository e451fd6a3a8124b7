#include "platform/report/valuetext.h"

#include "platform/text/currency.h"
#include "platform/text/numberformat.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

QString valueText(const QVariant& value, const QString& mask) {
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Currency>()) {
        const auto amount = value.value<Currency>();
        return mask.isEmpty() ? amount.format(2) : formatFloat(mask, amount);
    }
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return mask.isEmpty() ? value.toString() : formatFloat(mask, Currency::fromUnits(value.toLongLong() * Currency::Scale));
    case QMetaType::Double:
    case QMetaType::Float:
        return mask.isEmpty() ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(value.toDouble(), 'f', QLocale::FloatingPointShortest)
                              : formatFloat(mask, Currency::fromDouble(value.toDouble()));
    case QMetaType::QDate: return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return value.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    default: return value.toString();
    }
}
