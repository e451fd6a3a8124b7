#include "platform/ui/keypreview.h"

#include "platform/ui/applicationfilter.h"

#include "platform/ui/form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>

namespace {

Form* owningForm(QObject* object) {
    for (QObject* o = object; o; o = o->parent()) {
        if (auto* form = qobject_cast<Form*>(o)) return form;
        if (o->isWidgetType() && static_cast<QWidget*>(o)->isWindow()) return nullptr;
    }
    return nullptr;
}

class KeyPreviewFilter final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || event == m_delivering || !receiver->isWidgetType()) return false;
        Form* form = owningForm(receiver);
        if (!form || !form->keyPreview()) return false;
        auto& key = static_cast<QKeyEvent&>(*event);
        const QPointer<QObject> alive(receiver);
        if (form->FormKeyDown(key) || !alive) return true;
        if (receiver == form) return false;
        // Deliver it to the control now: an ignored key climbs to the parents,
        // and the form must not see it a second time on the way.
        const QEvent* outer = m_delivering;
        m_delivering = event;
        QCoreApplication::sendEvent(receiver, event);
        m_delivering = outer;
        event->accept();
        return true;
    }

private:
    const QEvent* m_delivering = nullptr;
};

}  // namespace

void installKeyPreview() { installApplicationFilter<KeyPreviewFilter>(); }
