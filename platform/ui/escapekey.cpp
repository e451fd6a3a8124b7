/*
 * Acts on Esc through an event filter placed on a form or on the window holding it. The filter is
 * a child of the form and is destroyed with it, even when it watches the holder. Whether it closes
 * the form or clicks a button is settled at construction by whether a button was given.
 */
#include "platform/ui/escapekey.h"

#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Sees the keys that reach `watched` (the form itself, or the window holding
// it): those the focused control and what lies between left.
class EscapeKey final : public QObject {
public:
    EscapeKey(Form& form, QAbstractButton* button, QWidget& watched)
        : QObject(&form), m_form(form), m_watched(&watched), m_button(button), m_closes(!button) {
        watched.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_watched || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        // Shift+Esc and other combinations pass through; only the keypad flag is ignored.
        if (key.key() != Qt::Key_Escape || key.modifiers() & ~Qt::KeypadModifier) return false;
        if (m_closes) {
            m_form.close();
        } else if (m_button->isVisible() && m_button->isEnabled()) {
            m_button->click();
        }
        // Esc is consumed even when the button is hidden or disabled.
        return true;
    }

private:
    Form& m_form;
    QPointer<QWidget> m_watched;
    QPointer<QAbstractButton> m_button;
    bool m_closes;
};

}  // namespace

void setCancelButton(Form& form, QAbstractButton* button) { new EscapeKey(form, button, form); }

void setCloseOnEscape(Form& form) { new EscapeKey(form, nullptr, form); }

void setCloseOnEscape(Form& form, QWidget& holder) { new EscapeKey(form, nullptr, holder); }
