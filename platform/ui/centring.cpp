#include "platform/ui/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

void centreWindow(QWidget& window, const QWidget* anchor) {
    if (window.testAttribute(Qt::WA_Moved)) return;
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QWidget* over = anchor && anchor->isVisible() ? anchor->window() : nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QRect area = over ? over->frameGeometry() : free;
    // The window's frame is not known before it is first shown: its inside is centred.
    const QSize size = window.size();
    QPoint corner = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, area).topLeft();
    // A window larger than the one it opens over still stays on the screen.
    corner.setX(std::clamp(corner.x(), free.left(), std::max(free.left(), free.right() - size.width() + 1)));
    corner.setY(std::clamp(corner.y(), free.top(), std::max(free.top(), free.bottom() - size.height() + 1)));
    window.setGeometry(QRect(corner, size));
}
