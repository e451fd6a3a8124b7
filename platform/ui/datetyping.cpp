#include "platform/ui/datetyping.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// An edit that stands for "no date" shows its special text at its minimum;
// that text has no sections, so the digits typed into it would go nowhere.
bool showsNoDate(const QDateTimeEdit& edit) {
    return !edit.specialValueText().isEmpty() && edit.dateTime() == edit.minimumDateTime();
}

// The first digit typed into an edit with no date starts a date of today,
// its first part chosen, so the digits replace it as in a filled edit.
void startDate(QDateTimeEdit& edit) {
    edit.setDate(QDate::currentDate());
    edit.setCurrentSectionIndex(0);
    edit.setSelectedSection(edit.currentSection());
}

// A part that shows whole takes no digit typed inside it: the first digit
// typed where a click left the cursor starts the part again.
void choosePartAtCursor(QDateTimeEdit& edit) {
    const QLineEdit* text = edit.findChild<QLineEdit*>();
    if (text && !text->hasSelectedText()) edit.setSelectedSection(edit.currentSection());
}

class DateTypingFilter final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (click && qobject_cast<QDateTimeEdit*>(receiver->parent())) m_lastDigitIn = nullptr;
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = qobject_cast<QDateTimeEdit*>(receiver);
        if (!edit) return false;
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const bool digit = text.size() == 1 && text.front().isDigit();
        const bool separator = text.size() == 1 && text.front().isPunct();
        if (digit && !edit->isReadOnly()) {
            if (showsNoDate(*edit)) startDate(*edit);
            else if (m_lastDigitIn != edit) choosePartAtCursor(*edit);
        }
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
