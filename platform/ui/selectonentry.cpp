#include "platform/ui/selectonentry.h"

#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

class SelectOnEntry : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusIn) return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        // The edit's own focus handling leaves a selection made here as it is.
        if (reason != Qt::MouseFocusReason && reason != Qt::PopupFocusReason)
            static_cast<QLineEdit*>(watched)->selectAll();
        return false;
    }
};

}  // namespace

void selectTextOnEntry(QLineEdit* edit) { edit->installEventFilter(new SelectOnEntry(edit)); }
