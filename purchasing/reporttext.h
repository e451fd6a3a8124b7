/*
 * Builds a label element, then sets its weight and alignment; unless told otherwise the text is
 * plain, left-aligned and vertically centred.
 */
#pragma once
// A text element of the purchasing prints.

#include "platform/report/reportelement.h"

inline ReportElement reportText(const QString& name, QRectF rect, const QString& value, bool bold = false,
                                Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    ReportElement element = ReportElement::label(name, rect, value);
    element.font.setBold(bold);
    element.alignment = alignment;
    return element;
}
