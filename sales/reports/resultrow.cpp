/*
 * Reads result cells by column name and converts them to the reports' types.
 */
#include "sales/reports/resultrow.h"

#include <QDateTime>

// An unknown column reads like a null one, so a misspelt name yields zero or empty text without an
// error. The row, however, must exist.
QVariant ResultRow::value(const QString& column) const {
    const int index = result_->indexOf(column);
    return index < 0 ? QVariant() : result_->rows.at(row_).value(index);
}

Currency ResultRow::money(const QString& column) const { return moneyOf(value(column)); }

QDate ResultRow::date(const QString& column) const {
    const QVariant v = value(column);
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

Currency moneyOf(const QVariant& value) {
    if (holdsCurrency(value)) return value.value<Currency>();
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        // Whole numbers are scaled as integers, without passing through a double.
        return Currency::fromUnits(value.toLongLong() * Currency::Scale);
    default:
        return Currency::fromDouble(value.toDouble());
    }
}
