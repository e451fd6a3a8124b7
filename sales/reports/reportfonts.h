#pragma once
// Fonts and placing helpers of the sales report layouts.

#include "platform/report/reportelement.h"

QFont reportFont(int size, bool bold = false);
// A label right-aligned in its rectangle.
ReportElement rightLabel(QString name, QRectF rect, QString text, QFont font = reportFont(8));
ReportElement leftLabel(QString name, QRectF rect, QString text, QFont font = reportFont(8));
