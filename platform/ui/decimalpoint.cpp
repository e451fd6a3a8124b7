/*
 * Swaps a typed "." for "," through an event filter that is a child of the edit it watches.
 * setDecimalPoint looks for that child first, so repeated calls leave one filter per edit and a
 * change of mode only rewrites its field.
 */
#include "platform/ui/decimalpoint.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace {

class DecimalPointFilter final : public QObject {
public:
    explicit DecimalPointFilter(QWidget* edit) : QObject(edit) { edit->installEventFilter(this); }

    DecimalPoint mode = DecimalPoint::AsTyped;

    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.text() != u"."_s) return false;
        const bool keypad = key.modifiers().testFlag(Qt::KeypadModifier);
        if (mode == DecimalPoint::AsTyped || (mode == DecimalPoint::KeypadComma && !keypad)) return false;
        // The comma passes through this same filter again and is let by, since its text is no
        // longer ".". Returning true then drops the original key.
        QKeyEvent comma(QEvent::KeyPress, Qt::Key_Comma, key.modifiers(), u","_s, key.isAutoRepeat());
        QCoreApplication::sendEvent(target, &comma);
        return true;
    }
};

}  // namespace

void setDecimalPoint(QWidget& edit, DecimalPoint mode) {
    DecimalPointFilter* filter = nullptr;
    for (QObject* child : edit.children())
        if (auto* found = dynamic_cast<DecimalPointFilter*>(child)) filter = found;
    if (!filter) {
        if (mode == DecimalPoint::AsTyped) return;
        filter = new DecimalPointFilter(&edit);
    }
    filter->mode = mode;
}
