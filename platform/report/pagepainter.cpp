/*
 * Draws a page's items in their stored order, so a later item covers an earlier one. Each
 * millimetre rectangle is scaled to device pixels, and the item's kind then picks the painter
 * call. Text goes one of three ways: a plain single line through drawLine, wrapped or multi-line
 * text through the painter's box layout, and turned text through a rotated coordinate system.
 */
#include "platform/report/pagepainter.h"

#include "platform/report/pagemodel.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {

// One line of text placed by its baseline: much cheaper than laying the text
// out in a box, and what almost every report text is.
void drawLine(QPainter& painter, const QRectF& box, const PageItem& item) {
    // Measured for the painter's device, so the width is in the same pixels as the box; screen
    // metrics would misplace right-aligned text on a 1200 dpi page.
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double width = metrics.horizontalAdvance(item.text);
    double x = box.left();
    if (item.alignment & Qt::AlignRight) x = box.right() - width;
    else if (item.alignment & Qt::AlignHCenter) x = box.center().x() - width / 2;
    // With ascent 30, descent 10 and the centre at 100, the baseline is 110 and the text spans 80
    // to 120, evenly about the centre.
    double y = box.center().y() + (metrics.ascent() - metrics.descent()) / 2;
    if (item.alignment & Qt::AlignTop) y = box.top() + metrics.ascent();
    else if (item.alignment & Qt::AlignBottom) y = box.bottom() - metrics.descent();
    painter.drawText(QPointF(x, y), item.text);
}

}  // namespace

void paintPage(QPainter& painter, const Page& page, double dpi) {
    const double scale = dpi / 25.4;
    auto px = [scale](const QRectF& mm) {
        return QRectF(mm.left() * scale, mm.top() * scale, mm.width() * scale, mm.height() * scale);
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    for (const PageItem& item : page.items) {
        const QRectF r = px(item.rect);
        QPen pen(Qt::black);
        // At least one pixel: 0.2 mm at 96 dpi would be about 0.76.
        pen.setWidthF(std::max(1.0, item.penWidth * scale));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        switch (item.kind) {
        case PageItem::Kind::Text: {
            painter.setPen(item.color);
            painter.setFont(item.font);
            const int flags = int(item.alignment) | (item.wordWrap ? Qt::TextWordWrap : 0);
            if (item.angle == 0 && !item.wordWrap && !item.text.contains(u'\n')) {
                drawLine(painter, r, item);
                break;
            }
            if (item.angle == 0) {
                painter.drawText(r, flags, item.text);
                break;
            }
            // Turned about the box's centre, laid in a box of swapped sides.
            painter.save();
            // The origin moves first so that the turn is about the box's centre. Qt turns
            // clockwise for positive angles, hence the minus: 90 reads bottom to top.
            painter.translate(r.center());
            painter.rotate(-item.angle);
            // At 90 degrees a box 10 wide and 40 high lays its text out 40 wide and 10 high.
            const bool quarter = item.angle % 180 != 0;
            const QSizeF size = quarter ? QSizeF(r.height(), r.width()) : r.size();
            painter.drawText(QRectF(QPointF(-size.width() / 2, -size.height() / 2), size), flags, item.text);
            painter.restore();
            break;
        }
        case PageItem::Kind::Line:
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        case PageItem::Kind::Rectangle:
            if (item.filled) painter.setBrush(item.color);
            painter.drawRect(r);
            break;
        case PageItem::Kind::Image:
            painter.drawImage(r, item.image());
            break;
        case PageItem::Kind::Bars:
            // Bars are already placed on the page in millimetres, not relative to the item.
            // Filling without a pen keeps an outline from widening them.
            for (const QRectF& bar : item.bars()) painter.fillRect(px(bar), Qt::black);
            break;
        }
    }
    painter.restore();
}
