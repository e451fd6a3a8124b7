/*
 * Paints one laid-out page onto a white image whose pixel size follows from the paper size and the
 * resolution.
 */
#include "platform/report/pageimage.h"

#include "platform/report/pagemodel.h"
#include "platform/report/pagepainter.h"

#include <QPainter>

QImage renderPage(const Page& page, double dpi) {
    // 25.4 mm make an inch. Rounding up keeps the last partial pixel: 210 mm at 96 dpi is 793.7,
    // so 794 pixels.
    const QSize size(qCeil(page.size.width() * dpi / 25.4), qCeil(page.size.height() * dpi / 25.4));
    QImage image(size, QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, dpi);
    return image;
}
