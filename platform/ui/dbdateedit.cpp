/*
 * Edits a date field as typed text, with a popup calendar. Typing goes to typed(), which writes
 * only a blank or a complete date; finishEditing settles the rest when the edit is left or Enter
 * is pressed. The calendar goes through setDate, and these paths meet in write(), the one place
 * that changes the field. m_date holds the date last announced, so showField and write do not both
 * emit dateChanged for one change.
 */
#include "platform/ui/dbdateedit.h"

#include "platform/clock/shopclock.h"
#include "platform/db/field.h"
#include "platform/text/dates.h"
#include "platform/ui/dialogs.h"

#include <QAction>
#include <QCalendarWidget>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// A text the operator cannot mean to go on typing: a four-digit year, or all
// eight digits.
bool isWholeDate(const QString& text) {
    // 06112026 is whole, and so is 6/11/2026; 6/11/20 is not, as the rest of 2026 may still be on
    // its way.
    if (!text.contains(u'/')) return text.size() == 8;
    const QStringList parts = text.split(u'/');
    return parts.size() == 3 && parts[2].size() == 4;
}

}  // namespace

DBDateEdit::DBDateEdit(QWidget* parent) : QLineEdit(parent), m_link(this, [this] { showField(); }) {
    setValidator(new QRegularExpressionValidator(QRegularExpression(u"[0-9/]{0,10}"_s), this));
    setPlaceholderText(u"dd/mm/aaaa"_s);
    QAction* open = addAction(style()->standardIcon(QStyle::SP_FileDialogDetailedView), TrailingPosition);
    open->setToolTip(u"Calendário (F4)"_s);
    connect(open, &QAction::triggered, this, &DBDateEdit::showCalendar);
    connect(this, &QLineEdit::textEdited, this, &DBDateEdit::typed);
    connect(this, &QLineEdit::editingFinished, this, &DBDateEdit::finishEditing);
    m_link.show();
}

DBDateEdit::DBDateEdit(DataSource* source, const QString& field, QWidget* parent) : DBDateEdit(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBDateEdit::setDate(QDate date) {
    if (write(date)) m_link.show();
}

void DBDateEdit::showField() {
    const Field* f = m_link.field();
    setReadOnly(!m_link.editable());
    for (QAction* action : actions()) action->setEnabled(!isReadOnly());
    const QDate shown = f && !f->isNull() ? f->asDate() : QDate();
    const QString text = formatShortDate(shown);
    // setText moves the cursor and clears the modified flag, so text that already matches is left
    // alone while the operator types.
    if (text != this->text()) setText(text);
    if (shown != m_date) {
        m_date = shown;
        emit dateChanged(m_date);
    }
}

void DBDateEdit::typed(const QString& text) {
    if (text.trimmed().isEmpty()) {
        write({});
    } else if (isWholeDate(text)) {
        // A text that typedDate cannot read stays as it is here; finishEditing reports it.
        if (const std::optional<QDate> date = typedDate(text)) write(*date);
    }
}

void DBDateEdit::finishEditing() {
    if (isReadOnly() || !isModified()) return;
    // Kept before show() puts the field's text back, so the message can quote what was typed.
    const QString text = this->text();
    const std::optional<QDate> date = typedDate(text);
    if (text.trimmed().isEmpty() || (date && write(*date))) {
        m_link.show();
        return;
    }
    m_link.show();
    if (!date) dialogs().error(u"'%1' não é uma data válida."_s.arg(text));
}

bool DBDateEdit::write(QDate date) {
    const Field* f = m_link.field();
    QVariant value;
    if (date.isValid()) {
        // A new day keeps the time already stored: 06/11 over 05/11 14:30 gives 06/11 14:30.
        if (f && f->type() == FieldType::DateTime && !f->isNull()) value = QDateTime(date, f->asDateTime().time());
        else value = date;
    }
    if (!m_link.write(value)) {
        m_link.show();
        return false;
    }
    if (date != m_date) {
        m_date = date;
        emit dateChanged(m_date);
    }
    return true;
}

void DBDateEdit::showCalendar() {
    if (isReadOnly()) return;
    // Built on first use and kept; the edit owns it.
    if (!m_calendar) {
        m_calendar = new QCalendarWidget(this);
        m_calendar->setWindowFlags(Qt::Popup);
        m_calendar->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
        m_calendar->setGridVisible(true);
        connect(m_calendar, &QCalendarWidget::activated, this, [this](QDate date) {
            m_calendar->hide();
            setFocus(Qt::PopupFocusReason);
            setDate(date);
        });
        // One click picks the day, without waiting for a double click or Enter.
        connect(m_calendar, &QCalendarWidget::clicked, m_calendar, &QCalendarWidget::activated);
    }
    const QDate shown = typedDate(text()).value_or(shopToday());
    m_calendar->setSelectedDate(shown);
    m_calendar->setCurrentPage(shown.year(), shown.month());
    m_calendar->adjustSize();
    m_calendar->move(mapToGlobal(rect().bottomLeft()));
    m_calendar->show();
    m_calendar->setFocus(Qt::PopupFocusReason);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool open = event->key() == Qt::Key_F4 ||
                      (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier));
    // A read-only edit leaves these keys to QLineEdit.
    if (open && !isReadOnly()) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
