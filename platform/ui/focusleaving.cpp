#include "platform/ui/focusleaving.h"

#include <QFocusEvent>
#include <QWidget>

FocusLeaving::FocusLeaving(QWidget* box) : QObject(box) { box->installEventFilter(this); }

bool FocusLeaving::eventFilter(QObject* watched, QEvent* event) {
    Q_UNUSED(watched);
    // The reason comes before the focus leaves, so that the box's own exit
    // handlers, whatever their order, find it.
    if (event->type() == QEvent::FocusAboutToChange || event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        movedOn_ = reason == Qt::TabFocusReason || reason == Qt::OtherFocusReason;
    }
    return false;
}
