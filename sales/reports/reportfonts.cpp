#include "sales/reports/reportfonts.h"

using namespace Qt::StringLiterals;

QFont reportFont(int size, bool bold) {
    QFont font(u"DejaVu Sans"_s, size);
    font.setBold(bold);
    return font;
}

ReportElement rightLabel(QString name, QRectF rect, QString text, QFont font) {
    ReportElement e = leftLabel(std::move(name), rect, std::move(text), std::move(font));
    e.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return e;
}

ReportElement leftLabel(QString name, QRectF rect, QString text, QFont font) {
    ReportElement e = ReportElement::label(std::move(name), rect, std::move(text));
    e.font = std::move(font);
    return e;
}
