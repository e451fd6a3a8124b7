#include "platform/ui/escapekey.h"

#include "platform/ui/form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

namespace {

// Sees the keys that reach the form itself: those its focused control left.
class EscapeKey final : public QObject {
public:
    EscapeKey(Form& form, QAbstractButton* button)
        : QObject(&form), m_form(form), m_button(button), m_closes(!button) {
        form.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_form || event->type() != QEvent::KeyPress) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        if (key.key() != Qt::Key_Escape || key.modifiers() & ~Qt::KeypadModifier) return false;
        if (m_closes) {
            m_form.close();
        } else if (m_button->isVisible() && m_button->isEnabled()) {
            m_button->click();
        }
        return true;
    }

private:
    Form& m_form;
    QPointer<QAbstractButton> m_button;
    bool m_closes;
};

}  // namespace

void setCancelButton(Form& form, QAbstractButton* button) { new EscapeKey(form, button); }

void setCloseOnEscape(Form& form) { new EscapeKey(form, nullptr); }
