/*
 * Builds the text elements that the sales report layouts share. Both label helpers and the column
 * cell end in leftLabel, the one place where a label's font is set.
 */
#include "sales/reports/reportfonts.h"

#include "platform/report/textmeasure.h"

using namespace Qt::StringLiterals;

QFont reportFont(int size, bool bold) {
    QFont font(u"DejaVu Sans"_s, size);
    font.setBold(bold);
    return font;
}

ReportElement rightLabel(QString name, QRectF rect, QString text, QFont font) {
    ReportElement e = leftLabel(std::move(name), rect, std::move(text), std::move(font));
    // Replaces the alignment that leftLabel left in place.
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

ReportElement leftLabel(QString name, QRectF rect, QString text, QFont font) {
    ReportElement e = ReportElement::label(std::move(name), rect, std::move(text));
    e.font = std::move(font);
    return e;
}

// Every cell is 5 mm high, and its element takes the column's name, by which the bands find it
// later.
ReportElement cell(const LayoutColumn& c, double y, const QString& text, QFont font) {
    const QRectF rect{c.x, y, c.width, 5};
    return c.right ? rightLabel(QString::fromUtf16(c.name), rect, text, std::move(font))
                   : leftLabel(QString::fromUtf16(c.name), rect, text, std::move(font));
}

// Keeps 2 mm free: a 75 mm column shows at most 73 mm of text.
QString cutToColumn(const QString& text, const QFont& font, double width) { return cutToWidth(text, font, width - 2); }
