#pragma once
// How a value reads on a screen or a report: money and numbers with Brazilian
// separators (or by a number mask such as "#,##0.00"), dates as dd/mm/yyyy (or
// by a date pattern such as "dd/mm/yy hh:nn").

#include <QString>
#include <QVariant>

QString valueText(const QVariant& value, const QString& format = {});
