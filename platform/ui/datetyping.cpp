#include "platform/ui/datetyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QPointer>

namespace {

class DateTypingFilter final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = qobject_cast<QDateTimeEdit*>(receiver);
        if (!edit) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const bool digit = text.size() == 1 && text.front().isDigit();
        const bool separator = text.size() == 1 && text.front().isPunct();
        // The digit typed last completed its part and the edit moved on by itself.
        const bool movedOn = m_lastDigitIn == edit && edit->currentSectionIndex() != m_sectionOfLastDigit;
        m_lastDigitIn = digit ? edit : nullptr;
        m_sectionOfLastDigit = edit->currentSectionIndex();
        return separator && movedOn;
    }

private:
    QPointer<QDateTimeEdit> m_lastDigitIn;
    int m_sectionOfLastDigit = -1;
};

}  // namespace

void installDateTyping() {
    static DateTypingFilter* filter = nullptr;
    if (filter || !qApp) return;
    filter = new DateTypingFilter;
    filter->setParent(qApp);
    qApp->installEventFilter(filter);
}
