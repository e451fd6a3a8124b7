#include "platform/ui/centring.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

// The room the window manager's frame takes around a window's inside: known
// only once a window is shown, so read from the window it opens over, which
// the same manager framed alike.
QMargins frameAround(const QWidget* shown) {
    if (!shown) return {};
    const QRect inside = shown->geometry();
    const QRect frame = shown->frameGeometry();
    return {inside.left() - frame.left(), inside.top() - frame.top(), frame.right() - inside.right(),
            frame.bottom() - inside.bottom()};
}

}  // namespace

void centreWindow(QWidget& window, const QWidget* anchor) {
    if (window.testAttribute(Qt::WA_Moved)) return;
    if (!window.testAttribute(Qt::WA_Resized)) window.adjustSize();
    const QWidget* over = anchor && anchor->isVisible() ? anchor->window() : nullptr;
    QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen) return;
    const QRect free = screen->availableGeometry();
    const QRect area = over ? over->frameGeometry() : free;
    const QMargins frame = frameAround(over);
    // A layout grows a window that asked for less than its fields need as it
    // shows: it is placed at the size it will open with. One that asked to be
    // taller than the screen opens as tall as the screen, its title bar and
    // its bottom in sight, as far as its fields let it shrink.
    const QSize least = window.minimumSizeHint().expandedTo(window.minimumSize());
    QSize size = window.size();
    size.setHeight(std::min(size.height(), free.height() - frame.top() - frame.bottom()));
    size = size.expandedTo(least);
    const QSize outer = size.grownBy(frame);
    QPoint corner = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, area).topLeft();
    // A window larger than the one it opens over still stays on the screen,
    // its title bar first.
    corner.setX(std::clamp(corner.x(), free.left(), std::max(free.left(), free.right() - outer.width() + 1)));
    corner.setY(std::clamp(corner.y(), free.top(), std::max(free.top(), free.bottom() - outer.height() + 1)));
    window.setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), size));
}
