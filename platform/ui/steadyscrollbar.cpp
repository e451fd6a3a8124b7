/*
 * Paints a scroll bar from a stored pixmap. Each paint gathers what the style would draw from into
 * a Look, and the style draws again only when that Look differs from the pictured one.
 */
#include "platform/ui/steadyscrollbar.h"

#include <QPainter>
#include <QStyleOptionSlider>

SteadyScrollBar::SteadyScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent) {}

SteadyScrollBar::Look SteadyScrollBar::look(const QStyleOptionSlider& option) const {
    // The value itself stays out: it counts only through the slider's rectangle and the two ends,
    // so a step that moves the slider by less than a pixel keeps the picture.
    return {option.rect,
            style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this),
            option.state,
            option.palette.cacheKey(),
            devicePixelRatioF(),
            option.sliderPosition == option.minimum,
            option.sliderPosition == option.maximum};
}

void SteadyScrollBar::paintEvent(QPaintEvent* event) {
    // Under the mouse or held, the bar shows the part pointed at or pressed.
    if (underMouse() || isSliderDown()) {
        // Forgotten, so that the first paint after the mouse leaves draws afresh.
        m_pictured.reset();
        QScrollBar::paintEvent(event);
        return;
    }
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_All;
    const Look now = look(option);
    if (m_pictured != now) {
        // Sized in device pixels: a bar of 16 by 200 at ratio 1.5 gets a pixmap of 24 by 300, and
        // the ratio set next lets the style draw in the bar's own coordinates.
        m_picture = QPixmap(option.rect.size() * now.pixelRatio);
        m_picture.setDevicePixelRatio(now.pixelRatio);
        m_picture.fill(Qt::transparent);
        QPainter painter(&m_picture);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
        m_pictured = now;
    }
    QPainter(this).drawPixmap(0, 0, m_picture);
}
