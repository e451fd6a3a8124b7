#include "platform/ui/dbdateedit.h"

#include "platform/db/field.h"

#include <QKeyEvent>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The lowest date stands for "no date" and shows blank.
DBDateEdit::DBDateEdit(QWidget* parent) : QDateEdit(parent), m_link(this, [this] { showField(); }) {
    setDisplayFormat(u"dd/MM/yyyy"_s);
    setCalendarPopup(true);
    setSpecialValueText(u" "_s);
    connect(this, &QDateEdit::dateChanged, this, [this](QDate date) {
        if (!m_link.showing()) write(date);
    });
    showField();
}

DBDateEdit::DBDateEdit(DataSource* source, const QString& field, QWidget* parent) : DBDateEdit(parent) {
    m_link.setFieldName(field);
    m_link.setDataSource(source);
}

void DBDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool erase = event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace;
    if (erase && !isReadOnly() && lineEdit()->selectedText() == lineEdit()->text()) {
        setDate(minimumDate());
        return;
    }
    QDateEdit::keyPressEvent(event);
}

void DBDateEdit::showField() {
    const Field* f = m_link.field();
    setReadOnly(!f);
    setDate(f && !f->isNull() ? f->asDate() : minimumDate());
}

void DBDateEdit::write(QDate date) {
    const Field* f = m_link.field();
    QVariant value;
    if (date != minimumDate()) {
        if (f && f->type() == FieldType::DateTime && !f->isNull()) value = QDateTime(date, f->asDateTime().time());
        else value = date;
    }
    if (!m_link.write(value)) showField();
}
