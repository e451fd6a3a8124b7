#pragma once
// How a data value reads on a report: money and numbers with Brazilian
// separators (or by a mask), dates as dd/mm/yyyy.

#include <QString>
#include <QVariant>

QString valueText(const QVariant& value, const QString& mask = {});
