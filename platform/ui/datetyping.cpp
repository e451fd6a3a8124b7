#include "platform/ui/datetyping.h"

#include "platform/clock/shopclock.h"
#include "platform/ui/applicationfilter.h"

#include "platform/ui/dialogs.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace {

// An edit that stands for "no date" shows its special text at its minimum;
// that text has no sections, so the digits typed into it would go nowhere.
bool showsNoDate(const QDateTimeEdit& edit) {
    return !edit.specialValueText().isEmpty() && edit.dateTime() == edit.minimumDateTime();
}

// The first digit typed into an edit with no date starts a date of today,
// its first part chosen, so the digits replace it as in a filled edit.
void startDate(QDateTimeEdit& edit) {
    edit.setDate(shopToday());
    edit.setCurrentSectionIndex(0);
    edit.setSelectedSection(edit.currentSection());
}

// A part that shows whole takes no digit typed inside it: the first digit
// typed where a click left the cursor starts the part again.
void choosePartAtCursor(QDateTimeEdit& edit) {
    const QLineEdit* text = edit.findChild<QLineEdit*>();
    if (text && !text->hasSelectedText()) edit.setSelectedSection(edit.currentSection());
}

// Day, month and a four-digit year: the edits whose typed parts are judged.
bool showsWholeDate(const QDateTimeEdit& edit) {
    const QDateTimeEdit::Sections parts = QDateTimeEdit::DaySection | QDateTimeEdit::MonthSection |
                                          QDateTimeEdit::YearSection;
    return (edit.displayedSections() & parts) == parts && edit.displayFormat().contains(u"yyyy"_s);
}

// The parts of a date typed in one go. The edit alone puts a day that its
// month lacks back to the month's last (31/02 becomes 28/02, 29/02 typed
// before the leap year as well, and 31 typed over a November date becomes 30
// before the month is typed), so the parts are kept as their digits were
// typed and the date is judged once they are all in.
struct TypedDate {
    QPointer<QDateTimeEdit> edit;
    QDate before;  // what the edit showed: a refused date puts it back
    QDate parts;  // where the parts not typed come from
    int day = 0, month = 0, year = 0;  // 0: not typed
    QDateTimeEdit::Section section = QDateTimeEdit::NoSection;  // of the digits typed last
    QString digits;  // typed in that part so far

    // A digit typed into the part `typedIn`, which holds `width` digits at most.
    void take(QDateTimeEdit::Section typedIn, QChar digit, int width) {
        if (typedIn != section || digits.size() >= width) digits.clear();
        section = typedIn;
        digits += digit;
        const int value = digits.toInt();
        if (section == QDateTimeEdit::DaySection) day = value;
        else if (section == QDateTimeEdit::MonthSection) month = value;
        else if (section == QDateTimeEdit::YearSection && value >= 1000) year = value;
    }
};

class DateTypingFilter final : public QObject {
public:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event == m_delivering) return false;
        if (event->type() == QEvent::Paint) {
            hideSelectionWithoutFocus(receiver);
            return false;
        }
        const bool click = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick;
        if (click) {
            if (auto* clicked = qobject_cast<QDateTimeEdit*>(receiver->parent())) {
                m_lastDigitIn = nullptr;
                finishTyping(*clicked);
            }
        }
        if (event->type() == QEvent::FocusOut) {
            if (auto* left = qobject_cast<QDateTimeEdit*>(receiver)) finishTyping(*left);
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* edit = qobject_cast<QDateTimeEdit*>(receiver);
        if (!edit) return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        const QString text = static_cast<QKeyEvent*>(event)->text();
        const bool digit = text.size() == 1 && text.front().isDigit();
        const bool separator = text.size() == 1 && text.front().isPunct();
        if (!digit && !separator) {
            // Leaving the edit judges what was typed; a refused date keeps the focus.
            if (isLeavingKey(key)) {
                if (!finishTyping(*edit)) return true;
            } else if (!isModifier(key) && m_typed.edit == edit) {
                m_typed = TypedDate{};  // changed another way: the edit shows what it holds
            }
        }
        const QDate shown = edit->date();
        if (digit && !edit->isReadOnly()) {
            if (showsNoDate(*edit)) startDate(*edit);
            else if (m_lastDigitIn != edit) choosePartAtCursor(*edit);
        }
        // The digit typed last completed its part and the edit moved on by itself.
        const bool movedOn = m_lastDigitIn == edit && edit->currentSectionIndex() != m_sectionOfLastDigit;
        m_lastDigitIn = digit ? edit : nullptr;
        m_sectionOfLastDigit = edit->currentSectionIndex();
        if (digit && !edit->isReadOnly() && showsWholeDate(*edit)) {
            typeDigit(*edit, event, shown);
            return true;
        }
        return separator && movedOn;
    }

private:
    // A date edit without the focus shows no part selected: the cursor is in
    // another box, and what is typed goes there.
    static void hideSelectionWithoutFocus(QObject* receiver) {
        auto* text = qobject_cast<QLineEdit*>(receiver);
        if (!text || !text->hasSelectedText()) return;
        if (auto* date = qobject_cast<QDateTimeEdit*>(text->parent()); date && !date->hasFocus()) text->deselect();
    }
    static bool isLeavingKey(int key) {
        return key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter;
    }
    static bool isModifier(int key) {
        return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_AltGr ||
               key == Qt::Key_Meta;
    }

    // The digit goes to the edit now, so the part it went into is read as
    // typed, before the edit puts another part right.
    void typeDigit(QDateTimeEdit& edit, QEvent* event, const QDate& shown) {
        if (m_typed.edit != &edit) m_typed = TypedDate{&edit, shown, edit.date()};
        const QDateTimeEdit::Section section = edit.currentSection();
        const QPointer<QDateTimeEdit> alive(&edit);
        const QChar digit = static_cast<QKeyEvent*>(event)->text().front();
        m_delivering = event;
        QCoreApplication::sendEvent(&edit, event);
        m_delivering = nullptr;
        if (!alive) return;
        m_typed.take(section, digit, section == QDateTimeEdit::YearSection ? 4 : 2);
        if (section == QDateTimeEdit::YearSection && m_typed.year) finishTyping(edit);
    }

    // The date typed in `edit` as its parts say; false when no such day
    // exists: then it is refused and the edit shows what it showed before.
    bool finishTyping(QDateTimeEdit& edit) {
        if (m_typed.edit != &edit) return true;
        const TypedDate typed = std::exchange(m_typed, TypedDate{});
        const int day = typed.day ? typed.day : typed.parts.day();
        const int month = typed.month ? typed.month : typed.parts.month();
        const int year = typed.year ? typed.year : edit.date().year();
        const QDate date(year, month, day);
        if (date.isValid()) {
            if (edit.date() != date) edit.setDate(date);
            return true;
        }
        edit.setDate(typed.before);
        edit.setCurrentSectionIndex(0);
        edit.setSelectedSection(edit.currentSection());
        m_lastDigitIn = nullptr;
        dialogs().error(u"'%1/%2/%3' não é uma data válida."_s.arg(day, 2, 10, QChar(u'0'))
                            .arg(month, 2, 10, QChar(u'0'))
                            .arg(year, 4, 10, QChar(u'0')));
        return false;
    }

    QPointer<QDateTimeEdit> m_lastDigitIn;
    int m_sectionOfLastDigit = -1;
    TypedDate m_typed;
    const QEvent* m_delivering = nullptr;
};

}  // namespace

void installDateTyping() { installApplicationFilter<DateTypingFilter>(); }
