/*
 * Paints a line edit's panel once into a pixmap and copies that picture wherever the same key
 * comes up again; other elements go straight to the base style. The pictures lie in Qt's
 * application-wide pixmap cache, which may drop them at any time, so a missing one is simply drawn
 * again.
 */
#include "platform/ui/panelcachestyle.h"

#include <QPainter>
#include <QPixmapCache>
#include <QStyleOptionFrame>

using namespace Qt::StringLiterals;

PanelCacheStyle::PanelCacheStyle(QStyle* base) : QProxyStyle(base) {}

void PanelCacheStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                    const QWidget* widget) const {
    const auto* panel = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Painting that is scaled or turned gets no picture made at another size.
    if (element != PE_PanelLineEdit || !panel || panel->rect.isEmpty() ||
        painter->transform().type() > QTransform::TxTranslate) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const qreal ratio = painter->device()->devicePixelRatio();
    // The position is left out, so equal fields in different places share one picture. A further
    // option that changes the look must join the key.
    const QString key = u"PanelCacheStyle:%1x%2:%3:%4:%5:%6:%7:%8:%9"_s.arg(panel->rect.width())
                            .arg(panel->rect.height())
                            .arg(int(panel->state))
                            .arg(panel->palette.cacheKey())
                            .arg(panel->lineWidth)
                            .arg(panel->midLineWidth)
                            .arg(int(panel->features))
                            .arg(int(panel->direction))
                            .arg(ratio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        // Sized in device pixels: a 100x20 panel at ratio 2 gets 200x40, while drawing stays in
        // logical units.
        picture = QPixmap(panel->rect.size() * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(Qt::transparent);
        QStyleOptionFrame atOrigin = *panel;
        atOrigin.rect.moveTopLeft({0, 0});
        QPainter pictured(&picture);
        QProxyStyle::drawPrimitive(element, &atOrigin, &pictured, widget);
        pictured.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(panel->rect.topLeft(), picture);
}
