#pragma once
// Fonts and placing helpers of the sales report layouts.

#include "platform/report/reportelement.h"

QFont reportFont(int size, bool bold = false);
// A label right-aligned in its rectangle.
ReportElement rightLabel(QString name, QRectF rect, QString text, QFont font = reportFont(8));
ReportElement leftLabel(QString name, QRectF rect, QString text, QFont font = reportFont(8));

// A name as much of it as a column `width` mm wide shows, with a space
// before the next column, so that it never runs into the next one.
QString cutToColumn(const QString& text, const QFont& font, double width);

// A column of a listing: its element's name, its heading, where it stands
// and whether it is right-aligned.
struct LayoutColumn {
    const char16_t* name;
    const char16_t* heading;
    double x, width;
    bool right;
};

// The element of column `c` at height `y`, showing `text`.
ReportElement cell(const LayoutColumn& c, double y, const QString& text, QFont font = reportFont(8));
