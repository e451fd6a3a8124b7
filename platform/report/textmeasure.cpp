/*
 * Measures text on a one-pixel image of fixed resolution and converts between its pixels and
 * millimetres, so results do not depend on a screen or printer.
 */
#include "platform/report/textmeasure.h"

#include <QFontMetricsF>
#include <QImage>

namespace {

constexpr int MeasureDpi = 1200;

const QImage& measureDevice() {
    // Nothing is drawn on it; only its resolution counts.
    static const QImage device = [] {
        QImage image(1, 1, QImage::Format_Mono);
        image.setDotsPerMeterX(qRound(MeasureDpi / 0.0254));
        image.setDotsPerMeterY(qRound(MeasureDpi / 0.0254));
        return image;
    }();
    return device;
}

}  // namespace

double wrappedTextHeight(const QString& text, const QFont& font, double widthMm) {
    const QFontMetricsF metrics(font, &measureDevice());
    const double widthPx = widthMm * MeasureDpi / 25.4;
    const QRectF bounds = metrics.boundingRect(QRectF(0, 0, widthPx, 1e9), Qt::TextWordWrap, text);
    // An empty text still takes the height of one line.
    return std::max(bounds.height(), metrics.height()) * 25.4 / MeasureDpi;
}

double textWidth(const QString& text, const QFont& font) {
    return QFontMetricsF(font, &measureDevice()).horizontalAdvance(text) * 25.4 / MeasureDpi;
}

// Stops near 2 points even if the text is still too wide.
QFont fontToFit(const QString& text, QFont font, double widthMm) {
    while (font.pointSizeF() > 2 && textWidth(text, font) > widthMm) font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

QString cutToWidth(const QString& text, const QFont& font, double widthMm) {
    if (textWidth(text, font) <= widthMm) return text;
    // The longest start that fits, found in a few measures: a report of a
    // year cuts a name on most of its rows.
    qsizetype fits = 0, tooLong = text.size();
    // The first `fits` characters fit, the first `tooLong` do not. If 6 of 10 fit, it tries 5, 7
    // and 6. If none fits, the result is empty.
    while (tooLong - fits > 1) {
        const qsizetype middle = (fits + tooLong) / 2;
        if (textWidth(text.left(middle), font) <= widthMm) fits = middle;
        else tooLong = middle;
    }
    QString cut = text.left(fits);
    while (cut.endsWith(u' ')) cut.chop(1);
    return cut;
}
